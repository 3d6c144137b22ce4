#pragma once

#include "platform/window_base.h"

#include <QString>

class QLabel;
class QPushButton;
class QTabWidget;

namespace molvet {

class DataGrid;
class Db;
class Tcarisec_frm;
class Tkasagiris_frm;

namespace report {
class Report;
}

// "Cari işlem Detayları": the hub of the customer accounts. An account chosen in the customer picker
// shows its movements, its monthly totals, its open purchase invoices and its yearly totals on four
// read-only pages; the buttons open the cash entry, the bill history and the customer cards, and print
// the movements through the main window's report.
class Tcariislemdetay_frm : public MolvetWindow {
    Q_OBJECT
public:
    Tcariislemdetay_frm(Db &db, report::Report &dorek, QWidget *parent = nullptr);

    void setCustomerPicker(Tcarisec_frm *picker) { carisec_frm = picker; }
    void setCashEntryWindow(Tkasagiris_frm *window) { kasagiris_frm = window; }
    void setBillHistoryWindow(QDialog *window) { adisyondokum_frm = window; }
    void setCardsWindow(QDialog *window) { caritanim_frm = window; }

    // The account shown (its HESNO), empty before one is chosen.
    const QString &account() const { return m_hesno; }
    // Shows the account's four lists.
    void showAccount(const QString &hesno, const QString &name);

public Q_SLOTS:
    void AdvGlowButton1Click();
    void AdvGlowButton2Click();
    void AdvGlowButton3Click();
    void AdvGlowButton4Click();
    void AdvGlowButton5Click();
    void AdvGlowButton6Click();

private:
    void buildContents() override;
    void reload();

    Db &m_db;
    report::Report &dorek;
    Tcarisec_frm *carisec_frm = nullptr;
    Tkasagiris_frm *kasagiris_frm = nullptr;
    QDialog *adisyondokum_frm = nullptr;
    QDialog *caritanim_frm = nullptr;
    QString m_hesno;

    QTabWidget *islemler = nullptr;
    QPushButton *AdvGlowButton1 = nullptr, *AdvGlowButton2 = nullptr, *AdvGlowButton3 = nullptr,
                *AdvGlowButton4 = nullptr, *AdvGlowButton5 = nullptr, *AdvGlowButton6 = nullptr;
    QLabel *hesap = nullptr;
    QTabWidget *sayfalar = nullptr;
    DataGrid *oku = nullptr;
    DataGrid *ayy = nullptr;
    DataGrid *fatu = nullptr;
    DataGrid *gtop = nullptr;
};

} // namespace molvet
