/*
 * Creates the program's windows once at start and connects them, so that opening one later only
 * runs an object that already exists. createWindows first constructs the windows under the main
 * window, then registers some of them there by name and hands windows or closures to those that
 * open them, and builds the login last. The wiring copies pointers, so a window must be created
 * above the line that passes it on. The returned WindowSet holds the login itself, while the main
 * window owns the others.
 */
#include "window_factory.h"

#include "app/indt/indt_frm.h"
#include "app/login/login_frm.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "backoffice/adisyondokum/adisyondokum_frm.h"
#include "backoffice/ayarlar/ayarlar_frm.h"
#include "backoffice/bugs/bugs_frm.h"
#include "backoffice/cariislemdetay/cariislemdetay_frm.h"
#include "backoffice/caritanim/caritanim_frm.h"
#include "backoffice/costwaste/costwaste_frm.h"
#include "backoffice/dash/dash_frm.h"
#include "backoffice/dorek/dorek_frm.h"
#include "backoffice/harcama/harcama_frm.h"
#include "backoffice/kasagiris/kasagiris_frm.h"
#include "backoffice/kasaislem/kasaislem_frm.h"
#include "backoffice/kasarapor/kasarapor_frm.h"
#include "backoffice/kasiyerdevir/kasiyerdevir_frm.h"
#include "backoffice/kurgrid/yazarkasa_frm.h"
#include "backoffice/merkez/merkez_frm.h"
#include "backoffice/raporlar/raporlar_frm.h"
#include "backoffice/reeel/reeel_frm.h"
#include "backoffice/sayim/sayim_frm.h"
#include "backoffice/siparis/siparis_frm.h"
#include "backoffice/urunler/urunler_frm.h"
#include "backoffice/useredit/useredit_frm1.h"
#include "payment/fatura/fatura_frm.h"
#include "payment/hesap/hesap_frm.h"
#include "payment/hesap/odenmez_detay_frm.h"
#include "payment/hesap/payment_entry.h"
#include "payment/hesapbol/hesapbol_frm.h"
#include "payment/hizlihesap/hizlihesap_frm.h"
#include "payment/kapaliadisyon/kapaliadisyon_frm.h"
#include "platform/terminal_key.h"
#include "report/report.h"
#include "tableservice/anamenu/anamenu_frm.h"
#include "tableservice/carisec/carisec_frm.h"
#include "tableservice/carisec/koda_sec_frm.h"
#include "tableservice/carisec/yenimusteri_frm.h"
#include "tableservice/clayar/clayar_frm.h"
#include "tableservice/ekle/ekle_frm.h"
#include "tableservice/mars/mars_frm.h"
#include "tableservice/oz_ekle/oz_ekle_frm.h"
#include "tableservice/yenimasa/yenimasa_frm.h"

#include <optional>

namespace molvet {

// login_frm is a unique_ptr, whose deletion needs the complete Tlogin_frm. These members are
// therefore defined here, where login_frm.h is included. The set can be moved but not copied.
WindowSet::WindowSet() = default;
WindowSet::WindowSet(WindowSet &&) noexcept = default;
WindowSet &WindowSet::operator=(WindowSet &&) noexcept = default;
WindowSet::~WindowSet() = default;

// db and main must outlive the login and every closure stored below. The start-up code keeps to
// this by freeing the login first, then the main window, then the data module that holds the
// database.
WindowSet createWindows(Db &db, Context &context, Tanamenu_frm *main, const WindowOptions &options) {
    // The object lives until the function returns, so the windows below, the login included, are
    // constructed while it exists. Without the option the optional stays empty and no such object
    // is made.
    std::optional<MolvetWindow::ContentsAtFirstShow> atFirstShow;
    if (options.contentsAtFirstShow)
        atFirstShow.emplace();
    WindowSet w;
    w.anamenu_frm = main;
    // The main window was built before the database was connected and receives it only here. This
    // comes before the constructors that take *main, so they never get a main window without its
    // data.
    main->setData(&db);
    // The report has to exist before the windows: cariislemdetay_frm and adisyondokum_frm take it
    // by reference, and dereferencing w.dorek before this line would be undefined.
    w.dorek = new report::Report(QStringLiteral("dorek"), main);
    // In the program's start-up order.
    w.ekle_frm = new Tekle_frm(db, *main, main);
    w.oz_ekle_frm = new Toz_ekle_frm(db, context, main);
    w.sifresor_frm = new Tsifresor_frm(db, context, main);
    w.carisec_frm = new Tcarisec_frm(db, context, *main, main);
    w.indt_frm = new Tindt_frm(context, main);
    w.hesap_frm = new Thesap_frm(db, context, *main, main);
    w.yenimusteri_frm = new Tyenimusteri_frm(db, main);
    w.fatura_frm = new Tfatura_frm(db, context, main);
    w.harcama_frm = new Tharcama_frm(db, context, main);
    w.kapaliadisyon_frm = new Tkapaliadisyon_frm(db, context, main);
    // w.indt_frm is read now and not when the window opens, so the pad must already have been
    // created. The same pad also serves sifresor_frm, hesapbol_frm and the main window's
    // transfers.
    w.kapaliadisyon_frm->setNumericPad(w.indt_frm);
    w.mars_frm = new Tmars_frm(db, context, main);
    w.cariislemdetay_frm = new Tcariislemdetay_frm(db, *w.dorek, main);
    // Not to be confused with kasagiris1_frm: this one is handed to the account movements window,
    // the other to the cash-desk list.
    w.kasagiris_frm = new Tkasagiris_frm(db, context, main);
    w.hizlihesap_frm = new Thizlihesap_frm(db, *main, main);
    w.yenimasa_frm = new Tyenimasa_frm(db, context, main);
    w.odenmez_detay_frm = new Todenmez_detay_frm(main);
    w.hesapbol_frm = new Thesapbol_frm(db, context, *main, main);
    w.koda_sec_frm = new Tkoda_sec_frm(main);
    w.reeel_frm = new Treeel_frm(db, context, main);
    w.ayarlar_frm = new Tayarlar_frm(db, main);
    w.useredit_frm1 = new Tuseredit_frm1(db, main);
    w.bugs_frm = new Tbugs_frm(db, main);
    w.costwaste_frm = new Tcostwaste_frm(db, main);
    w.adisyondokum_frm = new Tadisyondokum_frm(db, *w.dorek, main);
    w.caritanim_frm = new Tcaritanim_frm(db, main);
    w.dorek_frm = new Tdorek_frm(db, w.dorek, main);
    w.kasaislem_frm = new Tkasaislem_frm(db, main);
    w.kasiyerdevir_frm = new Tkasiyerdevir_frm(db, main);
    w.kasarapor_frm = new Tkasarapor_frm(db, main);
    w.kasagiris1_frm = new Tkasagiris1_frm(db, context, main);
    w.raporlar_frm = new Traporlar_frm(db, main);
    w.urunler_frm = new Turunler_frm(db, main);
    w.clayar_frm = new Tclayar_frm(db, main);
    w.merkez_frm = new Tmerkez_frm(db, main);
    w.siparis_frm = new Tsiparis_frm(db, main);
    w.sayim_frm = new Tsayim_frm(db, main);
    w.dash_frm = new Tdash_frm(db, main);
    w.yazarkasa_frm = new Tyazarkasa_frm(db, main);

    // The compiler does not compare the name with the member beside it, so a misspelt name still
    // builds. Windows that are not registered, such as hesap_frm, are reached through the setters
    // and closures further down.
    main->registerWindow(QStringLiteral("bugs_frm"), w.bugs_frm);
    main->registerWindow(QStringLiteral("ayarlar_frm"), w.ayarlar_frm);
    main->registerWindow(QStringLiteral("costwaste_frm"), w.costwaste_frm);
    main->registerWindow(QStringLiteral("harcama_frm"), w.harcama_frm);
    // The management menu's "Admin", behind the service code.
    main->registerWindow(QStringLiteral("dorek_frm"), w.dorek_frm);
    // After a new installation the users window shows, for the first administrator's users.
    w.dorek_frm->setUsersWindow([users = w.useredit_frm1] { users->exec(); });
    main->registerWindow(QStringLiteral("useredit_frm1"), w.useredit_frm1);
    main->registerWindow(QStringLiteral("merkez_frm"), w.merkez_frm);
    main->registerWindow(QStringLiteral("siparis_frm"), w.siparis_frm);
    main->registerWindow(QStringLiteral("sayim_frm"), w.sayim_frm);
    main->registerWindow(QStringLiteral("dash_frm"), w.dash_frm);
    w.sifresor_frm->setNumericPad(w.indt_frm);
    // The closed-bills check shows its window with the role mark and the user of the code; the
    // cashier-report check shows the cashier report with the role mark.
    w.sifresor_frm->setRoleWindowOpener(
        [code = w.sifresor_frm, closed = w.kapaliadisyon_frm, cashier = w.reeel_frm](int mode, int roleMark) {
            if (mode == CodeMode::CashierReportCheck) {
                // The mark has to be set before exec, which runs the window until it is closed.
                cashier->setTag(roleMark);
                cashier->exec();
                return;
            }
            // A mode other than the two handled here opens no window.
            if (mode != CodeMode::ClosedBillsCheck)
                return;
            closed->setTag(roleMark);
            // The name is read at the moment of the call, so it belongs to the code just entered
            // and not to the state at start-up.
            closed->setOperatorName(code->bulusername());
            closed->exec();
        });
    // One code dialog is shared by oz_ekle_frm, ekle_frm, the main window, hesap_frm and
    // hesapbol_frm, and the payment entries below capture it too. A change to its state or
    // behaviour reaches all of them.
    w.oz_ekle_frm->setCodeDialog(w.sifresor_frm);
    w.ekle_frm->setCodeDialog(w.sifresor_frm);
    w.ekle_frm->setOptionsWindow(w.oz_ekle_frm);
    main->setCodeDialog(w.sifresor_frm);
    main->setTransferPad(w.indt_frm);
    w.carisec_frm->setNewCustomerWindow(w.yenimusteri_frm);
    // The same picker also goes to cariislemdetay_frm and fatura_frm.
    main->setCustomerPicker(w.carisec_frm);
    main->setCourseCallWindow(w.mars_frm);
    main->setNewTableWindow(w.yenimasa_frm);
    main->setTerminalSettingsWindow(w.clayar_frm);
    // The cash reports open from the cash-desk list; the report selector from the management menu.
    main->registerWindow(QStringLiteral("kasarapor_frm"), w.kasarapor_frm);
    // The cash-desk list opens the cash reports and the transfers between boxes.
    main->registerWindow(QStringLiteral("kasaislem_frm"), w.kasaislem_frm);
    w.kasaislem_frm->setCashReports(w.kasarapor_frm);
    w.kasaislem_frm->setTransferWindow(w.kasiyerdevir_frm);
    // The text argument is ignored. The test is whether a number was given, not its value: 42
    // opens entry 42, 0 would open entry 0, and an empty optional starts a new entry.
    w.kasaislem_frm->setCashEntry([entry = w.kasagiris1_frm](const QString &, std::optional<qint64> kayitNo) {
        if (kayitNo)
            entry->openEntry(*kayitNo);
        else
            entry->openNew();
    });
    // The way back of the pair: closing the entry window refreshes the list, whether an entry was
    // opened or a new one begun.
    w.kasagiris1_frm->setOnClose([list = w.kasaislem_frm] { list->refreshLists(); });
    main->registerWindow(QStringLiteral("raporlar_frm"), w.raporlar_frm);
    // The management menu's "Cari Işlem" opens the account movements window, which opens the rest.
    main->registerWindow(QStringLiteral("cariislemdetay_frm"), w.cariislemdetay_frm);
    w.cariislemdetay_frm->setCustomerPicker(w.carisec_frm);
    w.cariislemdetay_frm->setCashEntryWindow(w.kasagiris_frm);
    w.cariislemdetay_frm->setBillHistoryWindow(w.adisyondokum_frm);
    w.cariislemdetay_frm->setCardsWindow(w.caritanim_frm);
    main->registerWindow(QStringLiteral("urunler_frm"), w.urunler_frm);
    main->registerWindow(QStringLiteral("yazarkasa_frm"), w.yazarkasa_frm);
    main->setOrderEntry([ekle = w.ekle_frm] { ekle->exec(); });
    w.hesap_frm->setCodeDialog(w.sifresor_frm);
    w.hesap_frm->setReasonWindow(w.odenmez_detay_frm);
    w.hesap_frm->setInvoiceWindow(w.fatura_frm);
    w.fatura_frm->setCustomerPicker(w.carisec_frm);
    w.hesapbol_frm->setCodeDialog(w.sifresor_frm);
    w.hesapbol_frm->setNumericPad(w.indt_frm);
    // The four closures are matched by position: payment, closing at once, quick close, split
    // bill. They take no arguments, so two swapped ones would still compile. db is captured by
    // reference and refers to the caller's object. main is a local pointer and is copied, because
    // a reference to it would dangle after the return.
    main->setPaymentEntries(
        {[&db, main, code = w.sifresor_frm, hesap = w.hesap_frm] { openPayment(db, *main, code, hesap); },
         [&db, main, code = w.sifresor_frm] { closeAtOnce(db, *main, code); },
         [&db, main, code = w.sifresor_frm, quick = w.hizlihesap_frm] { openQuickClose(db, *main, code, quick); },
         [&db, main, code = w.sifresor_frm, split = w.hesapbol_frm] { openSplitBill(db, *main, code, split); }});

    // Built last, when the windows it leads to are fully connected. A terminal key given in the
    // options replaces the one read from the machine, and an empty launcher is passed on as it is.
    w.login_frm = std::make_unique<Tlogin_frm>(
        db, main, options.terminalKey.isEmpty() ? terminalKey() : options.terminalKey, options.launcher);
    // The closures copied the window pointers they need instead of referring to w, so they stay
    // valid when this local set passes to the caller.
    return w;
}

} // namespace molvet
