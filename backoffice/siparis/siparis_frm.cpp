/*
 * Runs the order entry window: picking a group loads its products as card buttons, and a card
 * click shows the product's stock left, asks for a quantity and adds a row to the pending list
 * held in memory. Confirming stores that list, empties it and reloads the page of stored lines.
 * The grids only display: after a change to the pending list or the stored lines, the matching
 * show method fills its grid again. The product list and the card list share one index, which the
 * click handler and the letter bar rely on.
 */
#include "siparis_frm.h"

#include "app/db/db.h"
#include "backoffice/common/touch_grid.h"
#include "platform/clock.h"
#include "platform/data_grid.h"
#include "platform/messages.h"
#include "platform/style.h"
#include "platform/text_fold.h"
#include "platform/tile_columns.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace molvet {

namespace {

// Both the card's place and the stretched row below the cards are computed from this number.
constexpr int CardColumns = 3;

} // namespace

// A touch window; its own buttons close it.
Tsiparis_frm::Tsiparis_frm(Db &db, QWidget *parent)
    : MolvetWindow(QStringLiteral("siparis_frm"), QStringLiteral("Sipariş Girişi"),
                   {.translated = false, .escapeCloses = false, .taskDialog = false}, parent),
      m_db(db) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tsiparis_frm::buildContents() {
    fitToScreen(this, ScreenFit::Maximised);

    btn1 = touchButton(this, QStringLiteral("btn1"), QStringLiteral("Kapat"));
    btn3 = touchButton(this, QStringLiteral("btn3"), QStringLiteral("Onayla"));
    connect(btn1, &QPushButton::clicked, this, &Tsiparis_frm::btn1Click);
    connect(btn3, &QPushButton::clicked, this, &Tsiparis_frm::btn3Click);

    pager = new QTabWidget(this);
    pager->setObjectName(QStringLiteral("pager"));
    auto *newPage = new QWidget;
    newPage->setObjectName(QStringLiteral("yeni"));
    auto *listPage = new QWidget;
    listPage->setObjectName(QStringLiteral("tum"));
    pager->addTab(newPage, QStringLiteral("Yeni Sipariş"));
    pager->addTab(listPage, QStringLiteral("Tüm Liste"));

    // The letter bar, in two rows across the page so that every letter is a touch key.
    auto *letters = new QGridLayout;
    letters->setSpacing(2);
    for (int i = 0; i < 26; ++i) {
        const QString letter = QString(QChar(char16_t(u'a' + i)));
        QPushButton *b = touchButton(newPage, QStringLiteral("harf_") + letter, letter);
        // Without a minimum width, thirteen keys can share the width of the page.
        b->setMinimumWidth(0);
        connect(b, &QPushButton::clicked, this, [this, letter] { letterClick(letter); });
        // Thirteen keys a row: "m" (i = 12) ends row 0 at column 12, "n" (i = 13) starts row 1 at
        // column 0.
        letters->addWidget(b, i / 13, i % 13);
    }

    gruplar = new QListWidget(newPage);
    gruplar->setObjectName(QStringLiteral("gruplar"));
    setTileColumns(gruplar, 1, TouchTargetHeight);
    gruplar->setFixedWidth(150);
    connect(gruplar, &QListWidget::itemClicked, this, &Tsiparis_frm::gruplarClick);

    cardArea = new QScrollArea(newPage);
    cardArea->setObjectName(QStringLiteral("cardArea"));
    cardArea->setWidgetResizable(true);
    cardArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBAdvCardList2 = new QWidget;
    DBAdvCardList2->setObjectName(QStringLiteral("DBAdvCardList2"));
    cardArea->setWidget(DBAdvCardList2);

    sanal = new DataGrid(newPage);
    sanal->setObjectName(QStringLiteral("sanal"));
    sanal->setColumns(siparis::pendingColumns());
    kalan = new DataGrid(newPage);
    kalan->setObjectName(QStringLiteral("kalan"));
    kalan->setColumns(siparis::stockLeftList().columns);

    // The groups, the cards and the stock left of the clicked card side by side; the pending list under
    // them across the page.
    kalan->setMinimumWidth(340);
    auto *columns = new QHBoxLayout;
    columns->addWidget(gruplar);
    columns->addWidget(cardArea, 1);
    columns->addWidget(kalan);
    auto *newLayout = new QVBoxLayout(newPage);
    newLayout->addLayout(letters);
    newLayout->addLayout(columns, 3);
    newLayout->addWidget(sanal, 2);

    detay = new DataGrid(listPage);
    detay->setObjectName(QStringLiteral("detay"));
    detay->setColumns(siparis::orderLineList().columns);
    for (DataGrid *g : {sanal, kalan, detay})
        makeTouchGrid(g);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->addWidget(detay);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn3);
    buttons->addWidget(btn1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pager, 1);
    layout->addLayout(buttons);

    translationDone();
}

// Each show starts over: pending rows left from an earlier show are dropped, and the groups and
// stored lines are read again.
void Tsiparis_frm::FormShow() {
    m_pending.clear();
    showPending();
    kalan->setRows({});
    fitCaptions(kalan);
    showOrderLines();
    gruplar->clear();
    const QStringList groups = siparis::stockGroups(m_db);
    gruplar->addItems(groups);
    if (!groups.isEmpty()) {
        // Selecting a row in code does not emit itemClicked, the one signal connected here, so the
        // group's cards are shown by a direct call.
        gruplar->setCurrentRow(0);
        showGroup(groups.first());
    } else {
        // The empty name clears the cards of an earlier show without a query.
        showGroup(QString());
    }
    pager->setCurrentIndex(0);
}

void Tsiparis_frm::gruplarClick(QListWidgetItem *item) {
    if (item)
        showGroup(item->text());
}

void Tsiparis_frm::showGroup(const QString &group) {
    // Deleting a layout does not delete the widgets in it, so the old cards are deleted
    // themselves.
    qDeleteAll(m_cards);
    m_cards.clear();
    m_products = group.isEmpty() ? QList<siparis::StockProduct>() : siparis::stockProducts(m_db, group);
    // A widget takes a new layout only once its old one is gone.
    delete DBAdvCardList2->layout();
    auto *grid = new QGridLayout(DBAdvCardList2);
    for (int i = 0; i < m_products.size(); ++i) {
        QPushButton *card =
            touchButton(DBAdvCardList2, QStringLiteral("kart_%1").arg(i), siparis::cardCaption(m_products.at(i)));
        card->setMinimumHeight(64);
        // The captured index stays right because cards and products are always replaced together.
        connect(card, &QPushButton::clicked, this, [this, i] { DBAdvCardList2Click(i); });
        grid->addWidget(card, i / CardColumns, i % CardColumns);
        m_cards << card;
    }
    // The first row below the cards takes the spare height, which keeps the cards at the top: 7
    // products fill rows 0 to 2, and (7 + 2) / 3 = 3 is stretched.
    grid->setRowStretch(static_cast<int>((m_products.size() + CardColumns - 1) / CardColumns), 1);
    cardArea->verticalScrollBar()->setValue(0);
}

void Tsiparis_frm::letterClick(const QString &letter) {
    // The first match in list order wins; with no match the cards stay where they are.
    for (int i = 0; i < m_products.size(); ++i)
        if (startsWithFolded(m_products.at(i).ADI, letter)) {
            cardArea->ensureWidgetVisible(m_cards.at(i));
            return;
        }
}

void Tsiparis_frm::DBAdvCardList2Click(int index) {
    if (index < 0 || index >= m_products.size())
        return;
    // A copy, so the steps after the input do not depend on m_products staying unchanged
    // meanwhile.
    const siparis::StockProduct product = m_products.at(index);
    // The stock left is shown before the quantity is asked, and stays shown when the input is
    // cancelled or refused.
    kalan->setRows(siparis::stockLeft(m_db, product.KODU));
    fitCaptions(kalan);

    bool ok = false;
    const QString typed = inputText(this, siparis::QuantityTitle, product.ADI, false, &ok);
    if (!ok)
        return;
    const siparis::Quantity quantity = siparis::readQuantity(typed);
    if (quantity.kind == siparis::Quantity::Kind::NotPositive) {
        showMessage(this, siparis::QuantityWrongText);
        return;
    }
    if (quantity.kind == siparis::Quantity::Kind::NotNumber)
        return;
    // Rows are not merged: the same product entered with 2 and then with 3 gives two rows. The row
    // carries the day of its entry, not of its storing.
    m_pending << siparis::pendingLine(product, quantity.value, Clock::today());
    showPending();
}

void Tsiparis_frm::btn3Click() {
    // Storing comes before clearing, so an exception from it leaves the pending rows in place.
    siparis::storeOrder(m_db, m_pending);
    m_pending.clear();
    showPending();
    showOrderLines();
}

void Tsiparis_frm::btn1Click() {
    accept();
}

void Tsiparis_frm::showPending() {
    sanal->setRows(siparis::pendingRows(m_pending));
    fitCaptions(sanal);
}

void Tsiparis_frm::showOrderLines() {
    detay->setRows(siparis::orderLines(m_db));
    fitCaptions(detay);
}

} // namespace molvet
