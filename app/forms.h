#pragma once

class QApplication;

namespace molvet {

class Tanamenu_frm;
class Tdorek_data_frm;
class Tlogin_frm;

// The windows created at start-up; each lives until the program ends.
extern Tanamenu_frm *anamenu_frm;
extern Tdorek_data_frm *dorek_data_frm;
extern Tlogin_frm *login_frm;

// The start-up sequence of the main program: style and title, the main window, the data module,
// every other window in its order, then the login shown modally. Returns the exit code.
int runMolvet(QApplication &app);

} // namespace molvet
