/*
 * Runs the touch window in which a cashier books expenses and lists or deletes today's. A tap on
 * the icon list puts the place into msr, and the on-screen keys write into the detail or the
 * amount, whichever the hidden edt1 names. Saving sends the texts through expense::check(), books
 * the row under the cashier in m_context.cash_ed and then rereads the list. Deleting takes the
 * row's hidden key from the grid and rereads the list as well. FormShow() resets the entries each
 * time, so it relies on buildContents() having created the widgets.
 */
#include "harcama_frm.h"

#include "app/context.h"
#include "app/db/db.h"
#include "app/numbers.h"
#include "backoffice/harcama/expense.h"
#include "platform/clock.h"
#include "platform/data_grid.h"
#include "platform/messages.h"
#include "platform/style.h"
#include "platform/touch_keyboard.h"

#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace molvet {

namespace {

// Today's list; its key, hidden, keeps the line's KAYIT_NO for the navigator's delete.
QList<GridColumn> listColumns() {
    // This is a copy: lineList() returns one shared constant description, so hiding the key here
    // leaves that one unchanged.
    QList<GridColumn> columns = expense::lineList().columns;
    columnNamed(columns, QStringLiteral("KAYIT_NO")).hidden = true;
    return columns;
}

} // namespace

// A touch window; its own buttons close it.
Tharcama_frm::Tharcama_frm(Db &db, Context &context, QWidget *parent)
    : MolvetWindow(QStringLiteral("harcama_frm"), QStringLiteral("Harcama Giriş"),
                   {.translated = true, .escapeCloses = false, .taskDialog = false}, parent),
      m_db(db), m_context(context) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tharcama_frm::buildContents() {
    fitToScreen(this, ScreenFit::Maximised);

    pager = new QTabWidget(this);
    pager->setObjectName(QStringLiteral("pager"));
    auto *entryPage = new QWidget;
    entryPage->setObjectName(QStringLiteral("sayfa1"));
    auto *listPage = new QWidget;
    listPage->setObjectName(QStringLiteral("sayfa2"));
    pager->addTab(entryPage, QStringLiteral("Masraf Giriş"));
    pager->addTab(listPage, QStringLiteral("Masraflar Listesi"));

    ListView = new QListWidget(entryPage);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setViewMode(QListView::IconMode);
    ListView->setIconSize(QSize(48, 48));
    ListView->setResizeMode(QListView::Adjust);
    connect(ListView, &QListWidget::itemClicked, this, &Tharcama_frm::ListViewSelectItem);
    // A click is not the only way to move through the icons; arrow keys change the current item
    // without one, and this connection keeps msr in step. A click on the item that is already
    // current changes nothing here, so itemClicked is needed too.
    connect(ListView, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *item) { ListViewSelectItem(item); });

    auto edit = [entryPage](const char *name) {
        auto *e = new QLineEdit(entryPage);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumHeight(TouchTargetHeight);
        return e;
    };
    ddd = edit("ddd");
    // The cash book's Detay holds 50 characters.
    ddd->setMaxLength(expense::DetailDotLimit);
    msr = edit("msr");
    // Only the icon list chooses the expense place.
    msr->setReadOnly(true);
    tut = edit("tut");
    // This limits the characters, not the form: "1.2.3" still passes, so btn2Click() has to put
    // the text through expense::check().
    tut->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), tut));
    ddd->installEventFilter(this);
    tut->installEventFilter(this);
    // Remembers which entry the on-screen keys serve: "1" is the detail, "2" the amount. Keyboard
    // focus cannot tell this reliably, since pressing a button may move it. The window starts on
    // the detail.
    edt1 = new QLineEdit(QStringLiteral("1"), this);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt1->hide();
    tarih = new QDateEdit(this);
    tarih->setObjectName(QStringLiteral("tarih"));
    tarih->hide();

    btnNokta = touchButton(entryPage, "btnNokta", QStringLiteral("."));
    // A one-character caption would make the key a sliver; it is a touch target like the others.
    btnNokta->setMinimumWidth(TouchTargetHeight);
    btn2 = touchButton(entryPage, "btn2", QStringLiteral("&Kaydet"));
    btn4 = touchButton(entryPage, "btn4", QStringLiteral("Ka&pat"));
    connect(btnNokta, &QPushButton::clicked, this, &Tharcama_frm::btnBirClick);
    connect(btn2, &QPushButton::clicked, this, &Tharcama_frm::btn2Click);
    connect(btn4, &QPushButton::clicked, this, &Tharcama_frm::btn4Click);

    TouchKeyboard1 = new TouchKeyboard(
        [this](const QString &text) {
            // The entry is looked up at each key press, so one keyboard serves both. For the
            // amount, keys other than digits and the dot are dropped before they reach the field.
            QLineEdit *e = target();
            if (e == tut && !QStringLiteral("0123456789.").contains(text))
                return;
            e->insert(text);
        },
        [this] { target()->backspace(); }, entryPage);
    TouchKeyboard1->setObjectName(QStringLiteral("TouchKeyboard1"));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Masraf"), msr);
    fields->addRow(QStringLiteral("Detay"), ddd);
    auto *amountRow = new QHBoxLayout;
    amountRow->addWidget(tut, 1);
    amountRow->addWidget(btnNokta);
    fields->addRow(QStringLiteral("Tutar"), amountRow);
    // The buttons stand beside the entries rather than below them: with the keyboard under them the
    // page has to fit an 800x600 screen.
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btn2);
    buttons->addWidget(btn4);
    buttons->addStretch();
    auto *entryRow = new QHBoxLayout;
    entryRow->addLayout(fields, 1);
    entryRow->addLayout(buttons);
    auto *entryLayout = new QVBoxLayout(entryPage);
    entryLayout->setContentsMargins(6, 6, 6, 6);
    entryLayout->addWidget(ListView, 1);
    entryLayout->addLayout(entryRow);
    entryLayout->addWidget(TouchKeyboard1);

    grid = new DataGrid(listPage);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setColumns(listColumns());
    grid->setDeleteAllowed(true);
    connect(grid, &DataGrid::deleteRequested, this, &Tharcama_frm::deleteLine);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->addWidget(grid);

    // The pages' frame is the window's edge.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pager);

    translationDone();
}

QLineEdit *Tharcama_frm::target() const {
    // Any value other than "2" means the detail, so there is always an entry to write to.
    return edt1->text() == QLatin1String("2") ? tut : ddd;
}

bool Tharcama_frm::eventFilter(QObject *watched, QEvent *event) {
    // Both events are needed: FocusIn catches the Tab key, and MouseButtonPress catches a tap on
    // an entry that already has the focus. The event is only observed and then passed on, so the
    // entry still places its cursor and takes the focus as usual.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) {
        if (watched == ddd)
            dddClick();
        else if (watched == tut)
            tutClick();
    }
    return MolvetWindow::eventFilter(watched, event);
}

void Tharcama_frm::dddClick() {
    edt1->setText(QStringLiteral("1"));
}

void Tharcama_frm::tutClick() {
    edt1->setText(QStringLiteral("2"));
}

void Tharcama_frm::FormShow() {
    tarih->setDate(Clock::today());
    reopenList();
    // Override cursors stack in Qt, so this call must be matched by the restoreOverrideCursor() at
    // the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tut->clear();
    ddd->clear();
    msr->clear();
    {
        // Refilling the list changes its current item, which would write a place into the msr just
        // cleared. Signals stay blocked until the end of this block, after the current row has
        // been set back to none, so the window opens with no place chosen.
        const QSignalBlocker quiet(ListView);
        ListView->clear();
        const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
        for (const QString &place : expense::places(m_db))
            new QListWidgetItem(icon, place, ListView);
        ListView->setCurrentRow(-1);
    }
    QApplication::restoreOverrideCursor();
}

void Tharcama_frm::ListViewSelectItem(QListWidgetItem *item) {
    // currentItemChanged passes null when the list is left without a current item; msr then keeps
    // the last place.
    if (item)
        msr->setText(item->text());
}

void Tharcama_frm::btnBirClick() {
    QLineEdit *e = target();
    // The amount stops taking dots at 10 characters and the detail at 50. An amount of "0" becomes
    // ".", ready for the decimals.
    e->setText(expense::dot(e->text(), e == tut ? expense::AmountDotLimit : expense::DetailDotLimit));
}

void Tharcama_frm::btn2Click() {
    const QString place = msr->text();
    const QString amount = tut->text();
    switch (expense::check(place, amount)) {
    case expense::Check::Incomplete:
        showMessage(this, expense::IncompleteText);
        return;
    case expense::Check::ZeroAmount:
        showMessage(this, expense::ZeroAmountText);
        return;
    case expense::Check::NoPlace:
        return;
    case expense::Check::NotANumber:
        conversionError(amount);
        return;
    case expense::Check::OutOfRule:
        showWarning(this, QStringLiteral("Hata"), expense::refusal(amount));
        return;
    case expense::Check::Ok:
        break;
    }
    // The day is taken again at saving, not from when the window was shown. A window left open
    // past midnight therefore books on the new day, the same day reopenList() asks for.
    tarih->setDate(Clock::today());
    expense::book(m_db, m_context.cash_ed, place, ddd->text(), readAmount(amount).value, tarih->date(),
                  Clock::timeText());
    // msr is kept, so several expenses of one place can be booked in a row without choosing it
    // again.
    tut->clear();
    ddd->clear();
    reopenList();
}

void Tharcama_frm::btn4Click() {
    grid->clear();
    accept();
}

void Tharcama_frm::reopenList() {
    grid->setRows(expense::lines(m_db, Clock::today(), m_context.cash_ed));
}

void Tharcama_frm::deleteLine(int row) {
    // The row number comes from the grid's signal and is checked before the user is asked, so a
    // request without a valid row ends silently.
    if (row < 0 || row >= grid->rowCount())
        return;
    if (!askYesNo(this, QStringLiteral("Onay"), QStringLiteral("Kayıt silinsin mi?")))
        return;
    // The key is found by column name, so it does not depend on where the hidden column stands.
    expense::remove(m_db, grid->value(row, grid->column(QStringLiteral("KAYIT_NO"))).toLongLong());
    reopenList();
}

} // namespace molvet
