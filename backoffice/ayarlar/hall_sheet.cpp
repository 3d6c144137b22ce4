/*
 * Edits one hall at a time through widgets generated from the TableEditor's field list. The field
 * list, m_editors and m_shown share one index, while a cached row in m_rows holds the key at 0 and
 * field i at i + 1. showRow fills the widgets and records what they then hold in m_shown; changed
 * compares the widgets with that record, and post writes the differences, reads the rows again and
 * calls the written callback. Moving to another hall or starting a new one goes through leaveRow,
 * so a refused write keeps the user where they are. The constructor builds widgets only; load
 * brings the first rows.
 */
#include "hall_sheet.h"

#include "app/db/db.h"
#include "app/db/table_editor.h"
#include "backoffice/ayarlar/settings_tables.h"
#include "platform/dialog_answers.h"
#include "platform/messages.h"
#include "platform/style.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace molvet {

namespace {

using Kind = EditField::Kind;

// Without focus a click leaves the cursor in the field being edited, and with autoDefault off
// Enter in a dialog does not press the button.
QPushButton *navButton(QWidget *parent, const char *name, const QString &caption, const QString &tip) {
    auto *b = new TouchButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(TouchTargetHeight);
    return b;
}

} // namespace

// Each part must lie in 0 to 255, or it spills into the next byte. Red 255, green 128, blue 0
// gives 255 + 128 * 256 = 33023.
QString colourNumberText(int red, int green, int blue) {
    return QString::number(red | (green << 8) | (blue << 16));
}

HallSheet::HallSheet(std::shared_ptr<TableEditor> editor, QWidget *parent)
    : QWidget(parent), m_editor(std::move(editor)) {
    auto *form = new QWidget;
    auto *fields = new QFormLayout(form);
    for (const EditField &f : m_editor->fields()) {
        QWidget *e = nullptr;
        if (f.kind == Kind::Flag) {
            auto *box = new TouchCheckBox(form);
            box->setMinimumHeight(TouchTargetHeight);
            e = box;
        } else if (f.name == QLatin1String("fiyattipi")) {
            // The price level: 1 to 4 choose the sale price, 0 the first.
            auto *spin = new QSpinBox(form);
            spin->setRange(0, 4);
            spin->setMinimumHeight(TouchTargetHeight);
            e = spin;
        } else {
            auto *line = new QLineEdit(form);
            line->setMinimumHeight(TouchTargetHeight);
            // A width of 0 means no limit, as for the numeric columns.
            if (f.width > 0)
                line->setMaxLength(f.width);
            if (f.name == QLatin1String("hall_pwd"))
                line->setEchoMode(QLineEdit::Password);
            e = line;
        }
        e->setObjectName(f.name);
        // Appended once per field, in field order, because the other methods find a field's widget
        // by its index.
        m_editors << e;
        if (f.name == QLatin1String("RNK")) {
            auto *row = new QHBoxLayout;
            row->addWidget(e, 1);
            QPushButton *pick = navButton(form, "RNKSec", QStringLiteral("Renk Seç"), QStringLiteral("Renk Seç"));
            connect(pick, &QPushButton::clicked, this, &HallSheet::pickColour);
            row->addWidget(pick);
            fields->addRow(ayarlar::hallCaption(f.name), row);
        } else {
            fields->addRow(ayarlar::hallCaption(f.name), e);
        }
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(form);

    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("konum"));
    // The order matters: the connections below and updateNavigator address these buttons by index,
    // 5 being delete.
    m_nav = {navButton(this, "navFirst", QStringLiteral("|<"), QStringLiteral("İlk")),
             navButton(this, "navPrior", QStringLiteral("<"), QStringLiteral("Önceki")),
             navButton(this, "navNext", QStringLiteral(">"), QStringLiteral("Sonraki")),
             navButton(this, "navLast", QStringLiteral(">|"), QStringLiteral("Son")),
             navButton(this, "navInsert", QStringLiteral("+"), QStringLiteral("Ekle")),
             navButton(this, "navDelete", QStringLiteral("-"), QStringLiteral("Sil")),
             navButton(this, "navPost", QStringLiteral("✓"), QStringLiteral("Kaydet")),
             navButton(this, "navCancel", QStringLiteral("✗"), QStringLiteral("Vazgeç"))};
    connect(m_nav[0], &QPushButton::clicked, this, [this] { setCurrentRow(0); });
    // On the first hall this asks for row -1, which setCurrentRow ignores; the next button relies
    // on the same check at the end.
    connect(m_nav[1], &QPushButton::clicked, this, [this] { setCurrentRow(m_current - 1); });
    connect(m_nav[2], &QPushButton::clicked, this, [this] { setCurrentRow(m_current + 1); });
    connect(m_nav[3], &QPushButton::clicked, this, [this] { setCurrentRow(rowCount() - 1); });
    connect(m_nav[4], &QPushButton::clicked, this, &HallSheet::insertRow);
    connect(m_nav[5], &QPushButton::clicked, this, &HallSheet::deleteRow);
    connect(m_nav[6], &QPushButton::clicked, this, &HallSheet::post);
    connect(m_nav[7], &QPushButton::clicked, this, &HallSheet::cancel);

    auto *nav = new QHBoxLayout;
    for (QPushButton *b : m_nav)
        nav->addWidget(b);
    nav->addWidget(m_position, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(nav);
    layout->addWidget(m_scroll, 1);
}

void HallSheet::load() {
    // Taken before m_rows is replaced, since currentKey reads the old rows. If the key is gone the
    // first hall is shown, and unposted edits are dropped in either case.
    const QVariant key = currentKey();
    m_rows = m_editor->rows();
    m_inserting = false;
    int row = m_rows.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_rows.size(); ++i)
        if (key.isValid() && m_rows.at(i).value(0) == key)
            row = i;
    showRow(row);
}

// Asking for the row already shown does nothing, except during an insert, when m_current still
// names the hall that was left.
void HallSheet::setCurrentRow(int row) {
    if (row < 0 || row >= rowCount() || (row == m_current && !m_inserting))
        return;
    if (!leaveRow())
        return;
    showRow(row);
}

QString HallSheet::currentHall() const {
    if (m_inserting || m_current < 0)
        return {};
    // Index 1 is the first field after the key, so hall_name has to stay first in the editor's
    // field list.
    return m_rows.at(m_current).value(1).toString();
}

// An invalid value means there is no stored hall to act on; load and deleteRow test for it.
QVariant HallSheet::currentKey() const {
    if (m_inserting || m_current < 0 || m_current >= m_rows.size())
        return {};
    return m_rows.at(m_current).value(0);
}

QWidget *HallSheet::fieldEditor(const QString &column) const {
    const QList<EditField> &fields = m_editor->fields();
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name.compare(column, Qt::CaseInsensitive) == 0)
            return m_editors.at(i);
    return nullptr;
}

QVariant HallSheet::shownValue(int field) const {
    QWidget *e = m_editors.at(field);
    if (auto *box = qobject_cast<QCheckBox *>(e))
        return box->isChecked() ? 1 : 0;
    if (auto *spin = qobject_cast<QSpinBox *>(e))
        return spin->value();
    // The constructor makes only three kinds of widget, so what is neither a check box nor a spin
    // box is a line edit.
    return static_cast<QLineEdit *>(e)->text();
}

QVariantMap HallSheet::changed() const {
    QVariantMap out;
    const QList<EditField> &fields = m_editor->fields();
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant now = shownValue(i);
        const QVariant was = m_shown.value(i);
        // Flags and spin boxes compare as numbers, the rest as text: typing 10.0 over 10 counts as
        // a change.
        const bool same = fields.at(i).kind == Kind::Flag || qobject_cast<QSpinBox *>(m_editors.at(i))
                              ? now.toDouble() == was.toDouble()
                              : now.toString() == was.toString();
        if (!same)
            out.insert(fields.at(i).name, now);
    }
    return out;
}

// A row outside the list shows a blank hall: empty texts and zeros. Those blanks are also the
// baseline, so a new hall posts only the columns that differ from them.
void HallSheet::showRow(int row) {
    m_current = row;
    m_inserting = false;
    m_shown.clear();
    const QList<EditField> &fields = m_editor->fields();
    for (int i = 0; i < fields.size(); ++i) {
        QVariant v;
        if (row >= 0 && row < m_rows.size())
            v = m_rows.at(row).value(i + 1);
        else
            v = fields.at(i).kind == Kind::Text ? QVariant(QString()) : QVariant(0);
        QWidget *e = m_editors.at(i);
        if (auto *box = qobject_cast<QCheckBox *>(e)) {
            box->setChecked(v.toInt() == 1);
            // The baseline is what the widget shows, not what was stored. A stored 2 appears
            // unchecked and is recorded as 0, so merely viewing the hall does not make it changed.
            v = box->isChecked() ? 1 : 0;
        } else if (auto *spin = qobject_cast<QSpinBox *>(e)) {
            spin->setValue(qRound(v.toDouble()));
            // Read back after rounding and clamping for the same reason: a stored 7 shows, and is
            // recorded, as 4.
            v = spin->value();
        } else {
            // A number shows as its general text; what is typed is read by the editor's conversion.
            const QString textValue =
                v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString();
            static_cast<QLineEdit *>(e)->setText(textValue);
            v = textValue;
        }
        m_shown << v;
    }
    updateNavigator();
}

// With no hall and no insert under way the fields are disabled, which leaves insert as the way in.
// Delete needs a stored hall, and the position counts from 1.
void HallSheet::updateNavigator() {
    const bool any = m_current >= 0;
    for (QWidget *e : m_editors)
        e->setEnabled(any || m_inserting);
    m_nav[5]->setEnabled(any && !m_inserting);
    m_position->setText(m_inserting ? QStringLiteral("Yeni salon")
                        : any       ? QStringLiteral("%1 / %2").arg(m_current + 1).arg(rowCount())
                                    : QString());
}

bool HallSheet::leaveRow() {
    return editing() ? post() : true;
}

// Returns false only when the write was refused or failed; the widgets then keep what was typed.
// An unchanged stored hall returns true without writing or calling m_onWritten, while a new hall
// goes to the editor even with nothing typed.
bool HallSheet::post() {
    const QVariantMap values = changed();
    if (!m_inserting && values.isEmpty())
        return true;
    try {
        QVariant key;
        if (m_inserting) {
            key = m_editor->insert(values);
        } else {
            key = currentKey();
            m_editor->update(key, values);
        }
        m_rows = m_editor->rows();
        // The hall is found again by key because a new or changed name can move it in the order.
        // If it is no longer there, the first hall is shown.
        int row = -1;
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).value(0) == key)
                row = i;
        showRow(row >= 0 ? row : (m_rows.isEmpty() ? -1 : 0));
    } catch (const EditRefused &refused) {
        showWarning(window(), ayarlar::WarningCaption, refused.message());
        return false;
    } catch (const DbError &error) {
        showWarning(window(), ayarlar::WarningCaption, error.message());
        return false;
    }
    // Called after the sheet shows the re-read hall, so the callback can already ask for the
    // current one.
    if (m_onWritten)
        m_onWritten();
    return true;
}

void HallSheet::cancel() {
    // During an insert m_current is the hall that was left, so cancelling returns to it. With no
    // halls both branches give -1.
    showRow(m_current < rowCount() ? m_current : rowCount() - 1);
}

void HallSheet::insertRow() {
    if (!leaveRow())
        return;
    const int keep = m_current;
    // showRow resets m_current and m_inserting, so both are set after it. The navigator is then
    // updated a second time, which enables the fields before the first one takes the focus.
    showRow(-1);
    m_current = keep;
    m_inserting = true;
    updateNavigator();
    if (!m_editors.isEmpty())
        m_editors.first()->setFocus();
}

void HallSheet::deleteRow() {
    const QVariant key = currentKey();
    if (!key.isValid())
        return;
    if (!askYesNo(window(), ayarlar::WarningCaption, QStringLiteral("Kayıt silinsin mi?")))
        return;
    try {
        // The remover can apply checks of its own; its EditRefused is shown just like the
        // editor's.
        if (m_remover)
            m_remover(key);
        else
            m_editor->remove(key);
    } catch (const EditRefused &refused) {
        showWarning(window(), ayarlar::WarningCaption, refused.message());
        return;
    } catch (const DbError &error) {
        showWarning(window(), ayarlar::WarningCaption, error.message());
        return;
    }
    m_rows = m_editor->rows();
    // Keeping the index brings up the hall that followed. Deleting the last of five, index 4,
    // leaves four rows and gives qMin(4, 3) = 3.
    showRow(m_rows.isEmpty() ? -1 : qMin(m_current, rowCount() - 1));
    if (m_onWritten)
        m_onWritten();
}

void HallSheet::pickColour() {
    auto *line = static_cast<QLineEdit *>(fieldEditor(QStringLiteral("RNK")));
    const QColor colour = ColourChooser::choose(window(), ayarlar::hallCaption(QStringLiteral("RNK")), Qt::white);
    // Only fills the field, so the colour is written when the hall is posted. An invalid colour
    // leaves the text alone.
    if (colour.isValid())
        line->setText(colourNumberText(colour.red(), colour.green(), colour.blue()));
}

} // namespace molvet
