/*
 * Edits the rows of Q_admin_c through a column of editors built from TerminalSettings::fields().
 * FormShow reads the rows into m_rows; showCurrent copies the one at m_current into the editors,
 * and btnPostClick collects the editors' values and hands them to TerminalSettings::save, then
 * reads the rows again. The field list, the grid rows and m_editors share one index, so their
 * order must stay the same. m_modified marks an edit not yet saved, and m_filling keeps the
 * program's own filling of the editors from counting as one.
 */
#include "clayar_frm.h"

#include "app/numbers.h"

#include "app/rights.h"
#include "platform/messages.h"
#include "platform/style.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace molvet {

namespace {

using Field = TerminalSettings::Field;
using Kind = Field::Kind;

// A count left empty or 0 is not saved.
const QString KeptText = QStringLiteral("%1 0 veya boş olamaz; kayıtlı değer korundu.");

QString numberText(double value) {
    return FloatToStr(value);
}

// A column the record lacks gives an invalid QVariant, which showCurrent shows as unticked, zero
// or empty text according to the field's kind.
QVariant fieldValue(const QSqlRecord &record, const QString &column) {
    const int i = record.indexOf(column);
    return i >= 0 ? record.value(i) : QVariant();
}

} // namespace

// Not one of the translated windows; Escape closes it as its close button does (a change is kept).
Tclayar_frm::Tclayar_frm(Db &db, QWidget *parent)
    : MolvetWindow(QStringLiteral("clayar_frm"), QStringLiteral("Client Setup"),
                   {.translated = false, .escapeCloses = true, .taskDialog = false}, parent),
      m_settings(db) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tclayar_frm::buildContents() {
    fitToScreen(this, ScreenFit::Centred);

    const QList<Field> &fields = TerminalSettings::fields();
    // Hidden fields get a grid row and an editor too, so index i means the same setting in
    // fields(), in the grid and in m_editors.
    cxDBVerticalGrid1 = new QTableWidget(int(fields.size()), 1, this);
    cxDBVerticalGrid1->setObjectName(QStringLiteral("cxDBVerticalGrid1"));
    cxDBVerticalGrid1->horizontalHeader()->hide();
    cxDBVerticalGrid1->horizontalHeader()->setStretchLastSection(true);
    cxDBVerticalGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cxDBVerticalGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    // The cells hold widgets that take the input themselves, so the table's own item editing is
    // switched off.
    cxDBVerticalGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < fields.size(); ++i) {
        const Field &f = fields.at(i);
        cxDBVerticalGrid1->setVerticalHeaderItem(i, new QTableWidgetItem(f.caption));
        QWidget *editor = editorFor(f);
        m_editors.append(editor);
        // The table takes ownership of the editor here; m_editors only keeps a pointer to it.
        cxDBVerticalGrid1->setCellWidget(i, 0, editor);
        cxDBVerticalGrid1->setRowHidden(i, f.hidden);
    }

    auto navButton = [this](QPushButton *&button, const char *name, const QString &caption,
                            void (Tclayar_frm::*slot)()) {
        button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter typed in a line
        // edit would then click one of them.
        button->setAutoDefault(false);
        button->setMinimumSize(44, TouchTargetHeight);
        connect(button, &QPushButton::clicked, this, slot);
    };
    navButton(btnFirst, "btnFirst", QStringLiteral("|<"), &Tclayar_frm::btnFirstClick);
    navButton(btnPrior, "btnPrior", QStringLiteral("<"), &Tclayar_frm::btnPriorClick);
    navButton(btnNext, "btnNext", QStringLiteral(">"), &Tclayar_frm::btnNextClick);
    navButton(btnLast, "btnLast", QStringLiteral(">|"), &Tclayar_frm::btnLastClick);
    navButton(btnDelete, "btnDelete", QStringLiteral("-"), &Tclayar_frm::btnDeleteClick);
    navButton(btnPost, "btnPost", QStringLiteral("✓"), &Tclayar_frm::btnPostClick);
    navButton(btnCancel, "btnCancel", QStringLiteral("✗"), &Tclayar_frm::btnCancelClick);
    navButton(btnRefresh, "btnRefresh", QStringLiteral("⟳"), &Tclayar_frm::btnRefreshClick);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));

    auto *navigator = new QHBoxLayout;
    for (QPushButton *b : {btnFirst, btnPrior, btnNext, btnLast, btnDelete, btnPost, btnCancel, btnRefresh})
        navigator->addWidget(b);
    navigator->addWidget(lblInfo, 1);
    // A touch screen has no Escape key: this closes the window as Escape does.
    auto *btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    btnKapat->setAutoDefault(false);
    btnKapat->setMinimumHeight(TouchTargetHeight);
    // Closing a visible QDialog goes through reject() to done(), so this path saves a pending
    // change as well.
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::close);
    navigator->addWidget(btnKapat);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxDBVerticalGrid1, 1);
    layout->addLayout(navigator);
    resize(520, 560);
    // No rows have been read yet, so this leaves the editors empty and disabled until FormShow
    // loads them.
    showCurrent();
}

// Flag gives a check box and every other kind a line edit; btnPostClick casts by kind without
// checking, so a new kind of editor must be added in both places.
QWidget *Tclayar_frm::editorFor(const Field &field) {
    if (field.kind == Kind::Flag) {
        auto *box = new TouchCheckBox(this);
        box->setObjectName(field.column);
        connect(box, &QCheckBox::toggled, this, &Tclayar_frm::edited);
        return box;
    }
    auto *edit = new QLineEdit(this);
    edit->setObjectName(field.column.isEmpty() ? QStringLiteral("GonderAdisyon") : field.column);
    switch (field.kind) {
    case Kind::Identity:
    case Kind::Unbound:
        edit->setReadOnly(true);
        break;
    case Kind::Text:
        // The same width limits the text again in TerminalSettings::save, so a Text field needs a
        // width above 0 to hold anything.
        edit->setMaxLength(field.width);
        // The key is never changed here.
        edit->setReadOnly(field.column == QLatin1String("clnum"));
        if (field.masked)
            edit->setEchoMode(QLineEdit::Password);
        break;
    // Up to 15 digits, then up to 6 decimals: "-12,5" can be typed, "1.2.3" cannot. Every part is
    // optional, so an empty entry passes too and is dealt with when posting.
    case Kind::Number:
        // The keys type "."; "," is taken as the decimal separator too.
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("-?[0-9]{0,15}([.,][0-9]{0,6})?")), edit));
        break;
    case Kind::WholeNumber:
        // Nine digits at most, so the largest entry is 999999999; neither a sign nor a decimal
        // separator can be typed.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
        break;
    case Kind::Flag:
        break;
    }
    // textEdited comes from the user's typing and not from setText, unlike the check box's toggled
    // signal.
    connect(edit, &QLineEdit::textEdited, this, &Tclayar_frm::edited);
    return edit;
}

void Tclayar_frm::FormShow() {
    m_modified = false;
    reload(0);
}

// Saving comes first because it needs m_rows and m_current, which are then emptied; the next
// FormShow reads the rows afresh.
void Tclayar_frm::FormClose() {
    // A change still being edited is kept.
    btnPostClick();
    m_rows.clear();
    m_current = -1;
    showCurrent();
}

// Accepting, rejecting and closing a QDialog all arrive here, so a pending change is saved
// whatever the result code.
void Tclayar_frm::done(int result) {
    FormClose();
    MolvetWindow::done(result);
}

// Goes by position, not by row identity. After deleting the last of 5 rows, position 4 is clamped
// to 3, the last of the remaining 4; with no rows the position is -1. Any edit not posted before
// the call is lost.
void Tclayar_frm::reload(int position) {
    m_rows = m_settings.rows();
    m_modified = false;
    m_current = m_rows.isEmpty() ? -1 : std::clamp(position, 0, int(m_rows.size()) - 1);
    showCurrent();
}

void Tclayar_frm::moveTo(int position) {
    if (m_rows.isEmpty())
        return;
    // Posting a change reads the rows again, so it comes before the new position is fitted to the
    // row count. Without a change the rows already in memory are used, with no new read.
    btnPostClick();
    m_current = std::clamp(position, 0, int(m_rows.size()) - 1);
    showCurrent();
}

void Tclayar_frm::showCurrent() {
    const bool hasRow = m_current >= 0 && m_current < m_rows.size();
    // setChecked emits toggled when the state changes, which would call edited() and mark an
    // untouched row as modified.
    m_filling = true;
    const QList<Field> &fields = TerminalSettings::fields();
    for (int i = 0; i < fields.size(); ++i) {
        const Field &f = fields.at(i);
        QWidget *editor = m_editors.at(i);
        const QVariant v = hasRow && !f.column.isEmpty() ? fieldValue(m_rows.at(m_current), f.column) : QVariant();
        if (auto *box = qobject_cast<QCheckBox *>(editor)) {
            box->setChecked(v.toInt() != 0);
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            // With a row, a NULL number is shown as zero; only the lack of a row leaves the editor
            // blank.
            if (f.kind == Kind::Number || f.kind == Kind::WholeNumber)
                edit->setText(hasRow ? numberText(v.toDouble()) : QString());
            else
                edit->setText(v.toString());
        }
        editor->setEnabled(hasRow);
    }
    m_filling = false;

    const int count = int(m_rows.size());
    // The position is shown from 1, so m_current 0 reads as 1, and 0 means there is no row.
    lblInfo->setText(QString(InfoPanelMask)
                         .replace(QStringLiteral("[RecordIndex]"), QString::number(hasRow ? m_current + 1 : 0))
                         .replace(QStringLiteral("[RecordCount]"), QString::number(count)));
    btnFirst->setEnabled(hasRow && m_current > 0);
    btnPrior->setEnabled(hasRow && m_current > 0);
    btnNext->setEnabled(hasRow && m_current < count - 1);
    btnLast->setEnabled(hasRow && m_current < count - 1);
    btnDelete->setEnabled(hasRow);
    btnPost->setEnabled(hasRow && m_modified);
    btnCancel->setEnabled(hasRow && m_modified);
    btnRefresh->setEnabled(true);
}

// Enables the two buttons directly, since showCurrent would refill the editors from m_rows and
// wipe out what is being typed.
void Tclayar_frm::edited() {
    if (m_filling || m_current < 0)
        return;
    m_modified = true;
    btnPost->setEnabled(true);
    btnCancel->setEnabled(true);
}

void Tclayar_frm::btnFirstClick() {
    moveTo(0);
}
void Tclayar_frm::btnPriorClick() {
    moveTo(m_current - 1);
}
void Tclayar_frm::btnNextClick() {
    moveTo(m_current + 1);
}
void Tclayar_frm::btnLastClick() {
    moveTo(int(m_rows.size()) - 1);
}

// Does nothing without a pending change, which lets moveTo, btnRefreshClick and FormClose call it
// unconditionally.
void Tclayar_frm::btnPostClick() {
    if (!m_modified || m_current < 0 || m_current >= m_rows.size())
        return;
    QVariantMap values;
    const QList<Field> &fields = TerminalSettings::fields();
    for (int i = 0; i < fields.size(); ++i) {
        const Field &f = fields.at(i);
        QWidget *editor = m_editors.at(i);
        switch (f.kind) {
        case Kind::Text:
            // This includes clnum, whose editor is read-only; save skips that column.
            values.insert(f.column, static_cast<QLineEdit *>(editor)->text());
            break;
        case Kind::Number:
        case Kind::WholeNumber: {
            const QString text = static_cast<QLineEdit *>(editor)->text();
            // An empty count stays empty so that the settings keep their stored value.
            if (f.atLeastOne && text.trimmed().isEmpty())
                values.insert(f.column, QString());
            else
                values.insert(f.column, parseEntry(text).value_or(0));
            break;
        }
        case Kind::Flag:
            values.insert(f.column, static_cast<QCheckBox *>(editor)->isChecked() ? 1 : 0);
            break;
        case Kind::Identity:
        case Kind::Unbound:
            break;
        }
    }
    // The row is found by its ID_MS as last read, not by its position in the list.
    const QStringList kept =
        m_settings.save(fieldValue(m_rows.at(m_current), QStringLiteral("ID_MS")).toLongLong(), values);
    // The reload comes before the message, so the editors already show the stored value that was
    // kept while the user reads about it.
    reload(m_current);
    if (!kept.isEmpty())
        showMessage(this, KeptText.arg(kept.join(QStringLiteral(", "))));
}

// Goes back to the values in m_rows without asking the database. The flag is cleared first because
// showCurrent sets the Post and Cancel buttons from it.
void Tclayar_frm::btnCancelClick() {
    m_modified = false;
    showCurrent();
}

// Unlike moving or refreshing, this does not post first: once the deletion is confirmed, a pending
// edit is dropped with the row.
void Tclayar_frm::btnDeleteClick() {
    if (m_current < 0 || m_current >= m_rows.size())
        return;
    if (!askYesNo(this, windowTitle(), QStringLiteral("Delete record?")))
        return;
    m_settings.remove(fieldValue(m_rows.at(m_current), QStringLiteral("ID_MS")).toLongLong());
    reload(m_current);
}

void Tclayar_frm::btnRefreshClick() {
    // Posted first, since reload would otherwise discard the edit.
    btnPostClick();
    reload(m_current);
}

} // namespace molvet
