// "iade": the return of the selected sent line of the current table.
#include "anamenu_frm.h"

#include "app/context_audit.h"
#include "app/data/hall_settings.h"
#include "app/db/db.h"
#include "app/numbers.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "platform/clock.h"
#include "tableservice/anamenu/table_panel_view.h"
#include "tableservice/returns/returns.h"

#include <QScopeGuard>
#include <QTableView>

namespace molvet {

void Tanamenu_frm::connectReturnButton() {
    connect(mssdetya, &TablePanelView::btnIadeClicked, this, &Tanamenu_frm::btnIadeClick);
}

// The line number goes on as a double, the type Returns::line is called with here; whole numbers
// up to 2^53 survive the conversion exactly.
std::optional<double> Tanamenu_frm::selectedLineId() const {
    // The same line as every other handler of the page: the current one, else the first.
    const std::optional<qint64> line = selectedLine();
    if (!line)
        return std::nullopt;
    return double(*line);
}

// Runs in a fixed order: find the line, settle the quantity, ask for note and waste, write the
// return, then print, cancel or recompute. Nothing is written through Returns before giveBack, so
// leaving at an earlier question leaves the line as it was.
void Tanamenu_frm::btnIadeClick() {
    if (!m_db || m_context.masano.isEmpty())
        return;
    const std::optional<double> selected = selectedLineId();
    if (!selected)
        return;
    // Copied once, so both header reads, the hall settings and the cancel question refer to the
    // same table although dialogs run in between.
    const TableRef table = m_context.currentTable();
    Returns returns(*m_db, table);
    const std::optional<ReturnLine> line = returns.line(*selected);
    // A line with a negative total is left without a message; a total of exactly 0 passes.
    if (!line || line->total < 0)
        return;
    if (returns.waitingToSend(line->sil)) {
        tell(return_prompts::Unsent);
        return;
    }

    // The refresh waits while the quantity is asked and checked.
    stopRefresh();
    // Covers the early returns below: whichever one is taken, the refresh starts again.
    auto resume = qScopeGuard([this] { resumeRefresh(); });
    const HallSettings hall = readHall(*m_db, table.hall);
    double quantity = 1;
    bool codeAsked = false;
    // A line of exactly 1 in a hall without ask_back skips the dialog and keeps quantity 1. A
    // quantity of 3, or of 0.5, asks.
    if (hall.ask_back || line->adet != 1) {
        if (!sifresor_frm)
            return;
        // A user with the right to return, who then gives the quantity in the same dialog; or the
        // quantity alone.
        codeAsked = hall.ask_back;
        sifresor_frm->setTag(codeAsked ? CodeMode::ReturnRight : CodeMode::ReturnQuantity);
        sifresor_frm->exec();
        // The answer "0" becomes quantity 0, which the test below turns into a silent end.
        quantity = sifresor_frm->result() == QLatin1String("0") ? 0 : sifresor_frm->resultNumber();
    }
    if (quantity <= 0)
        return;
    // The header is read again here because the dialog may have stood open for a while; the line
    // is still the one read before it.
    switch (Returns::check(readHeader(*m_db, table).total, *line, quantity)) {
    case Returns::Check::HeaderBelowLine:
        return;
    case Returns::Check::TooMuch:
        tell(return_prompts::TooMuch);
        return;
    case Returns::Check::Allowed:
        break;
    }
    // Dismissed first, otherwise the guard would resume the refresh a second time when the method
    // ends. The note and waste questions below run with the refresh on.
    resume.dismiss();
    resumeRefresh();

    // Read again for this return, so iadenot and zayi come from the stored terminal settings and
    // not from an earlier copy.
    m_izinler = readTerminal(*m_db, m_context.lblpcadi);
    Returns::Request request;
    request.QD_ID = line->QD_ID;
    request.quantity = quantity;
    if (m_izinler.iadenot) {
        // Created at the first note and reused afterwards; the form is its parent and deletes it.
        if (!iadesor2) {
            iadesor2 = new TaskDialog(this);
            iadesor2->setObjectName(QStringLiteral("iadesor2"));
        }
        request.note = runInputTask(*iadesor2, return_prompts::Note, return_prompts::NoteWidth);
    }
    if (m_izinler.zayi)
        request.waste = ask(return_prompts::wasteQuestion(line->ReceteAdi),
                            {{return_prompts::AnswerYes, QStringLiteral("Evet")},
                             {return_prompts::AnswerNo, QStringLiteral("Hayır")}},
                            return_prompts::AnswerNo) == return_prompts::AnswerYes;
    // The operator of a code asked for this return; otherwise the cashier, whatever an earlier check left.
    request.auditWaiter = codeAsked ? logOperator(m_context) : m_context.cash_ed;
    request.cashier = m_context.cash_ed;
    // Without a valid tarih in the context the return is booked on the clock's date.
    request.day = m_context.tarih.isValid() ? m_context.tarih : Clock::today();

    // The quantity can still be refused here, after check allowed it. In the refused cases the
    // page is redrawn and nothing is printed or recomputed.
    const Returns::Outcome outcome = returns.giveBack(request);
    switch (outcome.result) {
    case Returns::Outcome::Result::Returned:
        break;
    case Returns::Outcome::Result::TooMuch:
        // Another terminal returned part of the line meanwhile.
        tell(return_prompts::TooMuch);
        masa_yenile();
        return;
    case Returns::Outcome::Result::LineGone:
    case Returns::Outcome::Result::HeaderBelowLine:
        masa_yenile();
        return;
    }

    if (hall.auto_print)
        btnGonderClick();
    const TableHeader after = readHeader(*m_db, table);
    // Cancelling is offered when both the total and Adsno are zero. A total of 0 with Adsno 7, or
    // a negative total, takes neither branch and goes straight to the last two steps.
    if (cents(after.total) == 0 && cents(after.Adsno) == 0) {
        if (ask(return_prompts::cancelQuestion(table.table),
                {{return_prompts::AnswerYes, QStringLiteral("Evet")},
                 {return_prompts::AnswerNo, QStringLiteral("Hayır")}},
                return_prompts::AnswerYes) == return_prompts::AnswerYes) {
            const Returns::Cancel cancel = returns.cancelTable(logOperator(m_context), m_context.log);
            // The cached header and adi_ed are replaced only after a cancel that took place, so a
            // refused one leaves the context as it was.
            if (cancel.cancelled) {
                m_context.masahar = cancel.header;
                m_context.adi_ed = cancel.header.Adsno;
                keepAudit(m_context, cancel.log, cancel.logDay);
            }
        }
    } else if (cents(after.total) > 0) {
        // Recomputes from the context's hall and table and refreshes the cached header before the
        // page is redrawn.
        servis_auto();
    }
    btnGonderClick();
    masa_yenile();
}

} // namespace molvet
