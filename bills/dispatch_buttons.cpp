// The main window's bill buttons: "Adisyon" (btnFis), "Mali Adisyon" (AdvGlowButton17, the incremental
// official bill) and "Resmi Adisyon" (mayazz2, which presses the hidden "A", btnresmiadisyon: the full
// official bill). Members of the main window kept beside the bill library, which sits above the
// table-service folder; the main window's task dialog answers the bill prompts.
#include "tableservice/anamenu/anamenu_frm.h"

#include "app/db/db.h"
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
    steps.timedItemUpdate = [this] { oyunekleClick(); };
    steps.print = [&](int format) {
        const auto restore = hourglass();
        return bills::BillPrinter(*m_db, m_context, prompts, pause).print(format);
    };
    using Outcome = bills::BillDispatch::Outcome;
    switch (bills::BillDispatch(*m_db, m_context).print(yazdirma && yazdirma->isChecked(), steps)) {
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
    bills::OfficialBillPrinter(*m_db, m_context, prompts, pause).printIncremental();
}

void Tanamenu_frm::btnresmiadisyonClick() {
    if (!m_db || m_context.masano.isEmpty())
        return;
    WindowPrompts prompts([this](const TaskText &text) { tell(text); });
    bills::BusyWaitPause pause;
    bool printed = false;
    {
        const auto restore = hourglass();
        printed = bills::OfficialBillPrinter(*m_db, m_context, prompts, pause).printFull();
    }
    if (printed)
        masa_yenile();
}

} // namespace molvet
