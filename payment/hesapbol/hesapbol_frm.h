#pragma once

#include "app/db/db.h"
#include "payment/hesapbol/split_bill.h"
#include "platform/window_base.h"

#include <QList>
#include <QString>

#include <memory>

class QLabel;
class QLCDNumber;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableWidget;

namespace molvet {

class MainWindowOps;
struct Context;
class Tindt_frm;
class Tsifresor_frm;

// "Hesap Bölme / Ödeme": the table's lines on the left, the split list on the right, the payment types
// as cards and the amount to pay. "Hesap Al" posts the list as a bill of its own (SplitBill::post) and
// the window stays open on the rest of the table for the next part.
class Thesapbol_frm : public MolvetWindow {
    Q_OBJECT
public:
    Thesapbol_frm(Db &db, Context &context, MainWindowOps &main, QWidget *parent = nullptr);

    void setCodeDialog(Tsifresor_frm *code) { m_code = code; }
    void setNumericPad(Tindt_frm *pad) { m_pad = pad; }

    // The split list as it stands (tests read it; the window's grids show it).
    const SplitList &splitList() const { return m_split; }
    QString chosenPaymentType() const { return m_paymentType; }

    void done(int result) override;

public Q_SLOTS:
    void cxGrid1DBTableView1DblClick();
    void solaatClick();
    void cxGridDBTableView1DblClick();
    void AdvGlowButton3Click();
    void AdvGlowButton4Click();
    void DBAdvCardList1Click(QListWidgetItem *card);
    void AdvGlowButton2Click();
    void AdvGlowButton1Click();

protected:
    void buildContents() override;
    void FormShow() override;

private:
    void loadTableLines();
    void showSplitList();
    void showAmount();
    // A part posted: the list, the chosen type and the amount emptied, the table shown as it now stands.
    void afterPost();
    // FormClose and "Kapat": the unposted list is dropped.
    void FormClose();

    Db &m_db;
    Context &m_context;
    MainWindowOps &m_main;
    Tsifresor_frm *m_code = nullptr;
    Tindt_frm *m_pad = nullptr;
    std::unique_ptr<Db> m_outside;

    QList<TableLine> m_lines; // masadetay: the table's lines as the left grid shows them
    SplitList m_split;        // sanal
    QString m_paymentType;

    QTableWidget *cxGrid1 = nullptr;
    QTableWidget *cxGrid2 = nullptr;
    QLabel *m_footer = nullptr;
    QPushButton *solaat = nullptr, *AdvGlowButton1 = nullptr, *AdvGlowButton2 = nullptr, *AdvGlowButton3 = nullptr,
                *AdvGlowButton4 = nullptr;
    QListWidget *DBAdvCardList1 = nullptr;
    QLabel *Label1 = nullptr;
    QLCDNumber *para = nullptr;
};

// "Hesap Bölme" of the main window: the opening checks on its current table, then the window, with the
// main window's payment buttons disabled until its next table-panel refresh.
void openSplitBill(Db &db, MainWindowOps &main, Tsifresor_frm *code, Thesapbol_frm *window);

} // namespace molvet
