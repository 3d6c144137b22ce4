/*
 * Shows the cash book as tabbed grids and leads to the entry, report and transfer windows. Two
 * members steer the reading: m_box, the chosen box, and m_day, where no value means every day.
 * FormShow sets them to the first box and today, a click in the box grid changes the first, and
 * the date field and btn7 change the second. Entry and transfer windows report back through
 * refreshLists, which works only between FormShow and done(). Expenses are edited in their grid
 * and written through expensePosted.
 */
#include "kasaislem_frm.h"

#include "backoffice/common/touch_grid.h"
#include "backoffice/kasaislem/cash_desk.h"
#include "backoffice/kasiyerdevir/kasiyerdevir_frm.h"
#include "platform/clock.h"
#include "platform/data_grid.h"
#include "platform/style.h"
#include "platform/touch_entry.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace molvet {

namespace {

// The row's KAYIT_NO and DOVIZ_ID end the lists of one box: kept in the grid, not shown.
QList<GridColumn> keysHidden(QList<GridColumn> columns) {
    // Works on a copy, so the shared list in cashdesk keeps its columns as they are. Hidden
    // columns can still be read, and openRow, expensePosted and expenseDeleted depend on that.
    setOn(columns, {QStringLiteral("KAYIT_NO"), QStringLiteral("DOVIZ_ID")}, &GridColumn::hidden);
    return columns;
}

// Both NULL and 0 mean an ordinary row; a link of 17, say, marks one half of a transfer.
bool isTransferHalf(const QVariant &link) {
    return !link.isNull() && link.toLongLong() != 0;
}

} // namespace

// One of the translated windows; Escape closes it.
Tkasaislem_frm::Tkasaislem_frm(Db &db, QWidget *parent)
    : MolvetWindow(QStringLiteral("kasaislem_frm"), QStringLiteral("Kasa Işlemleri Listesi"),
                   {.translated = true, .escapeCloses = true, .taskDialog = false}, parent),
      m_db(db) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tkasaislem_frm::buildContents() {
    resize(950, 607);
    fitToScreen(this, ScreenFit::Centred);

    const QList<QPushButton *> buttons =
        makeComponents<QPushButton>(this, {{&btn2, "btn2", QStringLiteral("&Ekle (Tah.Ted.)")},
                                           {&btn3, "btn3", QStringLiteral("Kasa &Raporları")},
                                           {&btn6, "btn6", QStringLiteral("&Kasa Devir")},
                                           {&btn1, "btn1", QStringLiteral("Ka&pat")},
                                           {&btn7, "btn7", QStringLiteral("Tümü")}});
    for (QPushButton *b : buttons)
        b->setMinimumHeight(TouchTargetHeight);
    tah_tar = new QDateEdit(this);
    tah_tar->setObjectName(QStringLiteral("tah_tar"));
    tah_tar->setCalendarPopup(true);
    tah_tar->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    tah_tar->setMinimumHeight(TouchTargetHeight);

    cxGrid3 = new QTabWidget(this);
    cxGrid3->setObjectName(QStringLiteral("cxGrid3"));
    // The grid is taken as a reference to the pointer, so the member itself is set. The order of
    // the calls below is the order of the tabs.
    auto tab = [this](DataGrid *&grid, const char *name, const QString &caption, const QList<GridColumn> &cols) {
        grid = new DataGrid(cxGrid3);
        grid->setObjectName(QString::fromLatin1(name));
        grid->setColumns(cols);
        keepTextsWhole(grid);
        cxGrid3->addTab(grid, caption);
    };
    tab(oku, "oku", QStringLiteral("Kasalar"), cashdesk::boxList().columns);
    tab(detay, "detay", QStringLiteral("Tahsilatlar"), keysHidden(cashdesk::collectionList().columns));
    tab(tediye, "tediye", QStringLiteral("Tediyeler"), keysHidden(cashdesk::paymentList().columns));
    QList<GridColumn> expenseColumns = keysHidden(cashdesk::expenseList().columns);
    // Only these fields can be typed into; KAYIT_NO and DOVIZ_ID stay out of the set, since the
    // first decides which row a post overwrites.
    setOn(expenseColumns,
          {QStringLiteral("Tarih"), QStringLiteral("Saat"), QStringLiteral("Detay"), QStringLiteral("AADI"),
           QStringLiteral("Q_odemetipi"), QStringLiteral("Borc")},
          &GridColumn::editable);
    tab(masraf, "masraf", QStringLiteral("Masraflar"), expenseColumns);
    masraf->setDeleteAllowed(true);
    masraf->setInsertAllowed(true);
    // The grid hands each finished row to this handler, and the returned result tells it whether
    // the row was taken, refused with a text or left in editing.
    masraf->setPostHandler(
        [this](int row, const QVariantMap &changed, bool isNew) { return expensePosted(row, changed, isNew); });
    tab(kgenel, "kgenel", QStringLiteral("Kasalar Genel Durum"), cashdesk::boxTotalList().columns);
    tab(gunluk, "gunluk", QStringLiteral("Günlük Durum"), cashdesk::dailyTotalList().columns);
    tab(KDET, "KDET", QStringLiteral("Kasa Sorgu"), cashdesk::allRowList().columns);
    tab(gunbaz, "gunbaz", QStringLiteral("Tarih"), cashdesk::dayTotalList().columns);
    // A click on a column's header gathers the rows by that column with the group's sums under each
    // group; a second click on it ends the grouping.
    for (DataGrid *g : {detay, tediye, KDET, gunbaz})
        connect(g->view()->horizontalHeader(), &QHeaderView::sectionClicked, g,
                [g](int section) { g->setGroupColumn(g->groupColumn() == section ? -1 : section); });

    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(tah_tar);
    top->addWidget(btn7);
    auto *bottom = new QHBoxLayout;
    for (QPushButton *b : {btn2, btn3, btn6})
        bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(btn1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cxGrid3, 1);
    layout->addLayout(bottom);

    connect(btn1, &QPushButton::clicked, this, &Tkasaislem_frm::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &Tkasaislem_frm::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &Tkasaislem_frm::btn3Click);
    connect(btn6, &QPushButton::clicked, this, &Tkasaislem_frm::btn6Click);
    connect(btn7, &QPushButton::clicked, this, &Tkasaislem_frm::btn7Click);
    // Fires on a changed date however it was changed, by typing, by the calendar or from code,
    // which is why FormShow blocks the signal while it sets today.
    connect(tah_tar, &QDateEdit::dateChanged, this, &Tkasaislem_frm::tah_tarPropertiesCloseUp);
    connect(oku->view(), &QTableView::clicked, this, [this](const QModelIndex &index) {
        // The box is chosen first because the title is taken from m_box. FormShow calls chooseBox
        // directly, so the title changes only on a click.
        chooseBox(index.row());
        setWindowTitle(m_box);
    });
    connect(detay->view(), &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // openRow needs two modes because the row decides the window: the first text goes to the
        // cash entry, the second to the transfer window.
        openRow(detay, index.row(), QStringLiteral("Tahsilat"), QStringLiteral("m"));
    });
    connect(tediye->view(), &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        openRow(tediye, index.row(), QStringLiteral("Tediye"), QStringLiteral("t"));
    });
    connect(masraf, &DataGrid::deleteRequested, this, &Tkasaislem_frm::expenseDeleted);
    attachTouchEntry(this);

    translationDone();
}

void Tkasaislem_frm::setTransferWindow(Tkasiyerdevir_frm *kasiyerdevir) {
    // With a null pointer here, btn6 and a double click on a transfer half do nothing.
    m_transfer = kasiyerdevir;
}

void Tkasaislem_frm::FormShow() {
    m_open = true;
    const QDate today = Clock::today();
    m_day = today;
    {
        // Without the block, setDate would start tah_tarPropertiesCloseUp and read the lists for
        // the box of the previous show, before a box is chosen below. The braces end the block
        // right after the date is set.
        const QSignalBlocker quiet(tah_tar);
        tah_tar->setDate(today);
    }
    // The expense grid's lookups: the expense places and the payment types.
    QList<GridColumn> expenseColumns = masraf->columns();
    // Each name serves as both parts of its choice, so the text picked in the grid is also the
    // text that is posted.
    auto choices = [](const QStringList &names) {
        QList<GridChoice> list;
        for (const QString &name : names)
            list.append({name, name});
        return list;
    };
    expenseColumns[masraf->column(QStringLiteral("AADI"))].choices = choices(cashdesk::expensePlaces(m_db));
    expenseColumns[masraf->column(QStringLiteral("Q_odemetipi"))].choices = choices(cashdesk::paymentTypes(m_db));
    // The columns were copied from the grid, not from cashdesk, so the hidden and editable marks
    // set in buildContents survive this call.
    masraf->setColumns(expenseColumns);
    oku->setRows(cashdesk::boxes(m_db));
    // Needs the rows of oku, from which it takes the name, and also fills the collections,
    // payments and expenses. With no boxes at all, m_box becomes empty.
    chooseBox(0);
    KDET->setRows(cashdesk::allRows(m_db, m_day));
    kgenel->setRows(cashdesk::boxTotals(m_db));
    gunluk->setRows(cashdesk::dailyTotals(m_db, today));
    // Today's day is offered to the collections' day filter, not applied.
    detay->setFilterSuggestions(detay->column(QStringLiteral("Tarih")),
                                {DataGrid::formatValue(today, GridColumn::Format::Date)});
}

// Sets the box before the lists are read, since they query by m_box. A row outside the grid
// empties m_box: with three boxes, row 3 selects nothing.
void Tkasaislem_frm::chooseBox(int row) {
    m_box = row >= 0 && row < oku->rowCount() ? oku->value(row, oku->column(QStringLiteral("KASAADI"))).toString()
                                              : QString();
    oku->setCurrentRow(row < oku->rowCount() ? row : -1);
    readBoxLists();
    showExpenses();
}

void Tkasaislem_frm::readBoxLists() {
    detay->setRows(cashdesk::collections(m_db, m_box, m_day));
    tediye->setRows(cashdesk::payments(m_db, m_box, m_day));
}

// The guard matters for the transfer window opened by btn6, which can close after this window has;
// reading then would refill grids that done() has emptied. The lists are read for the unchanged
// m_box, and the selection returns by row number, or to none if that row is gone. Expenses and
// totals are not read here.
void Tkasaislem_frm::refreshLists() {
    if (!m_open)
        return;
    const int row = oku->currentRow();
    oku->setRows(cashdesk::boxes(m_db));
    oku->setCurrentRow(row < oku->rowCount() ? row : -1);
    readBoxLists();
    update();
}

void Tkasaislem_frm::btn7Click() {
    // No day means every day, so this must come before the reads below. This is also where gunbaz
    // gets its rows; FormShow leaves it alone.
    m_day.reset();
    readBoxLists();
    showExpenses();
    KDET->setRows(cashdesk::allRows(m_db, m_day));
    gunbaz->setRows(cashdesk::dayTotals(m_db));
}

void Tkasaislem_frm::tah_tarPropertiesCloseUp() {
    if (!tah_tar->date().isValid())
        return;
    // Only the three lists of the chosen box follow the date field; KDET, gunluk and the totals
    // keep their rows.
    m_day = tah_tar->date();
    readBoxLists();
    showExpenses();
}

void Tkasaislem_frm::btn1Click() {
    done(QDialog::Rejected);
}

void Tkasaislem_frm::btn2Click() {
    if (!m_cashEntry)
        return;
    m_cashEntry(QStringLiteral("yeni"), std::nullopt);
    // Runs as soon as the callback returns, so the callback has to last until the entry window is
    // closed for the new row to appear.
    refreshLists();
}

void Tkasaislem_frm::btn3Click() {
    if (m_cashReports)
        m_cashReports->exec();
}

void Tkasaislem_frm::btn6Click() {
    if (!m_transfer)
        return;
    m_transfer->setMode(QStringLiteral("s"));
    // show() returns at once, so the refresh is handed over to run at closing instead of following
    // the call.
    m_transfer->setClosed([this] { refreshLists(); });
    m_transfer->show();
}

// Opens a double-clicked row in the window that fits its kind: a transfer half goes to the
// transfer window with its values, any other row to the cash entry by its number. Both ways the
// lists are read again afterwards.
void Tkasaislem_frm::openRow(DataGrid *grid, int row, const QString &mode, const QString &transferMode) {
    if (row < 0 || row >= grid->rowCount())
        return;
    auto value = [&](const char *field) { return grid->value(row, grid->column(QString::fromLatin1(field))); };
    if (isTransferHalf(value("DOVIZ_ID"))) {
        if (!m_transfer)
            return;
        Tkasiyerdevir_frm::ShownRow shown;
        shown.box = m_box;
        shown.other = value("AADI").toString();
        shown.paymentType = value("Q_odemetipi").toString();
        shown.day = value("Tarih").toDate();
        shown.time = value("Saat").toString();
        // column() is negative for a field the grid lacks. The collections have only Alacak and
        // the payments only Borc, so a collection of 300 sets alacak to 300 and leaves borc at its
        // default.
        if (grid->column(QStringLiteral("Alacak")) >= 0)
            shown.alacak = value("Alacak").toDouble();
        if (grid->column(QStringLiteral("Borc")) >= 0)
            shown.borc = value("Borc").toDouble();
        shown.detail = value("Detay").toString();
        shown.link = value("DOVIZ_ID").toLongLong();
        m_transfer->setMode(transferMode, shown);
        m_transfer->setClosed([this] { refreshLists(); });
        m_transfer->exec();
        return;
    }
    if (!m_cashEntry)
        return;
    m_cashEntry(mode, value("KAYIT_NO").toLongLong());
    refreshLists();
}

void Tkasaislem_frm::showExpenses() {
    masraf->setRows(cashdesk::expenses(m_db, m_box, m_day));
}

// masrafBeforePost, then the write: a row short of its payment type, amount or place stays in editing
// without a word; an amount that is not a number is refused. The list is read again afterwards.
DataGrid::PostResult Tkasaislem_frm::expensePosted(int row, const QVariantMap &changed, bool isNew) {
    // A changed cell wins over the stored one. If only Borc was edited, Detay and the rest still
    // come from the grid's row; an untouched cell of a new row gives an empty value.
    auto value = [&](const char *field) {
        const QString name = QString::fromLatin1(field);
        if (changed.contains(name))
            return changed.value(name);
        return isNew ? QVariant() : masraf->value(row, masraf->column(name));
    };
    cashdesk::ExpenseDraft draft;
    const QVariant key = value("KAYIT_NO");
    // Without a number the draft stays a new row, and postExpense inserts instead of updating.
    if (!key.isNull() && key.isValid())
        draft.kayitNo = key.toLongLong();
    draft.tarih = value("Tarih").toDate();
    // A value that does not convert to a date is passed on as text, and postExpense decides
    // whether it is blank, a readable day or a refusal.
    if (!draft.tarih.isValid())
        draft.typedDay = value("Tarih").toString();
    draft.detay = value("Detay").toString();
    draft.aadi = value("AADI").toString();
    draft.odemetipi = value("Q_odemetipi").toString();
    const QVariant amount = value("Borc");
    // An untouched amount is still a double and is written out with two decimals. The default
    // format would turn 1234567 into "1.23457e+06"; typed text goes on exactly as entered.
    draft.borc = amount.typeId() == QMetaType::Double ? QString::number(amount.toDouble(), 'f', 2) : amount.toString();
    switch (cashdesk::postExpense(m_db, draft, m_box)) {
    case cashdesk::ExpenseStop::Incomplete:
        return {{}, {}, true};
    case cashdesk::ExpenseStop::BadAmount:
        return {{}, conversionErrorText(draft.borc)};
    case cashdesk::ExpenseStop::OutOfRule:
        return {{}, cashdesk::expenseRefusal(draft)};
    case cashdesk::ExpenseStop::BadDay:
        return {{}, cashdesk::BadExpenseDayText};
    case cashdesk::ExpenseStop::None:
        break;
    }
    // The stored rows (the new one with its number) replace the grid's once the post is over.
    QMetaObject::invokeMethod(this, &Tkasaislem_frm::showExpenses, Qt::QueuedConnection);
    return {};
}

void Tkasaislem_frm::expenseDeleted(int row) {
    const QVariant key = masraf->value(row, masraf->column(QStringLiteral("KAYIT_NO")));
    // A row without a number was never stored, so there is nothing to delete in the database.
    if (key.isNull())
        return;
    cashdesk::deleteExpense(m_db, key.toLongLong());
    showExpenses();
}

// m_open falls before the grids are emptied, so a refresh arriving from another window after
// closing finds it false and reads nothing.
void Tkasaislem_frm::done(int result) {
    // FormClose: the datasets are let go; gunbaz stays until "Tümü" reads it again.
    m_open = false;
    for (DataGrid *g : {oku, detay, tediye, masraf, kgenel, gunluk, KDET})
        g->clear();
    MolvetWindow::done(result);
}

} // namespace molvet
