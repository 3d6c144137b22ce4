// "Cari Seç": the customer picker on the current table. A chosen account (or room) goes into the table's
// header and the totals are recomputed with it (an account's own discount applies), in one transaction;
// then the map is redrawn.
#include "anamenu_frm.h"

#include "app/db/db.h"
#include "tableservice/anamenu/table_panel_view.h"
#include "tableservice/carisec/carisec_frm.h"
#include "tableservice/carisec/customer_picker.h"
#include "tableservice/common/table_opening.h"

namespace molvet {

void Tanamenu_frm::setCustomerPicker(Tcarisec_frm *picker) {
    const bool first = carisec_frm == nullptr;
    carisec_frm = picker;
    if (!first)
        return;
    connect(mssdetya, &TablePanelView::AdvGlowButton18Clicked, this, &Tanamenu_frm::AdvGlowButton18Click);
}

void Tanamenu_frm::AdvGlowButton18Click() {
    if (!carisec_frm || !m_db || m_context.masano.isEmpty())
        return;
    // Only a table with lines.
    if (!TableOpening(*m_db).hasLines(m_context.pos_ed, m_context.masano))
        return;
    carisec_frm->clearNameSearch();
    carisec_frm->pick(PickerMode::Table);
    if (m_context.panel.cari_ed.isEmpty())
        return;
    TotalsResult totals;
    if (!CustomerPicker(*m_db).putOnTable(m_context.currentTable(), m_context.panel.cari_ed, &totals))
        return;
    if (totals.nonDiscountTotal)
        m_context.NonDiscountTotal = *totals.nonDiscountTotal;
    // The panel shows the table with its customer at once.
    reopenTable();
    sayfa();
}

} // namespace molvet
