/*
 * Builds a settings window of twelve pages and keeps them in step with the database. Most pages
 * are grids that addGrid registers in m_pages under a dataset name and refreshPage binds at its
 * first call; the halls, the free tables, the register and the first-line price have their own
 * paths. After a write, afterPost works out which datasets depend on it, and reread refreshes each
 * page concerned once, reading the picking lists first. FormShow fills everything, and done()
 * drops unposted edits and empties the grids before closing.
 */
#include "ayarlar_frm.h"

#include "app/db/db.h"
#include "app/db/table_editor.h"
#include "app/numbers.h"
#include "app/widgets/table_grid.h"
#include "backoffice/ayarlar/hall_sheet.h"
#include "backoffice/ayarlar/settings_tables.h"
#include "platform/alert_window.h"
#include "platform/data_grid.h"
#include "platform/dialog_answers.h"
#include "platform/messages.h"
#include "platform/style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace molvet {

namespace {

using Format = GridColumn::Format;

DataGrid *dataGrid(QWidget *parent, const char *name) {
    auto *g = new DataGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

// Each name is both halves of its choice, so the text shown is also the value kept.
QList<GridChoice> choicesOf(const QStringList &names) {
    QList<GridChoice> out;
    for (const QString &n : names)
        out << GridChoice{n, n};
    return out;
}

// What a posted row of a dataset re-reads besides itself.
const QStringList Yenile = {"oku",      "salonbul", "depbul", "depo", "ode", "ac1",   "saln",
                            "hitisler", "masraf",   "mgrp",   "grp",  "dep", "hname", "urunler"};

// Names here may be pages or picking lists; reread tells them apart. An empty result, as for
// "masraf" or "terazi", means that only the posted dataset is read again, because afterPost adds
// it itself.
QStringList refreshedAfterPost(const QString &dataset) {
    static const QStringList runsYenile = {"oku",   "ode", "ac1",  "hitisler", "urunler",
                                           "hname", "grp", "depo", "salonbul"};
    if (runsYenile.contains(dataset))
        return Yenile;
    // Hall names appear in the printers, the free tables and the menu groups, and they feed the
    // lists "salonbul" and "hname".
    if (dataset == QLatin1String("saln"))
        return {"oku", "salonbul", "ac1", "mgrp", "saln", "hname"};
    if (dataset == QLatin1String("depbul"))
        return {"dep"};
    return {};
}

} // namespace

// Holds what a grid page needs between its registration by addGrid and its binding at the first
// refreshPage, and the binding itself from then on.
struct Tayarlar_frm::GridPage {
    // The page's key in m_pages and the name its writes pass to afterPost. It is not the grid's
    // object name, which often differs.
    QString dataset;
    // Owned by its parent widget, not by this struct.
    DataGrid *grid = nullptr;
    std::shared_ptr<TableEditor> editor;
    QList<TableGrid::Column> columns;
    // Picking columns: the field and the picking list (dataset name) that fills it.
    QList<QPair<QString, QString>> picks;
    TableGrid::Options options;
    // The caption of the row number when the page shows it.
    QString keyCaption;
    // The key is the name the page edits (Q_oyun): bound by bindNamedKey instead of a TableGrid.
    bool namedKey = false;
    // Used for named-key pages only; for the others a non-null binding says the same.
    bool bound = false;
    // Null until the first refresh, and it stays null on a named-key page.
    std::unique_ptr<TableGrid> binding;
};

// The FreeTables object is made before the contents, because buildFreeTablePage asks it for its
// fields.
Tayarlar_frm::Tayarlar_frm(Db &db, QWidget *parent)
    : MolvetWindow(QStringLiteral("ayarlar_frm"), QStringLiteral("Ayarlar"),
                   {.translated = true, .escapeCloses = true, .taskDialog = false}, parent),
      m_db(db), m_freeTables(std::make_unique<ayarlar::FreeTables>(db)) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tayarlar_frm::buildContents() {
    fitToScreen(this, ScreenFit::Maximised);

    // The page control with its tabs on the left: one touch line per page beside the pages.
    PageControl1 = new QListWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    // A row of the tab list is used directly as the page index. This holds because newPage adds
    // one entry to each of the two.
    connect(PageControl1, &QListWidget::currentRowChanged, Pages, &QStackedWidget::setCurrentIndex);

    buildPosPage();
    buildMenuPage();
    buildPrinterPage();
    buildFreeTablePage();
    buildPaymentTypePage();
    buildDepartmentPage();
    buildFavouritePage();
    buildExpensePlacePage();
    buildRegisterPage();
    buildTimedItemPage();
    buildScalePage();
    buildUndiscountedPage();

    AdvAlertWindow1 = new AlertWindow(this);
    AdvAlertWindow1->setObjectName(QStringLiteral("AdvAlertWindow1"));

    // Selected once all pages exist; the change of row also brings the first page to the front.
    PageControl1->setCurrentRow(0);
    // The tabs give a size hint of width 0, so the width is taken from the longest caption as
    // drawn in the current font, plus 40 pixels. A widest caption of 130 pixels gives a list 170
    // wide.
    int tabsWidth = 0;
    for (int i = 0; i < PageControl1->count(); ++i)
        tabsWidth = qMax(tabsWidth, PageControl1->fontMetrics().horizontalAdvance(PageControl1->item(i)->text()));
    PageControl1->setFixedWidth(tabsWidth + 40);
    // The grids' navigators are touch targets too.
    for (DataGrid *g : findChildren<DataGrid *>())
        for (QToolButton *b : g->findChildren<QToolButton *>())
            b->setMinimumSize(TouchTargetHeight, TouchTargetHeight);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addWidget(Pages, 1);

    translationDone();
}

// A page of the page control, with its touch line among the tabs.
QWidget *Tayarlar_frm::newPage(const char *name, const QString &caption) {
    // Made without a parent because Pages takes ownership in addWidget. The order in which the
    // build methods call this sets the order of the tabs.
    auto *w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    Pages->addWidget(w);
    auto *tab = new QListWidgetItem(caption, PageControl1);
    tab->setSizeHint(QSize(0, TouchTargetHeight));
    return w;
}

// Only records the page: no columns are set and no row is read until refreshPage. The dataset name
// must be unique, since a second insert under the same name would replace the first page.
void Tayarlar_frm::addGrid(const QString &dataset, DataGrid *grid, std::shared_ptr<TableEditor> editor,
                           QList<TableGrid::Column> columns, bool insert, bool remove,
                           QList<QPair<QString, QString>> picks, QString keyCaption) {
    auto p = std::make_shared<GridPage>();
    p->dataset = dataset;
    p->grid = grid;
    p->editor = std::move(editor);
    p->columns = std::move(columns);
    p->picks = std::move(picks);
    p->options.insertAllowed = insert;
    p->options.deleteAllowed = remove;
    p->keyCaption = std::move(keyCaption);
    m_pages.insert(dataset, p);
}

// "Pos": the halls and the table generator.
void Tayarlar_frm::buildPosPage() {
    QWidget *pos = newPage("tsPos", QStringLiteral("Pos"));
    cxDBVerticalGrid1 = new HallSheet(ayarlar::hallEditor(m_db), pos);
    cxDBVerticalGrid1->setObjectName(QStringLiteral("cxDBVerticalGrid1"));
    // The hall sheet has no entry in m_pages. It reports its writes as "saln", a name that reread
    // handles as a case of its own.
    cxDBVerticalGrid1->setOnWritten([this] { afterPost(QStringLiteral("saln")); });
    cxDBVerticalGrid1->setRemover([this](const QVariant &key) { ayarlar::removeHall(m_db, key); });
    sayi_ed = new QSpinBox(pos);
    sayi_ed->setObjectName(QStringLiteral("sayi_ed"));
    // AdvGlowButton9Click sets the box to 0 after adding tables, so 0 has to lie within the range.
    sayi_ed->setRange(0, 99);
    sayi_ed->setValue(1);
    sayi_ed->setMinimumHeight(TouchTargetHeight);
    AdvGlowButton9 = touchButton(pos, "AdvGlowButton9", QStringLiteral("Masa Ekle"));
    AdvGlowButton1 = touchButton(pos, "AdvGlowButton1", QStringLiteral("Çıkış"));
    connect(AdvGlowButton9, &QPushButton::clicked, this, &Tayarlar_frm::AdvGlowButton9Click);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &Tayarlar_frm::AdvGlowButton1Click);
    {
        auto *generator = new QHBoxLayout;
        auto *label = new QLabel(QStringLiteral("Masa Sayısı"), pos);
        label->setObjectName(QStringLiteral("Label1"));
        generator->addWidget(label);
        generator->addWidget(sayi_ed);
        generator->addWidget(AdvGlowButton9);
        generator->addStretch();
        generator->addWidget(AdvGlowButton1);
        auto *l = new QVBoxLayout(pos);
        l->addWidget(cxDBVerticalGrid1, 1);
        l->addLayout(generator);
    }
}

// "Menu Tanımları": the menu groups per hall and the products' order.
void Tayarlar_frm::buildMenuPage() {
    QWidget *menu = newPage("tsMenu", QStringLiteral("Menu Tanımları"));
    cxGrid7 = new QTabWidget(menu);
    cxGrid7->setObjectName(QStringLiteral("cxGrid7"));
    DataGrid *mgrp = dataGrid(cxGrid7, "mgrp");
    DataGrid *urunler = dataGrid(cxGrid7, "urunler");
    cxGrid7->addTab(mgrp, QStringLiteral("Menüler"));
    cxGrid7->addTab(urunler, QStringLiteral("Ürünler"));
    (new QVBoxLayout(menu))->addWidget(cxGrid7);
    // Each pick pairs a column with the list in m_lists that fills it. The field name must match a
    // column declared here, or refreshPage skips the pick.
    addGrid(QStringLiteral("mgrp"), mgrp, ayarlar::menuGroupEditor(m_db),
            {tableColumn("hall_name", QStringLiteral("Pos")), tableColumn("GRUP", QStringLiteral("GRUP")),
             tableColumn("DEPARTMENT", QStringLiteral("DEPARTMENT")),
             tableColumn("articel_id", QStringLiteral("Sıra"), Format::Integer)},
            true, true, {{"hall_name", "hname"}, {"GRUP", "grp"}, {"DEPARTMENT", "dep"}});
    // Only SIRA can be typed, and rows are neither added nor deleted, so this page changes the
    // order of the products and nothing else.
    addGrid(QStringLiteral("urunler"), urunler, ayarlar::menuProductEditor(m_db),
            {tableColumn("GRUP", QStringLiteral("GRUP"), Format::Text, false),
             tableColumn("ADI", QStringLiteral("Ürün Adı"), Format::Text, false),
             tableColumn("SIRA", QStringLiteral("SIRA"), Format::Integer)},
            false, false);
}

// "Siparis Yazıcıları": the department printers.
void Tayarlar_frm::buildPrinterPage() {
    QWidget *printers = newPage("tsYazici", QStringLiteral("Siparis Yazıcıları"));
    DataGrid *oku = dataGrid(printers, "cxGrid3");
    (new QVBoxLayout(printers))->addWidget(oku);
    // Both picking columns use lists that reread assigns to "oku", so a changed hall or department
    // refreshes this page too. The last argument makes refreshPage show the row number under "ID".
    addGrid(QStringLiteral("oku"), oku, ayarlar::printerEditor(m_db),
            {tableColumn("hall_name", QStringLiteral("Salon Adı")),
             tableColumn("DEPARTMENT", QStringLiteral("Departman")),
             tableColumn("PRNT_PATH", QStringLiteral("Printer Path")), tableColumn("BASLIK", QStringLiteral("Başlık"))},
            true, true, {{"hall_name", "salonbul"}, {"DEPARTMENT", "depbul"}}, QStringLiteral("ID"));
}

// "Masa Tanımları": the free tables.
void Tayarlar_frm::buildFreeTablePage() {
    QWidget *tables = newPage("tsMasa", QStringLiteral("Masa Tanımları"));
    ac1Grid = dataGrid(tables, "cxGrid4");
    {
        // This grid is set up by hand instead of through addGrid. Q_ID is hidden but not removed,
        // because the post and delete handlers take a row's key from column 0.
        QList<GridColumn> cols = ayarlar::FreeTables::list().columns;
        setOn(cols, {QStringLiteral("Q_ID")}, &GridColumn::hidden);
        // Columns start from the list's definition, and only those that FreeTables names as fields
        // become editable, with the field's width as the longest entry.
        for (const EditField &f : m_freeTables->fields()) {
            GridColumn &c = columnNamed(cols, f.name);
            c.editable = true;
            c.maxLength = f.width;
        }
        ac1Grid->setColumns(cols);
        ac1Grid->setInsertAllowed(true);
        ac1Grid->setDeleteAllowed(true);
        ac1Grid->setPostHandler(
            [this](int row, const QVariantMap &changed, bool isNew) { return postFreeTable(row, changed, isNew); });
        connect(ac1Grid, &DataGrid::deleteRequested, this, &Tayarlar_frm::freeTableDelete);
        RenkSec = touchButton(tables, "RenkSec", QStringLiteral("Renk Seç"));
        connect(RenkSec, &QPushButton::clicked, this, &Tayarlar_frm::pickTableColour);
        auto *l = new QVBoxLayout(tables);
        l->addWidget(ac1Grid, 1);
        auto *row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(RenkSec);
        l->addLayout(row);
    }
}

// Posts a typed or changed free table; a table opened meanwhile drops the edits.
DataGrid::PostResult Tayarlar_frm::postFreeTable(int row, const QVariantMap &changed, bool isNew) {
    // Refused edits and database errors are turned into the message of the result, so the grid
    // learns of them by the return value and not by an exception.
    try {
        QVariant key;
        if (isNew) {
            key = m_freeTables->insert(changed);
        } else {
            key = ac1Grid->value(row, 0);
            m_freeTables->update(key, changed);
        }
        // The row is looked up again after the write, so the grid receives the values as stored.
        // If the table is no longer among the free ones, the row stays empty.
        QVariantList stored;
        for (const QVariantList &r : m_freeTables->rows())
            if (r.value(0) == key)
                stored = r;
        // Waits for the event loop, because afterPost replaces the grid's rows while this post is
        // still running. With this window as context, the call is dropped if the window is
        // destroyed first.
        QTimer::singleShot(0, this, [this] { afterPost(QStringLiteral("ac1")); });
        return {stored, {}};
    } catch (const EditRefused &refused) {
        // The case is recognised by its text alone, so the refusal must carry exactly
        // TableBusyText. The message is returned first, and the edits are dropped afterwards from
        // the event loop.
        if (refused.message() == ayarlar::TableBusyText)
            // The table is open now: its edits are dropped and the list shows the free tables again.
            QTimer::singleShot(0, this, [this] {
                ac1Grid->cancelEdits();
                readFreeTables();
            });
        return {{}, refused.message()};
    } catch (const DbError &error) {
        return {{}, error.message()};
    }
}

// "Ödeme Tip": the payment types.
void Tayarlar_frm::buildPaymentTypePage() {
    QWidget *payments = newPage("tsOdeme", QStringLiteral("Ödeme Tip"));
    DataGrid *ode = dataGrid(payments, "cxGrid2");
    (new QVBoxLayout(payments))->addWidget(ode);
    // No row number is shown here, and no column has a picking list, so refreshPage leaves the
    // columns as the binding set them.
    addGrid(QStringLiteral("ode"), ode, ayarlar::paymentTypeEditor(m_db),
            {tableColumn("SIRA", QStringLiteral("Sıra"), Format::Integer),
             tableColumn("odemetipi", QStringLiteral("Ödeme Tipi")),
             tableColumn("FIS", QStringLiteral("Yaz"), Format::Flag),
             tableColumn("POS", QStringLiteral("POS"), Format::Flag),
             tableColumn("bank", QStringLiteral("Devir"), Format::Flag)},
            true, true);
}

// "Depolar": the departments.
void Tayarlar_frm::buildDepartmentPage() {
    QWidget *departments = newPage("tsDepo", QStringLiteral("Depolar"));
    DataGrid *depo = dataGrid(departments, "cxGrid1");
    (new QVBoxLayout(departments))->addWidget(depo);
    // Posting "depo" re-reads all of Yenile, which includes the department lists used by the
    // printer and menu pages.
    addGrid(QStringLiteral("depo"), depo, ayarlar::departmentEditor(m_db),
            {tableColumn("DEPARTMENT", QStringLiteral("DEPARTMENT"))}, true, true, {}, QStringLiteral("DEPO_ID"));
}

// "Hit Ürünler": the favourites of the quick-sale panel.
void Tayarlar_frm::buildFavouritePage() {
    QWidget *hits = newPage("tsHit", QStringLiteral("Hit Ürünler"));
    DataGrid *hitisler = dataGrid(hits, "cxGrid5");
    (new QVBoxLayout(hits))->addWidget(hitisler);
    // The product is fixed and only the flag can be changed; rows are neither added nor deleted
    // here.
    addGrid(QStringLiteral("hitisler"), hitisler, ayarlar::favouriteEditor(m_db),
            {tableColumn("KODU", QStringLiteral("KODU"), Format::Text, false),
             tableColumn("ADI", QStringLiteral("Ürün Adı"), Format::Text, false),
             tableColumn("ENHIT", QStringLiteral("Gözüksün"), Format::Flag)},
            false, false);
}

// "Masraf Yerleri": the expense places.
void Tayarlar_frm::buildExpensePlacePage() {
    QWidget *expenses = newPage("tsMasraf", QStringLiteral("Masraf Yerleri"));
    DataGrid *masraf = dataGrid(expenses, "cxGrid6");
    (new QVBoxLayout(expenses))->addWidget(masraf);
    // A post here refreshes this page alone, as refreshedAfterPost names nothing for "masraf".
    addGrid(QStringLiteral("masraf"), masraf, ayarlar::expensePlaceEditor(m_db),
            {tableColumn("MASRAFYERI", QStringLiteral("MASRAFYERI"))}, true, true);
}

// "Yazar Kasa Ayarları": the fiscal register.
void Tayarlar_frm::buildRegisterPage() {
    QWidget *fiscal = newPage("tsYazarKasa", QStringLiteral("Yazar Kasa Ayarları"));
    ComboBox1 = new QComboBox(fiscal);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Has to come before the length limit, since a combo box has no line edit until it is
    // editable. It also lets readRegister show a stored model that is not in the list.
    ComboBox1->setEditable(true);
    ComboBox1->lineEdit()->setMaxLength(50);
    for (const QString &model : ayarlar::RegisterModels)
        ComboBox1->addItem(model);
    ComboBox1->setMinimumHeight(TouchTargetHeight);
    SpinEdit1 = new QSpinBox(fiscal);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // A spin box ends at 99 by default and cuts larger values in setValue, so a stored limit of
    // 5000 would show as 99 without this range.
    SpinEdit1->setRange(0, 999999999);
    SpinEdit1->setMinimumHeight(TouchTargetHeight);
    CheckBox1 = new TouchCheckBox(QStringLiteral("Ürün Adı Yaz"), fiscal);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setMinimumHeight(TouchTargetHeight);
    // Hidden but still in use: readRegister sets its state and BitBtn1Click passes that state to
    // confirmRegister, so removing it would lose the stored choice.
    CheckBox1->hide();
    BitBtn1 = touchButton(fiscal, "BitBtn1", QStringLiteral("Onayla"));
    connect(BitBtn1, &QPushButton::clicked, this, &Tayarlar_frm::BitBtn1Click);
    cxGrid8 = new QTabWidget(fiscal);
    cxGrid8->setObjectName(QStringLiteral("cxGrid8"));
    DataGrid *stogr = dataGrid(cxGrid8, "stogr");
    DataGrid *odetp = dataGrid(cxGrid8, "odetp");
    cxGrid8->addTab(stogr, QStringLiteral("Departman Tanımları"));
    cxGrid8->addTab(odetp, QStringLiteral("Odeme Tipleri"));
    {
        auto *settings = new QHBoxLayout;
        auto *l1 = new QLabel(QStringLiteral("Kasa Tipi"), fiscal);
        l1->setObjectName(QStringLiteral("Label2"));
        auto *l2 = new QLabel(QStringLiteral("Fiş Limiti"), fiscal);
        l2->setObjectName(QStringLiteral("Label3"));
        settings->addWidget(l1);
        settings->addWidget(ComboBox1, 1);
        settings->addWidget(l2);
        settings->addWidget(SpinEdit1, 1);
        settings->addWidget(CheckBox1);
        settings->addWidget(BitBtn1);
        auto *l = new QVBoxLayout(fiscal);
        l->addLayout(settings);
        l->addWidget(cxGrid8, 1);
    }
    addGrid(QStringLiteral("stogr"), stogr, ayarlar::registerDepartmentEditor(m_db),
            {tableColumn("DEPARTMENT", QStringLiteral("DEPARTMAN")),
             tableColumn("kdv", QStringLiteral("KDV"), Format::Number),
             tableColumn("KSM", QStringLiteral("KASA Dept."))},
            true, true);
    // The payment types themselves are read-only and cannot be added or deleted; only the two
    // register columns are typed here.
    addGrid(QStringLiteral("odetp"), odetp, ayarlar::registerPaymentEditor(m_db),
            {tableColumn("odemetipi", QStringLiteral("Odeme Tipi Pos"), Format::Text, false),
             tableColumn("ask_pwd", QStringLiteral("Kasa")),
             tableColumn("kasasira", QStringLiteral("Kasa Banka Id"), Format::Integer)},
            false, false);
}

// "Süreli Ayar": the timed items.
void Tayarlar_frm::buildTimedItemPage() {
    QWidget *timed = newPage("tsOyun", QStringLiteral("Süreli Ayar"));
    DataGrid *oyun = dataGrid(timed, "cxGrid9");
    (new QVBoxLayout(timed))->addWidget(oyun);
    addGrid(QStringLiteral("oyun"), oyun, ayarlar::timedItemEditor(m_db),
            {tableColumn("oyun", QStringLiteral("Oyun")), tableColumn("sure", QStringLiteral("Sure"), Format::Number),
             tableColumn("fiyat", QStringLiteral("Fiyat"), Format::Money),
             tableColumn("ekfiyat", QStringLiteral("Ekfiyat"), Format::Money),
             tableColumn("herbirsure", QStringLiteral("Herbirsure"), Format::Number)},
            true, true);
    // Must be set before the first refreshPage, which chooses the kind of binding by this flag.
    // The lookup returns a copy of the shared pointer, so the change reaches the registered page.
    m_pages.value(QStringLiteral("oyun"))->namedKey = true;
}

// "Terazi Ayarları": the weighed-item barcode layout.
void Tayarlar_frm::buildScalePage() {
    QWidget *scale = newPage("tsTerazi", QStringLiteral("Terazi Ayarları"));
    DataGrid *terazi = dataGrid(scale, "cxGrid10");
    (new QVBoxLayout(scale))->addWidget(terazi);
    addGrid(QStringLiteral("terazi"), terazi, ayarlar::scaleEditor(m_db),
            {tableColumn("Baslama", QStringLiteral("Baslama"), Format::Integer),
             tableColumn("stokkodu", QStringLiteral("Stokkodu"), Format::Integer),
             tableColumn("kilo", QStringLiteral("Kg"), Format::Integer),
             tableColumn("gram", QStringLiteral("Gram"), Format::Integer),
             tableColumn("barkodsayisi", QStringLiteral("barkodsayisi"), Format::Number),
             tableColumn("ikidbarcode", QStringLiteral("2 D Barcode"), Format::Flag)},
            true, true);
}

// "Indirimsiz Urunler": the products excluded from discount and the first-line price.
void Tayarlar_frm::buildUndiscountedPage() {
    QWidget *undiscounted = newPage("tsIndirimsiz", QStringLiteral("Indirimsiz Urunler"));
    DataGrid *indsiz = dataGrid(undiscounted, "cxGrid11");
    cxDBTextEdit1 = new QLineEdit(undiscounted);
    cxDBTextEdit1->setObjectName(QStringLiteral("cxDBTextEdit1"));
    cxDBTextEdit1->setMinimumHeight(TouchTargetHeight);
    cxButton1 = touchButton(undiscounted, "cxButton1", QStringLiteral("Ok"));
    connect(cxButton1, &QPushButton::clicked, this, &Tayarlar_frm::cxButton1Click);
    {
        auto *panel = new QHBoxLayout;
        auto *l1 = new QLabel(QStringLiteral("CONSTANT"), undiscounted);
        l1->setObjectName(QStringLiteral("Label4"));
        auto *l2 = new QLabel(QStringLiteral("0 Deaktif / -1 Bedelsiz / Tutar = Ürün Fiyatı"), undiscounted);
        l2->setObjectName(QStringLiteral("Label5"));
        panel->addWidget(l1);
        panel->addWidget(cxDBTextEdit1);
        panel->addWidget(cxButton1);
        panel->addWidget(l2, 1);
        auto *l = new QVBoxLayout(undiscounted);
        l->addWidget(indsiz, 1);
        l->addLayout(panel);
    }
    // The product name is chosen from "urunlersz". The panel below is separate from the grid: its
    // value is read by readConstant and written by cxButton1Click.
    addGrid(QStringLiteral("indsiz"), indsiz, ayarlar::undiscountedEditor(m_db),
            {tableColumn("ADI", QStringLiteral("Ürün Adı")),
             tableColumn("SFIYAT", QStringLiteral("Satış Fiyatı"), Format::Money)},
            true, true, {{"ADI", "urunlersz"}});
}

// Defined here, where GridPage and FreeTables are complete types, as a unique_ptr needs in order
// to delete its object.
Tayarlar_frm::~Tayarlar_frm() = default;

// The dataset must be registered: an unknown name gives a null pointer that is then dereferenced.
// Names that may be missing are checked with m_pages.contains first, as reread does.
Tayarlar_frm::GridPage &Tayarlar_frm::page(const QString &dataset) const {
    return *m_pages.value(dataset);
}

// The free tables are answered separately because they are not in m_pages. A name without a grid
// of its own, such as "saln", gives null.
DataGrid *Tayarlar_frm::datasetGrid(const QString &dataset) const {
    if (dataset == QLatin1String("ac1"))
        return ac1Grid;
    const auto it = m_pages.constFind(dataset);
    return it == m_pages.constEnd() ? nullptr : (*it)->grid;
}

void Tayarlar_frm::bindNamedKey(GridPage &p) {
    // The grid's first column keeps the stored name under a field name of its own, so that the name's
    // own column can be edited; the binding of the other pages shows the key under the column's name.
    QList<GridColumn> columns;
    GridColumn key;
    key.field = QStringLiteral("kayit_anahtari");
    key.caption = key.field;
    key.hidden = true;
    // The key has to be the first column, since the post and delete handlers read it as value(row,
    // 0).
    columns << key;
    for (const TableGrid::Column &c : p.columns) {
        GridColumn g;
        g.field = c.field;
        g.caption = c.caption;
        g.format = c.format;
        g.editable = c.editable;
        // The length limit applies to text fields only; the lookup may also give null, in which
        // case the column has no limit.
        if (const EditField *f = p.editor->field(c.field); f && f->kind == EditField::Kind::Text)
            g.maxLength = f->width;
        columns << g;
    }
    DataGrid *grid = p.grid;
    grid->setColumns(columns);
    grid->setInsertAllowed(p.options.insertAllowed);
    grid->setDeleteAllowed(p.options.deleteAllowed);
    // The handlers outlive this call, so they capture a share of the editor and a copy of the name
    // instead of the reference p.
    std::shared_ptr<TableEditor> editor = p.editor;
    const QString dataset = p.dataset;
    grid->setPostHandler(
        [this, grid, editor, dataset](int row, const QVariantMap &changed, bool isNew) -> DataGrid::PostResult {
            try {
                QVariant written;
                if (isNew) {
                    written = editor->insert(changed);
                } else {
                    // The hidden column still holds the name under which the row is stored, even
                    // when the visible name has just been edited.
                    written = grid->value(row, 0);
                    // The new name and the remaining fields are written within one transaction,
                    // because together they are a single edit of the row.
                    m_db.transaction([&] {
                        QVariantMap rest = changed;
                        // The editor finds a row by its key and never changes it: a new name is written first.
                        if (const auto name = rest.find(editor->keyName()); name != rest.end()) {
                            // Changing "Bilardo" to "Bowling" with a new fiyat first renames the
                            // row. The key in hand then becomes "Bowling", the name leaves the
                            // changes, and the update writes fiyat to the row under its new name.
                            const QString to = editor->convert(editor->keyName(), *name).toString();
                            ayarlar::renameKey(m_db, *editor, written.toString(), to);
                            written = to;
                            rest.erase(name);
                        }
                        // An edit of the name alone leaves nothing more to write.
                        if (!rest.isEmpty())
                            editor->update(written, rest);
                    });
                }
                // Deferred for the same reason as in postFreeTable: the rows must not be replaced
                // during the post.
                QTimer::singleShot(0, this, [this, dataset] { afterPost(dataset); });
                return {editor->row(written), {}};
            } catch (const EditRefused &refused) {
                return {{}, refused.message()};
            } catch (const DbError &error) {
                return {{}, error.message()};
            }
        });
    // Open edits are dropped only after the user has agreed, so answering no leaves a half-typed
    // row as it was.
    connect(grid, &DataGrid::deleteRequested, this, [this, grid, editor, dataset](int row) {
        if (row < 0 || row >= grid->rowCount() ||
            !askYesNo(this, ayarlar::WarningCaption, QStringLiteral("Kayıt silinsin mi?")))
            return;
        grid->cancelEdits();
        try {
            editor->remove(grid->value(row, 0));
        } catch (const EditRefused &refused) {
            showWarning(this, ayarlar::WarningCaption, refused.message());
        } catch (const DbError &error) {
            showWarning(this, ayarlar::WarningCaption, error.message());
        }
        // Runs after a refused deletion too, so the grid again shows the stored rows without the
        // cancelled edits.
        afterPost(dataset);
    });
}

// Binds the page at its first call and refills it at every call. Choices are copied from m_lists,
// so readPickingLists has to run before this when a list may have changed.
void Tayarlar_frm::refreshPage(GridPage &p) {
    // The position is kept by row number, not by key. After a deletion the next row takes the
    // place; if the last of five rows goes, number 4 no longer exists and is not selected again.
    const int current = p.grid->currentRow();
    const auto keepCurrent = [&p, current] {
        if (current >= 0 && current < p.grid->rowCount())
            p.grid->setCurrentRow(current);
        // Every column shows its whole caption.
        p.grid->view()->resizeColumnsToContents();
    };
    if (p.namedKey) {
        // Binding happens once. A second bindNamedKey would connect deleteRequested again, and one
        // deletion would ask twice.
        if (!p.bound) {
            bindNamedKey(p);
            p.bound = true;
        }
        p.grid->setRows(p.editor->rows());
        keepCurrent();
        return;
    }
    if (!p.binding) {
        // Kept after the first refresh; later calls only renew the choices and load the rows.
        p.binding = std::make_unique<TableGrid>(p.grid, p.editor, p.columns, p.options, this);
        const QString dataset = p.dataset;
        // The refresh runs once the grid has finished its post.
        p.binding->setOnWritten([this, dataset](const QVariant &) {
            QTimer::singleShot(0, this, [this, dataset] { afterPost(dataset); });
        });
    }
    // The columns are taken from the grid, so this has to follow the binding. It is repeated at
    // each refresh because the lists can change while the window is open.
    if (!p.picks.isEmpty() || !p.keyCaption.isEmpty()) {
        QList<GridColumn> columns = p.grid->columns();
        for (const auto &[field, list] : p.picks)
            if (const int c = p.grid->column(field); c >= 0)
                columns[c].choices = choicesOf(m_lists.value(list));
        // Relies on the binding placing the key in column 0.
        if (!p.keyCaption.isEmpty()) {
            // The row number is shown, read-only.
            columns[0].hidden = false;
            columns[0].caption = p.keyCaption;
        }
        p.grid->setColumns(columns);
    }
    p.binding->load();
    keepCurrent();
}

// Fills m_lists only; a grid shows the new names once refreshPage has copied them. Halls and
// departments are read once each and stored under the two names that the printer and menu pages
// use.
void Tayarlar_frm::readPickingLists() {
    const QStringList halls = ayarlar::hallNames(m_db);
    const QStringList departments = ayarlar::departmentNames(m_db);
    m_lists.insert(QStringLiteral("salonbul"), halls);
    m_lists.insert(QStringLiteral("hname"), halls);
    m_lists.insert(QStringLiteral("depbul"), departments);
    m_lists.insert(QStringLiteral("dep"), departments);
    m_lists.insert(QStringLiteral("grp"), ayarlar::menuGroupNames(m_db));
    m_lists.insert(QStringLiteral("urunlersz"), ayarlar::productNames(m_db));
}

// Turns a mix of list and page names into pages without duplicates. After a hall is written,
// "oku", "salonbul", "ac1", "mgrp", "saln", "hname" become the pages oku, ac1, mgrp and saln, with
// the lists read once.
void Tayarlar_frm::reread(const QStringList &datasets) {
    // Maps each picking list to the page whose columns use it. A list missing here would be taken
    // for a page name and passed over below, leaving its grid with the old choices.
    static const QHash<QString, QString> listOwners = {{"salonbul", "oku"}, {"depbul", "oku"}, {"hname", "mgrp"},
                                                       {"dep", "mgrp"},     {"grp", "mgrp"},   {"urunlersz", "indsiz"}};
    QStringList pages;
    bool lists = false;
    for (const QString &d : datasets) {
        if (listOwners.contains(d)) {
            lists = true;
            if (!pages.contains(listOwners.value(d)))
                pages << listOwners.value(d);
        } else if (!pages.contains(d)) {
            pages << d;
        }
    }
    // Comes before the pages, because refreshPage copies its choices from m_lists. One list name
    // is enough to have them all read again.
    if (lists)
        readPickingLists();
    // The halls and the free tables are not in m_pages and have their own readers. A name that
    // matches nothing is passed over.
    for (const QString &d : pages) {
        if (d == QLatin1String("saln"))
            cxDBVerticalGrid1->load();
        else if (d == QLatin1String("ac1"))
            readFreeTables();
        else if (m_pages.contains(d))
            refreshPage(page(d));
    }
}

void Tayarlar_frm::afterPost(const QString &dataset) {
    // The posted grid itself is read again too, so that a row whose key was changed (a timed item's
    // name) is edited under its new key.
    QStringList datasets = refreshedAfterPost(dataset);
    // A dataset already named by its own refresh, such as "oku" in Yenile, is not added twice.
    if (!datasets.contains(dataset))
        datasets << dataset;
    reread(datasets);
}

// Does the wide refresh without a post. The register page, the timed items, the scale, the
// undiscounted products and the first-line price are outside it.
void Tayarlar_frm::yenile() {
    reread(Yenile);
}

// The lists are read first, because refreshPage copies them into the picking columns. The halls
// and the free tables need calls of their own, as the loop covers registered pages only.
void Tayarlar_frm::FormShow() {
    readPickingLists();
    cxDBVerticalGrid1->load();
    for (const auto &p : std::as_const(m_pages))
        refreshPage(*p);
    readFreeTables();
    BitBtn1->setEnabled(true);
    readRegister();
    readConstant();
}

// The contents must have been built, because the grids are used without a null check. The bindings
// survive the clearing, so the next FormShow only has to load the rows again.
void Tayarlar_frm::done(int result) {
    // An unposted row is dropped: the printers' first, then the others as their datasets close.
    page(QStringLiteral("oku")).grid->cancelEdits();
    for (const auto &p : std::as_const(m_pages)) {
        p->grid->cancelEdits();
        p->grid->clear();
    }
    ac1Grid->cancelEdits();
    ac1Grid->clear();
    cxDBVerticalGrid1->cancel();
    AdvAlertWindow1->closeAlert();
    // The base closes the window last, after the edits are dropped and the alert is gone.
    MolvetWindow::done(result);
}

// Keeps the selected row by number, as refreshPage does; if the list has become shorter than that,
// nothing is selected again.
void Tayarlar_frm::readFreeTables() {
    const int current = ac1Grid->currentRow();
    ac1Grid->setRows(m_freeTables->rows());
    if (current >= 0 && current < ac1Grid->rowCount())
        ac1Grid->setCurrentRow(current);
    ac1Grid->view()->resizeColumnsToContents();
}

void Tayarlar_frm::freeTableDelete(int row) {
    if (row < 0 || row >= ac1Grid->rowCount())
        return;
    if (!askYesNo(this, ayarlar::WarningCaption, QStringLiteral("Kayıt silinsin mi?")))
        return;
    try {
        m_freeTables->remove(ac1Grid->value(row, 0));
    } catch (const EditRefused &refused) {
        showWarning(this, ayarlar::WarningCaption, refused.message());
    }
    // Also runs after a refusal, so that a list that has changed meanwhile is shown as it now
    // stands.
    afterPost(QStringLiteral("ac1"));
}

// Enters the colour as a cell edit in the current row instead of writing to the database here;
// without a current row nothing opens.
void Tayarlar_frm::pickTableColour() {
    const int row = ac1Grid->currentRow();
    if (row < 0)
        return;
    const QColor colour = ColourChooser::choose(this, QStringLiteral("Renk"), Qt::white);
    // An invalid colour means that none was chosen, and the cell keeps its value.
    if (colour.isValid())
        ac1Grid->editCell(row, ac1Grid->column(QStringLiteral("RNK")),
                          colourNumberText(colour.red(), colour.green(), colour.blue()));
}

// Without stored settings the fields show an empty model, a limit of 0 and no tick. The limit is
// rounded to fit the whole-number box, so 249.6 shows as 250.
void Tayarlar_frm::readRegister() {
    const std::optional<ayarlar::RegisterSettings> r = ayarlar::registerSettings(m_db);
    // Clearing the selection also empties the edit text, so the stored model has to be set after
    // it.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(r ? r->model : QString());
    SpinEdit1->setValue(r ? qRound(r->limit) : 0);
    CheckBox1->setChecked(r && r->productNames);
}

// An empty field means that no price is stored, which differs from a stored 0.
void Tayarlar_frm::readConstant() {
    const std::optional<double> price = ayarlar::firstLinePrice(m_db);
    cxDBTextEdit1->setText(price ? FloatToStr(*price) : QString());
}

void Tayarlar_frm::AdvGlowButton9Click() {
    const QString hall = cxDBVerticalGrid1->currentHall();
    // Without a current hall there is nowhere to add the tables, so the click does nothing.
    if (hall.isEmpty())
        return;
    ayarlar::addTables(m_db, hall, sayi_ed->value());
    // Goes back to 0 so that a second click does not ask for the same number of tables again.
    sayi_ed->setValue(0);
    AdvAlertWindow1->showAlert(ayarlar::TablesAddedText);
    readFreeTables();
}

void Tayarlar_frm::AdvGlowButton1Click() {
    done(QDialog::Accepted);
}

// When confirmRegister returns false, the window stays open with the entries as typed; only
// success shows the message and closes it.
void Tayarlar_frm::BitBtn1Click() {
    if (!ayarlar::confirmRegister(m_db, ComboBox1->currentText().trimmed(), SpinEdit1->cleanText(),
                                  CheckBox1->isChecked()))
        return;
    showMessage(this, ayarlar::RegisterDoneText);
    done(QDialog::Accepted);
}

// An empty entry is ignored, so clearing the field does not remove a stored price.
void Tayarlar_frm::cxButton1Click() {
    const QString entry = cxDBTextEdit1->text().trimmed();
    if (entry.isEmpty())
        return;
    // An amount by the rule of every typed amount, or the two values the label names: 0 (inactive)
    // and -1 (free); no other negative.
    AmountEntry amount = readAmount(entry, true);
    // Compared in cents to avoid testing a floating-point value for equality. An entry of -1 gives
    // -100 and passes, while -0.5 gives -50 and is refused as negative; 0 and positive amounts do
    // not reach the second test.
    if (amount.ok() && amount.value < 0 && cents(amount.value) != -100)
        amount.fault = AmountFault::Negative;
    // Text that is no number has its own message showing the entry; the remaining faults share the
    // warning below.
    if (amount.fault == AmountFault::NotANumber) {
        conversionError(entry);
        return;
    }
    if (!amount.ok()) {
        showWarning(this, QStringLiteral("Hata"), amountRefusal(QStringLiteral("CONSTANT"), amount.fault));
        return;
    }
    ayarlar::setFirstLinePrice(m_db, amount.value);
    // Reads the price back, so the field shows the stored value and not the text as typed.
    readConstant();
}

} // namespace molvet
