#pragma once

namespace molvet {

class Db;
class MainWindowOps;
class Thesap_frm;
class Thizlihesap_frm;
class Tsifresor_frm;

// The main window's payment buttons, on its current table. Each runs its opening checks first (a
// check that stops writes nothing and leaves the buttons as they are), asking and telling on the main
// window.

// "Hesap": the payment window with the amount due, the payment buttons disabled until the next
// table-panel refresh.
void openPayment(Db &db, MainWindowOps &main, Tsifresor_frm *code, Thesap_frm *hesap);
// The one-touch cash button: the whole bill in the terminal's cash payment type, at once.
void closeAtOnce(Db &db, MainWindowOps &main, Tsifresor_frm *code);
// "Hızlı Hesap": the quick close, the payment buttons disabled until the next table-panel refresh.
void openQuickClose(Db &db, MainWindowOps &main, Tsifresor_frm *code, Thizlihesap_frm *quick);

} // namespace molvet
