#pragma once

#include "tableservice/ekle/order_entry.h"

#include <QDialog>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSerialPort;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace molvet {

class Db;
class TaskDialog;
class Tanamenu_frm;
class Toz_ekle_frm;
class Tsifresor_frm;
struct Context;

// The order-entry window: the waiter picks a group and a product, types a quantity, ticks extras,
// chooses a portion and adds the line to the current table; quick codes, weighed barcodes, the scale
// and the waste booking work from here too. It is left by "Gönder", "Kaydet" or "Beklet".
class Tekle_frm : public QDialog {
    Q_OBJECT
public:
    Tekle_frm(Db &db, Context &context, Tanamenu_frm *main, QWidget *parent = nullptr);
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
    void btnBirClick();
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
    // The window is left only by its three exits; Escape does not close it.
    void reject() override {}

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    QListWidget *AdvSmoothTileList2 = nullptr;
    QListWidget *AdvSmoothTileList1 = nullptr;
    QPushButton *pnlSonuc = nullptr;
    QPushButton *btnSifir = nullptr, *btnBir = nullptr, *btnIki = nullptr, *btnUc = nullptr, *btnDort = nullptr,
                *btnBes = nullptr, *btnAlti = nullptr, *btnYedi = nullptr, *btnSekiz = nullptr, *btnDokuz = nullptr,
                *btnNokta = nullptr;
    QPushButton *btnBtnEkle = nullptr, *btn3 = nullptr, *btn1 = nullptr, *btn4 = nullptr, *btn5 = nullptr,
                *btn6 = nullptr, *btn2 = nullptr;
    QRadioButton *b15d = nullptr, *b15 = nullptr, *b15t = nullptr, *az = nullptr;
    QCheckBox *tektek = nullptr, *teraziaktf = nullptr;
    QPushButton *lblbarkodmdj = nullptr;
    QLineEdit *h_kod = nullptr, *h_adet = nullptr;
    QTabWidget *AdvNavBar1 = nullptr;
    QWidget *AdvNavBarPanel2 = nullptr, *AdvNavBarPanel1 = nullptr;
    QTableWidget *cxGrid2DBTableView1 = nullptr; // the extras (sannal)
    QTableWidget *cxGrid1DBTableView1 = nullptr; // the queued lines (eklenenler); QT_ID in Qt::UserRole
    QLineEdit *edt_grup = nullptr, *edt_urun = nullptr, *fiy = nullptr;
    QDateEdit *tarih = nullptr;
    TaskDialog *TaskDialog1 = nullptr;
    QSerialPort *ComPort1 = nullptr;

private:
    void FormShow();
    void buildLayout();
    // The add with the quantity of the keypad, or with a weighed quantity; mars holds it for the course call.
    void addLine(std::optional<double> weighed, bool mars);
    void refreshQueued();
    void showExtras(const QList<ExtraRow> &rows);
    void readTicks();
    void showPanel(QWidget *panel);
    Portion portion() const;
    void tell(const QString &instruction, const QString &content, const QString &expanded);
    void conversionError(const QString &entry);
    void leave();
    // The options window's answer, or this window's own when there is none.
    QString marker() const;
    void setMarker(const QString &marker);
    QString note() const;
    void setNote(const QString &note);
    double edttop() const;
    void setEdttop(double value);

    Db &m_db;
    Context &m_context;
    Tanamenu_frm *m_main;
    OrderEntry m_entry;
    Toz_ekle_frm *m_options = nullptr;
    Tsifresor_frm *m_code = nullptr;
    QList<ExtraRow> m_sannal;
    OpeningValues m_opening;
    PriceCarrier m_fiy;
    QString m_productCode;
    QSqlRecord m_fastRow;
    double m_quickQuantity = 0;
    int m_scaleTimeoutMs = 4000;
    QString m_marker = QStringLiteral("0");
    QString m_note;
    double m_edttop = 0;
};

} // namespace molvet
