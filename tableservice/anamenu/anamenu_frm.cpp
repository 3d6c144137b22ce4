// The main window: layout, showing, the table map, the table panel, the refresh timer, the halls, the
// message board and the exit.
#include "anamenu_frm.h"
#include "platform/style.h"

#include "app/data/hall_settings.h"
#include "app/db/db.h"
#include "app/program_exit.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "platform/alert_window.h"
#include "platform/clock.h"
#include "platform/inilang2.h"
#include "platform/messages.h"
#include "platform/single_instance.h"
#include "platform/splash_screen.h"
#include "platform/task_dialog.h"
#include "platform/tile_columns.h"
#include "tableservice/anamenu/main_screen.h"
#include "tableservice/anamenu/management_page.h"
#include "tableservice/anamenu/table_map_view.h"
#include "tableservice/anamenu/table_panel_view.h"
#include "tableservice/anamenu/touch_controls.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScroller>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace molvet {

// The order matters: buildLayout creates the widgets that connectHandlers dereferences, and
// FormCreate comes last because it can already show the splash screen and finishes the
// translation. No database or login value is needed here; those are read in FormShow.
Tanamenu_frm::Tanamenu_frm(const Options &options, QWidget *parent)
    : MolvetWindow(QStringLiteral("anamenu_frm"), QStringLiteral("Molvet®"), {.translated = true}, parent),
      m_options(options) {
    // Maximised, with the maximise caption button only: the window is not closed from its caption bar.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    setWindowState(Qt::WindowMaximized);
    fitToScreen(this, ScreenFit::Maximised);
    buildLayout();
    connectHandlers();
    FormCreate();
}

// The object names set here are more than labels: applyVisibility looks widgets up by name, so
// renaming a control silently takes it out of the terminal's show and hide settings. Each widget
// gets a Qt parent, which deletes it with the window.
void Tanamenu_frm::buildLayout() {
    // Centre: the map.
    grid = new TableMapView(this);

    // Centre, bottom: the navigation bar with the halls and the quick-sale cards, both as touch tiles.
    QWidget *AdvNavBar2 = makePanel(this, "AdvNavBar2");
    AdvNavBar2->setFixedHeight(98);
    auto *salonlar = new QGroupBox(QStringLiteral("POS"), AdvNavBar2);
    salonlar->setObjectName(QStringLiteral("salonlar"));
    salonliste = new QListWidget(salonlar);
    salonliste->setObjectName(QStringLiteral("salonliste"));
    salonliste->installEventFilter(this);
    // The filter on the application delivers the events of every object to eventFilter, which is
    // how the window previews keys meant for its child controls. It may only be installed once
    // salonliste is assigned, because eventFilter reads salonliste->viewport() for almost any
    // event that arrives.
    qApp->installEventFilter(this);
    auto *cokurunler = new QGroupBox(QStringLiteral("HIZLI SATIŞ"), AdvNavBar2);
    cokurunler->setObjectName(QStringLiteral("cokurunler"));
    DBAdvCardList1 = new QListWidget(cokurunler);
    DBAdvCardList1->setObjectName(QStringLiteral("DBAdvCardList1"));
    for (QListWidget *list : {salonliste, DBAdvCardList1}) {
        list->setFlow(QListView::LeftToRight);
        list->setWrapping(true);
        list->setResizeMode(QListView::Adjust);
        list->setMovement(QListView::Static);
        list->setSpacing(2);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A tap on a tile leaves the keyboard focus where it was, so typed keys keep going to the
        // same control.
        list->setFocusPolicy(Qt::NoFocus);
        // Tiles below the bar's height are reached by dragging the list with a finger.
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // The scroller listens to the left mouse button, so a mouse drag scrolls the tiles the
        // same way as a finger.
        QScroller::grabGesture(list->viewport(), QScroller::LeftMouseButtonGesture);
        // The list's parent is its group box, so this one loop gives both boxes their layout.
        auto *box = new QVBoxLayout(list->parentWidget());
        box->setContentsMargins(2, 0, 2, 2);
        box->addWidget(list);
    }
    // A provisional size: hallTileWidth(0) yields the narrow 52, and eventFilter sets the fitting
    // width as soon as the list's viewport gets its real size.
    setTileWidth(salonliste, hallTileWidth(0), TouchTargetHeight);
    salonliste->viewport()->installEventFilter(this);
    setTileWidth(DBAdvCardList1, 100, 60);
    auto *nav = new QHBoxLayout(AdvNavBar2);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(4);
    // The stretch factors 2 and 3 give the halls two fifths of the bar and the quick-sale cards
    // three fifths.
    nav->addWidget(salonlar, 2);
    nav->addWidget(cokurunler, 3);

    // Right: the pager with "Detay" and the management page.
    AdvOfficePager2 = new QTabWidget(this);
    AdvOfficePager2->setObjectName(QStringLiteral("AdvOfficePager2"));
    AdvOfficePager2->setFixedWidth(392);
    mssdetya = new TablePanelView(AdvOfficePager2);
    syonet = new ManagementPage(AdvOfficePager2);
    // addTab moves each page into the pager's internal stack, so the page's parent is that stack
    // and its grandparent the pager; applyVisibility relies on this to recognise a page.
    AdvOfficePager2->addTab(mssdetya, QStringLiteral("Detay"));
    AdvOfficePager2->addTab(syonet, QStringLiteral("Yönetim"));

    yazdirma = new TouchCheckBox(QStringLiteral("Yazdırma"), this);
    yazdirma->setObjectName(QStringLiteral("yazdirma"));
    yazdirma->setFocusPolicy(Qt::NoFocus);
    yazdirma->setMinimumHeight(TouchTargetHeight);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ClientAyarlar1 = PopupMenu1->addAction(QStringLiteral("Client Ayarları"));
    ClientAyarlar1->setObjectName(QStringLiteral("ClientAyarlar1"));
    setContextMenuPolicy(Qt::CustomContextMenu);

    // The context fields the user never sees, and the print line buffer.
    QWidget *pnl3 = makePanel(this, "pnl3");
    // This field and lblpcadi only mirror the cashier and the terminal key held in m_context.
    // prepareFromLogin and FormShow write both sides together, while the queries in this window
    // read the context.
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
    // The timer is created stopped. It first runs when sayfa has drawn a map, and then ticks two
    // seconds after the end of the last drawing.
    tmr->setInterval(2000);

    notbrk = new TaskDialog(this);
    notbrk->setObjectName(QStringLiteral("notbrk"));
    notbrk->setTitle(QStringLiteral("DIKKAT"));
    notbrk->setContent(QStringLiteral("Mesaj Yazınız"));
    notbrk->setExpandedText(QStringLiteral("Mesaj Yazınız"));
    notbrk->setExpandControlTexts(ExpandCollapsedText, ExpandExpandedText);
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
    left->setSpacing(4);
    left->addWidget(grid, 1);
    left->addWidget(AdvNavBar2);
    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    right->addWidget(AdvOfficePager2, 1);
    right->addWidget(yazdirma);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    // The left side takes all spare width; the right side stays at the pager's fixed 392 pixels.
    layout->addLayout(left, 1);
    layout->addLayout(right);
    layout->addWidget(pnl3);
}

// Wires the controls to their handlers and must run once only: a second call would connect the
// signals again and run each handler twice per click.
void Tanamenu_frm::connectHandlers() {
    connect(grid, &QTableWidget::cellClicked, this, &Tanamenu_frm::gridClickCell);
    connect(grid, &QTableWidget::cellDoubleClicked, this, &Tanamenu_frm::gridDblClickCell);
    // The tile is made current before the handler runs, because salonlisteSelectItem takes the
    // hall from currentItem() and not from the click.
    connect(salonliste, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        salonliste->setCurrentItem(item);
        salonlisteSelectItem();
    });
    connect(mssdetya->cxGrid1, &QTableView::doubleClicked, this, &Tanamenu_frm::cxGrid1DBTableView1DblClick);
    connect(mssdetya, &TablePanelView::kuv_edClicked, this, &Tanamenu_frm::kuv_edClick);
    connect(mssdetya, &TablePanelView::ktpClicked, this, &Tanamenu_frm::ktpClick);

    connect(mssdetya, &TablePanelView::btn14Clicked, this, &Tanamenu_frm::btn14Click);
    connect(mssdetya, &TablePanelView::AdvSmoothToggleButton1Clicked, this, &Tanamenu_frm::AdvSmoothToggleButton1Click);
    connect(mssdetya, &TablePanelView::gdeClicked, this, &Tanamenu_frm::gdeClick);
    connect(mssdetya, &TablePanelView::masabotClicked, this, &Tanamenu_frm::masabotClick);
    connect(mssdetya, &TablePanelView::btn5Clicked, this, &Tanamenu_frm::btn5Click);
    connect(mssdetya, &TablePanelView::btnGonderClicked, this, &Tanamenu_frm::btnGonderClick);
    connect(mssdetya, &TablePanelView::btn18Clicked, this, &Tanamenu_frm::btn18Click);
    connect(mssdetya, &TablePanelView::AdvGlowButton6Clicked, this, &Tanamenu_frm::AdvGlowButton6Click);
    connect(mssdetya, &TablePanelView::AdvGlowButton4Clicked, this, &Tanamenu_frm::AdvGlowButton4Click);
    // As with the halls, the clicked card is made current first, so the handler finds it as the
    // list's current item.
    connect(DBAdvCardList1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        DBAdvCardList1->setCurrentItem(item);
        DBAdvCardList1Click();
    });

    // The management entries; "Yeni Cari " has no operation.
    static const QHash<QString, void (Tanamenu_frm::*)()> entries = {
        {QStringLiteral("AdvGlowButton5"), &Tanamenu_frm::AdvGlowButton5Click},
        {QStringLiteral("barsay"), &Tanamenu_frm::barsayClick},
        {QStringLiteral("AdvGlowButton9"), &Tanamenu_frm::AdvGlowButton9Click},
        {QStringLiteral("subesip"), &Tanamenu_frm::subesipClick},
        {QStringLiteral("AdvGlowButton15"), &Tanamenu_frm::AdvGlowButton15Click},
        {QStringLiteral("AdvGlowButton7"), &Tanamenu_frm::AdvGlowButton7Click},
        {QStringLiteral("AdvGlowButton12"), &Tanamenu_frm::AdvGlowButton12Click},
        {QStringLiteral("AdvGlowButton14"), &Tanamenu_frm::AdvGlowButton14Click},
        {QStringLiteral("AdvGlowButton3"), &Tanamenu_frm::AdvGlowButton3Click},
        {QStringLiteral("AdvGlowButton10"), &Tanamenu_frm::AdvGlowButton10Click},
        {QStringLiteral("AdvGlowButton13"), &Tanamenu_frm::AdvGlowButton13Click},
        {QStringLiteral("AdvGlowButton11"), &Tanamenu_frm::AdvGlowButton11Click},
        {QStringLiteral("clayar"), &Tanamenu_frm::clayarClick},
        {QStringLiteral("subeayar"), &Tanamenu_frm::subeayarClick},
        {QStringLiteral("AdvGlowButton16"), &Tanamenu_frm::AdvGlowButton16Click},
        {QStringLiteral("yazarkasa"), &Tanamenu_frm::yazarkasaClick},
        {QStringLiteral("btnrezerve"), &Tanamenu_frm::btnrezerveClick},
    };
    // The page reports a click by the control's name. A name missing from the table yields a null
    // member pointer from QHash::value, so the click does nothing. The table is static, which is
    // why the lambda can use it without capturing it and after this method has returned.
    connect(syonet, &ManagementPage::entryClicked, this, [this](const QString &control) {
        if (const auto handler = entries.value(control))
            (this->*handler)();
    });
    connect(ClientAyarlar1, &QAction::triggered, this, &Tanamenu_frm::ClientAyarlar1Click);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(mapToGlobal(at)); });

    connectAdjustmentButtons();
    connectReturnButton();
    connectBillButtons();
    connectPaymentButtons();
    connectTransferButtons();

    // Dismissing the alert is what deletes the message from the board; showing it alone leaves the
    // row in place.
    connect(haberver, &AlertWindow::dismissed, this, &Tanamenu_frm::haberverCanDeleteMessage);
    connect(tmr, &QTimer::timeout, this, &Tanamenu_frm::tmrTimer);
}

// The single-instance lock comes before the splash screen, so a start that is about to end does
// not show one first.
void Tanamenu_frm::FormCreate() {
    // One copy per terminal: a second start ends every copy, itself included.
    if (m_options.singleInstance)
        takeSingleInstanceLock(m_options.programName);
    if (m_options.splash) {
        AdvSmoothSplashScreen1->setProgramName(QStringLiteral("Molvet"));
        AdvSmoothSplashScreen1->showSplash();
    }
    translationDone();
}

// Keeps the login's values for FormShow. The hall and cashier are stored apart from the context
// because FormShow copies them in again; the terminal key goes straight into the context. The hall
// does not become current here, only in FormShow.
void Tanamenu_frm::prepareFromLogin(const QString &cashier, const QString &terminalKey, const QString &defaultHall) {
    m_handedOver = true;
    m_cashier = cashier;
    m_defaultHall = defaultHall;
    m_context.cash_ed = cashier;
    m_context.lblpcadi = terminalKey;
    cash_ed->setText(cashier);
    lblpcadi->setText(terminalKey);
}

// The values must be in place before exec, since the showing reads them.
void Tanamenu_frm::showFromLogin(const QString &cashier, const QString &terminalKey, const QString &defaultHall) {
    prepareFromLogin(cashier, terminalKey, defaultHall);
    exec();
}

bool Tanamenu_frm::eventFilter(QObject *watched, QEvent *event) {
    // Key preview: the window sees every key first, once, as the control with the focus receives it.
    if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
        // A key event that a control ignores travels on to its parents and would pass this filter
        // once for each. Matching only the focused widget lets FormKeyPress run once per press.
        // When the focus is in no widget of this window, the window itself is matched instead.
        // Auto-repeats are left out, so a held key counts as one press.
        QWidget *focus = QApplication::focusWidget();
        if (watched == (focus && focus->window() == this ? static_cast<QObject *>(focus) : this))
            FormKeyPress(static_cast<QKeyEvent *>(event));
    }
    // Returning true swallows the keys, so the keyboard cannot move the hall selection away from
    // the hall whose map is shown.
    if (watched == salonliste && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return true;
    // The width comes from the event, so the tiles follow each change of the list's size.
    if (watched == salonliste->viewport() && event->type() == QEvent::Resize)
        setTileWidth(salonliste, hallTileWidth(static_cast<QResizeEvent *>(event)->size().width()), TouchTargetHeight);
    return MolvetWindow::eventFilter(watched, event);
}

int Tanamenu_frm::hallTileWidth(int listWidth) {
    // Wide tiles where two of them fit, else narrow ones, so that two halls stand side by side on an
    // 800 px screen too.
    constexpr int Wide = 96, Narrow = 52;
    // The limit is 2 * 96 + 24 = 216 pixels: a list 216 wide gets tiles of 96, one of 215 gets
    // tiles of 52. The 24 leaves room for the spacing around the tiles.
    return listWidth >= 2 * Wide + 24 ? Wide : Narrow;
}

// Brings the window to its starting state: login values, hall list, terminal settings, quick-sale
// cards, then the map. The settings must be read before the column count is derived from them, and
// the column count before sayfa draws. Without a database only the context and the two mirrored
// fields are set.
void Tanamenu_frm::FormShow() {
    // The login's default hall and cashier; the panel's figures start at 0.
    if (m_handedOver) {
        // After a login handover each run starts again in the default hall with the login's
        // cashier, whatever hall was chosen in between.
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
    // The list is kept because its size also goes into screenVisibility further down.
    const QStringList halls = screen.halls();
    for (const QString &hall : halls) {
        auto *item = new QListWidgetItem(hall, salonliste);
        // This only marks the current hall. The handler hangs on itemClicked, which setCurrentItem
        // does not emit, so no panel is cleared and no hall password is asked here.
        if (hall == m_context.pos_ed)
            salonliste->setCurrentItem(item);
    }

    // The terminal's settings decide the time-out of the questions, the cash button and what is shown.
    m_izinler = readTerminal(*m_db, m_context.lblpcadi);
    TaskDialog1->setTimeoutMs(questionTimeoutMs(m_izinler));
    mssdetya->setCashCaption(m_izinler.odemebutonu);
    applyVisibility(screenVisibility(m_izinler, int(halls.size())));

    // The quick-sale cards.
    DBAdvCardList1->clear();
    for (const QSqlRecord &p : screen.quickSaleProducts()) {
        // The caption shows the name above the formatted price. The raw values go into the item's
        // roles, so a sale need not read the price back from formatted text.
        auto *card = new QListWidgetItem(p.value(QStringLiteral("ADI")).toString() + QLatin1Char('\n') +
                                             formatAmount(p.value(QStringLiteral("SFIYAT")).toDouble()),
                                         DBAdvCardList1);
        card->setData(CardCodeRole, p.value(QStringLiteral("kodu")));
        card->setData(CardNameRole, p.value(QStringLiteral("ADI")));
        card->setData(CardPriceRole, p.value(QStringLiteral("SFIYAT")));
        card->setData(CardGroupRole, p.value(QStringLiteral("grup")));
        card->setData(CardCostRole, p.value(QStringLiteral("MALIYET")));
    }

    // A negative count means that this terminal gets no map; sayfa checks for it.
    m_context.edtkolon = mapColumns(m_izinler);
    AdvOfficePager2->setCurrentWidget(mssdetya);
    applyGridLocalizer();

    // The external back-office link, when this terminal hands bills over to it.
    m_izinler = readTerminal(*m_db, m_context.lblpcadi);
    // The link is only tried when the terminal's setting asks for it, because && stops at a false
    // ibmaktar. A failed connection is reported and the window opens all the same.
    if (m_izinler.ibmaktar && !screen.connectExternalLink())
        showMessage(this, QStringLiteral("IBM Sunucu Baglantı Hatası"));

    // Last, because it draws with the hall and column count set above and then starts the refresh
    // timer.
    sayfa();
}

// Each key is an object name. A name without a widget in this window is skipped, so the settings
// may list controls that do not exist here. A page goes through its pager because the pager itself
// shows and hides its pages; setVisible on the page would leave its tab standing.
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
    // The path is built from the program's folder, so the working directory the program was
    // started in has no influence.
    const QHash<QString, QString> words =
        gridLocalizer(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sorgu_ayar.ini")), 1);
    if (!words.isEmpty())
        mssdetya->translateCaptions(words);
}

// Choosing the hall already shown does nothing, which spares a redraw. The context is changed
// before pos_edPropertiesChange, because sayfa reads the hall from there.
void Tanamenu_frm::setPos_ed(const QString &hall) {
    if (hall == m_context.pos_ed)
        return;
    m_context.pos_ed = hall;
    pos_edPropertiesChange();
}

void Tanamenu_frm::pos_edPropertiesChange() {
    // A new hall's map starts at its first row.
    grid->scrollToTop();
    sayfa();
}

// Redraws the map for the context's hall and marks the current table. The business date is
// refreshed first, even when no map follows, so a program left running past midnight takes up the
// new day.
void Tanamenu_frm::sayfa() {
    m_context.tarih = Clock::today();
    // A terminal without a usable column count (no settings row) gets no map, and the timer stays as it is.
    if (m_context.edtkolon < 0) {
        grid->clearMap();
        return;
    }
    if (!m_db)
        return;
    // The timer rests while the map is drawn and runs again afterwards, also when drawing fails (the
    // error goes on to the standard error box).
    tmr->stop();
    // The guard is created only after the early returns, so those leave the timer untouched.
    // Restarting at the end counts the interval from the finished drawing, and slow drawing
    // therefore cannot make ticks pile up.
    const auto restart = qScopeGuard([this] { tmr->start(); });
    grid->paintMap(MainScreen(*m_db).tableMap(m_context.pos_ed, m_context.edtkolon, Clock::timeOfDay()));
    // The mark follows the painting, so that it lands on the map just drawn.
    grid->markTable(m_context.masano);
}

// Reads the current table completely and shows it; the returned panel lets callers use the header
// without a second read. m_panelTable names the table whose lines are on screen and is empty
// during the read. If the read throws, the panel is cleared and no handler can take old lines for
// those of the current table.
TablePanel Tanamenu_frm::showWholePanel() {
    TablePanel panel;
    const std::optional<TableRef> shown = m_panelTable;
    m_panelTable.reset();
    try {
        if (m_db && !m_context.masano.isEmpty())
            panel = MainScreen(*m_db).tablePanel(m_context.pos_ed, m_context.masano);
    } catch (...) {
        clearPanel();
        throw;
    }
    // Rereading the same table keeps the selected line, for example after a price change, while
    // moving from table 5 to table 6 selects the first line. With no table chosen this is false.
    const bool sameTable = shown && !m_context.masano.isEmpty() && *shown == m_context.currentTable();
    mssdetya->showTablePanel(panel);
    // Another table starts at its first line.
    if (!sameTable)
        mssdetya->selectFirstLine();
    mssdetya->showTableName(m_context.pos_ed, m_context.masano);
    if (m_db && !m_context.masano.isEmpty())
        m_panelTable = m_context.currentTable();
    return panel;
}

// Resetting m_panelTable makes currentTableHasLines answer false and showNewLines read the whole
// table, so nothing works on lines that are no longer shown.
void Tanamenu_frm::clearPanel() {
    // No table: no lines, no header, 0 due, and nothing to pay.
    mssdetya->showTablePanel(TablePanel());
    mssdetya->showTableName(m_context.pos_ed, QString());
    mssdetya->setPaymentEnabled(false);
    m_panelTable.reset();
}

void Tanamenu_frm::reopenTable() {
    loadTable();
}

// Shows the table and takes its header into the context. Unlike masa_yenile it neither resets the
// panel context nor sets the stage buttons or redraws the map.
TablePanel Tanamenu_frm::loadTable() {
    TablePanel panel = showWholePanel();
    m_context.masahar = panel.header;
    return panel;
}

void Tanamenu_frm::showNewLines() {
    // Appending is right only when the panel already shows this very table. An empty m_panelTable
    // compares unequal to any table, so a cleared panel also takes the full read.
    if (!m_db || m_context.masano.isEmpty() || m_panelTable != m_context.currentTable()) {
        reopenTable();
        return;
    }
    // Only the lines after the last one shown are read, which keeps adding to a long bill quick.
    // The header comes along and replaces the one in the context.
    const TablePanel added =
        MainScreen(*m_db).tablePanelAfter(m_context.pos_ed, m_context.masano, mssdetya->lastLine());
    mssdetya->appendLines(added);
    m_context.masahar = added.header;
}

// The full refresh after a change to the bill; the adjustment handlers end with it. The context is
// reset first, so no figure of the previous state survives when there is no table or the read
// fails. On a failed read the exception leaves before the map is redrawn.
void Tanamenu_frm::masa_yenile() {
    resetPanelContext(m_context);
    if (m_db && !m_context.masano.isEmpty()) {
        const TablePanel panel = showWholePanel();
        loadPanelContext(m_context, panel.header);
        mssdetya->setStage(stageButtons(panel.unsentLines, panel.header));
    } else {
        clearPanel();
    }
    sayfa();
}

// The pause holds only until the timer is started again, and sayfa does that too after drawing a
// map. Code that needs the refresh to rest must not redraw the map in between.
void Tanamenu_frm::stopRefresh() {
    tmr->stop();
}

void Tanamenu_frm::resumeRefresh() {
    // Starting a running timer would begin its interval anew, so repeated calls could keep putting
    // off the next tick.
    if (!tmr->isActive())
        tmr->start();
}

void Tanamenu_frm::setStage(const StageButtons &stage) {
    mssdetya->setStage(stage);
}

void Tanamenu_frm::setSendEnabled(bool enabled) {
    mssdetya->setSendEnabled(enabled);
}

void Tanamenu_frm::setBillButtonsEnabled(bool enabled) {
    mssdetya->setBillButtonsEnabled(enabled);
}

// One tick reads the terminal's settings again, then updates the gauges, the caption, the message
// board and the map. A change of yonetim thus reaches the gauges without a restart, but the
// visibility of the controls is applied only in FormShow.
void Tanamenu_frm::tmrTimer() {
    if (!m_db)
        return;
    MainScreen screen(*m_db);
    m_izinler = readTerminal(*m_db, m_context.lblpcadi);
    if (m_izinler.yonetim)
        syonet->showGauges(screen.gauges());

    setWindowTitle(mainCaption(Clock::now(), screen.openTables(m_context.pos_ed), m_context.cash_ed));

    if (const std::optional<BoardMessage> message = screen.firstMessage()) {
        // The recipient and text are kept because the dismissal comes later, when the board's
        // first message may be another one; the deletion must hit the message that was shown.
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
    // Cleared before the deletion, so a second dismissal without a new showing deletes nothing.
    m_boardShown = false;
    try {
        MainScreen(*m_db).deleteMessage({m_boardKime, m_boardMesaj});
    } catch (const DbError &) {
        // The board shows the row again at the next tick.
    }
}

// The table is dropped before the hall changes, because setPos_ed redraws the map at once and
// marks the table in the context. Otherwise a table of the same name in the new hall would appear
// as chosen.
void Tanamenu_frm::salonlisteSelectItem() {
    QListWidgetItem *item = salonliste->currentItem();
    if (!item)
        return;
    // The panel leaves the table of the hall left.
    m_context.masano.clear();
    resetPanelContext(m_context);
    clearPanel();
    setPos_ed(item->text());
    if (!m_db || !sifresor_frm)
        return;
    // A hall with a password is kept only when the code dialog accepts it.
    if (!readHall(*m_db, m_context.pos_ed).hall_pwd.isEmpty()) {
        // The tag tells the code dialog which question it is asking, so it must be set before
        // exec.
        sifresor_frm->setTag(CodeMode::HallPassword);
        sifresor_frm->exec();
        // The answer "0" stands for a refused code. The hall is then emptied instead of going back
        // to the previous one, and the user has to choose again.
        if (sifresor_frm->result() == QLatin1String("0"))
            setPos_ed(QString());
    }
}

void Tanamenu_frm::cxGrid1DBTableView1DblClick() {
    mssdetya->clickCourseCall();
}

void Tanamenu_frm::btn5Click() {
    // Only the stay answer returns; whatever else ask delivers goes on to the exit.
    if (ask(main_prompts::ExitQuestion,
            {{main_prompts::AnswerExit, QStringLiteral("Programdan Çıkış")},
             {main_prompts::AnswerStay, QStringLiteral("İşlemi İptal Et")}},
            main_prompts::AnswerExit) == main_prompts::AnswerStay)
        return;
    // Stopped first, so that no tick starts reading the database while the program is ending.
    tmr->stop();
    // Asked again, the lock exists: every other copy of the program ends, then this one.
    if (m_options.singleInstance)
        takeSingleInstanceLock(m_options.programName);
    endProgramNow(0);
}

} // namespace molvet
