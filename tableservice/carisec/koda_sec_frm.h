#pragma once

#include "platform/window_base.h"

namespace molvet {

// "Oda Sec": created at start-up with the other windows; it has no components and nothing opens it.
class Tkoda_sec_frm : public MolvetWindow {
    Q_OBJECT
public:
    explicit Tkoda_sec_frm(QWidget *parent = nullptr);
};

} // namespace molvet
