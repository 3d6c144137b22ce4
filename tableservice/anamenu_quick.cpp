// The main window's quick-sale cards.
#include "anamenu_frm.h"

namespace molvet {

void Tanamenu_frm::DBAdvCardList1Click() {}

} // namespace molvet
