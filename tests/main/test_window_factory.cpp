// The windows as the program builds them: every window of the set exists with its fixed name and
// components, and a database error inside a handler reaches the error box while the window goes on.
#include "support/fixtures.h"

#include "app/indt/indt_frm.h"
#include "app/login/login_frm.h"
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
#include "payment/hesapbol/hesapbol_frm.h"
#include "payment/hizlihesap/hizlihesap_frm.h"
#include "payment/kapaliadisyon/kapaliadisyon_frm.h"
#include "platform/window_base.h"
#include "tableservice/carisec/carisec_frm.h"
#include "tableservice/carisec/koda_sec_frm.h"
#include "tableservice/carisec/yenimusteri_frm.h"
#include "tableservice/clayar/clayar_frm.h"
#include "tableservice/ekle/ekle_frm.h"
#include "tableservice/mars/mars_frm.h"
#include "tableservice/oz_ekle/oz_ekle_frm.h"
#include "tableservice/yenimasa/yenimasa_frm.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QStringList>

using namespace molvet;

namespace {

// The window of the set with this instance name.
QWidget *windowNamed(const WindowSet &windows, const QString &name) {
    // The list is written out by hand and has to keep step with windowComponents(): a window
    // missing here fails the tests that go through that table, and one missing from the table goes
    // unchecked. Both hold 40 windows, here 37 and the 3 in customers. The pointers are borrowed;
    // login_frm is the one that the set keeps in a smart pointer, hence get().
    const QList<QWidget *> all = {
        windows.anamenu_frm,       windows.ekle_frm,      windows.oz_ekle_frm,       windows.sifresor_frm,
        windows.indt_frm,          windows.mars_frm,      windows.yenimasa_frm,      windows.clayar_frm,
        windows.login_frm.get(),   windows.hesap_frm,     windows.odenmez_detay_frm, windows.hizlihesap_frm,
        windows.hesapbol_frm,      windows.bugs_frm,      windows.costwaste_frm,     windows.carisec_frm,
        windows.yenimusteri_frm,   windows.koda_sec_frm,  windows.kasarapor_frm,     windows.raporlar_frm,
        windows.kapaliadisyon_frm, windows.fatura_frm,    windows.harcama_frm,       windows.kasagiris_frm,
        windows.kasagiris1_frm,    windows.kasaislem_frm, windows.kasiyerdevir_frm,  windows.reeel_frm,
        windows.dorek_frm,         windows.useredit_frm1, windows.merkez_frm,        windows.siparis_frm,
        windows.sayim_frm,         windows.urunler_frm,   windows.yazarkasa_frm,     windows.dash_frm,
        windows.ayarlar_frm};
    const QList<QWidget *> customers = {windows.cariislemdetay_frm, windows.adisyondokum_frm, windows.caritanim_frm};
    // The match is on objectName at run time, not on the member's name, so a window created under
    // a wrong name is not found even though its pointer is set. An empty member is passed over, so
    // a missing window and a misnamed one both end in nullptr, which callers have to check for.
    for (QWidget *w : all + customers)
        if (w && w->objectName() == name)
            return w;
    return nullptr;
}

// FloorTest supplies the database, the main window and the window set; this fixture adds only the
// search by name. The tests here look for components without showing a window first. Whether that
// works is a matter of the options the set was created with, as WindowsAtFirstShowTest shows.
class WindowSetTest : public test::FloorTest {
protected:
    QWidget *window(const QString &name) { return windowNamed(windows, name); }
};

// Each window by its instance name, with the components that the other windows, the translation file
// and the tests reach by name.
struct WindowComponents {
    // window is the name that windowNamed() looks for, and components are names searched below
    // that window at any depth. An empty list, as for koda_sec_frm, asks only that the window
    // exists. The order matters in one place: the first-show test takes the first component to see
    // whether a second show builds again.
    const char *window;
    QStringList components;
};

// The touch keypad of the login, the code dialog and the numeric pad.
const QStringList KeypadKeyNames = {"btnBir",    "btnIki",   "btnUc",    "btnDort",  "btnBes",    "btnAlti",
                                    "btnYedi",   "btnSekiz", "btnDokuz", "btnSifir", "btnSifir1", "btnNokta",
                                    "btnGeriAl", "btnSil",   "btnGiris", "btnIptal"};

// The keys of the new-table window: buton1 and AdvGlassButton2 … AdvGlassButton35.
QStringList newTableKeyNames() {
    // Gives 35 names: buton1 and the 34 numbered from 2 to 35. AdvGlassButton1 and
    // AdvGlassButton36 belong to that window too, but the range leaves them out and the table
    // lists them by themselves.
    QStringList names{"buton1"};
    for (int i = 2; i <= 35; ++i)
        names << QStringLiteral("AdvGlassButton%1").arg(i);
    return names;
}
const QStringList NewTableKeyNames = newTableKeyNames();

const QList<WindowComponents> &windowComponents() {
    // Built at the first call and kept to the end of the program, so the returned reference stays
    // valid and the tests read the same rows. By then KeypadKeyNames and NewTableKeyNames, which
    // some rows append, are filled; a table at file level placed before them would copy empty
    // lists.
    static const QList<WindowComponents> table = {
        {"anamenu_frm",
         {// the map and the navigation bar
          "grid", "AdvNavBar2", "salonlar", "salonliste", "cokurunler", "DBAdvCardList1",
          // the pager and "Detay"
          "AdvOfficePager2", "mssdetya", "Panel1", "a34", "a35", "AdvGlowButton18", "btn9", "btnIade", "btn_trans",
          "btn_hes_trans", "btnurunikram", "AdvOfficePager1", "mssdetya1", "cxGrid1", "masadetay", "AdvOfficePage2",
          "cxGrid2", "detaytop", "mmdetayx", "cxDBVerticalGrid1", "kvdge", "kft", "gde", "AdvGlowButton17",
          "AdvOfficePage1", "AdvGlowButton1", "sw2", "cxDBVerticalGrid2", "Panel2", "onizlebl",
          "AdvSmoothToggleButton1", "btn1", "btnGonder", "btnFis", "btn5", "btnHesapKes", "btnhesapbol", "mayazz2",
          "AdvGlowButton6", "AdvGlowButton4", "btncokhizli", "masabot", "btn15", "btn11", "btnresmiadisyon", "btn13",
          "btn12", "btn18", "btn14", "yazdirma",
          // the management page
          "syonet", "mybar", "AdvGlowButton8", "AdvGlowButton5", "barsay", "AdvGlowButton9", "subesip",
          "AdvGlowButton15", "AdvGlowButton7", "AdvGlowButton12", "AdvGlowButton14", "AdvGlowButton3",
          "AdvGlowButton10", "AdvGlowButton13", "AdvGlowButton11", "clayar", "subeayar", "AdvGlowButton16", "yazarkasa",
          "btnrezerve", "gosterge", "gosterge2", "gosterge3", "PopupMenu1", "ClientAyarlar1",
          // the hidden context panel and the window's non-visual components
          "pnl3", "cash_ed", "lblpcadi", "mmo1", "tmr", "TaskDialog1", "notbrk", "haberver", "AdvSmoothSplashScreen1"}},
        {"ekle_frm",
         {"AdvSmoothTileList1",
          "AdvSmoothTileList2",
          "pnlSonuc",
          "btnSifir",
          "btnDokuz",
          "btnNokta",
          "btnBtnEkle",
          "btn1",
          "btn2",
          "btn3",
          "btn4",
          "btn5",
          "btn6",
          "b15d",
          "b15",
          "b15t",
          "az",
          "tektek",
          "teraziaktf",
          "lblbarkodmdj",
          "h_kod",
          "h_adet",
          "AdvNavBar1",
          "AdvNavBarPanel1",
          "AdvNavBarPanel2",
          "cxGrid1DBTableView1",
          "cxGrid2DBTableView1",
          "edt_grup",
          "edt_urun",
          "fiy",
          "tarih",
          "ComPort1",
          "TaskDialog1"}},
        {"oz_ekle_frm",
         {"salonliste", "mmo1", "TouchKeyboard1", "edttop", "pnldeger", "altreceteADI", "AdvGlowButton1",
          "AdvGlowButton2", "AdvGlowButton3"}},
        {"sifresor_frm", QStringList{"PnlSonuc"} + KeypadKeyNames},
        {"indt_frm", QStringList{"pnlSonuc", "TaskDialog1"} + KeypadKeyNames},
        {"mars_frm", {"DBAdvGrid1", "btn1"}},
        {"yenimasa_frm",
         QStringList{"Label1", "masa", "AdvGlassButton36", "AdvGlassButton1", "AdvListView1", "TaskDialog1"} +
             NewTableKeyNames},
        {"clayar_frm", {"cxDBVerticalGrid1"}},
        {"login_frm", QStringList{"sifre_ed", "edt1", "AdvAlertWindow1"} + KeypadKeyNames},
        {"hesap_frm",
         {"AdvOfficePager1", "dbgrd1",      "btnYedi",        "btnSekiz",    "btnDokuz",     "btnDort",    "btnAlti",
          "btnBir",          "btnIki",      "btnUc",          "btnBes",      "btnSifir",     "btnUcSifir", "btnNokta",
          "btnGeriAl",       "btnSil",      "btn4",           "btn5",        "tutar_ed",     "puzeri",     "p1",
          "nakit_ed",        "bak",         "tarih",          "btn1",        "SpeedButton1", "btn3",       "btn2",
          "btn_ikram",       "btn_odenmez", "btn7",           "TaskDialog1", "dvz",          "fiy",        "mik",
          "topla",           "lbldz1",      "AdvGlassButton1"}},
        {"odenmez_detay_frm", {"edt", "AdvTouchKeyboard1"}},
        {"hizlihesap_frm", {"DBAdvCardList1", "btnKapat"}},
        {"hesapbol_frm",
         {"cxGrid1", "solaat", "cxGrid2", "AdvGlowButton3", "AdvGlowButton4", "DBAdvCardList1", "Label1", "para",
          "AdvGlowButton2", "AdvGlowButton1", "TaskDialog1"}},
        {"kapaliadisyon_frm",
         {"btn1", "btn2", "lbl1", "tar", "SpeedButton1", "cxGrid3", "cxGridDBTableView2", "cxGrid3DBTableView1",
          "TaskDialog1"}},
        {"bugs_frm", {"tar", "ara", "grid", "PopupMenu1", "Kaydet", "m1"}},
        {"costwaste_frm",
         {"pager", "a1",     "a2",    "btn12", "u1",     "u2",    "btn1",  "od1",    "od2",    "btn2",   "btn11",
          "grid1", "chart1", "kind1", "grid2", "chart2", "kind2", "grid3", "chart3", "gridAy", "gridGun"}},
        {"carisec_frm",
         {"btn5", "SpeedButton1", "SpeedButton2", "btn31", "btncip", "lbl1", "edt1", "lbl2", "Edit2",
          "AdvOfficePager11", "DBAdvCardList1", "AdvOfficePager12", "cxGrid1DBCardView1", "otom"}},
        {"yenimusteri_frm",
         {"kod", "unv", "tel", "ad1", "verd", "vno", "grp", "fax", "chk1", "btn1", "AdvGlowButton1"}},
        {"koda_sec_frm", {}},
        {"fatura_frm", {"tarih",   "saat",    "Txtisim",  "txtAdres",  "txtAdres2",   "txtMusVd", "txtMusVdNo",
                        "chk1",    "edtkart", "txtTutar", "edtservis", "edtalt",      "lblgizli", "chk2",
                        "cxGrid1", "tmu295",  "btn2",     "btn1",      "btncmdiptal", "mmo1"}},
        {"dorek_frm",
         {"pager", "SQL", "mmo1", "btn1", "btn2", "SpeedButton1", "Edit1", "btn4", "DateLabel1", "btn3", "btnkur",
          "btn5", "btn6", "btn7"}},
        {"harcama_frm",
         {"pager", "ListView", "ddd", "msr", "tut", "btnNokta", "btn2", "btn4", "TouchKeyboard1", "edt1", "tarih",
          "grid"}},
        {"merkez_frm",
         {"pager", "ibmal12", "MSQuery1", "mrk", "ial", "ign", "Button1", "stokSec", "cariSec", "siparisSec",
          "satisSec"}},
        {"siparis_frm",
         {"btn1", "btn3", "pager", "gruplar", "DBAdvCardList2", "harf_a", "harf_z", "sanal", "kalan", "detay"}},
        {"sayim_frm", {"lblDepartment", "dp", "Button1", "Button2", "MSQuery1"}},
        {"dash_frm",
         {"cxPageControl1", "cxScheduler1", "rezyaz", "AdvGlowButton1", "btn5", "RadioButton1", "rb1", "rb2", "rb3",
          "rb4", "rb5", "cxSpinEdit1", "cxGrid1", "cxGrid2", "tmr1", "hatirlatma"}},
        {"kasagiris_frm",
         {"kasa", "acari", "odetip", "tar", "saat", "borc", "detay", "Tahsilat", "Tediye", "K_ID", "dbedt1", "dbedt2",
          "tarih", "btn1", "AdvGlowButton1"}},
        {"kasagiris1_frm",
         {"kasa", "acari", "odetip", "tar", "saat", "borc", "detay", "Tahsilat", "Tediye", "K_ID", "lbl12", "dbedt1",
          "dbedt2", "tarih", "btn1", "btn2", "btn4"}},
        {"kasaislem_frm",
         {"cxGrid3", "oku", "detay", "tediye", "masraf", "kgenel", "gunluk", "KDET", "gunbaz", "tah_tar", "btn1",
          "btn2", "btn3", "btn6", "btn7"}},
        {"cariislemdetay_frm",
         {"islemler", "AdvGlowButton6", "AdvGlowButton2", "AdvGlowButton3", "AdvGlowButton1", "AdvGlowButton5",
          "AdvGlowButton4", "sayfalar", "oku", "ayy", "fatu", "gtop"}},
        {"adisyondokum_frm", {"sbastar", "sbittar", "sbassaat", "sbitsaat", "cari", "btn1", "btn2", "TaskDialog1"}},
        {"caritanim_frm",
         {"btn_exit", "btn3", "btn2", "btn1", "seviye", "oku", "banka", "pos", "grafik", "diyagram", "aktifler"}},
        {"ayarlar_frm",
         {"PageControl1", "Pages",    "cxDBVerticalGrid1", "sayi_ed",   "AdvGlowButton9", "AdvGlowButton1",
          "cxGrid7",      "mgrp",     "urunler",           "cxGrid3",   "cxGrid4",        "RenkSec",
          "cxGrid2",      "cxGrid1",  "cxGrid5",           "cxGrid6",   "ComboBox1",      "SpinEdit1",
          "CheckBox1",    "BitBtn1",  "cxGrid8",           "stogr",     "odetp",          "cxGrid9",
          "cxGrid10",     "cxGrid11", "cxDBTextEdit1",     "cxButton1", "AdvAlertWindow1"}},
        {"kasiyerdevir_frm",
         {"K_ID", "acari", "kasa", "odetip", "tar", "saat", "borc", "detay", "btn1", "btn2", "btn3", "lbl12"}},
        {"kasarapor_frm",
         {"sbastar", "sbassaat", "sbittar", "sbitsaat", "genel", "kasalar", "kbak", "kmas", "ktahsil", "btnlistele",
          "dorek", "TaskDialog1"}},
        {"urunler_frm", {"NavBar1", "btnResim", "btnResimSil", "resim", "btnKapat"}},
        {"yazarkasa_frm", {"cxGrid1", "btnKapat"}},
        {"reeel_frm",
         {"sbastar", "sbassaat", "sbittar", "sbitsaat", "btn1", "btn2", "btn3", "btn4", "mmo1", "dorek",
          "TaskDialog1"}},
        {"useredit_frm1", {"username", "pwd", "bolum", "btnpost", "btndel", "btncancel", "pager", "dbgrd1", "dbgrd2"}},
        {"raporlar_frm", {"sbastar",   "sbassaat", "sbittar",    "sbitsaat",  "ads",      "adeta",     "acmasa",
                          "usat",      "ugrupra",  "hitler",     "grupista",  "enhit",    "salon",     "posb",
                          "bon",       "tuketbtn", "pr",         "uzayi1",    "indbuton", "carikredi", "kasiyer_nakit",
                          "satissade", "btnikram", "btnodenmez", "btnservis", "kdvayir",  "odee2",     "kuver",
                          "yyi",       "dorek10",  "zayibtn",    "ia",        "btn1",     "dorek",     "TaskDialog1"}},
    };
    return table;
}

// Goes through the rows of the table, then checks who owns the windows and that the main window
// finds two of them by name. A missing component is noted and the loop goes on, so one run lists
// each missing name; a missing window ends the test, because the next search would go through a
// null pointer.
TEST_F(WindowSetTest, EveryWindowHasItsNameAndItsComponents) {
    for (const WindowComponents &w : windowComponents()) {
        SCOPED_TRACE(w.window);
        QWidget *win = window(QString::fromLatin1(w.window));
        ASSERT_NE(win, nullptr);
        // Searched as QObject and at any depth, since the rows also hold non-visual components,
        // tmr of the main window among them, and others that lie inside panels and pages.
        for (const QString &name : w.components)
            EXPECT_NE(win->findChild<QObject *>(name), nullptr) << name.toStdString();
    }
    // The main window owns every window but the login.
    for (QWidget *w : {static_cast<QWidget *>(windows.ekle_frm), static_cast<QWidget *>(windows.sifresor_frm),
                       static_cast<QWidget *>(windows.clayar_frm), static_cast<QWidget *>(windows.raporlar_frm)})
        EXPECT_EQ(w->parent(), main.get()) << w->objectName().toStdString();
    // The windows the main window opens by instance name: "Günsonu Raporları" and the cash-desk list's reports.
    EXPECT_EQ(main->window("raporlar_frm"), windows.raporlar_frm);
    EXPECT_EQ(main->window("kasarapor_frm"), windows.kasarapor_frm);
    // The main window's report, which the customer statements and the designer share.
    EXPECT_EQ(main->findChild<QObject *>(QStringLiteral("dorek"), Qt::FindDirectChildrenOnly),
              static_cast<QObject *>(windows.dorek));
}

// The management menu's entries find the back-office windows by their instance names.
TEST_F(WindowSetTest, BackOfficeWindowsAreRegisteredByTheirInstanceNames) {
    // These checks tie three things together: the name, the registration with the main window and
    // the member of the set. A window that exists but was not registered would fail here although
    // windowNamed() still finds it, and so would a second instance registered under the same name.
    EXPECT_EQ(main->window(QStringLiteral("bugs_frm")), windows.bugs_frm);
    EXPECT_EQ(main->window(QStringLiteral("costwaste_frm")), windows.costwaste_frm);
    EXPECT_EQ(main->window(QStringLiteral("harcama_frm")), windows.harcama_frm);
    EXPECT_EQ(main->window(QStringLiteral("kasaislem_frm")), windows.kasaislem_frm);
    EXPECT_EQ(main->window(QStringLiteral("dorek_frm")), windows.dorek_frm);
    EXPECT_EQ(main->window(QStringLiteral("merkez_frm")), windows.merkez_frm);
    EXPECT_EQ(main->window(QStringLiteral("siparis_frm")), windows.siparis_frm);
    EXPECT_EQ(main->window(QStringLiteral("sayim_frm")), windows.sayim_frm);
    EXPECT_EQ(main->window(QStringLiteral("urunler_frm")), windows.urunler_frm);
    EXPECT_EQ(main->window(QStringLiteral("yazarkasa_frm")), windows.yazarkasa_frm);
    EXPECT_EQ(main->window(QStringLiteral("dash_frm")), windows.dash_frm);
    EXPECT_EQ(main->window(QStringLiteral("ayarlar_frm")), windows.ayarlar_frm);
    // As a child of the main window, it is deleted by Qt together with that window, so the plain
    // pointer in the set is good only as long as main lives.
    EXPECT_EQ(windows.bugs_frm->parent(), main.get());
}

// Takes a table away under the open main window and lets the timer handler run into the error. The
// order carries the test: show the window, drop the table, put the answer in place, then queue the
// tick and let the event loop deliver it.
TEST_F(WindowSetTest, DatabaseErrorInAHandlerReachesTheErrorBoxAndTheWindowGoesOn) {
    main->prepareFromLogin(QString::fromUtf8(SampleRestaurant::CashierName), Terminal,
                           QString::fromUtf8(SampleRestaurant::Hall));
    main->show();
    // Works off what the show has queued while the table still exists, so that the error found
    // below comes from the tick and not from opening the window.
    QCoreApplication::processEvents();

    // The table the map and the refresh read is gone.
    db().exec(database.isPostgres() ? QStringLiteral("DROP TABLE Q_master_table CASCADE")
                                    : QStringLiteral("DROP TABLE Q_master_table"));
    // The answer has to be waiting beforehand: the box opens inside processEvents() below, where
    // the test cannot step in. Clearing first keeps an answer left over from earlier steps from
    // being used instead.
    DialogAnswers::clear();
    DialogAnswers::push(AnswerOk);
    // Delivered by the event loop, as the timer's tick or a click would be.
    QMetaObject::invokeMethod(main.get(), &Tanamenu_frm::tmrTimer, Qt::QueuedConnection);
    QCoreApplication::processEvents();

    // One matching box among those shown is enough. The kind and the title are compared exactly,
    // but the text only has to be there, so the test holds for SQLite and for PostgreSQL, whose
    // messages differ.
    bool errorShown = false;
    for (const ShownDialog &d : DialogAnswers::shown())
        errorShown =
            errorShown || (d.kind == QLatin1String("warning") && d.title == QLatin1String("Hata") && !d.text.isEmpty());
    EXPECT_TRUE(errorShown);

    // The window still answers: a later event runs, and a hall change that needs no table works.
    bool ran = false;
    // With main as the context object, the queued call would be dropped if the window were
    // destroyed, and ran would stay false. The lambda holds ran by reference, so the call has to
    // be delivered before the test ends, which processEvents() below sees to.
    QMetaObject::invokeMethod(
        main.get(), [&] { ran = true; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(main->isVisible());
    main->hide();
}

// As the program's start-up builds them: every window exists, named and registered, from the start; a
// window with heavy contents has no components until its first show, and then has every one of them.
class WindowsAtFirstShowTest : public test::SampleDbTest {
protected:
    // The order is fixed by what each step needs: the base class prepares the database that db()
    // hands out, and the main window has to exist before createWindows(), which takes its context
    // and uses it as the parent.
    void SetUp() override {
        SampleDbTest::SetUp();
        // Neither the check for another running instance nor the splash belongs to this test; with
        // the first left on, the result could depend on what else runs on the machine.
        Tanamenu_frm::Options quiet;
        quiet.singleInstance = false;
        quiet.splash = false;
        main = std::make_unique<Tanamenu_frm>(quiet);
        WindowOptions options;
        options.terminalKey = Terminal;
        // Answers false for whichever program it is asked to start and starts nothing, so no
        // helper program is left running beside the tests.
        options.launcher = [](const QString &) { return false; };
        // The setting under test: with it, a heavy window has its name and registration at once
        // and gets its components at its first show.
        options.contentsAtFirstShow = true;
        windows = createWindows(db(), main->context(), main.get(), options);
    }
    // Undoes SetUp in reverse. Assigning an empty set destroys the login, which the set owns, and
    // clears the pointers to the others; resetting main then deletes its child windows. The base
    // class goes last, because the windows work on its database until they are gone.
    void TearDown() override {
        windows = WindowSet();
        main.reset();
        SampleDbTest::TearDown();
    }

    std::unique_ptr<Tanamenu_frm> main;
    WindowSet windows;
};

// Two passes over one set of windows. The first looks for a few components of each heavy window
// before anything was shown and expects none; the second shows each window that is not built yet
// and expects its whole row of windowComponents(). They cannot change places, since a window that
// was shown no longer counts as unbuilt.
TEST_F(WindowsAtFirstShowTest, HeavyWindowsAreBuiltAtTheirFirstShow) {
    // The back office's grids, charts, scheduler and settings pages, the report selector's options and
    // the order line's options with their keyboard.
    const QList<WindowComponents> heavy = {
        {"costwaste_frm", {"pager", "chart1", "gridAy"}},
        {"ayarlar_frm", {"PageControl1", "cxGrid1"}},
        {"kasaislem_frm", {"cxGrid3"}},
        {"caritanim_frm", {"grafik"}},
        {"dash_frm", {"cxScheduler1", "tmr1"}},
        {"cariislemdetay_frm", {"islemler"}},
        {"kapaliadisyon_frm", {"cxGrid3"}},
        {"useredit_frm1", {"dbgrd1"}},
        {"clayar_frm", {"cxDBVerticalGrid1"}},
        {"merkez_frm", {"pager"}},
        {"raporlar_frm", {"PageControl1", "optionsArea"}},
        {"oz_ekle_frm", {"salonliste", "TouchKeyboard1"}},
    };
    for (const WindowComponents &w : heavy) {
        SCOPED_TRACE(w.window);
        // contentsBuilt() belongs to MolvetWindow, so the plain QWidget is cast. The result is
        // null both for a window that was not found and for one of another class, and the ASSERT
        // below stops on either.
        auto *win = qobject_cast<MolvetWindow *>(windowNamed(windows, QString::fromLatin1(w.window)));
        ASSERT_NE(win, nullptr);
        // The flag and the components are checked apart, so that one cannot cover for the other:
        // costwaste_frm has to answer false and also have no pager, chart1 or gridAy. A component
        // that was built but kept hidden would still be found and fail.
        EXPECT_FALSE(win->contentsBuilt());
        for (const QString &name : w.components)
            EXPECT_EQ(win->findChild<QObject *>(name), nullptr) << name.toStdString();
    }
    // The management menu still finds them by their instance names.
    EXPECT_EQ(main->window(QStringLiteral("ayarlar_frm")), windows.ayarlar_frm);
    EXPECT_EQ(main->window(QStringLiteral("costwaste_frm")), windows.costwaste_frm);

    // Each window, once shown, is whole: every component that the others, lang.ini and the tests reach
    // by name. The windows the program shows first are whole from the start.
    for (const WindowComponents &w : windowComponents()) {
        SCOPED_TRACE(w.window);
        auto *win = qobject_cast<MolvetWindow *>(windowNamed(windows, QString::fromLatin1(w.window)));
        // Passes over what is not a MolvetWindow and what is whole already. This does not hide a
        // heavy window that was built too early, because the first pass has reported it by then.
        if (!win || win->contentsBuilt())
            continue;
        win->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(win->contentsBuilt());
        for (const QString &name : w.components)
            EXPECT_NE(win->findChild<QObject *>(name), nullptr) << name.toStdString();
        win->hide();
        // A second show builds nothing again.
        if (w.components.isEmpty())
            continue;
        // Takes each object of that name, not just the first: had a second show added another
        // pager to costwaste_frm, findChild could still return the old one and look right, while
        // these lists would differ, one entry against two. Contents that were thrown away and
        // built anew would be likely to show as another pointer.
        const auto first = win->findChildren<QObject *>(w.components.first());
        win->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(win->findChildren<QObject *>(w.components.first()), first);
        win->hide();
    }
}

} // namespace
