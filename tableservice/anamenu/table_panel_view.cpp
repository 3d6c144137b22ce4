/*
 * Builds and refreshes the page of one table: adjustment buttons on top, a pager with the lines,
 * the totals per product and the header, then the amount due and the stage buttons. The
 * constructor creates the widgets once, and a button press leaves as one of the page's signals.
 * showTablePanel replaces the contents from a full read; appendLines then builds on the rows,
 * product sums and largest QD_ID left by it. Both write into two item models shown by NameGrid
 * views and fit the columns afterwards, and eventFilter fits a grid again when its viewport is
 * resized.
 */
#include "table_panel_view.h"

#include "tableservice/anamenu/main_screen.h"
#include "tableservice/anamenu/touch_controls.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <vector>

namespace molvet {

namespace {

// The lines grid draws a line already sent to the kitchen on lime green.
const QColor SentLine(0x00, 0xFF, 0x00);

// The header grid's rows: caption and column of the current table's header.
const QList<QPair<QString, QString>> &headerRows() {
    // Row r of this list is row r of cxDBVerticalGrid1: buildHeaderPage takes the captions from it
    // and showHeader the values, so the order may change but caption and column must stay paired.
    // The second member is a key for headerFieldText and is not translated.
    static const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("Toplam Tutar"), QStringLiteral("subtotal")},
        {QStringLiteral("P.O.S."), QStringLiteral("hall_name")},
        {QStringLiteral("Masa"), QStringLiteral("Masa")},
        {QStringLiteral("Müşteri"), QStringLiteral("HESADI")},
        {QStringLiteral("Ara Toplam"), QStringLiteral("total")},
        {QStringLiteral("Garson"), QStringLiteral("waiter")},
        {QStringLiteral("Kişi Sayısı"), QStringLiteral("pax")},
        {QStringLiteral("Ads No"), QStringLiteral("Adsno")},
        {QStringLiteral("Servis Yüzde"), QStringLiteral("servpercent")},
        {QStringLiteral("Servis Tutar"), QStringLiteral("servtotal")},
        {QStringLiteral("İndirim (%)"), QStringLiteral("indpercent")},
        {QStringLiteral("İndirim (TL)"), QStringLiteral("indtotal")},
        {QStringLiteral("Açılış Saati"), QStringLiteral("gelissaat")},
        {QStringLiteral("Tarih"), QStringLiteral("today")},
        {QStringLiteral("Harici Servis"), QStringLiteral("manser")},
        {QStringLiteral("Harici Servis %"), QStringLiteral("manindyuz")},
        {QStringLiteral("Kuver Tutarı"), QStringLiteral("kuv_tut")},
    };
    return rows;
}

// Runs parallel to LineFields: entry c is the caption of the field that setLine writes into column
// c. A column added or moved has to change in both, and in LineSentColumn and LineGiveWay, which
// are indexes into this list.
const QStringList LineColumns = {QStringLiteral("Ürün Adı"), QStringLiteral("Extra"), QStringLiteral("Ad."),
                                 QStringLiteral("Toplam"),   QStringLiteral("Saat"),  QStringLiteral("SND"),
                                 QStringLiteral("Pers.")};
// The place of "SND" in LineColumns, filled from the field yaz. It is absent from LineGiveWay
// because buildLinesPage hides it, and NameGrid leaves a column hidden by others out of its
// fitting.
constexpr int LineSentColumn = 5;
// showProduct writes these columns by fixed index, 0 to 3, so their order is also the order of its
// setText calls.
const QStringList ProductColumns = {QStringLiteral("Ürün Adi"), QStringLiteral("Adet"), QStringLiteral("Maliyet"),
                                    QStringLiteral("Tutar")};

// How a field of a line is shown.
enum class FieldKind { Amount, Number, Plain };

// Turns a field into cell text. A null gives an empty cell instead of a zero, so "no value" and 0
// stay distinguishable in the grid.
QString fieldText(const QVariant &v, FieldKind kind) {
    if (v.isNull() || !v.isValid())
        return QString();
    switch (kind) {
    case FieldKind::Amount:
        return formatAmount(v.toDouble());
    case FieldKind::Number:
        return FloatToStr(v.toDouble());
    case FieldKind::Plain:
        break;
    }
    // Plain fields alone get here, the other kinds having returned above. Without this branch
    // QVariant::toString would give a date in ISO form.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString();
}

// A field of the records of one statement, found by its name in the first and, as they share their
// layout, checked at that place in the others.
class RecordField {
public:
    explicit RecordField(const char *name, FieldKind kind = FieldKind::Plain)
        : m_name(QString::fromLatin1(name)), m_kind(kind) {}

    // Looks the field up by name once and then reads it by position. The name at the remembered
    // place is compared on each call, so a record with another layout leads to a new lookup
    // instead of a wrong column. A field the record lacks leaves the index at -1, for which
    // QSqlRecord gives an invalid value, shown by fieldText as empty.
    QVariant value(const QSqlRecord &record) const {
        if (m_index < 0 || m_index >= record.count() ||
            record.fieldName(m_index).compare(m_name, Qt::CaseInsensitive) != 0)
            m_index = record.indexOf(m_name);
        return record.value(m_index);
    }
    QString text(const QSqlRecord &record) const { return fieldText(value(record), m_kind); }

private:
    QString m_name;
    FieldKind m_kind;
    // Written from the const value(), so even a static const RecordField changes while it is read;
    // calls for one object have to stay on one thread.
    mutable int m_index = -1;
};

// The line fields the grid shows, column by column.
const struct {
    const char *name;
    FieldKind kind;
} LineFields[] = {{"ReceteAdi", FieldKind::Plain}, {"ozellik", FieldKind::Plain},  {"adet", FieldKind::Number},
                  {"total", FieldKind::Amount},    {"sip_time", FieldKind::Plain}, {"yaz", FieldKind::Plain},
                  {"waiter", FieldKind::Plain}};
// Its size is the number of cells showProduct gives a new row, so it needs one entry per column of
// ProductColumns.
const char *const ProductFields[] = {"ReceteAdi", "Miktar", "Mal", "Tutar"};
// The first item of a line row holds whether the line is drawn as sent.
constexpr int SentRole = Qt::UserRole + 1;

// A sum without a value stays blank, while a sum of 0 is shown as an amount.
QString optionalAmount(const std::optional<double> &value) {
    return value ? formatAmount(*value) : QString();
}

// Sets an item's text only when it differs, so that an unchanged cell is not repainted.
void setText(QStandardItem *item, const QString &text) {
    if (item->text() != text)
        item->setText(text);
}

// The order in which the columns of the lines and of the totals per product give way: the amounts last.
const QList<int> LineGiveWay = {1, 6, 4, 2, 3};
// Both lists hold column indexes. Here Maliyet (2) is narrowed first, then Adet (1), and Tutar (3)
// last; the name, column 0, is not listed because the fitting gives it whatever the others leave.
const QList<int> ProductGiveWay = {2, 1, 3};

} // namespace

TablePanelView::TablePanelView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mssdetya"));

    buildTopPanel();

    // Middle: the inner pager with the lines, the totals per product, the header and "Extra".
    AdvOfficePager1 = new QTabWidget(this);
    AdvOfficePager1->setObjectName(QStringLiteral("AdvOfficePager1"));
    mssdetya1 = makePanel(AdvOfficePager1, "mssdetya1");
    QWidget *AdvOfficePage2 = makePanel(AdvOfficePager1, "AdvOfficePage2");
    QWidget *mmdetayx = makePanel(AdvOfficePager1, "mmdetayx");
    QWidget *AdvOfficePage1 = makePanel(AdvOfficePager1, "AdvOfficePage1");
    AdvOfficePager1->addTab(mssdetya1, QStringLiteral("Ürünler"));
    AdvOfficePager1->addTab(AdvOfficePage2, QStringLiteral("Toplam"));
    AdvOfficePager1->addTab(mmdetayx, QStringLiteral("Masa Detay"));
    AdvOfficePager1->addTab(AdvOfficePage1, QStringLiteral("Extra"));
    AdvOfficePager1->setTabVisible(AdvOfficePager1->indexOf(AdvOfficePage1), false);

    // Both grids have to exist before buildHeaderPage: it installs the event filter on two fields,
    // and a resize of either makes eventFilter ask cxGrid1 and cxGrid2 for their viewports.
    buildLinesPage();
    buildProductsPage(AdvOfficePage2);
    buildHeaderPage(mmdetayx);
    // The two buttons returned press keys of the stage panel, so they are built first and handed
    // to buildStagePanel, which makes the connections.
    const auto [serviceAmount, servicePercent] = buildExtraPage(AdvOfficePage1);
    buildDueLabels();
    buildStagePanel(serviceAmount, servicePercent);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(3, 3, 3, 3);
    v->setSpacing(3);
    v->addWidget(Panel1);
    // The pager is the one item with a stretch factor here, so spare height goes to the lines
    // while the button panels keep the height they ask for.
    v->addWidget(AdvOfficePager1, 1);
    auto *due = new QHBoxLayout;
    due->addWidget(lblmasa, 1);
    due->addWidget(cxDBVerticalGrid2);
    v->addLayout(due);
    v->addWidget(Panel2);
}

// A button's press is reported by its signal.
QPushButton *TablePanelView::reports(QPushButton *button, void (TablePanelView::*clicked)()) {
    // Connects signal to signal; the checked flag of clicked is dropped because the page's signals
    // take no argument. The button is returned so that the call can be nested in addWidget.
    connect(button, &QPushButton::clicked, this, clicked);
    return button;
}

// Top: the adjustment and transfer buttons.
void TablePanelView::buildTopPanel() {
    Panel1 = makePanel(this, "Panel1");
    {
        const struct {
            const char *name;
            // A plain UTF-8 literal, decoded with fromUtf8 below; decoding it as Latin-1 would
            // garble letters such as those in "Değiştir".
            const char *caption;
            void (TablePanelView::*clicked)();
        } top[] = {{"a34", "indirim %", &TablePanelView::a34Clicked},
                   {"a35", "ind Tutar", &TablePanelView::a35Clicked},
                   {"AdvGlowButton18", "Cari Seç", &TablePanelView::AdvGlowButton18Clicked},
                   {"btn9", "Fiyat Değiştir", &TablePanelView::btn9Clicked},
                   {"btnIade", "iade", &TablePanelView::btnIadeClicked},
                   {"btn_trans", "Ürün Transfer", &TablePanelView::btn_transClicked},
                   {"btn_hes_trans", "Masa Transfer", &TablePanelView::btn_hes_transClicked},
                   {"btnurunikram", "Ürün Ikram", &TablePanelView::btnurunikramClicked}};
        auto *g = new QGridLayout(Panel1);
        g->setContentsMargins(0, 0, 0, 0);
        g->setSpacing(3);
        int i = 0;
        for (const auto &b : top) {
            // Four buttons a row in the order of the table: i = 5 (btn_trans) lands in row 5 / 4 =
            // 1, column 5 % 4 = 1.
            g->addWidget(reports(makeTouchButton(Panel1, b.name, QString::fromUtf8(b.caption)), b.clicked), i / 4,
                         i % 4);
            ++i;
        }
    }
}

// The lines of the table (page "Ürünler").
void TablePanelView::buildLinesPage() {
    // A view does not take ownership of its model, so the page is made the parent and deletes it.
    masadetay = new QStandardItemModel(0, LineColumns.size(), this);
    masadetay->setObjectName(QStringLiteral("masadetay"));
    masadetay->setHorizontalHeaderLabels(LineColumns);
    // AppendedRows keeps one maximum per column and measures just the rows added since. That holds
    // as long as lines are appended at the end; where shown rows may have changed, forgetWidths
    // has to come first, as in fitColumns.
    cxGrid1 = new NameGrid(NameGrid::Rows::AppendedRows, LineGiveWay, mssdetya1);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(masadetay);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->setTextElideMode(Qt::ElideRight);
    // Comes after setModel, since the header has no sections to hide before it has a model. The
    // sent state is shown by the row's background instead.
    cxGrid1->setColumnHidden(LineSentColumn, true);
    cxGrid1->setMinimumHeight(TouchTargetHeight);
    // The filter sits on the viewport, not on the grid, because fit() works with the viewport's
    // width, which also changes when the vertical scroll bar appears or goes.
    cxGrid1->viewport()->installEventFilter(this);
    fullPage(mssdetya1)->addWidget(cxGrid1);
}

// The totals per product (page "Toplam").
void TablePanelView::buildProductsPage(QWidget *page) {
    detaytop = new QStandardItemModel(0, ProductColumns.size(), this);
    detaytop->setObjectName(QStringLiteral("detaytop"));
    detaytop->setHorizontalHeaderLabels(ProductColumns);
    // EachRow, because one more line can change the sums of a row anywhere in the grid. The grid
    // then relies on rowChanged being called for each row that is rewritten, which showProduct
    // does.
    cxGrid2 = new NameGrid(NameGrid::Rows::EachRow, ProductGiveWay, page);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setModel(detaytop);
    cxGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid2->verticalHeader()->hide();
    cxGrid2->setMinimumHeight(TouchTargetHeight);
    cxGrid2->viewport()->installEventFilter(this);
    fullPage(page)->addWidget(cxGrid2);
}

// The header of the table with its covers, cover price and waiter (page "Masa Detay").
void TablePanelView::buildHeaderPage(QWidget *page) {
    // The value cells start without items; the first showHeader creates them and later calls reuse
    // them.
    cxDBVerticalGrid1 = new QTableWidget(int(headerRows().size()), 1, page);
    cxDBVerticalGrid1->setObjectName(QStringLiteral("cxDBVerticalGrid1"));
    cxDBVerticalGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxDBVerticalGrid1->horizontalHeader()->hide();
    cxDBVerticalGrid1->horizontalHeader()->setStretchLastSection(true);
    cxDBVerticalGrid1->setMinimumHeight(TouchTargetHeight);
    {
        QStringList captions;
        for (const auto &row : headerRows())
            captions << row.first;
        cxDBVerticalGrid1->setVerticalHeaderLabels(captions);
    }
    QPushButton *gde =
        reports(makeTouchButton(page, "gde", QStringLiteral("Garson Degistir")), &TablePanelView::gdeClicked);
    // The covers and the cover price, each beside its button; a touch on either runs the same as it.
    auto field = [page, this](const char *name) {
        // The field takes neither typing nor focus and behaves like a button. QLineEdit has no
        // clicked signal, so eventFilter watches for the mouse release and emits the page's
        // signal.
        auto *edit = new QLineEdit(QStringLiteral("0"), page);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setAlignment(Qt::AlignCenter);
        edit->setMinimumHeight(TouchTargetHeight);
        edit->setCursor(Qt::PointingHandCursor);
        edit->installEventFilter(this);
        return edit;
    };
    kuv_ed = field("kuv_ed");
    ktp = field("ktp");
    {
        auto *v = fullPage(page);
        v->addWidget(cxDBVerticalGrid1, 1);
        auto *g = new QGridLayout;
        g->setSpacing(3);
        g->addWidget(reports(makeTouchButton(page, "kvdge", QStringLiteral("Kuver")), &TablePanelView::kvdgeClicked), 0,
                     0);
        g->addWidget(kuv_ed, 0, 1);
        g->addWidget(reports(makeTouchButton(page, "kft", QStringLiteral("Kuver Fiyatı")), &TablePanelView::kftClicked),
                     0, 2);
        g->addWidget(ktp, 0, 3);
        // Row 0 holds two pairs of button and field in columns 0 to 3; the two buttons of row 1
        // span columns 0 to 1 and 2 to 3.
        g->addWidget(gde, 1, 0, 1, 2);
        g->addWidget(reports(makeTouchButton(page, "AdvGlowButton17", QStringLiteral("Mali Adisyon")),
                             &TablePanelView::AdvGlowButton17Clicked),
                     1, 2, 1, 2);
        v->addLayout(g);
    }
}

// The hidden page "Extra": "S.Tutar" and "Servis %", which press the stage panel's service keys.
std::pair<QPushButton *, QPushButton *> TablePanelView::buildExtraPage(QWidget *page) {
    QPushButton *AdvGlowButton1 = makeTouchButton(page, "AdvGlowButton1", QStringLiteral("S.Tutar"));
    QPushButton *sw2 = makeTouchButton(page, "sw2", QStringLiteral("Servis %"));
    AdvGlowButton1->hide();
    sw2->hide();
    {
        auto *v = new QVBoxLayout(page);
        v->addWidget(AdvGlowButton1);
        v->addWidget(sw2);
        v->addStretch(1);
    }
    return {AdvGlowButton1, sw2};
}

// The amount due and the name of the table shown.
void TablePanelView::buildDueLabels() {
    cxDBVerticalGrid2 = new QLabel(this);
    cxDBVerticalGrid2->setObjectName(QStringLiteral("cxDBVerticalGrid2"));
    cxDBVerticalGrid2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    {
        QFont f = cxDBVerticalGrid2->font();
        f.setPointSize(f.pointSize() + 8);
        f.setBold(true);
        cxDBVerticalGrid2->setFont(f);
    }
    // Stands until the first showHeader sets the table's subtotal.
    cxDBVerticalGrid2->setText(formatAmount(0));
    // Which table the page shows (empty when none).
    lblmasa = new QLabel(this);
    lblmasa->setObjectName(QStringLiteral("lblmasa"));
    {
        QFont f = lblmasa->font();
        f.setPointSize(f.pointSize() + 2);
        f.setBold(true);
        lblmasa->setFont(f);
    }
}

// Bottom: the stage buttons; serviceAmount and servicePercent press their keys there.
void TablePanelView::buildStagePanel(QPushButton *serviceAmount, QPushButton *servicePercent) {
    Panel2 = makePanel(this, "Panel2");
    onizlebl = new QLineEdit(Panel2);
    onizlebl->setObjectName(QStringLiteral("onizlebl"));
    onizlebl->setReadOnly(true);
    onizlebl->setText(QStringLiteral("0"));
    QPushButton *AdvSmoothToggleButton1 = makeTouchButton(Panel2, "AdvSmoothToggleButton1", QStringLiteral("Ekle"));
    btn1 = makeTouchButton(Panel2, "btn1", QStringLiteral("Nakit"));
    btnGonder = makeTouchButton(Panel2, "btnGonder", QStringLiteral("Gönder"));
    btnFis = makeTouchButton(Panel2, "btnFis", QStringLiteral("Adisyon"));
    QPushButton *btn5 = makeTouchButton(Panel2, "btn5", QStringLiteral("Çıkış"));
    btnHesapKes = makeTouchButton(Panel2, "btnHesapKes", QStringLiteral("Hesap"));
    btnhesapbol = makeTouchButton(Panel2, "btnhesapbol", QStringLiteral("Hesap Bölme"));
    QPushButton *mayazz2 = makeTouchButton(Panel2, "mayazz2", QStringLiteral("Resmi Adisyon"));
    QPushButton *AdvGlowButton6 = makeTouchButton(Panel2, "AdvGlowButton6", QStringLiteral("Masraf Girisi"));
    QPushButton *AdvGlowButton4 = makeTouchButton(Panel2, "AdvGlowButton4", QStringLiteral("Kasa Raporu"));
    btncokhizli = makeTouchButton(Panel2, "btncokhizli", QStringLiteral("Hızlı Hesap"));
    QPushButton *masabot = makeTouchButton(Panel2, "masabot", QStringLiteral("Masa Notu"));
    QPushButton *btn15 = makeTouchButton(Panel2, "btn15", QStringLiteral("Servis"));
    QPushButton *btn11 = makeTouchButton(Panel2, "btn11", QStringLiteral("Servis Tutarı"));
    // Hidden buttons that some terminals hide again.
    QPushButton *btnresmiadisyon = makeTouchButton(Panel2, "btnresmiadisyon", QStringLiteral("A"));
    QPushButton *btn13 = makeTouchButton(Panel2, "btn13", QStringLiteral("Indirim"));
    QPushButton *btn12 = makeTouchButton(Panel2, "btn12", QStringLiteral("Ind. Tutar"));
    btn18 = makeTouchButton(Panel2, "btn18", QStringLiteral("Marş"));
    QPushButton *btn14 = makeTouchButton(Panel2, "btn14", QStringLiteral("Yeni Masa"));
    // An explicit hide() keeps these hidden when the panel itself is shown. They can still be
    // pressed from code: mayazz2 presses btnresmiadisyon and clickCourseCall presses btn18.
    for (QPushButton *hidden : {btnresmiadisyon, btn13, btn12, btn18, btn14})
        hidden->hide();
    {
        // Five keys a row: three rows, so that the page keeps room for the lines on an 800 x 600 screen.
        auto *g = new QGridLayout(Panel2);
        g->setContentsMargins(0, 0, 0, 0);
        g->setSpacing(3);
        onizlebl->setMinimumHeight(TouchTargetHeight);
        onizlebl->setMinimumWidth(0);
        g->addWidget(onizlebl, 0, 0);
        const QList<QPushButton *> bottom = {
            AdvSmoothToggleButton1, btn1,           btnGonder,   btnFis,  btn5,  btnHesapKes, btnhesapbol, mayazz2,
            AdvGlowButton6,         AdvGlowButton4, btncokhizli, masabot, btn15, btn11};
        // The preview field holds place 0, so button i goes to place i + 1. With five keys a row,
        // btn5 (i = 4) opens row 1 at column 0, and btn11 (i = 13) closes row 2 at column 4.
        for (int i = 0; i < bottom.size(); ++i)
            g->addWidget(bottom[i], (i + 1) / PanelKeysPerRow, (i + 1) % PanelKeysPerRow);
        for (int c = 0; c < PanelKeysPerRow; ++c)
            g->setColumnStretch(c, 1);
        const QList<QPushButton *> hiddenRow = {btnresmiadisyon, btn13, btn12, btn18, btn14};
        // Row 6 lies below the visible keys. A layout gives hidden widgets no room, so these add
        // no height to the panel.
        for (int i = 0; i < hiddenRow.size(); ++i)
            g->addWidget(hiddenRow[i], 6, i % PanelKeysPerRow);
    }
    // Pairs each key with the signal it emits. mayazz2 is not listed because it has no signal of
    // its own and presses btnresmiadisyon below; listing it as well would need a second signal for
    // the same operation.
    const QList<QPair<QPushButton *, void (TablePanelView::*)()>> stage = {
        {AdvSmoothToggleButton1, &TablePanelView::AdvSmoothToggleButton1Clicked},
        {btn1, &TablePanelView::btn1Clicked},
        {btnGonder, &TablePanelView::btnGonderClicked},
        {btnFis, &TablePanelView::btnFisClicked},
        {btn5, &TablePanelView::btn5Clicked},
        {btnHesapKes, &TablePanelView::btnHesapKesClicked},
        {btnhesapbol, &TablePanelView::btnhesapbolClicked},
        {AdvGlowButton6, &TablePanelView::AdvGlowButton6Clicked},
        {AdvGlowButton4, &TablePanelView::AdvGlowButton4Clicked},
        {btncokhizli, &TablePanelView::btncokhizliClicked},
        {masabot, &TablePanelView::masabotClicked},
        {btn15, &TablePanelView::btn15Clicked},
        {btn11, &TablePanelView::btn11Clicked},
        {btnresmiadisyon, &TablePanelView::btnresmiadisyonClicked},
        {btn13, &TablePanelView::btn13Clicked},
        {btn12, &TablePanelView::btn12Clicked},
        {btn18, &TablePanelView::btn18Clicked},
        {btn14, &TablePanelView::btn14Clicked}};
    for (const auto &[button, clicked] : stage)
        reports(button, clicked);
    // Buttons that run the operation of another button.
    connect(serviceAmount, &QPushButton::clicked, btn11, &QPushButton::click);
    // Going through click() makes the target emit its own signal, and a press does nothing while
    // the target is disabled.
    connect(servicePercent, &QPushButton::clicked, btn15, &QPushButton::click);
    connect(mayazz2, &QPushButton::clicked, btnresmiadisyon, &QPushButton::click);
}

// Gives the page its layout, so it may be called once per page: Qt refuses a second layout on a
// widget that already has one.
QVBoxLayout *TablePanelView::fullPage(QWidget *page) {
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    return v;
}

// Watches the viewports of both grids and the two read-only fields. It hands over to
// QWidget::eventFilter at the end and does not swallow the event, so the widgets still handle
// their own clicks and resizes.
bool TablePanelView::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == kuv_ed)
            Q_EMIT kuv_edClicked();
        else if (watched == ktp)
            Q_EMIT ktpClicked();
    }
    // The viewport already has its new size when this event arrives, so fit() reads the right
    // width. The contents did not change, so the widths kept by the grids are used again.
    if (event->type() == QEvent::Resize) {
        if (watched == cxGrid1->viewport())
            fitLines();
        else if (watched == cxGrid2->viewport())
            fitProducts();
    }
    return QWidget::eventFilter(watched, event);
}

// Measures both grids from scratch. Forgetting has to come before fitting: cxGrid1 keeps a maximum
// per column, which would not shrink when a long text has been replaced by a shorter one.
void TablePanelView::fitColumns() {
    cxGrid1->forgetWidths();
    cxGrid2->forgetWidths();
    fitLines();
    fitProducts();
}

// Uses the widths already kept, so it is enough after rows were appended or the room changed, but
// not after a shown line was rewritten.
void TablePanelView::fitLines() {
    cxGrid1->fit();
}

void TablePanelView::fitProducts() {
    cxGrid2->fit();
}

// btn18 is hidden, but click() still emits btn18Clicked as if it had been touched; on a disabled
// button it does nothing.
void TablePanelView::clickCourseCall() {
    btn18->click();
}

// Making the cell current also selects its whole row, by the grid's selection behaviour. With no
// lines the grid stays without a current one.
void TablePanelView::selectFirstLine() {
    if (masadetay->rowCount() > 0)
        cxGrid1->setCurrentIndex(masadetay->index(0, 0));
}

// Hall "Salon" and table "12" give "Salon - Masa 12". An empty table clears the label even when a
// hall is given.
void TablePanelView::showTableName(const QString &hall, const QString &table) {
    lblmasa->setText(table.isEmpty() ? QString() : hall + QStringLiteral(" - Masa ") + table);
}

void TablePanelView::showTablePanel(const TablePanel &panel) {
    // The rows already shown are kept and only their changed cells set; rows are added or taken off
    // at the end.
    const int count = int(panel.lines.size());
    // Surplus rows go first, so that the loop below finds a line for every row left. With 5 rows
    // shown and 3 lines, rows 3 and 4 are removed and 0 to 2 are set; with 3 shown and 5 lines, 0
    // to 2 are set and two are appended.
    if (masadetay->rowCount() > count)
        masadetay->removeRows(count, masadetay->rowCount() - count);
    for (int r = 0; r < masadetay->rowCount(); ++r)
        setLine(r, panel.lines[r]);
    for (int r = masadetay->rowCount(); r < count; ++r)
        appendLine(panel.lines[r]);
    // Ends as the largest QD_ID, whatever order the lines come in, and as 0 when there are none.
    m_lastLine = 0;
    for (const QSqlRecord &line : panel.lines)
        m_lastLine = std::max(m_lastLine, line.value(QStringLiteral("QD_ID")).toLongLong());

    // These three belong together: m_products[r] is the sum shown in row r of detaytop, and
    // m_productRows finds that row by name. appendLines depends on them agreeing.
    m_products.clear();
    m_productRows.clear();
    // A null name has a row of its own, because toString() makes it an empty text that could not
    // be told from a product named "". -1 means there is no such row.
    m_nullProductRow = -1;
    for (const QSqlRecord &product : panel.productTotals) {
        ProductSum sum;
        auto amount = [&product](const char *field) -> std::optional<double> {
            const QVariant v = product.value(QString::fromLatin1(field));
            return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
        };
        sum.miktar = amount("Miktar");
        sum.mal = amount("Mal");
        sum.tutar = amount("Tutar");
        const QVariant name = product.value(QStringLiteral("ReceteAdi"));
        // The size is read before the sum is appended below, so it is the very row the sum is
        // about to take.
        if (name.isNull())
            m_nullProductRow = int(m_products.size());
        else
            m_productRows.insert(name.toString(), int(m_products.size()));
        sum.name = name.toString();
        m_products << sum;
    }
    if (detaytop->rowCount() > m_products.size())
        detaytop->removeRows(int(m_products.size()), detaytop->rowCount() - int(m_products.size()));
    // Goes upwards on purpose: showProduct adds a missing row only when r equals the row count.
    for (int r = 0; r < m_products.size(); ++r)
        showProduct(r);
    showHeader(panel.header);
    // The handlers of the page work on the current line: the first one until another is touched.
    if (!cxGrid1->currentIndex().isValid())
        selectFirstLine();
    // Any kept row may have received another text, so both grids are measured whole.
    fitColumns();
}

// Adds lines to what showTablePanel or an earlier call left, without reading the rest again. The
// lines passed must not be on the page yet: each one is appended and added to its product's sum
// without a comparison of its QD_ID.
void TablePanelView::appendLines(const TablePanel &added) {
    for (const QSqlRecord &line : added.lines) {
        appendLine(line);
        m_lastLine = std::max(m_lastLine, line.value(QStringLiteral("QD_ID")).toLongLong());
        // The line's product totals, summed as the full read sums them.
        const QVariant name = line.value(QStringLiteral("ReceteAdi"));
        // A negative row means that the product is not in the totals yet; it then gets a new row
        // at the end.
        int row = name.isNull() ? m_nullProductRow : m_productRows.value(name.toString(), -1);
        if (row < 0) {
            row = int(m_products.size());
            ProductSum sum;
            sum.name = name.toString();
            m_products << sum;
            if (name.isNull())
                m_nullProductRow = row;
            else
                m_productRows.insert(sum.name, row);
        }
        // Taken after the possible append above, which may move the elements of the list and would
        // leave an earlier reference dangling.
        ProductSum &sum = m_products[row];
        // Nulls are skipped, and a total without a value starts from 0: 12.5, null and 7.5 give
        // 20, while nulls alone leave the total without a value and its cell blank.
        auto add = [&line](std::optional<double> &total, const char *field) {
            const QVariant v = line.value(QString::fromLatin1(field));
            if (!v.isNull())
                total = total.value_or(0) + v.toDouble();
        };
        add(sum.miktar, "adet");
        add(sum.mal, "mal");
        add(sum.tutar, "total");
        showProduct(row);
    }
    showHeader(added.header);
    if (!cxGrid1->currentIndex().isValid())
        selectFirstLine();
    // The rows shown before are unchanged: only the appended lines are measured.
    fitLines();
    // showProduct has reported the rows of the products touched above, so just those are measured
    // again.
    fitProducts();
}

// The row goes in with empty items, owned by the model from then on, and is filled by setLine, the
// same path that refreshes a kept row.
void TablePanelView::appendLine(const QSqlRecord &line) {
    QList<QStandardItem *> row;
    for (int c = 0; c < int(std::size(LineFields)); ++c)
        row << new QStandardItem;
    masadetay->appendRow(row);
    setLine(masadetay->rowCount() - 1, line);
}

void TablePanelView::setLine(int r, const QSqlRecord &line) {
    // Shared by all calls, so that the position of each field is looked up for the first record
    // and merely checked for the following ones.
    static const std::vector<RecordField> fields = [] {
        std::vector<RecordField> out;
        for (const auto &f : LineFields)
            out.emplace_back(f.name, f.kind);
        return out;
    }();
    static const RecordField yaz("yaz"), qdId("QD_ID");
    // The value 1 alone counts as sent; a null yaz converts to 0 and so counts as not sent.
    const bool sent = yaz.value(line).toInt() == 1;
    QStandardItem *first = masadetay->item(r, 0);
    // The background is set when the state is new or has changed. Fresh items hold no SentRole
    // yet, so they take this path; a kept row that turns from sent to unsent gets an empty brush,
    // which removes the green.
    const bool paint = !first->data(SentRole).isValid() || first->data(SentRole).toBool() != sent;
    for (int c = 0; c < int(fields.size()); ++c) {
        QStandardItem *item = masadetay->item(r, c);
        setText(item, fields[c].text(line));
        if (paint)
            item->setBackground(sent ? QBrush(SentLine) : QBrush());
    }
    if (paint)
        first->setData(sent, SentRole);
    // A kept row may now show another line: when one is removed, those after it move up a row. The
    // key has to follow along with the texts.
    const QVariant id = qdId.value(line);
    if (first->data(Qt::UserRole) != id)
        first->setData(id, Qt::UserRole);
}

// Writes m_products[r] into row r. r may be at most the current row count, in which case the row
// is created; beyond that there would be no items to write to.
void TablePanelView::showProduct(int r) {
    if (r == detaytop->rowCount()) {
        QList<QStandardItem *> row;
        for (int c = 0; c < int(std::size(ProductFields)); ++c)
            row << new QStandardItem;
        detaytop->appendRow(row);
    }
    // Empties the widths kept for this row. Left out, the next fit() would size the columns by the
    // old texts.
    cxGrid2->rowChanged(r);
    const ProductSum &sum = m_products[r];
    setText(detaytop->item(r, 0), sum.name);
    setText(detaytop->item(r, 1), sum.miktar ? FloatToStr(*sum.miktar) : QString());
    setText(detaytop->item(r, 2), optionalAmount(sum.mal));
    setText(detaytop->item(r, 3), optionalAmount(sum.tutar));
}

// Fills the header page, the amount due and the two fields beside the Kuver buttons. The items are
// created on the first call; afterwards they are written to only where the text differs.
void TablePanelView::showHeader(const TableHeader &header) {
    for (int r = 0; r < int(headerRows().size()); ++r) {
        const QString text = headerFieldText(header, headerRows()[r].second);
        if (QTableWidgetItem *item = cxDBVerticalGrid1->item(r, 0)) {
            if (item->text() != text)
                item->setText(text);
        } else {
            cxDBVerticalGrid1->setItem(r, 0, new QTableWidgetItem(text));
        }
    }
    cxDBVerticalGrid2->setText(formatAmount(header.subtotal));
    kuv_ed->setText(FloatToStr(header.pax));
    // When header.exists is false the field returns to the plain "0" it was built with, without
    // amount formatting.
    ktp->setText(header.exists ? formatAmount(header.kuv_tut) : QStringLiteral("0"));
}

// Removes the lines; the product sums and the header stay as they are.
void TablePanelView::clearLines() {
    masadetay->removeRows(0, masadetay->rowCount());
    m_lastLine = 0;
    // Needed in case rows return before the next fitting: with 8 rows measured, a clear and then
    // 10 new lines, the grid would take rows 0 to 7 as measured and look at 8 and 9 alone.
    cxGrid1->forgetWidths();
}

void TablePanelView::showLinesPage() {
    AdvOfficePager1->setCurrentWidget(mssdetya1);
}

// The keys of words are the captions as shown at this moment, so a second translation has to be
// keyed by the results of the first. Captions without an entry stay. The grids notice changed
// column captions at their next fit().
void TablePanelView::translateCaptions(const QHash<QString, QString> &words) {
    for (QStandardItemModel *model : {masadetay, detaytop})
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString caption = model->headerData(c, Qt::Horizontal).toString();
            if (words.contains(caption))
                model->setHeaderData(c, Qt::Horizontal, words.value(caption));
        }
    for (int r = 0; r < cxDBVerticalGrid1->rowCount(); ++r)
        if (QTableWidgetItem *h = cxDBVerticalGrid1->verticalHeaderItem(r); h && words.contains(h->text()))
            h->setText(words.value(h->text()));
}

void TablePanelView::setStage(const StageButtons &stage) {
    btnGonder->setEnabled(stage.gonder);
    btnFis->setEnabled(stage.fis);
    // Without a value the payment buttons keep the state they have.
    if (stage.payment)
        setPaymentEnabled(*stage.payment);
}

void TablePanelView::setSendEnabled(bool enabled) {
    btnGonder->setEnabled(enabled);
}

// Switches all three ways to close the bill together; setBillButtonsEnabled leaves btncokhizli
// out.
void TablePanelView::setPaymentEnabled(bool enabled) {
    for (QPushButton *b : {btnHesapKes, btn1, btncokhizli})
        b->setEnabled(enabled);
}

// Covers Hesap and Nakit and leaves btncokhizli in whatever state setPaymentEnabled last gave it,
// so the order of the two calls matters.
void TablePanelView::setBillButtonsEnabled(bool enabled) {
    btnHesapKes->setEnabled(enabled);
    btn1->setEnabled(enabled);
}

void TablePanelView::setSplitEnabled(bool enabled) {
    btnhesapbol->setEnabled(enabled);
}

void TablePanelView::setPreview(const QString &text) {
    onizlebl->setText(text);
}

void TablePanelView::setCashCaption(const QString &caption) {
    btn1->setText(caption);
}

} // namespace molvet
