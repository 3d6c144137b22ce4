#pragma once

#include "tableservice/anamenu_frm.h"

#include <QString>

#include <functional>

class QApplication;

namespace molvet {

class Tanamenu_frm;
class Tdorek_data_frm;
class Tlogin_frm;
class Tsifresor_frm;
class Tindt_frm;

// The windows created at start-up; each lives until the program ends.
extern Tanamenu_frm *anamenu_frm;
extern Tdorek_data_frm *dorek_data_frm;
extern Tsifresor_frm *sifresor_frm;
extern Tindt_frm *indt_frm;
extern Tlogin_frm *login_frm;

struct StartupOptions {
    Tanamenu_frm::Options main;
    // The folder of ayar.INI and of the spool files: the current directory.
    QString dir;
    // The terminal key; empty = read it from this machine.
    QString terminalKey;
    // Starts a companion program; empty = the real launcher.
    std::function<bool(const QString &)> launcher;
};

// The start-up sequence of the main program: style and title, the main window, the data module,
// every other window in its order, then the login shown modally. Returns the exit code.
int runMolvet(QApplication &app, const StartupOptions &options = {});

} // namespace molvet
