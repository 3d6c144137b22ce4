#pragma once

#include "app/data/terminal_row.h"
#include "platform/window_base.h"
#include "tableservice/ekle/order_entry.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <optional>

class QCheckBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSerialPort;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace molvet {

class Db;
class KeypadEntry;
class MainWindowOps;
class Toz_ekle_frm;
class Tsifresor_frm;
struct Context;

// The questions and refusals of order entry.
namespace order_prompts {
inline const TaskText NoProduct{QStringLiteral("Ürün Seçiniz "), QStringLiteral("Hiç Bir Ürün Seçilmedi"),
                                QStringLiteral("Hiç Ürün Seçilmediği İçin İşlem İptal Edilecek")};
inline const TaskText NoPrice{QStringLiteral("Ürünün Satış Fiyatı Sıfır"),
                              QStringLiteral("Ürünün Satış Fiyatı Olmadıgı İçin İşlem Edildi"),
                              QStringLiteral("Seçili Ürün İçin Fiyat Yönetimden Giriniz")};
inline const TaskText NoCredit{QStringLiteral("KREDI YETERSIZ"), QStringLiteral("Kredi Bakiye Yetersiz"),
                               QStringLiteral("KREDI YETERSIZ")};
// A quantity above 10: answered by AnswerGoOn or AnswerStop.
inline const TaskText MoreThanTen{
    QStringLiteral("10 dan Fazla Girdiniz"), QStringLiteral("İşleme Devam Etmek istiyormusunuz ?"),
    QStringLiteral("Devam Etmek İçin Onaylayınız"), QStringLiteral("D I K K A T"), TaskDialog::Icon::Question};
inline constexpr int AnswerGoOn = 100;
inline constexpr int AnswerStop = 101;
// The scale's port could not be opened; the content is followed by the port's name.
inline const TaskText ScalePortClosed{
    QStringLiteral("Terazi Bağlantısı Açılamadı"), QStringLiteral("Terazi Portu: "),
    QStringLiteral("Terazinin bağlı olduğu portu terminal ayarlarından kontrol ediniz")};
inline const TaskText ScaleNoWeight{QStringLiteral("Teraziden Ağırlık Okunamadı"),
                                    QStringLiteral("Terazi Ağırlık Göndermedi"),
                                    QStringLiteral("Ürünü terazinin üzerine koyup tekrar deneyiniz")};
// The message box of an add refused on the daily stock.
inline const QString OutOfStock = QStringLiteral("Ürün Kalmadı");
// The ticked extras do not fit the line's note together with the note typed.
inline const TaskText NoteTooLong{QStringLiteral("Not Çok Uzun"),
                                  QStringLiteral("Not ve Seçilen Ekstralar Sipariş Notuna Sığmıyor"),
                                  QStringLiteral("Notu Kısaltınız veya Daha Az Ekstra Seçiniz")};
} // namespace order_prompts

// The order-entry window: the waiter picks a group and a product, types a quantity, ticks extras,
// chooses a portion and adds the line to the current table; quick codes, weighed barcodes, the scale
// and the waste booking work from here too. It is left by "Gönder", "Kaydet" or "Beklet".
class Tekle_frm : public MolvetWindow {
    Q_OBJECT
public:
    // The window works on the main window's context and refreshes the main window through main.
    Tekle_frm(Db &db, MainWindowOps &main, QWidget *parent = nullptr);
    ~Tekle_frm() override;

    void setOptionsWindow(Toz_ekle_frm *window) { m_options = window; }
    void setCodeDialog(Tsifresor_frm *dialog) { m_code = dialog; }
    // How long the scale may stay silent between characters (4000 ms; tests shorten it).
    void setScaleTimeoutMs(int ms) { m_scaleTimeoutMs = ms; }

    // The extras offered for the chosen product, with their ticks.
    const QList<ExtraRow> &sannal() const { return m_sannal; }
    // The values captured when the window opened.
    const OpeningValues &opening() const { return m_opening; }
    PriceCarrier fiyCarrier() const { return m_fiy; }

public Q_SLOTS:
    void AdvSmoothTileList2TileClick(QListWidgetItem *tile);
    void AdvSmoothTileList1TileClick(QListWidgetItem *tile);
    void AdvSmoothTileList1TileDblClick(QListWidgetItem *tile);
    void pnlSonucClick();
    void btnBtnEkleClick();
    void btn3Click();
    void btn1Click();
    void btn4Click();
    void btn5Click();
    void btn6Click();
    void btn2Click();
    void edt_urunChange();
    void cxGrid1DBTableView1DblClick();
    void h_adetClick();
    void h_kodClick();
    void lblbarkodmdjClick();

protected:
    void buildContents() override;
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidget *AdvSmoothTileList2 = nullptr;
    QListWidget *AdvSmoothTileList1 = nullptr;
    QPushButton *pnlSonuc = nullptr;
    KeypadEntry *m_keypad = nullptr; // the quantity keys over pnlSonuc
    QPushButton *btnSifir = nullptr, *btnBir = nullptr, *btnIki = nullptr, *btnUc = nullptr, *btnDort = nullptr,
                *btnBes = nullptr, *btnAlti = nullptr, *btnYedi = nullptr, *btnSekiz = nullptr, *btnDokuz = nullptr,
                *btnNokta = nullptr;
    QPushButton *btnBtnEkle = nullptr, *btn3 = nullptr, *btn1 = nullptr, *btn4 = nullptr, *btn5 = nullptr,
                *btn6 = nullptr, *btn2 = nullptr;
    QRadioButton *b15d = nullptr, *b15 = nullptr, *b15t = nullptr, *az = nullptr;
    QCheckBox *tektek = nullptr, *teraziaktf = nullptr;
    QPushButton *lblbarkodmdj = nullptr;
    QLabel *lblmasa = nullptr;
    QLineEdit *h_kod = nullptr, *h_adet = nullptr;
    QTabWidget *AdvNavBar1 = nullptr;
    QWidget *AdvNavBarPanel2 = nullptr, *AdvNavBarPanel1 = nullptr;
    QTableWidget *cxGrid2DBTableView1 = nullptr; // the extras (sannal)
    QTableWidget *cxGrid1DBTableView1 = nullptr; // the queued lines (eklenenler); QT_ID in Qt::UserRole
    QLineEdit *edt_grup = nullptr, *edt_urun = nullptr, *fiy = nullptr;
    QDateEdit *tarih = nullptr;
    QSerialPort *ComPort1 = nullptr;

    // The layout, built in parts: the tiles, the entry row, the keypad with the portions, the buttons,
    // the two lists, the hidden fields; then the connections of the handlers.
    void buildLayout();
    QVBoxLayout *buildTiles();
    void buildEntryRow(QVBoxLayout *side);
    QGridLayout *buildKeypad();
    QGridLayout *buildButtons();
    QTabWidget *buildLists();
    void buildHiddenFields();
    void connectComponents();
    // The add with the quantity of the keypad, or with a weighed quantity; mars holds it for the course call.
    void addLine(std::optional<double> weighed, bool mars);
    // The add of the line entered, with its questions; whether it completed.
    bool enterLine(std::optional<double> weighed, bool mars);
    // The queued lines of the table (its print queue) read whole, the rows shown kept where they have not
    // changed; then the table line of the header given, or of the header read.
    void refreshQueued(const TableHeader *header = nullptr);
    // The queue rows added since the list was filled (QT_ID after the last shown).
    void showNewQueued();
    void showQueued(int r, const QueuedLine &q);
    // The table, its waiter and its amount due, above the keypad.
    void showTableInfo(const TableHeader &header);
    QString shownWaiter(const TableHeader &header) const;
    void showExtras(const QList<ExtraRow> &rows);
    void readTicks();
    void showPanel(QWidget *panel);
    Portion portion() const;
    void leave();
    // The options window's answer, or this window's own when there is none.
    QString marker() const;
    void setMarker(const QString &marker);
    QString note() const;
    void setNote(const QString &note);
    double edttop() const;
    void setEdttop(double value);
    // The marker, the note and the extra price back to "nothing prepared".
    void resetPrepared();
    // Order entry on the context's request as it stands.
    OrderEntry orderEntry() const;

    Db &m_db;
    MainWindowOps &m_main;
    Context &m_context;
    // The terminal's row as the window read it when it was shown.
    TerminalRow m_terminal;
    Toz_ekle_frm *m_options = nullptr;
    Tsifresor_frm *m_code = nullptr;
    QList<ExtraRow> m_sannal;
    OpeningValues m_opening;
    PriceCarrier m_fiy;
    QString m_productCode;
    // The product row read for the group and product entered last.
    struct Chosen {
        QString grup, urun;
        std::optional<ProductRow> row;
    } m_chosen;
    QSqlRecord m_fastRow;
    double m_quickQuantity = 0;
    int m_scaleTimeoutMs = 4000;
    QString m_marker = QStringLiteral("0");
    QString m_note;
    double m_edttop = 0;
    // The table whose queue the list shows, and the highest QT_ID shown.
    std::optional<TableRef> m_queuedTable;
    qlonglong m_lastQueued = 0;
};

} // namespace molvet
