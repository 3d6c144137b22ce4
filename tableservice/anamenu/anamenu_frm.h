#pragma once

#include "app/context.h"
#include "app/data/terminal_row.h"
#include "app/login/login_frm.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QSqlRecord>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimer;
class QWidget;

namespace molvet {

class AlertWindow;
class Db;
class SplashScreen;
class TaskDialog;
class Tsifresor_frm;
class Tyenimasa_frm;
class Tclayar_frm;
class Tmars_frm;
struct TableMap;
struct TablePanel;
struct Gauges;

// The main window: the halls, the table map of the current hall, the current table's panel with the
// stage buttons, the management page, and the current context of every other window. It runs modally
// inside the login window. Its handlers are spread over three sources: anamenu_frm.cpp (layout, showing,
// map, panel refresh, timer, halls, exit), anamenu_tables.cpp (table click and opening) and
// anamenu_menu.cpp (management entries and the key gesture).
class Tanamenu_frm : public QDialog, public LoginHandOver {
    Q_OBJECT
public:
    struct Options {
        // The fixed name of the single-instance lock and of the copies a second start ends.
        QString programName = QStringLiteral("Molvet");
        bool singleInstance = true;
        bool splash = true;
    };

    explicit Tanamenu_frm(const Options &options, QWidget *parent = nullptr);
    Tanamenu_frm() : Tanamenu_frm(Options()) {}

    // The data module connects after this window exists.
    void setData(Db *db) { m_db = db; }
    Db *data() const { return m_db; }

    Context &context() { return m_context; }
    TaskDialog *taskDialog() const { return TaskDialog1; }
    QTimer *timer() const { return tmr; }

    // Windows this one opens, created at start-up and handed over by it.
    void setCodeDialog(Tsifresor_frm *dialog) { sifresor_frm = dialog; }
    void setNewTableWindow(Tyenimasa_frm *window) { yenimasa_frm = window; }
    void setTerminalSettingsWindow(Tclayar_frm *window) { clayar_frm = window; }
    void setCourseCallWindow(Tmars_frm *window) { mars_frm = window; }
    // The back-office windows by instance name ("ayarlar_frm", "cariislemdetay_frm" ...); an entry whose
    // window is not registered passes its guard and opens nothing.
    void registerWindow(const QString &instanceName, QDialog *window) { m_windows.insert(instanceName, window); }
    QDialog *window(const QString &instanceName) const { return m_windows.value(instanceName); }
    // Order entry for the current table; until it exists, opening a table stops after its header row.
    void setOrderEntry(std::function<void()> open) { m_openOrderEntry = std::move(open); }

    // The login hands over the cashier, the terminal key and the default hall, and shows this window modally.
    void showFromLogin(const QString &cashier, const QString &terminalKey, const QString &defaultHall) override;
    // The same hand-over without showing: a following show() sets the screen up as the login would
    // (tests show the window without a modal loop this way).
    void prepareFromLogin(const QString &cashier, const QString &terminalKey, const QString &defaultHall);

    // Redraw the map of the current hall; reload the current table into the panel, then redraw.
    void sayfa();
    void masa_yenile();

    // The current hall; a change redraws the map.
    void setPos_ed(const QString &hall);
    // Reads the current table (masano in pos_ed) into the lines grid, the per-product grid, the header
    // grid, the amount due and the context's masahar, without touching the other context fields or the
    // stage buttons; the table click uses it after it has reset the context.
    void reopenTable();
    // This terminal's settings row as last read (FormShow, every tick); empty when it has none.
    const TerminalRow &izinler() const { return m_izinler; }

public Q_SLOTS:
    // anamenu_frm.cpp
    void tmrTimer();
    void salonlisteSelectItem();
    void haberverCanDeleteMessage();
    void pos_edPropertiesChange();
    // A double-click on the lines grid is the course call of the hidden button "Marş" (btn18).
    void cxGrid1DBTableView1DblClick();
    void btn5Click();
    // anamenu_tables.cpp
    void gridClickCell(int row, int column);
    void gridDblClickCell(int row, int column);
    void btn14Click();
    void AdvSmoothToggleButton1Click();
    void gdeClick();
    void masabotClick();
    // anamenu_menu.cpp
    void AdvGlowButton5Click();
    void barsayClick();
    void AdvGlowButton9Click();
    void subesipClick();
    void AdvGlowButton15Click();
    void AdvGlowButton7Click();
    void AdvGlowButton12Click();
    void AdvGlowButton14Click();
    void AdvGlowButton3Click();
    void AdvGlowButton10Click();
    void AdvGlowButton13Click();
    void AdvGlowButton11Click();
    void clayarClick();
    void subeayarClick();
    void AdvGlowButton16Click();
    void yazarkasaClick();
    void btnrezerveClick();
    void AdvGlowButton6Click();
    void AdvGlowButton4Click();
    void ClientAyarlar1Click();
    // anamenu_kitchen.cpp: kitchen sending, the food ticket and the course call.
    void btnGonderClick();
    void abiyer();
    void btn18Click();
    // anamenu_totals.cpp: totals recomputation and the timed-item update.
    void servis_auto();
    void servis_auto2();
    void oyunekleClick();
    // anamenu_quick.cpp: the quick-sale cards.
    void DBAdvCardList1Click();

    // Only the exit button ends the main window; Escape does not.
    void reject() override {}

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Swallows the keys typed into the hall list.
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    // The window's components, by their names (tests and the other windows reach them by these).
    // Centre: the map and the navigation bar with the halls and the quick-sale cards.
    QTableWidget *grid = nullptr;
    QList<QIcon> il1; // map icons 0 (sent), 1 (bill printed), 2 (unsent lines), 4 (new-table cell), 5 (blocked)
    // Item data role of a map cell holding its rich text (the cell's text() is the same as plain lines).
    static constexpr int RichTextRole = Qt::UserRole + 1;
    QWidget *AdvNavBar2 = nullptr;
    QWidget *salonlar = nullptr; // panel "POS"
    QListWidget *salonliste = nullptr;
    QWidget *cokurunler = nullptr; // panel "HIZLI SATIŞ"
    QListWidget *DBAdvCardList1 = nullptr;
    // Right: the pager with "Detay" and the management page.
    QTabWidget *AdvOfficePager2 = nullptr;
    QWidget *mssdetya = nullptr; // page "Detay"
    QWidget *syonet = nullptr;
    // Detay, top.
    QWidget *Panel1 = nullptr;
    QPushButton *a34 = nullptr, *a35 = nullptr, *AdvGlowButton18 = nullptr, *btn9 = nullptr, *btnIade = nullptr,
                *btn_trans = nullptr, *btn_hes_trans = nullptr, *btnurunikram = nullptr;
    // Detay, middle: the inner pager.
    QTabWidget *AdvOfficePager1 = nullptr;
    QWidget *mssdetya1 = nullptr, *AdvOfficePage2 = nullptr, *mmdetayx = nullptr, *AdvOfficePage1 = nullptr;
    QTableView *cxGrid1 = nullptr;             // the current table's lines (masadetay); a line's QD_ID is the
                                               // Qt::UserRole data of its first column
    QTableView *cxGrid2 = nullptr;             // per product (detaytop)
    QTableWidget *cxDBVerticalGrid1 = nullptr; // the header row (masahar)
    QLabel *cxDBVerticalGrid2 = nullptr;       // the amount due
    QStandardItemModel *masadetay = nullptr;
    QStandardItemModel *detaytop = nullptr;
    QPushButton *kvdge = nullptr, *kft = nullptr, *gde = nullptr, *AdvGlowButton17 = nullptr;
    QPushButton *AdvGlowButton1 = nullptr, *sw2 = nullptr;
    // Detay, bottom.
    QWidget *Panel2 = nullptr;
    QLineEdit *onizlebl = nullptr;
    QPushButton *AdvSmoothToggleButton1 = nullptr, *btn1 = nullptr, *btnGonder = nullptr, *btnFis = nullptr,
                *btn5 = nullptr, *btnHesapKes = nullptr, *btnhesapbol = nullptr, *mayazz2 = nullptr,
                *AdvGlowButton6 = nullptr, *AdvGlowButton4 = nullptr, *btncokhizli = nullptr, *masabot = nullptr,
                *btn15 = nullptr, *btn11 = nullptr;
    // Hidden buttons that some terminals hide again.
    QPushButton *btnresmiadisyon = nullptr, *btn13 = nullptr, *btn12 = nullptr, *btn18 = nullptr, *btn14 = nullptr;
    QCheckBox *yazdirma = nullptr;
    // The management page.
    QProgressBar *mybar = nullptr;
    QPushButton *AdvGlowButton8 = nullptr, *AdvGlowButton5 = nullptr, *barsay = nullptr, *AdvGlowButton9 = nullptr,
                *subesip = nullptr, *AdvGlowButton15 = nullptr, *AdvGlowButton7 = nullptr, *AdvGlowButton12 = nullptr,
                *AdvGlowButton14 = nullptr, *AdvGlowButton3 = nullptr, *AdvGlowButton10 = nullptr,
                *AdvGlowButton13 = nullptr, *AdvGlowButton11 = nullptr, *clayar = nullptr, *subeayar = nullptr,
                *AdvGlowButton16 = nullptr, *yazarkasa = nullptr, *btnrezerve = nullptr;
    QProgressBar *gosterge = nullptr, *gosterge2 = nullptr, *gosterge3 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ClientAyarlar1 = nullptr;
    // The context fields shown on the hidden panel, and the print line buffer.
    QWidget *pnl3 = nullptr;
    QLineEdit *cash_ed = nullptr;
    QLabel *lblpcadi = nullptr;
    QPlainTextEdit *mmo1 = nullptr;
    QTimer *tmr = nullptr;
    TaskDialog *TaskDialog1 = nullptr;
    TaskDialog *notbrk = nullptr;
    AlertWindow *haberver = nullptr;
    SplashScreen *AdvSmoothSplashScreen1 = nullptr;

private:
    void FormCreate();
    void FormShow();
    // anamenu_frm.cpp: the layout, the connections of every handler, and the painting of the map, the
    // table panel and the gauges.
    void buildLayout();
    void connectHandlers();
    void applyVisibility(const QMap<QString, bool> &visible);
    void applyGridLocalizer();
    void paintMap(const TableMap &map);
    void showTablePanel(const TablePanel &panel);
    void showGauges(const Gauges &gauges);
    // anamenu_tables.cpp: the elapsed time and price preview of the table's timed line.
    void oyunSuresi();
    // anamenu_menu.cpp: a guarded entry (modes 1903 and 5858) and a service-code entry (mode 3456).
    void guardedEntry(int mode, const QString &instanceName, bool timerOff);
    bool serviceCodeGiven();
    void FormKeyPress(QKeyEvent *event);

    Options m_options;
    Db *m_db = nullptr;
    Context m_context;
    // What the login handed over (cashier and default hall); unset when the window is shown without it.
    bool m_handedOver = false;
    QString m_cashier;
    QString m_defaultHall;
    TerminalRow m_izinler;
    // The message the board shows, deleted by its two values when it is dismissed.
    bool m_boardShown = false;
    QString m_boardKime, m_boardMesaj;
    Tsifresor_frm *sifresor_frm = nullptr;
    Tyenimasa_frm *yenimasa_frm = nullptr;
    Tclayar_frm *clayar_frm = nullptr;
    Tmars_frm *mars_frm = nullptr;
    QHash<QString, QDialog *> m_windows;
    std::function<void()> m_openOrderEntry;
};

} // namespace molvet
