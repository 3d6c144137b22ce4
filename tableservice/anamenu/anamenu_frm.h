#pragma once

#include "app/context.h"
#include "app/data/table_ref.h"
#include "app/data/terminal_row.h"
#include "app/login/login_frm.h"
#include "platform/window_base.h"
#include "tableservice/anamenu/main_screen.h"
#include "tableservice/anamenu/main_window_ops.h"

#include <QHash>
#include <QMap>
#include <QSqlRecord>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTimer;

namespace molvet {

class AlertWindow;
class Db;
class ManagementPage;
class SplashScreen;
class TableMapView;
class TablePanelView;
class Tclayar_frm;
class Tindt_frm;
class Tmars_frm;
class Tsifresor_frm;
class Tyenimasa_frm;

// The questions and refusals of the main window.
namespace main_prompts {
// "Çıkış": answered by AnswerExit or AnswerStay.
inline const TaskText ExitQuestion{
    QStringLiteral(" Programı Kapatmak İstiyor musunuz ? "), QStringLiteral("Program Kapatılıyor"),
    QStringLiteral("Devam Etmek İçin Onaylayınız"), QStringLiteral("DIKKAT"), TaskDialog::Icon::Question};
inline constexpr int AnswerExit = 100;
inline constexpr int AnswerStay = 101;
// A click or a double-click on a blocked table.
inline const TaskText BlockedTable{QStringLiteral("Blokeli Masa"), QStringLiteral("Blokeli Masa"),
                                   QStringLiteral("Blokeli Masa"), QStringLiteral("D I K K A T"),
                                   TaskDialog::Icon::Information};
// The new-table cell of a hall that opens no tables on the fly.
inline const TaskText TableOpeningOff{QStringLiteral("Masa Açma Sistemi Devre Dışı Bırakılmış"),
                                      QStringLiteral("Yönetim Panelinden Masa Açma Sistemini Açınız"),
                                      QStringLiteral("Lütfen Program Satıcınızla Görüşünüz"),
                                      QStringLiteral("D I K K A T"), TaskDialog::Icon::Information};
// "Masa Notu": the table's note, typed on the screen keyboard.
inline const TaskText TableNote{QString(), QStringLiteral("Mesaj Yazınız"), QStringLiteral("Mesaj Yazınız"),
                                QStringLiteral("DIKKAT"), TaskDialog::Icon::Information};
inline const QString TableNoteCancel = QStringLiteral("İptal");
} // namespace main_prompts

// The main window: the halls, the table map of the current hall, the current table's panel with the
// stage buttons, the management page, and the current context of every other window. It runs modally
// inside the login window. The map, the "Detay" page and the management page are views of their own
// (TableMapView, TablePanelView, ManagementPage); this window holds the context and the timer and runs
// the handlers, spread over: anamenu_frm.cpp (layout, showing, map, panel refresh, timer, halls, exit),
// anamenu_tables.cpp (table click and opening), anamenu_menu.cpp (management entries and the key
// gesture), anamenu_kitchen.cpp, anamenu_totals.cpp, anamenu_quick.cpp, anamenu_payment.cpp and,
// beside the bill library, bills/dispatch_buttons.cpp (the bill buttons).
class Tanamenu_frm : public MolvetWindow, public LoginHandOver, public MainWindowOps {
    Q_OBJECT
public:
    struct Options {
        // The fixed name of the single-instance lock and of the copies a second start ends.
        QString programName = QStringLiteral("Molvet");
        bool singleInstance = true;
        bool splash = true;
    };
    // The data of a quick-sale card (DBAdvCardList1): its product's code, name, price, group and cost.
    static constexpr int CardCodeRole = Qt::UserRole;
    static constexpr int CardNameRole = Qt::UserRole + 1;
    static constexpr int CardPriceRole = Qt::UserRole + 2;
    static constexpr int CardGroupRole = Qt::UserRole + 3;
    static constexpr int CardCostRole = Qt::UserRole + 4;

    explicit Tanamenu_frm(const Options &options, QWidget *parent = nullptr);
    Tanamenu_frm() : Tanamenu_frm(Options()) {}

    // The data module connects after this window exists.
    void setData(Db *db) { m_db = db; }
    Db *data() const { return m_db; }

    Context &context() override { return m_context; }
    // The refresh timer (tmr).
    QTimer *timer() const { return tmr; }

    // Windows this one opens, created at start-up and handed over by it.
    void setCodeDialog(Tsifresor_frm *dialog) { sifresor_frm = dialog; }
    void setNewTableWindow(Tyenimasa_frm *window) { yenimasa_frm = window; }
    void setTerminalSettingsWindow(Tclayar_frm *window) { clayar_frm = window; }
    void setCourseCallWindow(Tmars_frm *window) { mars_frm = window; }
    // The back-office windows by instance name ("ayarlar_frm", "cariislemdetay_frm" ...); an entry whose
    // window is not registered gives a notice that it is not available yet.
    void registerWindow(const QString &instanceName, QDialog *window) { m_windows.insert(instanceName, window); }
    QDialog *window(const QString &instanceName) const { return m_windows.value(instanceName); }
    // Order entry for the current table; until it exists, opening a table stops after its header row.
    void setOrderEntry(std::function<void()> open) { m_openOrderEntry = std::move(open); }
    // The payment buttons' entry points ("Hesap", the one-touch cash button, "Hızlı Hesap"), which live
    // in the payment subsystem; a button without one does nothing.
    struct PaymentEntries {
        std::function<void()> hesap, cash, quick, split;
    };
    void setPaymentEntries(PaymentEntries entries) { m_payment = std::move(entries); }
    // "Hesap", the cash button and "Hızlı Hesap" ("Hesap Bölme" opens the split bill); they follow the table's state
    // again at the next table-panel refresh.
    void setPaymentEnabled(bool enabled) override;
    QWidget *promptParent() override { return this; }
    TaskDialog *promptDialog() override { return taskDialog(); }

    // The login hands over the cashier, the terminal key and the default hall, and shows this window modally.
    void showFromLogin(const QString &cashier, const QString &terminalKey, const QString &defaultHall) override;
    // The same hand-over without showing: a following show() sets the screen up as the login would
    // (tests show the window without a modal loop this way).
    void prepareFromLogin(const QString &cashier, const QString &terminalKey, const QString &defaultHall);

    // Redraw the map of the current hall; reload the current table into the panel, then redraw.
    void sayfa() override;
    void masa_yenile() override;

    // The current hall; a change redraws the map.
    void setPos_ed(const QString &hall);
    // Reads the current table (masano in pos_ed) into the lines grid, the per-product grid, the header
    // grid, the amount due and the context's masahar, without touching the other context fields or the
    // stage buttons; the table click uses it after it has reset the context.
    void reopenTable() override;
    // Adds to the panel the lines written to the current table since it was last filled, and reads its
    // header again; the whole reload when the panel shows another table.
    void showNewLines() override;
    // This terminal's settings row as last read (FormShow, every tick); empty when it has none.
    const TerminalRow &izinler() const { return m_izinler; }

    // The refresh timer and the stage buttons, for the windows this one opens.
    void stopRefresh() override;
    void resumeRefresh() override;
    void setStage(const StageButtons &stage) override;
    void setSendEnabled(bool enabled) override;
    void setBillButtonsEnabled(bool enabled) override;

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
    void btnGonderClick() override;
    void abiyer();
    void btn18Click();
    // anamenu_totals.cpp: totals recomputation and the timed-item update.
    void servis_auto() override;
    void servis_auto2();
    void oyunekleClick() override;
    // anamenu_quick.cpp: the quick-sale cards.
    void DBAdvCardList1Click();
    // bills/dispatch_buttons.cpp: "Adisyon", the incremental official bill ("Mali Adisyon") and the
    // full official bill ("Resmi Adisyon").
    void btnFisClick();
    void btnCClick();
    void btnresmiadisyonClick();
    // anamenu_payment.cpp: the payment buttons.
    void btnHesapKesClick();
    void btn1Click();
    void btncokhizliClick();
    void btnhesapbolClick();
    // anamenu_return.cpp: "iade", the return of the selected sent line.
    void btnIadeClick();

private:
    // anamenu_return.cpp: the button's connection, the selected line and the return-note dialog.
    void connectReturnButton();
    std::optional<double> selectedLineId() const;
    // Empties the panel: no table shown.
    void clearPanel();
    // The smallest width of a hall tile in a hall list this wide.
    static int hallTileWidth(int listWidth);
    TaskDialog *iadesor2 = nullptr;

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent *event) override;
    // Swallows the keys typed into the hall list.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    // anamenu_frm.cpp: the layout and the connections of every handler.
    void buildLayout();
    void connectHandlers();
    void applyVisibility(const QMap<QString, bool> &visible);
    void applyGridLocalizer();
    // anamenu_tables.cpp: the elapsed time and price preview of the table's timed line, on the panel
    // just read; a free table's waiter and covers, then order entry.
    void oyunSuresi(const TablePanel &panel);
    void openFreeTable();
    // anamenu_menu.cpp: a guarded entry (modes 1903 and 5858) and a service-code entry (mode 3456).
    void guardedEntry(int mode, const QString &instanceName, bool timerOff);
    bool entryWindowExists(int mode, const QString &instanceName) const;
    // bills/dispatch_buttons.cpp.
    void connectBillButtons();
    void connectPaymentButtons();
    bool serviceCodeGiven();
    void FormKeyPress(QKeyEvent *event);

    // The window's components (its other components are children of the views, found by their names).
    TableMapView *grid = nullptr;
    QListWidget *salonliste = nullptr;
    QListWidget *DBAdvCardList1 = nullptr;
    QTabWidget *AdvOfficePager2 = nullptr;
    TablePanelView *mssdetya = nullptr;
    ManagementPage *syonet = nullptr;
    QCheckBox *yazdirma = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ClientAyarlar1 = nullptr;
    // The context fields on the hidden panel, and the print line buffer.
    QLineEdit *cash_ed = nullptr;
    QLabel *lblpcadi = nullptr;
    QPlainTextEdit *mmo1 = nullptr;
    QTimer *tmr = nullptr;
    TaskDialog *notbrk = nullptr;
    AlertWindow *haberver = nullptr;
    SplashScreen *AdvSmoothSplashScreen1 = nullptr;

    Options m_options;
    Db *m_db = nullptr;
    Context m_context;
    // The table whose lines the panel shows; empty when its lines grid was emptied.
    std::optional<TableRef> m_panelTable;
    // Fills the panel with a whole read of the current table.
    TablePanel showWholePanel();
    // reopenTable, returning what it read.
    TablePanel loadTable();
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
    PaymentEntries m_payment;

    // anamenu_adjust.cpp: the bill adjustments of the current table (new unit price, service and
    // discount by amount and percentage, covers, cover price, an item on the house).
public Q_SLOTS:
    void btn9Click();
    void btn11Click();
    void btn15Click();
    void btn13Click();
    void btn12Click();
    void kuv_edClick();
    void kvdgeClick();
    void ktpClick();
    void kftClick();
    void btnurunikramClick();

private:
    void connectAdjustmentButtons();
    // The current table with its lines loaded into the panel, with at least one line.
    bool currentTableHasLines() const;
    // The QD_ID of the line selected in the lines grid (the first line when none is selected).
    std::optional<qint64> selectedLine() const;
    // The service (pad mode 12 or 13) and discount (pad mode 10 or 11) questions and their writes.
    std::optional<double> askPadAmount(int padMode, bool rightAsked, int codeMode);
    void askService(int padMode);
    void askDiscount(int padMode);
    // anamenu_transfer.cpp: "Masa Transfer" and "Ürün Transfer" remember the current table (and line) as
    // the source of a pending transfer; the next click on the map takes the clicked table as its target
    // and runs masatransfer or uruntransfer.
public Q_SLOTS:
    void btn_hes_transClick();
    void btn_transClick();

public:
    void masatransfer();
    void uruntransfer();
    // The numeric pad that asks an item transfer's quantity and the service and discount amounts.
    void setTransferPad(Tindt_frm *pad) { m_transferPad = pad; }

private:
    void connectTransferButtons();
    Tindt_frm *m_transferPad = nullptr;
    // anamenu_customer.cpp: "Cari Seç", the customer picker on the current table.
public:
    // The picker "Cari Seç" shows; handing it over connects the button.
    void setCustomerPicker(class Tcarisec_frm *picker);
public Q_SLOTS:
    void AdvGlowButton18Click();

private:
    Tcarisec_frm *carisec_frm = nullptr;
};

} // namespace molvet
