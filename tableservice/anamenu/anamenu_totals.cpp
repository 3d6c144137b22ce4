// The totals recomputation of the current table and of an item transfer's source table, and the
// timed-item update. Nothing is shown and no audit row is written; a database error reaches the
// standard error box and stops the remaining steps.
#include "anamenu_frm.h"

#include "tableservice/common/totals.h"

namespace molvet {

void Tanamenu_frm::servis_auto() {
    Totals totals(*m_db);
    const TotalsResult r = totals.recompute(m_context.pos_ed, m_context.masano, TotalsKind::CurrentTable);
    if (r.nonDiscountTotal)
        m_context.NonDiscountTotal = *r.nonDiscountTotal;
    // The cached header of the current table follows what was written.
    m_context.masahar = readHeader(*m_db, m_context.currentTable());
}

void Tanamenu_frm::servis_auto2() {
    Totals totals(*m_db);
    const TotalsResult r = totals.recompute(m_context.edtpos, m_context.edtumasa, TotalsKind::TransferSource);
    if (r.nonDiscountTotal)
        m_context.NonDiscountTotal = *r.nonDiscountTotal;
    if (m_context.edtpos == m_context.pos_ed && m_context.edtumasa == m_context.masano)
        m_context.masahar = readHeader(*m_db, m_context.currentTable());
}

void Tanamenu_frm::oyunekleClick() {
    if (m_context.masano.isEmpty())
        return;
    Totals totals(*m_db);
    if (totals.timedProducts().isEmpty())
        return;
    // Every timed line of the table is priced from the same elapsed minutes.
    totals.repriceTimedLines(m_context.pos_ed, m_context.masano, m_context.oyunekle, m_context.zaman);
    m_context.tane = 0;
    servis_auto();
    btnGonderClick();
}

} // namespace molvet
