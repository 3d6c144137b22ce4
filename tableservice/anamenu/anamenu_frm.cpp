// The main window: layout, showing, the table map, the table panel, the refresh timer, the halls, the
// message board and the exit.
#include "anamenu_frm.h"

#include <QApplication>

#include "app/data/hall_settings.h"
#include "app/db/db.h"
#include "platform/inilang2.h"
#include "app/program_exit.h"
#include "app/sifresor/sifresor_frm.h"
#include "platform/alert_window.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/single_instance.h"
#include "platform/splash_screen.h"
#include "platform/task_dialog.h"
#include "tableservice/anamenu/main_screen.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace molvet {

namespace {

// The lines grid draws a line already sent to the kitchen on lime green.
const QColor SentLine(0x00, 0xFF, 0x00);

// The header grid's rows: caption and column of the current table's header.
const QList<QPair<QString, QString>> &headerRows() {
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

const QStringList LineColumns = {QStringLiteral("Ürün Adı"), QStringLiteral("Extra"), QStringLiteral("Ad."),
                                 QStringLiteral("Toplam"),   QStringLiteral("Saat"),  QStringLiteral("SND"),
                                 QStringLiteral("Pers.")};
constexpr int LineSentColumn = 5;
const QStringList ProductColumns = {QStringLiteral("Ürün Adi"), QStringLiteral("Adet"), QStringLiteral("Maliyet"),
                                    QStringLiteral("Tutar")};

// A number in the general format: at most 15 significant digits, no thousands separator, no trailing zeros.
QString floatText(double value) {
    QLocale l(QLocale::Turkish, QLocale::Turkey);
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'g', 15);
}

QString fieldText(const QSqlRecord &row, const QString &name) {
    const QVariant v = row.value(name);
    if (v.isNull() || !v.isValid())
        return QString();
    static const QStringList amounts = {QStringLiteral("subtotal"),  QStringLiteral("total"),
                                        QStringLiteral("servtotal"), QStringLiteral("indtotal"),
                                        QStringLiteral("manser"),    QStringLiteral("kuv_tut")};
    static const QStringList numbers = {QStringLiteral("pax"),         QStringLiteral("Adsno"),
                                        QStringLiteral("servpercent"), QStringLiteral("indpercent"),
                                        QStringLiteral("manindyuz"),   QStringLiteral("adet"),
                                        QStringLiteral("Miktar")};
    if (amounts.contains(name, Qt::CaseInsensitive) || name == QLatin1String("Tutar") || name == QLatin1String("Mal"))
        return formatAmount(v.toDouble());
    if (numbers.contains(name, Qt::CaseInsensitive))
        return floatText(v.toDouble());
    if (v.typeId() == QMetaType::QDate || name == QLatin1String("today"))
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString();
}

// The map icons, drawn here: 0 sent (green check), 1 bill printed (receipt), 2 unsent lines (orange
// bell), 4 the new-table cell (plus), 5 blocked (no-entry sign).
QIcon mapIcon(int icon) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (icon) {
    case IconSent:
        p.setPen(QPen(QColor(0x1b, 0x8a, 0x2e), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygon({QPoint(6, 17), QPoint(13, 25), QPoint(26, 8)}));
        break;
    case IconBilled:
        p.setPen(QPen(Qt::darkGray, 2));
        p.setBrush(Qt::white);
        p.drawRect(7, 3, 18, 26);
        p.setPen(QPen(QColor(0x20, 0x50, 0xa0), 2));
        for (int y = 9; y <= 23; y += 5)
            p.drawLine(10, y, 22, y);
        break;
    case IconUnsent: {
        p.setPen(QPen(QColor(0x90, 0x50, 0x00), 2));
        p.setBrush(QColor(0xff, 0x98, 0x00));
        QPainterPath bell;
        bell.moveTo(6, 24);
        bell.cubicTo(10, 20, 8, 6, 16, 5);
        bell.cubicTo(24, 6, 22, 20, 26, 24);
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawEllipse(QPoint(16, 27), 3, 3);
        break;
    }
    case IconNewTable:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x15, 0x65, 0xc0));
        p.drawEllipse(2, 2, 28, 28);
        p.setBrush(Qt::white);
        p.drawRect(14, 7, 4, 18);
        p.drawRect(7, 14, 18, 4);
        break;
    case IconBlocked:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd3, 0x2f, 0x2f));
        p.drawEllipse(2, 2, 28, 28);
        p.setBrush(Qt::white);
        p.drawRect(7, 13, 18, 6);
        break;
    default:
        break;
    }
    p.end();
    return QIcon(pixmap);
}

// Paints a map cell: its background, its icon at the top right and its rich text.
class MapCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        painter->save();
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.canConvert<QBrush>() && background.value<QBrush>().style() != Qt::NoBrush)
            painter->fillRect(option.rect, background.value<QBrush>());
        if (option.state & QStyle::State_Selected) {
            painter->setPen(QPen(option.palette.highlight(), 3));
            painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        }
        painter->setPen(QPen(option.palette.mid(), 1));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));

        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull()) {
            const int side = std::min(32, std::min(option.rect.width(), option.rect.height()) / 2);
            icon.paint(painter, QRect(option.rect.right() - side - 2, option.rect.top() + 2, side, side));
        }
        const QString rich = index.data(Tanamenu_frm::RichTextRole).toString();
        if (!rich.isEmpty()) {
            QTextDocument doc;
            doc.setDefaultFont(option.font);
            doc.setDocumentMargin(3);
            doc.setHtml(rich);
            painter->translate(option.rect.topLeft());
            doc.drawContents(painter, QRectF(0, 0, option.rect.width(), option.rect.height()));
        }
        painter->restore();
    }
};

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Touch buttons: they take no focus and never answer Enter, which the window counts (key gesture).
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QWidget *makePanel(QWidget *parent, const char *name) {
    auto *w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

Tanamenu_frm::Tanamenu_frm(const Options &options, QWidget *parent) : QDialog(parent), m_options(options) {
    setObjectName(QStringLiteral("anamenu_frm"));
    setWindowTitle(QStringLiteral("Molvet®"));
    // Maximised, with the maximise caption button only: the window is not closed from its caption bar.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    setWindowState(Qt::WindowMaximized);
    buildLayout();
    connectHandlers();
    FormCreate();
}

void Tanamenu_frm::buildLayout() {
    for (int i = 0; i <= IconBlocked; ++i)
        il1 << mapIcon(i);

    // Centre: the map.
    grid = new QTableWidget(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setMinimumSectionSize(8);
    grid->verticalHeader()->setMinimumSectionSize(8);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setShowGrid(false);
    grid->setItemDelegate(new MapCellDelegate(grid));
    grid->setColumnCount(0);

    // Centre, bottom: the navigation bar with the halls and the quick-sale cards.
    AdvNavBar2 = makePanel(this, "AdvNavBar2");
    AdvNavBar2->setFixedHeight(98);
    auto *pos = new QGroupBox(QStringLiteral("POS"), AdvNavBar2);
    pos->setObjectName(QStringLiteral("salonlar"));
    salonlar = pos;
    salonliste = new QListWidget(pos);
    salonliste->setObjectName(QStringLiteral("salonliste"));
    salonliste->setFlow(QListView::LeftToRight);
    salonliste->setWrapping(true);
    salonliste->setSpacing(4);
    salonliste->installEventFilter(this);
    qApp->installEventFilter(this);
    (new QVBoxLayout(pos))->addWidget(salonliste);
    auto *fast = new QGroupBox(QStringLiteral("HIZLI SATIŞ"), AdvNavBar2);
    fast->setObjectName(QStringLiteral("cokurunler"));
    cokurunler = fast;
    DBAdvCardList1 = new QListWidget(fast);
    DBAdvCardList1->setObjectName(QStringLiteral("DBAdvCardList1"));
    DBAdvCardList1->setFlow(QListView::LeftToRight);
    DBAdvCardList1->setSpacing(4);
    (new QVBoxLayout(fast))->addWidget(DBAdvCardList1);
    auto *nav = new QHBoxLayout(AdvNavBar2);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->addWidget(salonlar, 1);
    nav->addWidget(cokurunler, 2);

    // Right: the pager with "Detay" and the management page.
    AdvOfficePager2 = new QTabWidget(this);
    AdvOfficePager2->setObjectName(QStringLiteral("AdvOfficePager2"));
    AdvOfficePager2->setFixedWidth(392);
    mssdetya = makePanel(AdvOfficePager2, "mssdetya");
    syonet = makePanel(AdvOfficePager2, "syonet");
    AdvOfficePager2->addTab(mssdetya, QStringLiteral("Detay"));
    AdvOfficePager2->addTab(syonet, QStringLiteral("Yönetim"));

    // Detay, top: the adjustment and transfer buttons.
    Panel1 = makePanel(mssdetya, "Panel1");
    a34 = makeButton(Panel1, "a34", QStringLiteral("indirim %"));
    a35 = makeButton(Panel1, "a35", QStringLiteral("ind Tutar"));
    AdvGlowButton18 = makeButton(Panel1, "AdvGlowButton18", QStringLiteral("Cari Seç"));
    btn9 = makeButton(Panel1, "btn9", QStringLiteral("Fiyat Değiştir"));
    btnIade = makeButton(Panel1, "btnIade", QStringLiteral("iade"));
    btn_trans = makeButton(Panel1, "btn_trans", QStringLiteral("Ürün Transfer"));
    btn_hes_trans = makeButton(Panel1, "btn_hes_trans", QStringLiteral("Masa Transfer"));
    btnurunikram = makeButton(Panel1, "btnurunikram", QStringLiteral("Ürün Ikram"));
    {
        auto *g = new QGridLayout(Panel1);
        g->setContentsMargins(0, 0, 0, 0);
        const QList<QPushButton *> top = {a34,     a35,       AdvGlowButton18, btn9,
                                          btnIade, btn_trans, btn_hes_trans,   btnurunikram};
        for (int i = 0; i < top.size(); ++i)
            g->addWidget(top[i], i / 4, i % 4);
    }

    // Detay, middle: the inner pager with the lines, the totals per product, the header and "Extra".
    AdvOfficePager1 = new QTabWidget(mssdetya);
    AdvOfficePager1->setObjectName(QStringLiteral("AdvOfficePager1"));
    mssdetya1 = makePanel(AdvOfficePager1, "mssdetya1");
    AdvOfficePage2 = makePanel(AdvOfficePager1, "AdvOfficePage2");
    mmdetayx = makePanel(AdvOfficePager1, "mmdetayx");
    AdvOfficePage1 = makePanel(AdvOfficePager1, "AdvOfficePage1");
    AdvOfficePager1->addTab(mssdetya1, QStringLiteral("Ürünler"));
    AdvOfficePager1->addTab(AdvOfficePage2, QStringLiteral("Toplam"));
    AdvOfficePager1->addTab(mmdetayx, QStringLiteral("Masa Detay"));
    AdvOfficePager1->addTab(AdvOfficePage1, QStringLiteral("Extra"));
    AdvOfficePager1->setTabVisible(AdvOfficePager1->indexOf(AdvOfficePage1), false);

    masadetay = new QStandardItemModel(0, LineColumns.size(), this);
    masadetay->setObjectName(QStringLiteral("masadetay"));
    masadetay->setHorizontalHeaderLabels(LineColumns);
    cxGrid1 = new QTableView(mssdetya1);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(masadetay);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    cxGrid1->setColumnHidden(LineSentColumn, true);
    (new QVBoxLayout(mssdetya1))->addWidget(cxGrid1);

    detaytop = new QStandardItemModel(0, ProductColumns.size(), this);
    detaytop->setObjectName(QStringLiteral("detaytop"));
    detaytop->setHorizontalHeaderLabels(ProductColumns);
    cxGrid2 = new QTableView(AdvOfficePage2);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setModel(detaytop);
    cxGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid2->verticalHeader()->hide();
    cxGrid2->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    (new QVBoxLayout(AdvOfficePage2))->addWidget(cxGrid2);

    cxDBVerticalGrid1 = new QTableWidget(int(headerRows().size()), 1, mmdetayx);
    cxDBVerticalGrid1->setObjectName(QStringLiteral("cxDBVerticalGrid1"));
    cxDBVerticalGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxDBVerticalGrid1->horizontalHeader()->hide();
    cxDBVerticalGrid1->horizontalHeader()->setStretchLastSection(true);
    {
        QStringList captions;
        for (const auto &row : headerRows())
            captions << row.first;
        cxDBVerticalGrid1->setVerticalHeaderLabels(captions);
    }
    kvdge = makeButton(mmdetayx, "kvdge", QStringLiteral("Kuver"));
    kft = makeButton(mmdetayx, "kft", QStringLiteral("Kuver Fiyatı"));
    gde = makeButton(mmdetayx, "gde", QStringLiteral("Garson Degistir"));
    AdvGlowButton17 = makeButton(mmdetayx, "AdvGlowButton17", QStringLiteral("Mali Adisyon"));
    {
        auto *v = new QVBoxLayout(mmdetayx);
        v->addWidget(cxDBVerticalGrid1, 1);
        auto *g = new QGridLayout;
        g->addWidget(kvdge, 0, 0);
        g->addWidget(kft, 0, 1);
        g->addWidget(gde, 1, 0);
        g->addWidget(AdvGlowButton17, 1, 1);
        v->addLayout(g);
    }
    AdvGlowButton1 = makeButton(AdvOfficePage1, "AdvGlowButton1", QStringLiteral("S.Tutar"));
    sw2 = makeButton(AdvOfficePage1, "sw2", QStringLiteral("Servis %"));
    AdvGlowButton1->hide();
    sw2->hide();
    {
        auto *v = new QVBoxLayout(AdvOfficePage1);
        v->addWidget(AdvGlowButton1);
        v->addWidget(sw2);
        v->addStretch(1);
    }

    // Detay: the amount due.
    cxDBVerticalGrid2 = new QLabel(mssdetya);
    cxDBVerticalGrid2->setObjectName(QStringLiteral("cxDBVerticalGrid2"));
    cxDBVerticalGrid2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    {
        QFont f = cxDBVerticalGrid2->font();
        f.setPointSize(f.pointSize() + 8);
        f.setBold(true);
        cxDBVerticalGrid2->setFont(f);
    }
    cxDBVerticalGrid2->setText(formatAmount(0));

    // Detay, bottom: the stage buttons.
    Panel2 = makePanel(mssdetya, "Panel2");
    onizlebl = new QLineEdit(Panel2);
    onizlebl->setObjectName(QStringLiteral("onizlebl"));
    onizlebl->setReadOnly(true);
    onizlebl->setText(QStringLiteral("0"));
    AdvSmoothToggleButton1 = makeButton(Panel2, "AdvSmoothToggleButton1", QStringLiteral("Ekle"));
    btn1 = makeButton(Panel2, "btn1", QStringLiteral("Nakit"));
    btnGonder = makeButton(Panel2, "btnGonder", QStringLiteral("Gönder"));
    btnFis = makeButton(Panel2, "btnFis", QStringLiteral("Adisyon"));
    btn5 = makeButton(Panel2, "btn5", QStringLiteral("Çıkış"));
    btnHesapKes = makeButton(Panel2, "btnHesapKes", QStringLiteral("Hesap"));
    btnhesapbol = makeButton(Panel2, "btnhesapbol", QStringLiteral("Hesap Bölme"));
    mayazz2 = makeButton(Panel2, "mayazz2", QStringLiteral("Resmi Adisyon"));
    AdvGlowButton6 = makeButton(Panel2, "AdvGlowButton6", QStringLiteral("Masraf Girisi"));
    AdvGlowButton4 = makeButton(Panel2, "AdvGlowButton4", QStringLiteral("Kasa Raporu"));
    btncokhizli = makeButton(Panel2, "btncokhizli", QStringLiteral("Hızlı Hesap"));
    masabot = makeButton(Panel2, "masabot", QStringLiteral("Masa Notu"));
    btn15 = makeButton(Panel2, "btn15", QStringLiteral("Servis"));
    btn11 = makeButton(Panel2, "btn11", QStringLiteral("Servis Tutarı"));
    btnresmiadisyon = makeButton(Panel2, "btnresmiadisyon", QStringLiteral("A"));
    btn13 = makeButton(Panel2, "btn13", QStringLiteral("Indirim"));
    btn12 = makeButton(Panel2, "btn12", QStringLiteral("Ind. Tutar"));
    btn18 = makeButton(Panel2, "btn18", QStringLiteral("Marş"));
    btn14 = makeButton(Panel2, "btn14", QStringLiteral("Yeni Masa"));
    for (QPushButton *hidden : {btnresmiadisyon, btn13, btn12, btn18, btn14})
        hidden->hide();
    {
        auto *g = new QGridLayout(Panel2);
        g->setContentsMargins(0, 0, 0, 0);
        g->addWidget(onizlebl, 0, 0);
        const QList<QPushButton *> bottom = {
            AdvSmoothToggleButton1, btn1,           btnGonder,   btnFis,  btn5,  btnHesapKes, btnhesapbol, mayazz2,
            AdvGlowButton6,         AdvGlowButton4, btncokhizli, masabot, btn15, btn11};
        for (int i = 0; i < bottom.size(); ++i)
            g->addWidget(bottom[i], (i + 1) / 3, (i + 1) % 3);
        const QList<QPushButton *> hiddenRow = {btnresmiadisyon, btn13, btn12, btn18, btn14};
        for (int i = 0; i < hiddenRow.size(); ++i)
            g->addWidget(hiddenRow[i], 6, i % 3);
    }
    {
        auto *v = new QVBoxLayout(mssdetya);
        v->addWidget(Panel1);
        v->addWidget(AdvOfficePager1, 1);
        v->addWidget(cxDBVerticalGrid2);
        v->addWidget(Panel2);
    }

    // The management page.
    mybar = new QProgressBar(syonet);
    mybar->setObjectName(QStringLiteral("mybar"));
    mybar->setTextVisible(true);
    mybar->setRange(0, 1);
    mybar->setValue(0);
    mybar->setFormat(QString());
    AdvGlowButton8 = makeButton(syonet, "AdvGlowButton8", QStringLiteral("Yeni Cari "));
    AdvGlowButton5 = makeButton(syonet, "AdvGlowButton5", QStringLiteral("Cari Işlem"));
    barsay = makeButton(syonet, "barsay", QStringLiteral("Bar Sayım"));
    AdvGlowButton9 = makeButton(syonet, "AdvGlowButton9", QStringLiteral("Ayarlar"));
    subesip = makeButton(syonet, "subesip", QStringLiteral("Şube Sipariş"));
    AdvGlowButton15 = makeButton(syonet, "AdvGlowButton15", QStringLiteral("Ürün - Grup Listesi"));
    AdvGlowButton7 = makeButton(syonet, "AdvGlowButton7", QStringLiteral("Kullanıcı Tanımları"));
    AdvGlowButton12 = makeButton(syonet, "AdvGlowButton12", QStringLiteral("Loglar"));
    AdvGlowButton14 = makeButton(syonet, "AdvGlowButton14", QStringLiteral("Kasa Işlemleri"));
    AdvGlowButton3 = makeButton(syonet, "AdvGlowButton3", QStringLiteral("Adisyon Kontrol"));
    AdvGlowButton10 = makeButton(syonet, "AdvGlowButton10", QStringLiteral("Günsonu Raporları"));
    AdvGlowButton13 = makeButton(syonet, "AdvGlowButton13", QStringLiteral("Grafikler"));
    AdvGlowButton11 = makeButton(syonet, "AdvGlowButton11", QStringLiteral("Cari Data Güncelle"));
    clayar = makeButton(syonet, "clayar", QStringLiteral("Client Setup"));
    subeayar = makeButton(syonet, "subeayar", QStringLiteral("Şube Ayarları"));
    AdvGlowButton16 = makeButton(syonet, "AdvGlowButton16", QStringLiteral("Admin"));
    auto gauge = [this](const char *name, int maximum) {
        auto *bar = new QProgressBar(syonet);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setRange(0, maximum);
        bar->setValue(0);
        bar->setTextVisible(true);
        return bar;
    };
    gosterge3 = gauge("gosterge3", 10000);
    gosterge = gauge("gosterge", 100);
    gosterge2 = gauge("gosterge2", 50000);
    gosterge3->setFormat(formatGauge(0));
    gosterge->setFormat(QStringLiteral("0%"));
    gosterge2->setFormat(formatGauge(0));
    yazarkasa = makeButton(syonet, "yazarkasa", QStringLiteral("Kur Girisi"));
    btnrezerve = makeButton(syonet, "btnrezerve", QStringLiteral("Rezervasyon"));
    {
        auto *v = new QVBoxLayout(syonet);
        v->addWidget(mybar);
        auto *g = new QGridLayout;
        const QList<QPushButton *> entries = {AdvGlowButton8,  AdvGlowButton5,  barsay,          AdvGlowButton9,
                                              subesip,         AdvGlowButton15, AdvGlowButton7,  AdvGlowButton12,
                                              AdvGlowButton14, AdvGlowButton3,  AdvGlowButton10, AdvGlowButton13,
                                              AdvGlowButton11, clayar,          subeayar,        AdvGlowButton16};
        for (int i = 0; i < entries.size(); ++i)
            g->addWidget(entries[i], i / 2, i % 2);
        v->addLayout(g);
        v->addWidget(gosterge3);
        v->addWidget(gosterge);
        v->addWidget(gosterge2);
        auto *last = new QHBoxLayout;
        last->addWidget(yazarkasa);
        last->addWidget(btnrezerve);
        v->addLayout(last);
        v->addStretch(1);
    }

    yazdirma = new QCheckBox(QStringLiteral("Yazdırma"), this);
    yazdirma->setObjectName(QStringLiteral("yazdirma"));
    yazdirma->setFocusPolicy(Qt::NoFocus);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ClientAyarlar1 = PopupMenu1->addAction(QStringLiteral("Client Ayarları"));
    ClientAyarlar1->setObjectName(QStringLiteral("ClientAyarlar1"));
    setContextMenuPolicy(Qt::CustomContextMenu);

    // The context fields the user never sees, and the print line buffer.
    pnl3 = makePanel(this, "pnl3");
    cash_ed = new QLineEdit(pnl3);
    cash_ed->setObjectName(QStringLiteral("cash_ed"));
    cash_ed->setReadOnly(true);
    lblpcadi = new QLabel(pnl3);
    lblpcadi->setObjectName(QStringLiteral("lblpcadi"));
    mmo1 = new QPlainTextEdit(pnl3);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    {
        auto *h = new QHBoxLayout(pnl3);
        h->addWidget(cash_ed);
        h->addWidget(lblpcadi);
        h->addWidget(mmo1);
    }
    pnl3->hide();

    tmr = new QTimer(this);
    tmr->setObjectName(QStringLiteral("tmr"));
    tmr->setInterval(2000);

    TaskDialog1 = new TaskDialog(this);
    TaskDialog1->setObjectName(QStringLiteral("TaskDialog1"));
    notbrk = new TaskDialog(this);
    notbrk->setObjectName(QStringLiteral("notbrk"));
    notbrk->setTitle(QStringLiteral("DIKKAT"));
    notbrk->setContent(QStringLiteral("Mesaj Yazınız"));
    notbrk->setExpandedText(QStringLiteral("Mesaj Yazınız"));
    notbrk->setExpandControlTexts(QStringLiteral("Click to see more"), QStringLiteral("Click to hide"));
    notbrk->setIcon(TaskDialog::Icon::Information);
    notbrk->setInputEnabled(true);

    haberver = new AlertWindow(this);
    haberver->setObjectName(QStringLiteral("haberver"));
    haberver->setOnTop(true);
    haberver->setPosition(AlertWindow::Position::TopLeft);
    haberver->setHideAfterMs(0);
    haberver->setDeleteButtonVisible(true);

    AdvSmoothSplashScreen1 = new SplashScreen(this);
    AdvSmoothSplashScreen1->setObjectName(QStringLiteral("AdvSmoothSplashScreen1"));

    auto *left = new QVBoxLayout;
    left->addWidget(grid, 1);
    left->addWidget(AdvNavBar2);
    auto *right = new QVBoxLayout;
    right->addWidget(AdvOfficePager2, 1);
    right->addWidget(yazdirma);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    layout->addWidget(pnl3);
}

void Tanamenu_frm::connectHandlers() {
    connect(grid, &QTableWidget::cellClicked, this, &Tanamenu_frm::gridClickCell);
    connect(grid, &QTableWidget::cellDoubleClicked, this, &Tanamenu_frm::gridDblClickCell);
    connect(salonliste, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        salonliste->setCurrentItem(item);
        salonlisteSelectItem();
    });
    connect(cxGrid1, &QTableView::doubleClicked, this, &Tanamenu_frm::cxGrid1DBTableView1DblClick);

    connect(btn14, &QPushButton::clicked, this, &Tanamenu_frm::btn14Click);
    connect(AdvSmoothToggleButton1, &QPushButton::clicked, this, &Tanamenu_frm::AdvSmoothToggleButton1Click);
    connect(gde, &QPushButton::clicked, this, &Tanamenu_frm::gdeClick);
    connect(masabot, &QPushButton::clicked, this, &Tanamenu_frm::masabotClick);
    connect(btn5, &QPushButton::clicked, this, &Tanamenu_frm::btn5Click);
    connect(btnGonder, &QPushButton::clicked, this, &Tanamenu_frm::btnGonderClick);
    connect(btn18, &QPushButton::clicked, this, &Tanamenu_frm::btn18Click);
    connect(DBAdvCardList1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        DBAdvCardList1->setCurrentItem(item);
        DBAdvCardList1Click();
    });
    // Buttons that run the operation of another button.
    connect(AdvGlowButton1, &QPushButton::clicked, btn11, &QPushButton::click);
    connect(sw2, &QPushButton::clicked, btn15, &QPushButton::click);
    connect(mayazz2, &QPushButton::clicked, btnresmiadisyon, &QPushButton::click);

    // The management entries; "Yeni Cari " has no operation.
    const QList<QPair<QPushButton *, void (Tanamenu_frm::*)()>> entries = {
        {AdvGlowButton5, &Tanamenu_frm::AdvGlowButton5Click},
        {barsay, &Tanamenu_frm::barsayClick},
        {AdvGlowButton9, &Tanamenu_frm::AdvGlowButton9Click},
        {subesip, &Tanamenu_frm::subesipClick},
        {AdvGlowButton15, &Tanamenu_frm::AdvGlowButton15Click},
        {AdvGlowButton7, &Tanamenu_frm::AdvGlowButton7Click},
        {AdvGlowButton12, &Tanamenu_frm::AdvGlowButton12Click},
        {AdvGlowButton14, &Tanamenu_frm::AdvGlowButton14Click},
        {AdvGlowButton3, &Tanamenu_frm::AdvGlowButton3Click},
        {AdvGlowButton10, &Tanamenu_frm::AdvGlowButton10Click},
        {AdvGlowButton13, &Tanamenu_frm::AdvGlowButton13Click},
        {AdvGlowButton11, &Tanamenu_frm::AdvGlowButton11Click},
        {clayar, &Tanamenu_frm::clayarClick},
        {subeayar, &Tanamenu_frm::subeayarClick},
        {AdvGlowButton16, &Tanamenu_frm::AdvGlowButton16Click},
        {yazarkasa, &Tanamenu_frm::yazarkasaClick},
        {btnrezerve, &Tanamenu_frm::btnrezerveClick},
        {AdvGlowButton6, &Tanamenu_frm::AdvGlowButton6Click},
        {AdvGlowButton4, &Tanamenu_frm::AdvGlowButton4Click},
    };
    for (const auto &[button, handler] : entries)
        connect(button, &QPushButton::clicked, this, handler);
    connect(ClientAyarlar1, &QAction::triggered, this, &Tanamenu_frm::ClientAyarlar1Click);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(mapToGlobal(at)); });

    connect(haberver, &AlertWindow::dismissed, this, &Tanamenu_frm::haberverCanDeleteMessage);
    connect(tmr, &QTimer::timeout, this, &Tanamenu_frm::tmrTimer);
}

void Tanamenu_frm::FormCreate() {
    // One copy per terminal: a second start ends every copy, itself included.
    if (m_options.singleInstance)
        takeSingleInstanceLock(m_options.programName);
    if (m_options.splash) {
        AdvSmoothSplashScreen1->setProgramName(QStringLiteral("Molvet"));
        AdvSmoothSplashScreen1->showSplash();
    }
    TranslateWindow(this);
}

void Tanamenu_frm::prepareFromLogin(const QString &cashier, const QString &terminalKey, const QString &defaultHall) {
    m_handedOver = true;
    m_cashier = cashier;
    m_defaultHall = defaultHall;
    m_context.cash_ed = cashier;
    m_context.lblpcadi = terminalKey;
    cash_ed->setText(cashier);
    lblpcadi->setText(terminalKey);
}

void Tanamenu_frm::showFromLogin(const QString &cashier, const QString &terminalKey, const QString &defaultHall) {
    prepareFromLogin(cashier, terminalKey, defaultHall);
    exec();
}

void Tanamenu_frm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Once per showing by the program; a window restored by the system is not set up again.
    if (!event->spontaneous())
        FormShow();
}

bool Tanamenu_frm::eventFilter(QObject *watched, QEvent *event) {
    // Key preview: the window sees every key first, once, as the control with the focus receives it.
    if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
        QWidget *focus = QApplication::focusWidget();
        if (watched == (focus && focus->window() == this ? static_cast<QObject *>(focus) : this))
            FormKeyPress(static_cast<QKeyEvent *>(event));
    }
    if (watched == salonliste && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return true;
    return QDialog::eventFilter(watched, event);
}

void Tanamenu_frm::FormShow() {
    // The login's default hall and cashier; the panel's figures start at 0.
    if (m_handedOver) {
        m_context.pos_ed = m_defaultHall;
        m_context.cash_ed = m_cashier;
    }
    m_context.panel.toplam_ed = 0;
    m_context.panel.indoran_ed = 0;
    m_context.panel.ind_ed = 0;
    m_context.panel.servis_yuz = 0;
    cash_ed->setText(m_context.cash_ed);
    lblpcadi->setText(m_context.lblpcadi);
    if (!m_db)
        return;
    MainScreen screen(*m_db);

    // The hall list.
    salonliste->clear();
    const QStringList halls = screen.halls();
    for (const QString &hall : halls) {
        auto *item = new QListWidgetItem(hall, salonliste);
        if (hall == m_context.pos_ed)
            salonliste->setCurrentItem(item);
    }

    // The terminal's settings decide the time-out of the questions, the cash button and what is shown.
    m_izinler = readTerminal(*m_db, m_context.lblpcadi);
    TaskDialog1->setTimeoutMs(questionTimeoutMs(m_izinler));
    btn1->setText(m_izinler.odemebutonu);
    applyVisibility(screenVisibility(m_izinler, int(halls.size())));

    // The quick-sale cards.
    DBAdvCardList1->clear();
    for (const QSqlRecord &p : screen.quickSaleProducts()) {
        auto *card = new QListWidgetItem(p.value(QStringLiteral("ADI")).toString() + QLatin1Char('\n') +
                                             formatAmount(p.value(QStringLiteral("SFIYAT")).toDouble()),
                                         DBAdvCardList1);
        card->setData(Qt::UserRole, p.value(QStringLiteral("kodu")));
        card->setData(Qt::UserRole + 1, p.value(QStringLiteral("ADI")));
        card->setData(Qt::UserRole + 2, p.value(QStringLiteral("SFIYAT")));
        card->setData(Qt::UserRole + 3, p.value(QStringLiteral("grup")));
        card->setData(Qt::UserRole + 4, p.value(QStringLiteral("MALIYET")));
    }

    m_context.edtkolon = mapColumns(m_izinler);
    AdvOfficePager2->setCurrentWidget(mssdetya);
    applyGridLocalizer();

    // The external back-office link, when this terminal hands bills over to it.
    m_izinler = readTerminal(*m_db, m_context.lblpcadi);
    if (m_izinler.ibmaktar && !screen.connectExternalLink())
        showMessage(this, QStringLiteral("IBM Sunucu Baglantı Hatası"));

    sayfa();
}

void Tanamenu_frm::applyVisibility(const QMap<QString, bool> &visible) {
    for (auto it = visible.cbegin(); it != visible.cend(); ++it) {
        QWidget *w = findChild<QWidget *>(it.key());
        if (!w)
            continue;
        // Pages are shown and hidden as tabs of their pager.
        if (auto *pager = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
            pager && pager->indexOf(w) >= 0)
            pager->setTabVisible(pager->indexOf(w), it.value());
        else
            w->setVisible(it.value());
    }
}

// Translations of the grids' captions from the file of the program's folder, language 1.
void Tanamenu_frm::applyGridLocalizer() {
    const QHash<QString, QString> words =
        gridLocalizer(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sorgu_ayar.ini")), 1);
    if (words.isEmpty())
        return;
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

void Tanamenu_frm::setPos_ed(const QString &hall) {
    if (hall == m_context.pos_ed)
        return;
    m_context.pos_ed = hall;
    pos_edPropertiesChange();
}

void Tanamenu_frm::pos_edPropertiesChange() {
    sayfa();
}

void Tanamenu_frm::sayfa() {
    m_context.tarih = Clock::today();
    // A terminal without a usable column count (no settings row) gets no map, and the timer stays as it is.
    if (m_context.edtkolon < 0) {
        grid->clearContents();
        grid->setRowCount(0);
        grid->setColumnCount(0);
        return;
    }
    if (!m_db)
        return;
    // The timer rests while the map is drawn and runs again afterwards, also when drawing fails (the
    // error goes on to the standard error box).
    tmr->stop();
    const auto restart = qScopeGuard([this] { tmr->start(); });
    paintMap(MainScreen(*m_db).tableMap(m_context.pos_ed, m_context.edtkolon, Clock::timeOfDay()));
}

void Tanamenu_frm::paintMap(const TableMap &map) {
    grid->setUpdatesEnabled(false);
    const auto repaint = qScopeGuard([this] { grid->setUpdatesEnabled(true); });
    grid->clearContents();
    grid->setColumnCount(map.columns);
    grid->setRowCount(map.rows);
    if (map.columnWidth > 0)
        grid->horizontalHeader()->setDefaultSectionSize(map.columnWidth);
    if (map.rowHeight > 0)
        grid->verticalHeader()->setDefaultSectionSize(map.rowHeight);
    if (map.fontSize > 0 && grid->font().pointSize() != map.fontSize) {
        QFont f = grid->font();
        f.setPointSize(map.fontSize);
        grid->setFont(f);
    }
    for (const MapCell &cell : map.cells) {
        if (cell.row >= grid->rowCount() || cell.column >= grid->columnCount())
            continue;
        auto *item = new QTableWidgetItem(cell.text);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setData(RichTextRole, cell.richText);
        if (cell.icon >= 0 && cell.icon < il1.size())
            item->setData(Qt::DecorationRole, il1[cell.icon]);
        if (cell.background)
            item->setBackground(*cell.background);
        grid->setItem(cell.row, cell.column, item);
    }
}

void Tanamenu_frm::reopenTable() {
    TablePanel panel;
    if (m_db && !m_context.masano.isEmpty())
        panel = MainScreen(*m_db).tablePanel(m_context.pos_ed, m_context.masano);
    showTablePanel(panel);
    m_context.masahar = panel.header;
}

void Tanamenu_frm::showTablePanel(const TablePanel &panel) {
    masadetay->removeRows(0, masadetay->rowCount());
    static const char *lineFields[] = {"ReceteAdi", "ozellik", "adet", "total", "sip_time", "yaz", "waiter"};
    for (const QSqlRecord &line : panel.lines) {
        QList<QStandardItem *> row;
        const bool sent = line.value(QStringLiteral("yaz")).toInt() == 1;
        for (const char *field : lineFields) {
            auto *item = new QStandardItem(fieldText(line, QString::fromLatin1(field)));
            if (sent)
                item->setBackground(SentLine);
            row << item;
        }
        row.first()->setData(line.value(QStringLiteral("QD_ID")), Qt::UserRole);
        masadetay->appendRow(row);
    }
    detaytop->removeRows(0, detaytop->rowCount());
    static const char *productFields[] = {"ReceteAdi", "Miktar", "Mal", "Tutar"};
    for (const QSqlRecord &product : panel.productTotals) {
        QList<QStandardItem *> row;
        for (const char *field : productFields)
            row << new QStandardItem(fieldText(product, QString::fromLatin1(field)));
        detaytop->appendRow(row);
    }
    for (int r = 0; r < int(headerRows().size()); ++r)
        cxDBVerticalGrid1->setItem(r, 0, new QTableWidgetItem(headerFieldText(panel.header, headerRows()[r].second)));
    cxDBVerticalGrid2->setText(formatAmount(panel.header.subtotal));
}

void Tanamenu_frm::masa_yenile() {
    resetPanelContext(m_context);
    masadetay->removeRows(0, masadetay->rowCount());
    if (m_db && !m_context.masano.isEmpty()) {
        const TablePanel panel = MainScreen(*m_db).tablePanel(m_context.pos_ed, m_context.masano);
        showTablePanel(panel);
        loadPanelContext(m_context, panel.header);
        const StageButtons stage = stageButtons(panel.unsentLines, panel.header);
        btnGonder->setEnabled(stage.gonder);
        btnFis->setEnabled(stage.fis);
        if (stage.payment)
            for (QPushButton *b : {btnHesapKes, btn1, btncokhizli})
                b->setEnabled(*stage.payment);
    }
    sayfa();
}

void Tanamenu_frm::showGauges(const Gauges &g) {
    auto show = [](QProgressBar *bar, double value, const QString &text) {
        bar->setValue(int(std::clamp(std::round(value), double(bar->minimum()), double(bar->maximum()))));
        bar->setFormat(text);
    };
    if (g.total)
        show(gosterge2, *g.total, formatGauge(*g.total));
    if (g.average)
        show(gosterge3, *g.average, formatGauge(*g.average));
    if (g.occupancy)
        show(gosterge, *g.occupancy, QString::number(qRound(*g.occupancy)) + QLatin1Char('%'));
    if (g.bestSellers) {
        double total = 0;
        QStringList parts;
        for (const auto &[name, quantity] : *g.bestSellers) {
            total += quantity;
            parts << name + QStringLiteral(": ") + formatGauge(quantity).remove(QStringLiteral(",00"));
        }
        mybar->setRange(0, std::max(1, int(std::round(total))));
        mybar->setValue(int(std::round(total)));
        mybar->setFormat(parts.join(QStringLiteral("   ")));
    }
    if (g.failed)
        show(gosterge, 0, QStringLiteral("0%"));
}

void Tanamenu_frm::tmrTimer() {
    if (!m_db)
        return;
    MainScreen screen(*m_db);
    m_izinler = readTerminal(*m_db, m_context.lblpcadi);
    if (m_izinler.yonetim)
        showGauges(screen.gauges());

    setWindowTitle(mainCaption(Clock::now(), screen.openTables(m_context.pos_ed), m_context.cash_ed));

    if (const std::optional<BoardMessage> message = screen.firstMessage()) {
        m_boardShown = true;
        m_boardKime = message->kime;
        m_boardMesaj = message->mesaj;
        haberver->setText(boardMarkup(*message));
        haberver->showAlert();
    }
    sayfa();
}

void Tanamenu_frm::haberverCanDeleteMessage() {
    if (!m_db || !m_boardShown)
        return;
    m_boardShown = false;
    try {
        MainScreen(*m_db).deleteMessage({m_boardKime, m_boardMesaj});
    } catch (const DbError &) {
        // The board shows the row again at the next tick.
    }
}

void Tanamenu_frm::salonlisteSelectItem() {
    QListWidgetItem *item = salonliste->currentItem();
    if (!item)
        return;
    m_context.masano.clear();
    setPos_ed(item->text());
    if (!m_db || !sifresor_frm)
        return;
    // A hall with a password is kept only when the code dialog accepts it.
    if (!readHall(*m_db, m_context.pos_ed).hall_pwd.isEmpty()) {
        sifresor_frm->setTag(998);
        sifresor_frm->exec();
        if (sifresor_frm->result() == QLatin1String("0"))
            setPos_ed(QString());
    }
}

void Tanamenu_frm::cxGrid1DBTableView1DblClick() {
    btn18->click();
}

void Tanamenu_frm::btn5Click() {
    TaskDialog1->reset();
    TaskDialog1->setTitle(QStringLiteral("DIKKAT"));
    TaskDialog1->setIcon(TaskDialog::Icon::Question);
    TaskDialog1->setInstruction(QStringLiteral(" Programı Kapatmak İstiyor musunuz ? "));
    TaskDialog1->setContent(QStringLiteral("Program Kapatılıyor"));
    TaskDialog1->setExpandedText(QStringLiteral("Devam Etmek İçin Onaylayınız"));
    TaskDialog1->setExpandControlTexts(QStringLiteral("Click to see more"), QStringLiteral("Click to hide"));
    TaskDialog1->addButton(100, QStringLiteral("Programdan Çıkış"));
    TaskDialog1->addButton(101, QStringLiteral("İşlemi İptal Et"));
    TaskDialog1->setDefaultAnswer(100);
    if (TaskDialog1->exec() == 101)
        return;
    tmr->stop();
    // Asked again, the lock exists: every other copy of the program ends, then this one.
    if (m_options.singleInstance)
        takeSingleInstanceLock(m_options.programName);
    endProgramNow(0);
}

} // namespace molvet
