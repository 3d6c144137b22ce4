// Kitchen sending, the food ticket and the course call of the main window.
#include "anamenu_frm.h"

namespace molvet {

void Tanamenu_frm::btnGonderClick() {}
void Tanamenu_frm::abiyer() {}
void Tanamenu_frm::btn18Click() {}

} // namespace molvet
