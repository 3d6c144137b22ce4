/*
 * Edits the customer cards, their credit settings and their bank accounts in grids, and charts the
 * totals per group. Each grid page pairs a DataGrid with a TableGrid binding over a TableEditor;
 * the build methods make both anew, dropping the old binding first. The bank page follows the
 * current card: cardChanged compares that card's account number with m_bankAccount and rebuilds
 * the page when they differ or when its binding was reset. FormShow and reloadAll use that reset
 * to force a fresh read. Rules on cards, balances and charges are left to customer_cards.
 */
#include "caritanim_frm.h"

#include "app/db/db.h"
#include "app/db/table_editor.h"
#include "app/widgets/table_grid.h"
#include "backoffice/caritanim/customer_cards.h"
#include "platform/clock.h"
#include "platform/data_grid.h"
#include "platform/messages.h"
#include "platform/style.h"
#include "report/preview/grid_printer.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPieSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

namespace molvet {

namespace {

using Kind = EditField::Kind;
using Format = GridColumn::Format;

EditField text(const char *name, const char *caption, int width) {
    return {QString::fromLatin1(name), QString::fromUtf8(caption), Kind::Text, width};
}
EditField number(const char *name, const char *caption) {
    return {QString::fromLatin1(name), QString::fromUtf8(caption), Kind::Number};
}
EditField flag(const char *name, const char *caption) {
    return {QString::fromLatin1(name), QString::fromUtf8(caption), Kind::Flag};
}

TableGrid::Column column(const char *field, const char *caption, Format format = Format::Text, bool editable = true,
                         QList<GridChoice> choices = {}) {
    TableGrid::Column c;
    c.field = QString::fromLatin1(field);
    c.caption = QString::fromUtf8(caption);
    c.format = format;
    c.editable = editable;
    c.choices = std::move(choices);
    return c;
}

// A page of the levels with its layout, for a grid made again later.
QVBoxLayout *levelPage(QTabWidget *tabs, const char *name, const char *caption) {
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    tabs->addTab(page, QString::fromUtf8(caption));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

Tcaritanim_frm::Tcaritanim_frm(Db &db, QWidget *parent)
    : MolvetWindow(QStringLiteral("caritanim_frm"), QStringLiteral("Cari Kartlar"),
                   {.translated = true, .escapeCloses = true, .taskDialog = false}, parent),
      m_db(db) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tcaritanim_frm::buildContents() {
    fitToScreen(this, ScreenFit::Maximised);

    btn_exit = touchButton(this, "btn_exit", QStringLiteral("&Çıkış"));
    btn3 = touchButton(this, "btn3", QStringLiteral("b.a.Güncelle"));
    btn2 = touchButton(this, "btn2", QStringLiteral("Yazdır"));
    btn1 = touchButton(this, "btn1", QStringLiteral("Aylık Borçlandırma"));
    connect(btn_exit, &QPushButton::clicked, this, &Tcaritanim_frm::btn_exitClick);
    connect(btn1, &QPushButton::clicked, this, &Tcaritanim_frm::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &Tcaritanim_frm::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &Tcaritanim_frm::btn3Click);
    aktifler = new TouchCheckBox(QStringLiteral("Sadece Aktif Kartlar"), this);
    aktifler->setObjectName(QStringLiteral("aktifler"));
    aktifler->setMinimumHeight(TouchTargetHeight);
    // The filter is part of the editor's options, so switching it needs a new editor and grid. The
    // current card may be another one afterwards, hence cardChanged.
    connect(aktifler, &QCheckBox::toggled, this, [this] {
        buildCards();
        cardChanged();
    });

    seviye = new QTabWidget(this);
    seviye->setObjectName(QStringLiteral("seviye"));
    // btn2Click picks the grid to print by tab index, 0 for cards, 1 for bank and 2 for pos, so
    // keep this order or change both places.
    m_cards.layout = levelPage(seviye, "kartlar", "Cari Kartlar");
    m_bank.layout = levelPage(seviye, "banka", "Banka Bilgileri");
    m_pos.layout = levelPage(seviye, "pos", "Pos Sistemi");
    QVBoxLayout *chartLayout = levelPage(seviye, "grafikSayfa", "Grafik");
    diyagram = new QComboBox(this);
    diyagram->setObjectName(QStringLiteral("diyagram"));
    diyagram->addItems({QStringLiteral("Pasta"), QStringLiteral("Sütun")});
    seri = new QComboBox(this);
    seri->setObjectName(QStringLiteral("seri"));
    seri->addItems({QStringLiteral("Alacak"), QStringLiteral("Bakiye"), QStringLiteral("Borc")});
    for (QComboBox *box : {diyagram, seri}) {
        box->setMinimumHeight(TouchTargetHeight);
        // Connected after the items were added: the first item moves the index from -1 to 0, which
        // would call drawChart before grafik exists.
        connect(box, &QComboBox::currentIndexChanged, this, &Tcaritanim_frm::drawChart);
    }
    grafik = new QChartView(this);
    grafik->setObjectName(QStringLiteral("grafik"));
    auto *chartBar = new QHBoxLayout;
    chartBar->addWidget(diyagram);
    chartBar->addWidget(seri);
    chartBar->addStretch();
    chartLayout->addLayout(chartBar);
    chartLayout->addWidget(grafik, 1);
    // The chart is drawn when its page is opened, so its totals are read at that moment and not
    // while the window is being built.
    connect(seviye, &QTabWidget::currentChanged, this, [this](int index) {
        if (seviye->widget(index)->objectName() == QLatin1String("grafikSayfa"))
            drawChart();
    });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(aktifler);
    buttons->addStretch();
    buttons->addWidget(btn3);
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    buttons->addWidget(btn_exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(seviye, 1);
    layout->addLayout(buttons);

    // The page layouts must exist by now. A row change while the cards load already reaches
    // cardChanged, which may build the bank page before the call below does.
    buildCards();
    buildPos();
    buildBank();
    translationDone();
}

// Defined where TableGrid is a complete type, which the bindings' smart pointers need to delete
// it.
Tcaritanim_frm::~Tcaritanim_frm() = default;

namespace {

// Every column at least as wide as its caption, whenever the grid's columns or rows are set anew.
void keepCaptionsWhole(DataGrid *grid) {
    QHeaderView *header = grid->view()->horizontalHeader();
    // Widens but never narrows: a 60 pixel section whose caption needs 85 becomes 85, while one of
    // 120 stays. Hidden sections are left alone.
    const auto widen = [header] {
        for (int i = 0; i < header->count(); ++i)
            if (!header->isSectionHidden(i) && header->sectionSize(i) < header->sectionSizeHint(i))
                header->resizeSection(i, header->sectionSizeHint(i));
    };
    // The header is the context object of these connections, so they end with it when the grid is
    // replaced.
    if (QAbstractItemModel *model = header->model()) {
        QObject::connect(model, &QAbstractItemModel::modelReset, header, widen);
        QObject::connect(model, &QAbstractItemModel::headerDataChanged, header, widen);
    }
    QObject::connect(header, &QHeaderView::sectionCountChanged, header, widen);
}

// Puts a new grid on a level's page in place of the old one.
DataGrid *replaceGrid(QVBoxLayout *layout, DataGrid *old, const char *name) {
    auto *grid = new DataGrid;
    grid->setObjectName(QString::fromLatin1(name));
    keepCaptionsWhole(grid);
    if (old) {
        // The new grid takes the old one's place in the layout. The old one is still a child of
        // the page until it is deleted, so it is hidden at once. deleteLater waits for the event
        // loop, as a rebuild can start from a grid's signal.
        layout->replaceWidget(old, grid);
        old->hide();
        old->deleteLater();
    } else {
        layout->addWidget(grid);
    }
    return grid;
}

} // namespace

void Tcaritanim_frm::buildCards() {
    // The binding works on the old grid, so it goes before that grid is replaced.
    m_cards.binding.reset();
    m_cards.grid = replaceGrid(m_cards.layout, m_cards.grid, "oku");
    TableEditor::Options options;
    options.orderBy = QStringLiteral("CARIHESAP_ID");
    // The active cards only (the query "aktifler"): the same rules; a card added here is active.
    if (aktifler->isChecked())
        options.fixed.insert(QStringLiteral("aktif"), 1);
    auto editor = std::make_shared<TableEditor>(
        m_db, QStringLiteral("Q_Customer"), QStringLiteral("CARIHESAP_ID"),
        QList<EditField>{text("muhasebekodu", "Muhasebe Kodu", 20),
                         text("HESADI", "Hesap Adı", 80),
                         text("Grup", "Grup", 15),
                         text("Telefon", "Telefon", 20),
                         text("Fax", "Fax", 20),
                         text("Verda", "Ver. Dai.", 20),
                         text("Verno", "Ver. No", 20),
                         flag("aktif", "Aktif"),
                         number("maas", "Tutar"),
                         text("borclandirma", "B/A", 1),
                         text("mail", "mail", 100),
                         text("Adres", "Adres", 250),
                         {QStringLiteral("bastar"), QStringLiteral("Kayıt Tarihi"), Kind::Day},
                         number("Borc", "Borc"),
                         number("Alacak", "Alacak"),
                         number("Bakiye", "Bakiye")},
        options);
    // The values come by reference, so the card rule can adjust them before they are written. The
    // pos page sets the same rule, since it writes to the same table.
    editor->setBeforeWrite([this](QVariantMap &values, const std::optional<QVariant> &key) {
        customer_cards::beforePost(m_db, values, key);
    });
    // The groups are read once, when the grid is built; a group first typed in later is offered
    // after the next rebuild. Value and shown text are the same here.
    QList<GridChoice> groupChoices;
    for (const QString &g : customer_cards::groups(m_db))
        groupChoices.append({g, g});
    // The empty choice lets the user clear the B/A field again.
    const QList<GridChoice> kinds = {
        {QString(), QString()}, {QStringLiteral("B"), QStringLiteral("B")}, {QStringLiteral("A"), QStringLiteral("A")}};
    TableGrid::Options gridOptions;
    gridOptions.insertAllowed = true;
    // Deleting goes through the card's delete rule (deleteCard), without a question.
    gridOptions.deleteAllowed = false;
    gridOptions.confirmDelete = false;
    m_cards.binding = std::make_unique<TableGrid>(
        m_cards.grid, editor,
        QList<TableGrid::Column>{
            column("muhasebekodu", "Muhasebe Kodu"), column("HESADI", "Hesap Adı"),
            column("Grup", "Grup", Format::Text, true, groupChoices), column("Telefon", "Telefon"),
            column("Fax", "Fax"), column("Verda", "Ver. Dai."), column("Verno", "Ver. No"),
            column("aktif", "Aktif", Format::Flag), column("maas", "Tutar", Format::Money),
            column("borclandirma", "B/A", Format::Text, true, kinds), column("mail", "mail"), column("Adres", "Adres"),
            column("bastar", "Kayıt Tarihi", Format::Date), column("Borc", "Borc", Format::Money, false),
            column("Alacak", "Alacak", Format::Money, false), column("Bakiye", "Bakiye", Format::Money, false)},
        gridOptions, this);
    // The table grid's own delete knows no rule: the card's delete rule takes its place, without a question.
    QObject::disconnect(m_cards.grid, &DataGrid::deleteRequested, m_cards.grid, nullptr);
    // Comes after the binding was made with deletion off, so that the grid can still raise
    // deleteRequested for deleteCard.
    m_cards.grid->setDeleteAllowed(true);
    connect(m_cards.grid, &DataGrid::deleteRequested, this, &Tcaritanim_frm::deleteCard);
    connect(m_cards.grid, &DataGrid::currentRowChanged, this, &Tcaritanim_frm::cardChanged);
    // Saving can change the account number without moving the current row, so currentRowChanged
    // alone would not bring the bank page up to date.
    m_cards.binding->setOnWritten([this](const QVariant &) { cardChanged(); });
    // Loaded last, when the binding and handlers are in place, so a row change during the load is
    // not missed.
    m_cards.binding->load();
}

// A second view of the cards' table with the credit and discount fields. Rows are neither added
// nor deleted here, and the name, Kull.Kredi and Lmitsiz Kullanım are read-only. The active-cards
// filter does not apply to this page.
void Tcaritanim_frm::buildPos() {
    m_pos.binding.reset();
    m_pos.grid = replaceGrid(m_pos.layout, m_pos.grid, "pos");
    TableEditor::Options options;
    options.orderBy = QStringLiteral("CARIHESAP_ID");
    auto editor = std::make_shared<TableEditor>(
        m_db, QStringLiteral("Q_Customer"), QStringLiteral("CARIHESAP_ID"),
        QList<EditField>{text("HESADI", "Müşteri Adı", 80), number("ustlimit", "Kredi Limiti"),
                         number("usedkredi", "Kull.Kredi"), number("garson_maxodenmez", "Limitsiz"),
                         number("garson_maxodenmez1", "Lmitsiz Kullanım"), flag("fandbind", "Yiyecek Icecek Ind"),
                         number("ice", "Icecek"), number("yiye", "Yiyecek"), number("auto_ind", "Indirim")},
        options);
    editor->setBeforeWrite([this](QVariantMap &values, const std::optional<QVariant> &key) {
        customer_cards::beforePost(m_db, values, key);
    });
    TableGrid::Options gridOptions;
    gridOptions.insertAllowed = false;
    gridOptions.deleteAllowed = false;
    m_pos.binding = std::make_unique<TableGrid>(
        m_pos.grid, editor,
        QList<TableGrid::Column>{
            column("HESADI", "Müşteri Adı", Format::Text, false), column("ustlimit", "Kredi Limiti", Format::Money),
            column("usedkredi", "Kull.Kredi", Format::Money, false),
            column("garson_maxodenmez", "Limitsiz", Format::Money),
            column("garson_maxodenmez1", "Lmitsiz Kullanım", Format::Money, false),
            column("fandbind", "Yiyecek Icecek Ind", Format::Flag), column("ice", "Icecek", Format::Number),
            column("yiye", "Yiyecek", Format::Number), column("auto_ind", "Indirim", Format::Number)},
        gridOptions, this);
    m_pos.binding->load();
}

// Returns an empty string when there is no current row or the row has no key yet. Otherwise the
// number is looked up in the database by the card's key, not taken from the grid.
QString Tcaritanim_frm::currentAccount() const {
    if (!m_cards.binding)
        return {};
    const int row = m_cards.grid->currentRow();
    const QVariant key = row >= 0 ? m_cards.binding->key(row) : QVariant();
    if (!key.isValid() || key.isNull())
        return {};
    return customer_cards::accountNumber(m_db, key);
}

void Tcaritanim_frm::cardChanged() {
    const QString account = currentAccount();
    // Staying on the same account keeps the bank grid, along with an entry in progress there. The
    // binding is checked too because an empty m_bankAccount equals "no card": after a reset, that
    // missing binding is what makes the rebuild happen.
    if (account == m_bankAccount && m_bank.binding)
        return;
    // Set before buildBank, which takes its filter and its permissions from this member.
    m_bankAccount = account;
    buildBank();
}

void Tcaritanim_frm::buildBank() {
    m_bank.binding.reset();
    m_bank.grid = replaceGrid(m_bank.layout, m_bank.grid, "banka");
    TableEditor::Options options;
    options.orderBy = QStringLiteral("ID");
    // Limits the page to this account's rows and ties a row added here to the same HESNO.
    options.fixed.insert(QStringLiteral("HESNO"), m_bankAccount);
    auto editor = std::make_shared<TableEditor>(
        m_db, QStringLiteral("Q_Customer_banka"), QStringLiteral("ID"),
        QList<EditField>{text("banka", "Banka Adı", 50), text("il", "İl", 50), text("sube", "Şube Kodu", 50),
                         text("hesapkodu", "Hesap Kodu", 50), text("iban", "iban", 50), text("ack", "Not", 200)},
        options);
    TableGrid::Options gridOptions;
    // Bank accounts belong to a card with an account number.
    gridOptions.insertAllowed = !m_bankAccount.isEmpty();
    gridOptions.deleteAllowed = !m_bankAccount.isEmpty();
    m_bank.binding = std::make_unique<TableGrid>(
        m_bank.grid, editor,
        QList<TableGrid::Column>{column("banka", "Banka Adı"), column("il", "İl"), column("sube", "Şube Kodu"),
                                 column("hesapkodu", "Hesap Kodu"), column("iban", "iban"), column("ack", "Not")},
        gridOptions, this);
    // With no account the page keeps its columns but stays empty.
    if (!m_bankAccount.isEmpty())
        m_bank.binding->load();
}

void Tcaritanim_frm::deleteCard(int row) {
    const QVariant key = m_cards.binding->key(row);
    // A row without a key was never posted, so dropping the edit is enough and the database is not
    // touched.
    if (!key.isValid() || key.isNull()) {
        m_cards.grid->cancelEdits();
        return;
    }
    // removeCard returns the reason when it refuses. The card then stays, and the grids are left
    // as they are.
    if (const std::optional<QString> refusal = customer_cards::removeCard(m_db, key.toLongLong())) {
        showWarning(this, customer_cards::RefusalTitle, *refusal);
        return;
    }
    // The pos page lists the same cards and the bank page depends on the current one, so all three
    // are refreshed.
    reloadAll();
}

// Reads the rows again into the existing card and pos grids, so both bindings must exist. The bank
// state is cleared after those loads, so the final cardChanged builds the page for the row that
// ends up current.
void Tcaritanim_frm::reloadAll() {
    m_cards.binding->load();
    m_pos.binding->load();
    m_bankAccount.clear();
    m_bank.binding.reset();
    cardChanged();
}

// Rebuilds instead of calling reloadAll because the group choices are handed to the grid's columns
// when it is made; a plain load would keep the old ones.
void Tcaritanim_frm::FormShow() {
    // The groups offered and the cards as they are now.
    buildCards();
    buildPos();
    m_bankAccount.clear();
    m_bank.binding.reset();
    cardChanged();
    seviye->setCurrentIndex(0);
}

void Tcaritanim_frm::drawChart() {
    auto *chart = new QChart;
    // Totals are queried at each draw, so changing the chart type or the series also picks up new
    // figures.
    const QList<customer_cards::GroupTotals> totals = customer_cards::groupTotals(m_db);
    if (diyagram->currentIndex() == 0) {
        auto *pie = new QPieSeries;
        pie->setName(seri->currentText());
        for (const customer_cards::GroupTotals &t : totals) {
            // The index follows the order in which seri was filled: Alacak, Bakiye, Borc. For
            // Bakiye figures of 300, -50 and 100 the pie gets two slices, 75% and 25%, and the
            // negative group is left out.
            const double v = seri->currentIndex() == 0 ? t.alacak : seri->currentIndex() == 1 ? t.bakiye : t.borc;
            // A pie shows shares: groups without a positive figure have none.
            if (v > 0)
                pie->append(t.group.isEmpty() ? QStringLiteral("(Grupsuz)") : t.group, v);
        }
        pie->setLabelsVisible(true);
        chart->addSeries(pie);
    } else {
        // The bar chart shows all three figures side by side, so the choice in seri has no effect
        // on it.
        auto *bars = new QBarSeries;
        auto *alacak = new QBarSet(QStringLiteral("Alacak"));
        auto *bakiye = new QBarSet(QStringLiteral("Bakiye"));
        auto *borc = new QBarSet(QStringLiteral("Borc"));
        QStringList groups;
        for (const customer_cards::GroupTotals &t : totals) {
            // One name and one value per set are added in each pass, which keeps the bars lined up
            // with their category.
            groups << (t.group.isEmpty() ? QStringLiteral("(Grupsuz)") : t.group);
            *alacak << t.alacak;
            *bakiye << t.bakiye;
            *borc << t.borc;
        }
        bars->append({alacak, bakiye, borc});
        chart->addSeries(bars);
        // attachAxis works on a series and an axis that already belong to the same chart, so each
        // is added before it is attached.
        auto *x = new QBarCategoryAxis;
        x->append(groups);
        chart->addAxis(x, Qt::AlignBottom);
        bars->attachAxis(x);
        auto *y = new QValueAxis;
        chart->addAxis(y, Qt::AlignLeft);
        bars->attachAxis(y);
    }
    chart->setTitle(QStringLiteral("Gruplara Göre"));
    // setChart takes ownership of the new chart and releases the previous one to the caller, so
    // the old chart is deleted here, after the swap.
    QChart *old = grafik->chart();
    grafik->setChart(chart);
    delete old;
}

void Tcaritanim_frm::btn3Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack up, so the wait cursor is taken off before the exception goes on;
    // otherwise it would remain over the whole application.
    try {
        customer_cards::updateBalances(m_db);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    // The grids hold the old balances until they are read again, so this follows the update.
    reloadAll();
    QApplication::restoreOverrideCursor();
}

void Tcaritanim_frm::btn1Click() {
    const QString month = customer_cards::monthName(Clock::today().month());
    // The month's name is the title of the question; any answer but yes posts nothing.
    if (!askYesNo(this, month, customer_cards::MonthlyQuestion))
        return;
    customer_cards::postMonthlyCharges(m_db, Clock::today());
}

void Tcaritanim_frm::btn2Click() {
    // From the chart page, index 3, the cards are printed. The preview takes the grid's model, so
    // it works from the rows loaded there.
    DataGrid *grid = seviye->currentIndex() == 1   ? m_bank.grid
                     : seviye->currentIndex() == 2 ? m_pos.grid
                                                   : m_cards.grid;
    report::previewGrid(*grid->view()->model(), QStringLiteral("Cari Kartlar"), this);
}

void Tcaritanim_frm::btn_exitClick() {
    done(QDialog::Rejected);
}

// The grid pointers are still null if the window is closed before its contents were built, hence
// the check. Edits are cancelled before the base class finishes the dialog.
void Tcaritanim_frm::done(int result) {
    // A row not yet posted is dropped, not saved on the way out.
    for (DataGrid *grid : {m_cards.grid, m_pos.grid, m_bank.grid})
        if (grid)
            grid->cancelEdits();
    MolvetWindow::done(result);
}

} // namespace molvet
