#pragma once

#include "payment/close/closing.h"
#include "payment/hesap/payment_lines.h"
#include "platform/window_base.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

namespace molvet {

class Db;
class KeypadEntry;
class MainWindowOps;
class Todenmez_detay_frm;
class Tsifresor_frm;
struct Context;

// The outside back-office link of a terminal that hands checks to it could not be opened.
inline const QString OutsideLinkFailed = QStringLiteral("IBM Sunucu Baglantı Hatası");

// The refusal of an amount below 0 typed into the grid.
inline const TaskText NegativeAmount{QStringLiteral("Ödeme Tutarı Sıfırdan Küçük Olamaz"), QString(), QString(),
                                     QStringLiteral("D I K K A T"), TaskDialog::Icon::Warning};

// The payment window: one payment line per payment type offered at the till, the amount due spread
// over them on the keypad, and the closes: "Hesap Al" (and "Seç Kapat", which puts the whole amount
// on the selected line first), the complimentary ("Ikram") and the unpaid ("Ödenmez") close. "&Kapat"
// leaves the table billed and drops its payment lines. The opener sets the amount due before it shows
// the window. The closes are those of Closing; the window asks and prints for them.
class Thesap_frm : public MolvetWindow {
    Q_OBJECT
public:
    Thesap_frm(Db &db, Context &context, MainWindowOps &main, QWidget *parent = nullptr);
    ~Thesap_frm() override;

    void setCodeDialog(Tsifresor_frm *dialog) { m_code = dialog; }
    void setReasonWindow(Todenmez_detay_frm *window) { odenmez_detay_frm = window; }
    // The invoice window "&Fatura" opens; without one the button does nothing.
    void setInvoiceWindow(QDialog *window) { fatura_frm = window; }

    // The amount due (tutar_ed), written by the opener.
    void setAmountDue(double amount);
    double amountDue() const { return m_due; }

public Q_SLOTS:
    void btnSifirClick();
    void btnGeriAlClick();
    void btnSilClick();
    void btn4Click();
    void btn5Click();
    void dbgrd1CellClick(int row, int column);
    void nakit_edPropertiesChange();
    void puzeriClick();
    void puzeriPropertiesChange();
    void btn1Click();
    void SpeedButton1Click();
    void btn2Click();
    void btn3Click();
    void btn_ikramClick();
    void btn_odenmezClick();

protected:
    void buildContents() override;
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The keypad's target.
    enum class Target { Line = 1, Received = 3, None = 5 };

    void FormCreate();
    void buildLayout();
    PaymentLines paymentLines() const;
    void showLines();
    int currentSira() const;
    void dbgrd1ItemChanged(QTableWidgetItem *item);
    void setTarget(Target target);
    Target target() const;
    KeypadEntry *targetEntry() const;
    // Runs a close with the window's prompts and print-outs; a close that closed the table ends the
    // window.
    void runClose(const std::function<CloseResult(Closing &)> &close);
    // What the closes of the window are decided against: the table as the window opened, or as it stood
    // at a close refused because it had changed since (the amount due then follows it).
    void readBasis();

    Db &m_db;
    Context &m_context;
    MainWindowOps &m_main;
    Tsifresor_frm *m_code = nullptr;
    Todenmez_detay_frm *odenmez_detay_frm = nullptr;
    QDialog *fatura_frm = nullptr;
    // The outside back-office database while this terminal hands checks to it; null otherwise.
    std::unique_ptr<Db> m_outside;
    double m_due = 0;
    ClosingBasis m_basis;

    QTabWidget *AdvOfficePager1 = nullptr;
    QTableWidget *dbgrd1 = nullptr;
    QLineEdit *tutar_ed = nullptr, *puzeri = nullptr, *p1 = nullptr, *nakit_ed = nullptr, *bak = nullptr;
    QDateEdit *tarih = nullptr;
    QPushButton *btnYedi = nullptr, *btnSekiz = nullptr, *btnDokuz = nullptr, *btnDort = nullptr, *btnBes = nullptr,
                *btnAlti = nullptr, *btnBir = nullptr, *btnIki = nullptr, *btnUc = nullptr, *btnSifir = nullptr,
                *btnUcSifir = nullptr, *btnNokta = nullptr, *btnGeriAl = nullptr, *btnSil = nullptr, *btn4 = nullptr,
                *btn5 = nullptr;
    QPushButton *btn1 = nullptr, *SpeedButton1 = nullptr, *btn3 = nullptr, *btn2 = nullptr, *btn_ikram = nullptr,
                *btn_odenmez = nullptr, *btn7 = nullptr;
    KeypadEntry *m_nakit = nullptr;
    KeypadEntry *m_puzeri = nullptr;

    // hesap_exchange.cpp: the page "Döviz Bozdurma" (foreign cash exchanged at the day's rate) and the
    // hotel room charge "Oda Kredi".
public Q_SLOTS:
    void dvzExit();
    void mikPropertiesChange();
    void AdvGlassButton1Click();
    void btn7Click();

private:
    // The exchange page's components, on the page made by buildLayout; btn7 connected.
    void buildExchangePage();
    // The currencies read again and the page emptied, when the window is shown.
    void showExchangePage();
    QComboBox *dvz = nullptr;
    QLineEdit *fiy = nullptr, *mik = nullptr, *topla = nullptr;
    QLabel *lbldz1 = nullptr;
    QPushButton *AdvGlassButton1 = nullptr;
};

} // namespace molvet
