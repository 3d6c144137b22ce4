#pragma once

#include "app/context.h"
#include "app/db/db.h"
#include "payment/fatura/invoice.h"
#include "platform/window_base.h"
#include "report/report.h"

#include <QString>

#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;

namespace molvet {

class Tcarisec_frm;

// "Fatura Detayları": the invoice of the current table before payment. The buyer comes from the table's
// customer card or the picker; "Yazdır" prints the text invoice on the hall's official-bill printer,
// "Ekran" the template "invoice" through the report engine. Nothing is written to the database.
class Tfatura_frm : public MolvetWindow {
    Q_OBJECT
public:
    Tfatura_frm(Db &db, Context &context, QWidget *parent = nullptr);

    void setCustomerPicker(Tcarisec_frm *picker) { carisec_frm = picker; }
    // How "Ekran" prints the prepared report; the program shows the print dialog and prints on the
    // chosen printer.
    void setReportPrinter(std::function<void(report::Report &)> printer) { m_printReport = std::move(printer); }
    // The wait of the sheet write loop (tests hand in their own) and the folder of the spool file.
    void setPause(bills::Pause *pause) { m_pause = pause; }
    void setSpoolDir(const QString &dir) { m_spoolDir = dir; }

    report::Report &fatura() { return *m_fatura; }

public Q_SLOTS:
    void tmu295Click();
    void btn2Click();
    void btn1Click();
    void btncmdiptalClick();

protected:
    void buildContents() override;
    void FormShow() override;

private:
    void FormClose();
    void fillGrid();

    Db &m_db;
    Context &m_context;
    Tcarisec_frm *carisec_frm = nullptr;
    report::Report *m_fatura = nullptr;
    std::function<void(report::Report &)> m_printReport;
    bills::BusyWaitPause m_busyWait;
    bills::Pause *m_pause = &m_busyWait;
    QString m_spoolDir;
    InvoiceOpening m_opening;
    // The folded copies of the header edits, kept by their change handlers.
    InvoiceBuyer m_folded;

    QDateEdit *tarih = nullptr;
    QTimeEdit *saat = nullptr;
    QLineEdit *Txtisim = nullptr, *txtAdres = nullptr, *txtAdres2 = nullptr, *txtMusVd = nullptr, *txtMusVdNo = nullptr,
              *edtkart = nullptr, *txtTutar = nullptr, *edtservis = nullptr, *edtalt = nullptr;
    QLabel *lblgizli = nullptr;
    QCheckBox *chk1 = nullptr, *chk2 = nullptr;
    QTableWidget *cxGrid1 = nullptr;
    QPushButton *tmu295 = nullptr, *btn2 = nullptr, *btn1 = nullptr, *btncmdiptal = nullptr;
    QPlainTextEdit *mmo1 = nullptr;
};

} // namespace molvet
