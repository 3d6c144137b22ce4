/*
 * Runs order entry for the context's current table. A group tile fills the product tiles, a
 * product tile fills edt_urun, and that field's change handler looks up the price that enterLine
 * later combines with quantity, portion, extras and note into one stored line. Barcodes come in
 * through the event filter on h_kod and go to the quick add or to enterLine; weights come from the
 * serial port. FormShow must run before an add, because it reads the terminal row and captures
 * m_opening, which the adds pass on. After an add the main window refreshes first, then the queue
 * list here, which reuses the header it read.
 */
#include "ekle_frm.h"

#include "platform/style.h"
#include "platform/tile_columns.h"

#include "app/context.h"
#include "app/data/hall_settings.h"
#include "app/data/terminal_row.h"
#include "app/db/db.h"
#include "app/keypad.h"
#include "app/numbers.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "app/widgets/keypad_entry.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/task_dialog.h"
#include "tableservice/anamenu/main_window_ops.h"
#include "tableservice/ekle/order_context.h"
#include "tableservice/oz_ekle/oz_ekle_frm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtSerialPort/QSerialPort>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace molvet {

namespace {

// Holds the plain name of a tile. The visible text of a product tile also carries a line break and
// the price, so the click handlers read the name from here.
constexpr int TileTextRole = Qt::UserRole;
// The drawn box of a portion and of an option's tick.
constexpr int OptionIndicatorSize = 32;
constexpr int TileCodeRole = Qt::UserRole + 1;
// The number of bytes h_kodClick collects before it hands the reading to scaleWeight. A shorter
// reading is handed on too, once the scale falls silent.
constexpr int ScaleReadingLength = 15;
// Group tiles take one or two lines; product tiles two lines of name and the price.
constexpr int GroupTileHeight = 56;
constexpr int ProductTileHeight = 76;

QString amountText(double value) {
    return formatAmount(value);
}

// Fifteen significant digits hide binary noise and drop trailing zeros: 0.1 + 0.2 gives "0.3" and
// 2.0 gives "2". The decimal separator is a point in every locale.
QString quantityText(double value) {
    return QString::number(value, 'g', 15);
}

// A portion's indicator as large as a finger, its row a touch target.
const QString PortionStyle = QStringLiteral("QRadioButton { min-height: %1px; spacing: 6px; } "
                                            "QRadioButton::indicator { width: %2px; height: %2px; }")
                                 .arg(TouchTargetHeight)
                                 .arg(OptionIndicatorSize);

} // namespace

Tekle_frm::Tekle_frm(Db &db, MainWindowOps &main, QWidget *parent)
    : MolvetWindow(QStringLiteral("ekle_frm"), QStringLiteral("Ürün Ekle"), {.translated = true}, parent), m_db(db),
      m_main(main), m_context(main.context()) {
    // The widgets may not exist yet when the constructor returns, so code that runs before the
    // first show must not use their pointers.
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tekle_frm::buildContents() {
    setWindowState(Qt::WindowMaximized);
    fitToScreen(this, ScreenFit::Maximised);
    buildLayout();
    ComPort1 = new QSerialPort(this);
    ComPort1->setObjectName(QStringLiteral("ComPort1"));
    translationDone();
}

Tekle_frm::~Tekle_frm() = default;

// Left the group tiles over the product tiles; right the table, its waiter and its total, barcode,
// quantity, keypad, portions, the buttons and the two lists.
void Tekle_frm::buildLayout() {
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(6);
    root->addLayout(buildTiles(), 3);

    auto *side = new QVBoxLayout;
    side->setSpacing(4);
    buildEntryRow(side);
    side->addLayout(buildKeypad());
    side->addLayout(buildButtons());
    side->addWidget(buildLists(), 1);
    buildHiddenFields();
    root->addLayout(side, 2);

    // Comes last because it needs the widgets of all the builders above: a connect() on a sender
    // that is still null only prints a warning and leaves the button dead. It also means that the
    // starting texts set while building run no handler.
    connectComponents();
}

QVBoxLayout *Tekle_frm::buildTiles() {
    auto *tiles = new QVBoxLayout;
    tiles->setSpacing(4);
    AdvSmoothTileList2 = new QListWidget(this);
    AdvSmoothTileList2->setObjectName(QStringLiteral("AdvSmoothTileList2"));
    AdvSmoothTileList1 = new QListWidget(this);
    AdvSmoothTileList1->setObjectName(QStringLiteral("AdvSmoothTileList1"));
    for (QListWidget *list : {AdvSmoothTileList2, AdvSmoothTileList1}) {
        list->setViewMode(QListView::IconMode);
        list->setResizeMode(QListView::Adjust);
        // Static movement keeps a finger that slides over a tile from dragging it out of its
        // place.
        list->setMovement(QListView::Static);
        list->setWordWrap(true);
        list->setUniformItemSizes(true);
        list->setSpacing(2);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Starting column counts. FormShow replaces the first and a click on a group the second with
    // the terminal's own numbers.
    setTileColumns(AdvSmoothTileList2, 8, GroupTileHeight);
    setTileColumns(AdvSmoothTileList1, 5, ProductTileHeight);
    tiles->addWidget(AdvSmoothTileList2, 2);
    tiles->addWidget(AdvSmoothTileList1, 3);
    return tiles;
}

// The table's line, then the barcode and the quantity.
void Tekle_frm::buildEntryRow(QVBoxLayout *side) {
    lblmasa = new QLabel(this);
    lblmasa->setObjectName(QStringLiteral("lblmasa"));
    lblmasa->setWordWrap(true);
    {
        QFont f = lblmasa->font();
        f.setBold(true);
        lblmasa->setFont(f);
    }
    side->addWidget(lblmasa);
    auto *barcode = new QHBoxLayout;
    lblbarkodmdj = new QPushButton(QStringLiteral("Barkod:"), this);
    lblbarkodmdj->setObjectName(QStringLiteral("lblbarkodmdj"));
    lblbarkodmdj->setFlat(true);
    h_kod = new QLineEdit(this);
    h_kod->setObjectName(QStringLiteral("h_kod"));
    // The whole barcode entry hangs on this filter: eventFilter sees a key before the line edit
    // does.
    h_kod->installEventFilter(this);
    // A hidden text copy of the quick quantity. The add itself takes m_quickQuantity, so the two
    // are set together.
    h_adet = new QLineEdit(QStringLiteral("0"), this);
    h_adet->setObjectName(QStringLiteral("h_adet"));
    h_adet->hide();
    // The barcode and the quantity share a row, so the queued lines keep their room on a 600 px screen.
    auto *adet = new QLabel(QStringLiteral("Adet:"), this);
    adet->setObjectName(QStringLiteral("lbladet"));
    // A button used as the quantity display. Its text is the value itself, parsed at the moment of
    // the add, and "0" means that nothing has been entered; btn3Click and btn1Click turn exactly
    // that text into "1".
    pnlSonuc = new QPushButton(QStringLiteral("0"), this);
    pnlSonuc->setObjectName(QStringLiteral("pnlSonuc"));
    pnlSonuc->setMinimumHeight(TouchTargetHeight);
    h_kod->setMinimumHeight(TouchTargetHeight);
    barcode->addWidget(lblbarkodmdj);
    barcode->addWidget(h_kod, 3);
    barcode->addWidget(adet);
    barcode->addWidget(pnlSonuc, 2);
    side->addLayout(barcode);
}

// The quantity keys with "Ekle", and the portions, one per keypad row beside the keys.
QGridLayout *Tekle_frm::buildKeypad() {
    auto *keys = new QGridLayout;
    keys->setSpacing(3);
    const QList<QPushButton *> digits =
        makeComponents<QPushButton>(this, {{&btnYedi, "btnYedi", QStringLiteral("7")},
                                           {&btnSekiz, "btnSekiz", QStringLiteral("8")},
                                           {&btnDokuz, "btnDokuz", QStringLiteral("9")},
                                           {&btnDort, "btnDort", QStringLiteral("4")},
                                           {&btnBes, "btnBes", QStringLiteral("5")},
                                           {&btnAlti, "btnAlti", QStringLiteral("6")},
                                           {&btnBir, "btnBir", QStringLiteral("1")},
                                           {&btnIki, "btnIki", QStringLiteral("2")},
                                           {&btnUc, "btnUc", QStringLiteral("3")},
                                           {&btnSifir, "btnSifir", QStringLiteral("0")},
                                           {&btnNokta, "btnNokta", QStringLiteral(".")}});
    // The quantity keys follow the keypad rule of every keypad window.
    m_keypad = new KeypadEntry(pnlSonuc, keypad::QuantityLimit, this);
    // The place in the list decides the place in the grid: index 9 (btnSifir) lands in row 3,
    // column 0 and index 10 (btnNokta) in row 3, column 1. That leaves row 3, column 2 free for
    // "Ekle", so a key added to the list would collide with it.
    for (int k = 0; k < digits.size(); ++k) {
        keys->addWidget(digits[k], k / 3, k % 3);
        m_keypad->addCharacterKey(digits[k]);
    }
    btnBtnEkle = new QPushButton(QStringLiteral("Ekle"), this);
    btnBtnEkle->setObjectName(QStringLiteral("btnBtnEkle"));
    keys->addWidget(btnBtnEkle, 3, 2);

    // Indicator and row touch-sized.
    b15d = new TouchRadioButton(QStringLiteral("D"), this);
    b15d->setObjectName(QStringLiteral("b15d"));
    b15 = new TouchRadioButton(QStringLiteral("1.5"), this);
    b15->setObjectName(QStringLiteral("b15"));
    b15t = new TouchRadioButton(QStringLiteral("T"), this);
    b15t->setObjectName(QStringLiteral("b15t"));
    az = new TouchRadioButton(QStringLiteral("A"), this);
    az->setObjectName(QStringLiteral("az"));
    // The four portions share one parent, so Qt unchecks the others when one is checked. T is the
    // resting choice, set again by FormShow and after a completed add.
    b15t->setChecked(true);
    int row = 0;
    for (QRadioButton *r : {b15d, b15, b15t, az}) {
        r->setMinimumSize(2 * TouchTargetHeight, TouchTargetHeight);
        r->setStyleSheet(PortionStyle);
        keys->addWidget(r, row++, 3);
    }
    return keys;
}

// "Extra", "Marş", "ZAYI", "Gönder", "Kaydet" and "Beklet"; the hidden switches "1 Click" and
// "Terazi Aktif".
QGridLayout *Tekle_frm::buildButtons() {
    // The two hidden boxes serve as flags. FormShow sets them from the terminal row, and the tile
    // handlers and h_kodClick ask isChecked() instead of reading the row again.
    tektek = new TouchCheckBox(QStringLiteral("1 Click"), this);
    tektek->setObjectName(QStringLiteral("tektek"));
    tektek->hide();
    teraziaktf = new TouchCheckBox(QStringLiteral("Terazi Aktif"), this);
    teraziaktf->setObjectName(QStringLiteral("teraziaktf"));
    teraziaktf->setEnabled(false);
    teraziaktf->hide();

    auto *buttons = new QGridLayout;
    buttons->setSpacing(3);
    const QList<QPushButton *> made = makeComponents<QPushButton>(this, {{&btn3, "btn3", QStringLiteral("Extra")},
                                                                         {&btn1, "btn1", QStringLiteral("Marş")},
                                                                         {&btn2, "btn2", QStringLiteral("ZAYI")},
                                                                         {&btn4, "btn4", QStringLiteral("Gönder")},
                                                                         {&btn5, "btn5", QStringLiteral("Kaydet")},
                                                                         {&btn6, "btn6", QStringLiteral("Beklet")}});
    for (int k = 0; k < made.size(); ++k)
        buttons->addWidget(made[k], k / 3, k % 3);
    return buttons;
}

// The two lists: the extras offered for the product ("Ürün Extra") and the queued lines ("Son Eklenenler").
QTabWidget *Tekle_frm::buildLists() {
    AdvNavBar1 = new QTabWidget(this);
    AdvNavBar1->setObjectName(QStringLiteral("AdvNavBar1"));
    AdvNavBarPanel2 = new QWidget(AdvNavBar1);
    AdvNavBarPanel2->setObjectName(QStringLiteral("AdvNavBarPanel2"));
    AdvNavBarPanel1 = new QWidget(AdvNavBar1);
    AdvNavBarPanel1->setObjectName(QStringLiteral("AdvNavBarPanel1"));
    AdvNavBar1->addTab(AdvNavBarPanel2, QStringLiteral("Ürün Extra"));
    AdvNavBar1->addTab(AdvNavBarPanel1, QStringLiteral("Son Eklenenler"));

    cxGrid2DBTableView1 = new QTableWidget(0, 3, AdvNavBarPanel2);
    cxGrid2DBTableView1->setObjectName(QStringLiteral("cxGrid2DBTableView1"));
    cxGrid2DBTableView1->setHorizontalHeaderLabels(
        {QStringLiteral("Detay"), QStringLiteral("Fiyat"), QStringLiteral("Seç")});
    cxGrid2DBTableView1->verticalHeader()->hide();
    cxGrid2DBTableView1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cxGrid2DBTableView1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The ticks are touch targets: rows of a finger's height, a large box, and a touch on the option's
    // name or price ticks it as a touch on the box does.
    cxGrid2DBTableView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    cxGrid2DBTableView1->verticalHeader()->setDefaultSectionSize(TouchTargetHeight);
    cxGrid2DBTableView1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    cxGrid2DBTableView1->setColumnWidth(2, TouchTargetHeight + 8);
    cxGrid2DBTableView1->setStyleSheet(
        QStringLiteral("QTableWidget::indicator { width: %1px; height: %1px; }").arg(OptionIndicatorSize));
    (new QVBoxLayout(AdvNavBarPanel2))->addWidget(cxGrid2DBTableView1);

    cxGrid1DBTableView1 = new QTableWidget(0, 4, AdvNavBarPanel1);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setHorizontalHeaderLabels(
        {QStringLiteral("Ürün Adı"), QStringLiteral("Extra"), QStringLiteral("Adet"), QStringLiteral("Tutar")});
    // A double click on a queued line removes it, so it must not open a cell editor.
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBTableView1->verticalHeader()->hide();
    cxGrid1DBTableView1->setWordWrap(true);
    // The product name takes what the quantity and the amount leave, on two lines where it needs them.
    cxGrid1DBTableView1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cxGrid1DBTableView1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    cxGrid1DBTableView1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    (new QVBoxLayout(AdvNavBarPanel1))->addWidget(cxGrid1DBTableView1);
    return AdvNavBar1;
}

// The chosen group and product, the price carrier and the day, kept out of sight.
void Tekle_frm::buildHiddenFields() {
    // These fields carry state between handlers. Code that sets both must fill edt_grup first,
    // because the change of edt_urun looks the product up at once in whatever group stands here.
    edt_grup = new QLineEdit(this);
    edt_grup->setObjectName(QStringLiteral("edt_grup"));
    edt_urun = new QLineEdit(this);
    edt_urun->setObjectName(QStringLiteral("edt_urun"));
    // Shows the price carrier as text only; enterLine takes the price from m_fiy.
    fiy = new QLineEdit(QStringLiteral("0"), this);
    fiy->setObjectName(QStringLiteral("fiy"));
    tarih = new QDateEdit(this);
    tarih->setObjectName(QStringLiteral("tarih"));
    for (QWidget *hidden : {static_cast<QWidget *>(edt_grup), static_cast<QWidget *>(edt_urun),
                            static_cast<QWidget *>(fiy), static_cast<QWidget *>(tarih)})
        hidden->hide();
}

void Tekle_frm::connectComponents() {
    connect(AdvSmoothTileList2, &QListWidget::itemClicked, this, &Tekle_frm::AdvSmoothTileList2TileClick);
    connect(AdvSmoothTileList1, &QListWidget::itemClicked, this, &Tekle_frm::AdvSmoothTileList1TileClick);
    connect(AdvSmoothTileList1, &QListWidget::itemDoubleClicked, this, &Tekle_frm::AdvSmoothTileList1TileDblClick);
    connect(pnlSonuc, &QPushButton::clicked, this, &Tekle_frm::pnlSonucClick);
    connect(btnBtnEkle, &QPushButton::clicked, this, &Tekle_frm::btnBtnEkleClick);
    connect(btn3, &QPushButton::clicked, this, &Tekle_frm::btn3Click);
    connect(btn1, &QPushButton::clicked, this, &Tekle_frm::btn1Click);
    connect(btn4, &QPushButton::clicked, this, &Tekle_frm::btn4Click);
    connect(btn5, &QPushButton::clicked, this, &Tekle_frm::btn5Click);
    connect(btn6, &QPushButton::clicked, this, &Tekle_frm::btn6Click);
    connect(btn2, &QPushButton::clicked, this, &Tekle_frm::btn2Click);
    // textChanged also fires for setText() and clear(), which is how tiles and barcodes start the
    // price lookup without calling it. It stays silent when the text is the same, so choosing one
    // product twice in a row reads nothing again.
    connect(edt_urun, &QLineEdit::textChanged, this, &Tekle_frm::edt_urunChange);
    // A touch on an option's name or price ticks it.
    connect(cxGrid2DBTableView1, &QTableWidget::cellClicked, this, [this](int row, int column) {
        QTableWidgetItem *tick = cxGrid2DBTableView1->item(row, 2);
        // Column 2 is left out because the tick box toggles itself when it is touched; toggling it
        // here as well would undo the touch.
        if (column != 2 && tick)
            tick->setCheckState(tick->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(cxGrid1DBTableView1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // The handler takes its row from currentRow(), so the clicked row is made current first.
        cxGrid1DBTableView1->setCurrentCell(row, 0);
        cxGrid1DBTableView1DblClick();
    });
    connect(lblbarkodmdj, &QPushButton::clicked, this, &Tekle_frm::lblbarkodmdjClick);
}

void Tekle_frm::FormShow() {
    // Read before anything calls orderEntry(), which builds its request from m_terminal. The row
    // is read again at each show, so a changed terminal setting counts from the next opening.
    m_terminal = readTerminal(m_db, m_context.lblpcadi);
    // The scale counts as present when the terminal names a port; a name of blanks is the same as
    // none.
    teraziaktf->setChecked(!m_terminal.teraziport.trimmed().isEmpty());
    tektek->setChecked(m_terminal.tektiklama);

    AdvSmoothTileList2->clear();
    for (const QSqlRecord &g : orderEntry().groups(m_context.pos_ed)) {
        auto *tile = new QListWidgetItem(g.value(QStringLiteral("GRUP")).toString(), AdvSmoothTileList2);
        tile->setData(TileTextRole, g.value(QStringLiteral("GRUP")).toString());
    }
    // Despite its name, grupfont is used as a number of columns. It is rounded, and zero or less
    // falls back to 8: 6.4 gives 6 columns, 0.4 rounds to 0 and gives 8.
    const int groupColumns = qRound(m_terminal.grupfont);
    setTileColumns(AdvSmoothTileList2, groupColumns > 0 ? groupColumns : 8, GroupTileHeight);
    AdvSmoothTileList1->clear();

    pnlSonuc->setText(QStringLiteral("0"));
    h_kod->clear();
    edt_urun->clear();
    h_kod->setFocus();

    const TableHeader header = readHeader(m_db, m_context.currentTable());
    refreshQueued();
    setWindowTitle(QStringLiteral("Ürün Ekle Masa No:..") + header.Masa + QStringLiteral(" Masa Adı:..") +
                   header.masaadi + QStringLiteral("  Garson:..") + shownWaiter(header));

    // Taken once per showing. Both enterLine and h_adetClick send this same value with their adds,
    // so it reflects the header, waiter and time at the opening of the window and not at the
    // moment of a later add.
    m_opening = captureOpening(header, m_context.CurrentWaiter, Clock::timeText());
    tarih->setDate(Clock::today());
    b15t->setChecked(true);
}

void Tekle_frm::AdvSmoothTileList2TileClick(QListWidgetItem *tile) {
    if (!tile)
        return;
    // The extras belong to the product or group chosen before. They are dropped first so that none
    // of them can be ticked onto a product of the new group.
    m_sannal.clear();
    showExtras(m_sannal);
    // Clearing the product runs edt_urunChange and replaces the old price. It also guarantees that
    // a product of the same name in the new group counts as a change of text and is looked up
    // there.
    edt_urun->clear();
    const QString group = tile->data(TileTextRole).toString();
    edt_grup->setText(group);
    AdvSmoothTileList1->clear();
    for (const QSqlRecord &p : orderEntry().products(group)) {
        const QString name = p.value(QStringLiteral("ADI")).toString();
        auto *item = new QListWidgetItem(
            name + QLatin1Char('\n') + amountText(p.value(QStringLiteral("SFIYAT")).toDouble()), AdvSmoothTileList1);
        item->setData(TileTextRole, name);
        item->setData(TileCodeRole, p.value(QStringLiteral("KODU")));
        // The tool tip doubles as a flag: "True" marks a product to be weighed, and
        // AdvSmoothTileList1TileClick tests for that text. Without an active scale it stays empty,
        // so a weighed product is then handled like the others.
        item->setToolTip(
            teraziaktf->isChecked()
                ? (p.value(QStringLiteral("terazi")).toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False"))
                : QString());
    }
    // The terminal row is read afresh here, so a changed urunfont shows at the next group click,
    // while m_terminal keeps the values from the opening. Zero or less after rounding gives 5
    // columns.
    const int columns = qRound(readTerminal(m_db, m_context.lblpcadi).urunfont);
    setTileColumns(AdvSmoothTileList1, columns > 0 ? columns : 5, ProductTileHeight);
    AdvSmoothTileList1->scrollToTop();
    // With one-click adding, a touch on a product adds it immediately and leaves no moment to tick
    // extras. They are therefore offered for the whole group, to be ticked before the product is
    // touched.
    if (tektek->isChecked()) {
        m_sannal = orderEntry().groupExtras(group);
        showExtras(m_sannal);
        showPanel(m_sannal.isEmpty() ? AdvNavBarPanel1 : AdvNavBarPanel2);
    }
}

void Tekle_frm::AdvSmoothTileList1TileClick(QListWidgetItem *tile) {
    if (!tile)
        return;
    const QString name = tile->data(TileTextRole).toString();
    setWindowTitle(name);
    // Runs edt_urunChange before it returns, which sets m_productCode. The extras below are read
    // with that code, so this line has to stay above them.
    edt_urun->setText(name);
    if (!tektek->isChecked()) {
        m_sannal = orderEntry().extras(edt_grup->text(), m_productCode);
        showExtras(m_sannal);
        showPanel(m_sannal.isEmpty() ? AdvNavBarPanel1 : AdvNavBarPanel2);
    }
    // A weighed product goes to the scale in either mode, and the weight becomes the quantity.
    // Otherwise one-click mode adds at once with the quantity on pnlSonuc, and normal mode waits
    // for "Ekle" or a double click.
    if (tile->toolTip() == QLatin1String("True"))
        h_kodClick();
    else if (tektek->isChecked())
        btnBtnEkleClick();
}

void Tekle_frm::AdvSmoothTileList1TileDblClick(QListWidgetItem *tile) {
    if (!tile)
        return;
    edt_urun->setText(tile->data(TileTextRole).toString());
    // A double click means one piece, whatever quantity was keyed before.
    pnlSonuc->setText(QStringLiteral("1"));
    btnBtnEkleClick();
}

// Looks up the product named in edt_urun and stores what the next add needs: the price carrier in
// m_fiy, and the row in m_chosen together with the group and name it was read for. The text "0" is
// ignored and leaves the previous choice standing.
void Tekle_frm::edt_urunChange() {
    const QString name = edt_urun->text();
    if (name == QLatin1String("0"))
        return;
    const ProductChoice chosen = orderEntry().choice(m_context.pos_ed, edt_grup->text(), name);
    m_fiy = chosen.carrier;
    m_chosen = {edt_grup->text(), name, chosen.row};
    // The code is kept only when the price could be read and a row was found. In the other cases
    // it is empty, so the code of an earlier product cannot reach the extras or the options
    // window.
    m_productCode = m_fiy.readable && chosen.row ? chosen.row->KODU : QString();
    // The text tells two cases apart: "0" is a price that could not be read, "0.00" a readable
    // price of zero. A price of 12.5 shows as "12.5".
    fiy->setText(!m_fiy.readable ? QStringLiteral("0")
                                 : (m_fiy.value == 0 ? QStringLiteral("0.00") : quantityText(m_fiy.value)));
}

void Tekle_frm::pnlSonucClick() {
    m_keypad->clear();
}

// Row r of the grid stands for rows[r], and readTicks maps the ticks back by that index. The
// callers pass m_sannal after changing it, so grid and list stay in step; sorting the grid would
// break the link.
void Tekle_frm::showExtras(const QList<ExtraRow> &rows) {
    cxGrid2DBTableView1->setRowCount(0);
    for (const ExtraRow &e : rows) {
        const int r = cxGrid2DBTableView1->rowCount();
        cxGrid2DBTableView1->insertRow(r);
        auto *detay = new QTableWidgetItem(e.detay);
        detay->setFlags(detay->flags() & ~Qt::ItemIsEditable);
        auto *price = new QTableWidgetItem(amountText(e.fyt));
        price->setFlags(price->flags() & ~Qt::ItemIsEditable);
        auto *tick = new QTableWidgetItem;
        // The flags are set anew instead of being reduced, so this cell can be ticked but neither
        // edited nor selected.
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        tick->setCheckState(e.secc ? Qt::Checked : Qt::Unchecked);
        cxGrid2DBTableView1->setItem(r, 0, detay);
        cxGrid2DBTableView1->setItem(r, 1, price);
        cxGrid2DBTableView1->setItem(r, 2, tick);
    }
}

// Brings the ticks from the grid into m_sannal. A touch on a box changes the grid alone, so this
// has to run before m_sannal is used for an add. The loop stops at the shorter of the two.
void Tekle_frm::readTicks() {
    for (int r = 0; r < m_sannal.size() && r < cxGrid2DBTableView1->rowCount(); ++r)
        if (QTableWidgetItem *tick = cxGrid2DBTableView1->item(r, 2))
            m_sannal[r].secc = tick->checkState() == Qt::Checked;
}

void Tekle_frm::showPanel(QWidget *panel) {
    AdvNavBar1->setCurrentWidget(panel);
}

// Reads the complete queue again, which is needed whenever lines may have been removed or the
// table may have changed. Without a header from the caller the table's header is read here.
void Tekle_frm::refreshQueued(const TableHeader *header) {
    const TableRef table = m_context.currentTable();
    const QList<QueuedLine> queue = orderEntry().queuedLines(table);
    // The rows shown are kept and only their changed cells set; rows are added or taken off at the end.
    const int count = int(queue.size());
    // The minimum can only take rows off; missing ones are inserted by showQueued. With 5 rows
    // shown and 3 lines queued, 3 rows stay; with 2 shown and 4 queued, rows 2 and 3 are inserted
    // in the loop.
    cxGrid1DBTableView1->setRowCount(std::min(count, cxGrid1DBTableView1->rowCount()));
    // Starts again from 0 because showQueued only raises it; the number of a removed line or of
    // another table would otherwise stay as the highest.
    m_lastQueued = 0;
    for (int r = 0; r < count; ++r)
        showQueued(r, queue[r]);
    m_queuedTable = table;
    showTableInfo(header ? *header : readHeader(m_db, table));
}

// The cheaper refresh after a quick add: it appends what was queued after m_lastQueued and leaves
// the rows already shown alone. It cannot see removed lines, and it falls back to the full refresh
// when the list on screen belongs to another table.
void Tekle_frm::showNewQueued() {
    const TableRef table = m_context.currentTable();
    if (m_queuedTable != table) {
        refreshQueued();
        return;
    }
    // The query runs once, before the first pass, so raising m_lastQueued inside the loop does not
    // affect which lines are shown.
    for (const QueuedLine &q : orderEntry().queuedLines(table, m_lastQueued))
        showQueued(cxGrid1DBTableView1->rowCount(), q);
    // The main window has just read the header again.
    showTableInfo(m_context.masahar);
}

// Fills row r, which must exist already or be the next one after the last; a higher number would
// have no row to hold its cells. Cells whose text is unchanged are left alone, so a refresh
// repaints only the differences.
void Tekle_frm::showQueued(int r, const QueuedLine &q) {
    if (r == cxGrid1DBTableView1->rowCount())
        cxGrid1DBTableView1->insertRow(r);
    const QString texts[] = {q.ReceteAdi, q.ozellik, quantityText(q.adet), amountText(q.total)};
    for (int c = 0; c < int(std::size(texts)); ++c) {
        if (QTableWidgetItem *item = cxGrid1DBTableView1->item(r, c)) {
            if (item->text() != texts[c])
                item->setText(texts[c]);
        } else {
            cxGrid1DBTableView1->setItem(r, c, new QTableWidgetItem(texts[c]));
        }
    }
    // The QT_ID kept behind the first cell is what a double click later passes to removeQueued. It
    // has to be renewed even when the texts match, because after a removal the same row can stand
    // for another line that looks alike.
    if (const QVariant id = q.QT_ID; cxGrid1DBTableView1->item(r, 0)->data(Qt::UserRole) != id) {
        // The row's number is shown nowhere: the views are not told (no cell painted, no row measured).
        const QSignalBlocker quiet(cxGrid1DBTableView1->model());
        cxGrid1DBTableView1->item(r, 0)->setData(Qt::UserRole, id);
    }
    m_lastQueued = std::max(m_lastQueued, q.QT_ID);
}

// The waiter taking the order; on a table already open without a waiter code ("Ekle"), the table's own.
QString Tekle_frm::shownWaiter(const TableHeader &header) const {
    return !m_context.CurrentWaiter.isEmpty() ? m_context.CurrentWaiter : header.waiter;
}

void Tekle_frm::showTableInfo(const TableHeader &header) {
    // When the header has no table number, for example because its row is missing, the context's
    // number is shown. The three texts go into one arg() call, so a waiter's name that contains
    // "%3" is not taken for a placeholder.
    lblmasa->setText(QStringLiteral("Masa: %1   Garson: %2   Toplam: %3")
                         .arg(header.Masa.isEmpty() ? m_context.masano : header.Masa, shownWaiter(header),
                              amountText(header.subtotal)));
}

Portion Tekle_frm::portion() const {
    if (b15d->isChecked())
        return Portion::D;
    if (b15->isChecked())
        return Portion::OneAndHalf;
    if (az->isChecked())
        return Portion::A;
    // T is also the answer when no button is checked.
    return Portion::T;
}

// Marker, note and extra price each have a copy in the options window and one in this window. The
// getters prefer the options window when there is one, so what is entered there counts, and the
// setters keep both copies in step. A marker of "0" means that the next line is sent without its
// note.
QString Tekle_frm::marker() const {
    return m_options ? m_options->pnldeger() : m_marker;
}
void Tekle_frm::setMarker(const QString &marker) {
    if (m_options)
        m_options->setPnldeger(marker);
    m_marker = marker;
}
QString Tekle_frm::note() const {
    return m_options ? m_options->note() : m_note;
}
void Tekle_frm::setNote(const QString &note) {
    // Setting the options window's note lays its document out anew: only a changed note is set.
    if (m_options && m_options->note() != note)
        m_options->setNote(note);
    m_note = note;
}
double Tekle_frm::edttop() const {
    return m_options ? m_options->edttop() : m_edttop;
}
void Tekle_frm::setEdttop(double value) {
    if (m_options)
        m_options->setEdttop(value);
    m_edttop = value;
}

// Built anew for each call, so the request follows the context as it is at that moment. Nothing
// can be remembered in it from one call to the next.
OrderEntry Tekle_frm::orderEntry() const {
    return OrderEntry(m_db, orderRequest(m_context, m_terminal));
}

void Tekle_frm::btnBtnEkleClick() {
    addLine(std::nullopt, false);
}

// Puts marker, note and extra price back to their resting values together. Resetting only some of
// them would let the rest reach the next line.
void Tekle_frm::resetPrepared() {
    setMarker(QStringLiteral("0"));
    setNote(QString());
    setEdttop(0);
}

// A weighed quantity, when given, replaces the text on pnlSonuc. The mars flag is merely passed on
// to the request; the note and marker that go with it are prepared by btn1Click.
void Tekle_frm::addLine(std::optional<double> weighed, bool mars) {
    // The queue list is read again after every add; the header that the main window read after a completed one.
    const bool added = enterLine(weighed, mars);
    refreshQueued(added ? &m_context.masahar : nullptr);
}

// Takes one line through its gates in order: quantity, plan with its questions and refusals,
// options window, ticked extras, asked price, and finally the add. Nothing is added before the
// last step, so a false return leaves the table's lines as they were. After a refusal the extras
// stay in m_sannal.
bool Tekle_frm::enterLine(std::optional<double> weighed, bool mars) {
    // What the options window, the ticked extras and "Marş" prepared for this add is dropped whenever
    // the add does not complete, so that it never reaches the next line.
    bool completed = false;
    // The guard runs on each way out, including an exception, so a new early return needs no
    // cleanup of its own.
    const auto dropPrepared = qScopeGuard([&] {
        if (!completed)
            resetPrepared();
    });
    readTicks();
    const QString entered = pnlSonuc->text();
    const std::optional<double> parsed = weighed ? weighed : parseEntry(entered);
    if (!parsed) {
        conversionError(entered);
        return false;
    }
    AddInput input{edt_grup->text(), edt_urun->text(), *parsed, m_fiy};
    // The product row read with the price when the product was chosen.
    const bool chosen = m_chosen.grup == input.grup && m_chosen.urun == input.urun;
    // The lambda holds input by reference, so its second call sees moreThanTenConfirmed and plans
    // the line without asking again.
    const auto planned = [&] { return chosen ? orderEntry().plan(input, m_chosen.row) : orderEntry().plan(input); };
    AddPlan plan = planned();
    if (plan.askMoreThanTen) {
        using namespace order_prompts;
        if (ask(MoreThanTen, {{AnswerGoOn, QStringLiteral("Devam Et Onaylıyorum")},
                              {AnswerStop, QStringLiteral("İşlemi İptal Et")}}) == AnswerStop)
            return false;
        input.moreThanTenConfirmed = true;
        plan = planned();
    }
    // Both refusals put the quantity back to 0, so a new entry starts clean. The refusal for stock
    // further down leaves the quantity on the display.
    if (plan.refusal == AddRefusal::NoProduct || plan.refusal == AddRefusal::NoPrice) {
        tell(plan.refusal == AddRefusal::NoProduct ? order_prompts::NoProduct : order_prompts::NoPrice);
        pnlSonuc->setText(QStringLiteral("0"));
        return false;
    }
    showPanel(AdvNavBarPanel1);
    // An early refusal before the questions; the add decides again on the stock as it stands then.
    if (plan.refusal == AddRefusal::OutOfStock) {
        showMessage(this, order_prompts::OutOfStock);
        return false;
    }
    // Without a waiter signed in for this order, the line goes to the waiter of the table, read
    // fresh from the header.
    const QString waiter = !m_context.CurrentWaiter.isEmpty() ? m_context.CurrentWaiter
                                                              : readHeader(m_db, m_context.currentTable()).waiter;
    if (plan.showOptions && m_options) {
        Toz_ekle_frm::Input options;
        options.edt_grup = input.grup;
        options.edt_urun = input.urun;
        options.productCode = m_productCode;
        options.fiy = m_fiy.value;
        options.quantity = plan.quantity;
        m_options->setInput(options);
        // exec() returns when the window closes. What was entered there is then picked up through
        // note(), edttop() and complimentary().
        m_options->exec();
    }

    bool anyTicked = false;
    for (const ExtraRow &e : m_sannal)
        anyTicked = anyTicked || e.secc;
    if (anyTicked) {
        // The note of the options window applies once an extra is ticked.
        const ExtrasApplied applied = applyExtras(m_sannal, note(), edttop());
        // An extra that does not fit the line's note would be charged without reaching the kitchen.
        if (!applied.fits()) {
            tell(order_prompts::NoteTooLong);
            return false;
        }
        // Has to stand before setNote(), which replaces the note being copied here. Even an empty
        // note does its work: the marker then differs from "0", and that is what lets the text of
        // the extras into the request.
        setMarker(note());
        setNote(applied.note);
        setEdttop(applied.extraPrice);
    }

    const bool complimentary = m_options && m_options->complimentary();
    std::optional<double> asked;
    // The price is asked when the plan requires it, given whether the line is complimentary.
    // Without a code window, or with a result of zero or less, the add is given up and the guard
    // clears what was prepared.
    if (plan.asksPrice(complimentary)) {
        if (!m_code)
            return false;
        m_code->setTag(CodeMode::ManualPrice);
        m_code->exec();
        if (m_code->resultNumber() <= 0)
            return false;
        asked = m_code->resultNumber();
    }
    const LinePrice price = plan.price(edttop(), complimentary, asked);
    // Once the extra amount is part of this price it must not be charged again on the next line.
    if (price.extraUsed)
        setEdttop(0);

    LineRequest request;
    request.grup = input.grup;
    request.urun = input.urun;
    request.quantity = plan.quantity;
    request.price = price.price;
    request.onTheHouse = price.onTheHouse;
    // The marker decides, not the note: with "0" a text still standing in the note field is left
    // out of the line.
    request.note = marker() != QLatin1String("0") ? note() : QString();
    request.extras = m_sannal;
    request.portion = portion();
    request.waiter = waiter;
    request.opening = m_opening;
    request.dailyStock = plan.dailyStock;
    request.mars = mars;

    const AddResult result = orderEntry().add(m_context.currentTable(), request);
    // An abandoned add ends without a message here, unlike the two refusals after it.
    if (result == AddResult::Abandoned)
        return false;
    if (result == AddResult::NoCredit) {
        tell(order_prompts::NoCredit);
        return false;
    }
    if (result == AddResult::OutOfStock) {
        showMessage(this, order_prompts::OutOfStock);
        return false;
    }
    // From here the line is stored, so the guard no longer acts and the fields are reset one by
    // one below.
    completed = true;

    // Must come before the return: the main window reads the header again here, and addLine shows
    // the amount from that copy in the context.
    m_main.showNewLines();
    m_main.setSendEnabled(true);
    setMarker(QStringLiteral("0"));
    setNote(QString());
    // Also runs edt_urunChange with an empty name, so the price and code of the line just added
    // are replaced.
    edt_urun->clear();
    pnlSonuc->setText(QStringLiteral("0"));
    // In one-click mode the group's extras go as well; they return with the next touch on a group.
    m_sannal.clear();
    showExtras(m_sannal);
    h_kod->setFocus();
    b15t->setChecked(true);
    return true;
}

// Opens the options window before the add, so that note, extra price and complimentary can be set
// for a product whose plan would not ask for them. An entry of "0" counts as one piece.
void Tekle_frm::btn3Click() {
    refreshQueued();
    if (pnlSonuc->text() == QLatin1String("0"))
        pnlSonuc->setText(QStringLiteral("1"));
    if (m_options) {
        Toz_ekle_frm::Input input;
        input.edt_grup = edt_grup->text();
        input.edt_urun = edt_urun->text();
        input.productCode = m_productCode;
        input.fiy = m_fiy.value;
        // The fallback of 1 serves the options window alone. The add parses the same text again
        // and refuses it with a message.
        input.quantity = parseEntry(pnlSonuc->text()).value_or(1);
        m_options->setInput(input);
        m_options->exec();
    }
    btnBtnEkleClick();
}

void Tekle_frm::btn1Click() {
    // Checked before the note and marker are set, so that a refusal here leaves nothing prepared
    // behind.
    if (edt_urun->text().isEmpty()) {
        tell(order_prompts::NoProduct);
        pnlSonuc->setText(QStringLiteral("0"));
        return;
    }
    if (pnlSonuc->text() == QLatin1String("0"))
        pnlSonuc->setText(QStringLiteral("1"));
    // Note and marker go together, because enterLine drops the note while the marker is "0". If
    // the add does not complete, its guard clears both.
    setNote(QStringLiteral("(Urunu Hazirla, MARS bekle!)"));
    setMarker(QStringLiteral("RESERVE"));
    addLine(std::nullopt, true);
}

void Tekle_frm::cxGrid1DBTableView1DblClick() {
    const int row = cxGrid1DBTableView1->currentRow();
    QTableWidgetItem *item = row >= 0 ? cxGrid1DBTableView1->item(row, 0) : nullptr;
    if (!item)
        return;
    // Removes the line by the QT_ID that showQueued kept behind the first cell. The main window
    // reloads the table next, and the list is then read in full, since the appending refresh would
    // leave the removed row on screen.
    orderEntry().removeQueued(m_context.currentTable(), item->data(Qt::UserRole).toDouble());
    m_main.reopenTable();
    refreshQueued();
    h_kod->setFocus();
}

// The common way out for "Gönder", "Kaydet" and "Beklet". The waiter is cleared so that the next
// table does not inherit it, and the window closes only after the main window has brought its
// totals and map up to date.
void Tekle_frm::leave() {
    m_context.CurrentWaiter.clear();
    m_main.servis_auto();
    m_main.sayfa();
    // The map's refresh rests while order entry is open.
    m_main.resumeRefresh();
    accept();
}

void Tekle_frm::btn4Click() {
    refreshQueued();
    setMarker(QStringLiteral("0"));
    m_main.setBillButtonsEnabled(false);
    m_context.CurrentWaiter.clear();
    m_main.btnGonderClick();
    // The hall is read at this moment, so an auto_print changed while the window was open is taken
    // into account. When it is set, the same send runs a second time.
    if (readHall(m_db, m_context.pos_ed).auto_print)
        m_main.btnGonderClick();
    leave();
}

void Tekle_frm::btn5Click() {
    // Must come before leave(), so that the main window recomputes and redraws from the saved
    // lines. The bill buttons are left as they are here.
    orderEntry().saveWithoutPrinting(m_context.currentTable());
    setMarker(QStringLiteral("0"));
    leave();
}

// Leaves without sending or saving anything; the queued lines stay as they are for a later visit
// to the table.
void Tekle_frm::btn6Click() {
    m_main.setBillButtonsEnabled(false);
    leave();
}

// Quick codes and barcodes.

bool Tekle_frm::eventFilter(QObject *watched, QEvent *event) {
    // Returning true swallows the key, returning false lets it reach the field. Because the text
    // is examined before the key is added, a code that arrives without Enter is recognised at the
    // first key after it. Each key press also sets the displayed quantity to 1.
    if (watched == h_kod && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The entry is examined before the key's character is added to it.
        pnlSonuc->setText(QStringLiteral("1"));
        const BarcodeLayout layout = orderEntry().barcodeLayout();
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        QString entry = h_kod->text();
        // Several weighed codes scanned in a row stand in the field as one long text, cut here
        // into pieces of 13 characters. These lines go through addLine, with its questions and
        // refusals, and not through the quick add.
        if (layout.weighed() && layout.ikidbarcode && entry.size() > 12) {
            // A text of 26 characters takes two passes, 26 to 13 to 0. With 30 characters, 4
            // remain after the second pass; they are too short for a code and are discarded by the
            // clear() below.
            while (entry.size() > 12) {
                const WeighedBarcode code = splitWeighedBarcode(entry, layout);
                const std::optional<double> number = parseEntry(code.productNumber);
                if (number && code.quantity) {
                    const QSqlRecord row = orderEntry().fastSale(*number);
                    if (!row.isEmpty()) {
                        // The group is set first, because setting the product looks its price up
                        // in that group immediately.
                        edt_grup->setText(row.value(QStringLiteral("GRUP")).toString());
                        edt_urun->setText(row.value(QStringLiteral("ADI")).toString());
                        pnlSonuc->setText(quantityText(*code.quantity));
                        addLine(*code.quantity, false);
                    }
                }
                // Runs for unusable codes too. A piece without a readable number, a quantity or a
                // known product is skipped, and the loop could not end if it stayed at the front.
                entry.remove(0, 13);
            }
            h_kod->clear();
            pnlSonuc->setText(QStringLiteral("0"));
            h_kod->setFocus();
            // Enter is used up. A character key still goes into the field just emptied and becomes
            // the first character of the next code.
            return enter;
        }
        h_adet->setText(QStringLiteral("1"));
        m_quickQuantity = 1;
        // Enter ends a code of whatever length. With weighed codes a full field is enough: at a
        // barkodsayisi of 13, the key pressed after the thirteenth character sets it off. On an
        // empty field Enter does nothing.
        if (!entry.isEmpty() && (enter || (layout.weighed() && entry.size() >= layout.barkodsayisi))) {
            const std::optional<double> number = parseEntry(entry);
            // The text stays in the field so that it can be corrected; the key is swallowed even
            // if it was not Enter.
            if (!number) {
                conversionError(entry);
                return true;
            }
            // The whole entry is tried first as the number of a product. Only when none is found
            // is it split into product number and quantity, so a product numbered like a weighed
            // code takes precedence.
            m_fastRow = orderEntry().fastSale(*number);
            if (!m_fastRow.isEmpty()) {
                h_adetClick();
            } else {
                if (layout.weighed()) {
                    const WeighedBarcode code = splitWeighedBarcode(entry, layout);
                    const std::optional<double> productNumber = parseEntry(code.productNumber);
                    if (productNumber && code.quantity) {
                        m_fastRow = orderEntry().fastSale(*productNumber);
                        if (!m_fastRow.isEmpty()) {
                            // Replaces the 1 set above with the quantity read from the code,
                            // before h_adetClick uses it.
                            m_quickQuantity = *code.quantity;
                            h_adet->setText(quantityText(m_quickQuantity));
                            h_adetClick();
                        }
                    }
                }
                // Empties the field also when nothing was found, so an unknown code does not run
                // into the next one.
                h_kod->clear();
                h_adet->setText(QStringLiteral("0"));
            }
            h_kod->setFocus();
        }
        return enter;
    }
    return MolvetWindow::eventFilter(watched, event);
}

// Adds the product in m_fastRow without the plan, options, extras or price question of enterLine.
// The caller sets m_fastRow and m_quickQuantity beforehand; an empty row adds nothing.
void Tekle_frm::h_adetClick() {
    if (m_fastRow.isEmpty())
        return;
    orderEntry().quickAdd(m_context.currentTable(), m_fastRow, m_quickQuantity, m_opening);
    // The main window goes first, because showNewQueued shows the amount from the header it has
    // just read.
    m_main.showNewLines();
    showNewQueued();
    h_adet->setText(QStringLiteral("0"));
    m_quickQuantity = 0;
    h_kod->clear();
    h_kod->setFocus();
}

void Tekle_frm::lblbarkodmdjClick() {
    h_kod->clear();
    h_kod->setFocus();
}

// The scale.

void Tekle_frm::h_kodClick() {
    // Reads one weight and adds the chosen product with it. A terminal without a port does nothing
    // here.
    if (!teraziaktf->isChecked())
        return;
    const QString port = readTerminal(m_db, m_context.lblpcadi).teraziport.trimmed();
    // The port is still open from the reading before. Closing it lets it be opened again, under
    // another name if the terminal row has changed.
    if (ComPort1->isOpen())
        ComPort1->close();
    ComPort1->setPortName(port);
    ComPort1->setBaudRate(QSerialPort::Baud9600);
    ComPort1->setDataBits(QSerialPort::Data8);
    ComPort1->setParity(QSerialPort::NoParity);
    ComPort1->setStopBits(QSerialPort::OneStop);
    ComPort1->setFlowControl(QSerialPort::NoFlowControl);
    // An empty name is caught before open() is tried. The message ends with the port's name, so
    // the user sees which one failed.
    if (port.isEmpty() || !ComPort1->open(QIODevice::ReadOnly)) {
        TaskText text = order_prompts::ScalePortClosed;
        text.content += port;
        tell(text);
        return;
    }
    // Nothing is sent to the scale; it sends its reading by itself. The port stays open until the next reading.
    QByteArray reading;
    // Puts together a reading that arrives in pieces: 8 bytes leave 7 to ask for, and the loop
    // ends at 15. The time limit applies to each wait and not to the whole reading, and the window
    // stands still meanwhile. After a silent wait the bytes received so far are tried.
    while (reading.size() < ScaleReadingLength) {
        if (ComPort1->bytesAvailable() == 0 && !ComPort1->waitForReadyRead(m_scaleTimeoutMs))
            break;
        reading += ComPort1->read(ScaleReadingLength - reading.size());
    }
    const std::optional<double> weight = scaleWeight(reading);
    if (!weight) {
        tell(order_prompts::ScaleNoWeight);
        return;
    }
    pnlSonuc->setText(quantityText(*weight));
    // The weight is passed as a number, so the add does not depend on parsing the text shown on
    // the line above.
    addLine(*weight, false);
}

// Waste.

void Tekle_frm::btn2Click() {
    // Waste needs a code before anything else is looked at, and a result of zero or less ends it.
    // Quantity and product are checked only afterwards.
    if (!m_code)
        return;
    m_code->setTag(CodeMode::WasteAdmin);
    m_code->exec();
    if (m_code->resultNumber() <= 0)
        return;
    const QString entered = pnlSonuc->text();
    const std::optional<double> quantity = parseEntry(entered);
    if (!quantity) {
        conversionError(entered);
        return;
    }
    if (edt_urun->text().isEmpty()) {
        tell(order_prompts::NoProduct);
        pnlSonuc->setText(QStringLiteral("0"));
        return;
    }
    // Recorded with the name the code window found for the code. Queue, price and totals are not
    // touched here, so no refresh follows, and the chosen product stays selected.
    orderEntry().waste(m_context.pos_ed, edt_grup->text(), edt_urun->text(), *quantity, m_code->bulusername());
    pnlSonuc->setText(QStringLiteral("0"));
}

} // namespace molvet
