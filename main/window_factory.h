#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace molvet {

class Db;
struct Context;
class Tanamenu_frm;
class Tadisyondokum_frm;
class Tbugs_frm;
class Tcariislemdetay_frm;
class Tcaritanim_frm;
class Tcarisec_frm;
class Tclayar_frm;
class Tcostwaste_frm;
class Tekle_frm;
class Thesap_frm;
class Tfatura_frm;
class Thesapbol_frm;
class Thizlihesap_frm;
class Tindt_frm;
class Tkoda_sec_frm;
class Tkapaliadisyon_frm;
class Tlogin_frm;
class Tmars_frm;
class Todenmez_detay_frm;
class Toz_ekle_frm;
class Tsifresor_frm;
class Tyenimasa_frm;
class Tyenimusteri_frm;
class Tkasaislem_frm;
class Tkasarapor_frm;
class Tharcama_frm;
class Tkasagiris_frm;
class Tkasagiris1_frm;
class Tkasiyerdevir_frm;
class Traporlar_frm;
class Treeel_frm;
class Tdorek_frm;
class Tuseredit_frm1;
class Tmerkez_frm;
class Tsiparis_frm;
class Tsayim_frm;
class Turunler_frm;
class Tyazarkasa_frm;
class Tdash_frm;
class Tayarlar_frm;

namespace report {
class Report;
}

// What the windows need from the machine they run on.
struct WindowOptions {
    // This terminal's key (Q_admin_c.clnum).
    QString terminalKey;
    // Starts a companion program by its bare name; empty = the real launcher.
    std::function<bool(const QString &)> launcher;
    // The windows build their contents at their first show (the program's start-up); otherwise each is
    // whole when created, as the tests that look up components right away want it.
    bool contentsAtFirstShow = false;
};

// Every window of the program after the main window. The main window owns them all but the login,
// which is shown first and runs the main window modally inside its own loop.
struct WindowSet {
    Tanamenu_frm *anamenu_frm = nullptr;
    Tekle_frm *ekle_frm = nullptr;
    Toz_ekle_frm *oz_ekle_frm = nullptr;
    Tsifresor_frm *sifresor_frm = nullptr;
    Tindt_frm *indt_frm = nullptr;
    Tmars_frm *mars_frm = nullptr;
    Tyenimasa_frm *yenimasa_frm = nullptr;
    Tclayar_frm *clayar_frm = nullptr;
    Todenmez_detay_frm *odenmez_detay_frm = nullptr;
    Thesap_frm *hesap_frm = nullptr;
    Tkapaliadisyon_frm *kapaliadisyon_frm = nullptr;
    Thizlihesap_frm *hizlihesap_frm = nullptr;
    Thesapbol_frm *hesapbol_frm = nullptr;
    Tbugs_frm *bugs_frm = nullptr;
    Tcostwaste_frm *costwaste_frm = nullptr;
    Tcarisec_frm *carisec_frm = nullptr;
    Tyenimusteri_frm *yenimusteri_frm = nullptr;
    Tfatura_frm *fatura_frm = nullptr;
    Tkoda_sec_frm *koda_sec_frm = nullptr;
    Tkasaislem_frm *kasaislem_frm = nullptr;
    Tkasiyerdevir_frm *kasiyerdevir_frm = nullptr;
    Tkasarapor_frm *kasarapor_frm = nullptr;
    Traporlar_frm *raporlar_frm = nullptr;
    Tharcama_frm *harcama_frm = nullptr;
    Tkasagiris_frm *kasagiris_frm = nullptr;
    Tkasagiris1_frm *kasagiris1_frm = nullptr;
    Treeel_frm *reeel_frm = nullptr;
    Tcariislemdetay_frm *cariislemdetay_frm = nullptr;
    Tadisyondokum_frm *adisyondokum_frm = nullptr;
    Tcaritanim_frm *caritanim_frm = nullptr;
    Tdorek_frm *dorek_frm = nullptr;
    Tuseredit_frm1 *useredit_frm1 = nullptr;
    Tmerkez_frm *merkez_frm = nullptr;
    Tsiparis_frm *siparis_frm = nullptr;
    Tsayim_frm *sayim_frm = nullptr;
    Turunler_frm *urunler_frm = nullptr;
    Tyazarkasa_frm *yazarkasa_frm = nullptr;
    Tdash_frm *dash_frm = nullptr;
    Tayarlar_frm *ayarlar_frm = nullptr;
    // The main window's report (anamenu_frm.dorek), a child of the main window: the customer statements
    // load their templates into it and the maintenance window's designer opens it.
    report::Report *dorek = nullptr;
    std::unique_ptr<Tlogin_frm> login_frm;

    WindowSet();
    WindowSet(WindowSet &&) noexcept;
    WindowSet &operator=(WindowSet &&) noexcept;
    ~WindowSet();
};

// Creates the other windows in their start-up order, each a child of the main window, and hands each
// the windows it opens. The program's start-up and the tests build the windows only through this.
// context is the main window's context, which every window's logic works on.
WindowSet createWindows(Db &db, Context &context, Tanamenu_frm *main, const WindowOptions &options = {});

} // namespace molvet
