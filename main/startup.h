#pragma once

#include "tableservice/anamenu/anamenu_frm.h"

#include <QString>

#include <functional>

class QApplication;

namespace molvet {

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
