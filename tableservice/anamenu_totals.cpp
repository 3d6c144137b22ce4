// The totals recomputation of the current table and the timed-item update.
#include "anamenu_frm.h"

namespace molvet {

void Tanamenu_frm::servis_auto() {}
void Tanamenu_frm::servis_auto2() {}
void Tanamenu_frm::oyunekleClick() {}

} // namespace molvet
