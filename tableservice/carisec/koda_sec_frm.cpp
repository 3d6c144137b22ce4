#include "koda_sec_frm.h"

namespace molvet {

Tkoda_sec_frm::Tkoda_sec_frm(QWidget *parent)
    : MolvetWindow(QStringLiteral("koda_sec_frm"), QStringLiteral("Oda Sec"),
                   {.translated = false, .escapeCloses = true, .taskDialog = false}, parent) {
    // An empty window still has room for its caption and its close where no window manager draws them.
    setMinimumSize(240, 120);
}

} // namespace molvet
