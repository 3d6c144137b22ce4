// The main window's bill buttons: "Adisyon" (btnFis), "Mali Adisyon" (AdvGlowButton17, the incremental
// official bill) and "Resmi Adisyon" (mayazz2, which presses the hidden "A", btnresmiadisyon: the full
// official bill). Members of the main window kept beside the bill library, which sits above the
// table-service folder; the main window's task dialog answers the bill prompts.
#include "tableservice/anamenu/anamenu_frm.h"

#include "app/db/db.h"
#include "bills/bill_context.h"
#include "bills/bill_printer.h"
#include "bills/dispatch.h"
#include "bills/official/official_bill.h"
#include "bills/sheet_paging.h"
#include "tableservice/anamenu/table_panel_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QScopeGuard>

#include <functional>

namespace molvet {

namespace {

// The bill prompts on the main window's task dialog; the new-sheet notice is confirmed by its OK.
class WindowPrompts : public bills::BillPrompts {
public:
    explicit WindowPrompts(std::function<void(const TaskText &)> show) : m_show(std::move(show)) {}
    void tell(const TaskText &text) override { m_show(text); }
    bool newSheet(const TaskText &text) override {
        m_show(text);
        return true;
    }

private:
    std::function<void(const TaskText &)> m_show;
};

// The hourglass while a print-out is composed and written.
auto hourglass() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QApplication::restoreOverrideCursor(); });
}

} // namespace

void Tanamenu_frm::connectBillButtons() {
    connect(mssdetya, &TablePanelView::btnFisClicked, this, &Tanamenu_frm::btnFisClick);
    connect(mssdetya, &TablePanelView::AdvGlowButton17Clicked, this, &Tanamenu_frm::btnCClick);
    connect(mssdetya, &TablePanelView::btnresmiadisyonClicked, this, &Tanamenu_frm::btnresmiadisyonClick);
}

void Tanamenu_frm::btnFisClick() {
    if (!m_db)
        return;
    WindowPrompts prompts([this](const TaskText &text) { tell(text); });
    bills::BusyWaitPause pause;
    bills::BillDispatch::Steps steps;
    steps.timedItemUpdate = [this](const TableHeader &read) {
        // The update works on the context's header and leaves it as it wrote it.
        m_context.masahar = read;
        oyunekleClick();
        return m_context.masahar;
    };
    // The print-out's day is kept after the dispatch's own.
    bills::BillPrintResult printed;
    steps.print = [&](int format, double bill) {
        const auto restore = hourglass();
        bills::BillRequest request = bills::billRequest(m_context);
        request.bill = bill;
        printed = bills::BillPrinter(*m_db, request, prompts, pause).print(format);
        return printed.printed;
    };
    const bills::BillDispatch::Result result =
        bills::BillDispatch(*m_db, bills::dispatchRequest(m_context)).print(yazdirma && yazdirma->isChecked(), steps);
    using Outcome = bills::BillDispatch::Outcome;
    const Outcome outcome = bills::keepDispatch(m_context, result);
    bills::keepBillPrint(m_context, printed);
    switch (outcome) {
    case Outcome::Nothing:
    case Outcome::NotPrinted:
        return;
    case Outcome::PriceMissing:
        tell(bills::bill_dispatch::PriceMissing);
        return;
    case Outcome::NoFormatChosen:
        tell(bills::bill_dispatch::NoFormatChosen);
        return;
    case Outcome::UnknownFormat:
        tell(bills::bill_dispatch::UnknownFormat);
        return;
    case Outcome::NumberedOnly:
    case Outcome::Printed:
        // The table counts as billed now: the stage buttons follow.
        masa_yenile();
        return;
    }
}

void Tanamenu_frm::btnCClick() {
    if (!m_db || m_context.masano.isEmpty())
        return;
    WindowPrompts prompts([this](const TaskText &text) { tell(text); });
    bills::BusyWaitPause pause;
    const auto restore = hourglass();
    bills::OfficialBillPrinter(*m_db, bills::billRequest(m_context), prompts, pause).printIncremental();
}

void Tanamenu_frm::btnresmiadisyonClick() {
    if (!m_db || m_context.masano.isEmpty())
        return;
    WindowPrompts prompts([this](const TaskText &text) { tell(text); });
    bills::BusyWaitPause pause;
    bool printed = false;
    {
        const auto restore = hourglass();
        printed = bills::OfficialBillPrinter(*m_db, bills::billRequest(m_context), prompts, pause).printFull();
    }
    if (printed)
        masa_yenile();
}

} // namespace molvet
