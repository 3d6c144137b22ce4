/*
 * Drives the management controls of the main window by object name and checks what each click
 * leads to: the code asked for, the window shown, the message given and the state of the main
 * window's timer. A fixture registers self-closing probe windows under the back-office names,
 * queues codes for the code dialog and starts the timer, so modal steps finish without a user.
 * Tests queue codes and message answers before triggering a control, then read the recorded modes,
 * showings and texts. The last test works on database rows instead, comparing recomputed account
 * balances with hand-worked sums.
 */
#include "support/code_dialog.h"
#include "support/fixtures.h"

#include "app/install.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "platform/dialog_answers.h"
#include "tableservice/anamenu/anamenu_frm.h"
#include "tableservice/anamenu/management.h"
#include "tableservice/clayar/clayar_frm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <memory>

using namespace molvet;

namespace {

// The two codes differ in their last digit alone, so a check that compared just the beginning
// would let the wrong one through.
const QString ServiceCode = QStringLiteral("4455667788");
const QString WrongServiceCode = QStringLiteral("4455667789");

// Stands in for a back-office window: notes each showing and whether the main window's timer ran
// meanwhile, and closes itself.
class ProbeWindow : public QDialog {
public:
    // The timer is borrowed from the main window and read at each showing, so it has to be alive
    // whenever the probe is shown.
    ProbeWindow(const QString &name, QTimer *timer) : m_timer(timer) { setObjectName(name); }
    int shown = 0;
    bool timerRanWhileOpen = false;

protected:
    // Closing is queued rather than done here: if the window is run by exec(), its event loop
    // starts only after the show event, and a done() call made before that would leave the loop
    // with nothing to end it. The timer flag is overwritten at each showing, so it describes the
    // latest one.
    void showEvent(QShowEvent *event) override {
        QDialog::showEvent(event);
        ++shown;
        timerRanWhileOpen = m_timer->isActive();
        QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
    }

private:
    QTimer *m_timer;
};

// Options for a second main window that a test builds while the fixture's own is still there.
Tanamenu_frm::Options quietMain() {
    Tanamenu_frm::Options o;
    o.singleInstance = false;
    o.splash = false;
    return o;
}

// These names are the keys both for registering the probes and for looking them up, so a window
// name expected by a test must be listed here.
const QStringList BackOfficeWindows = {"cariislemdetay_frm", "sayim_frm",     "ayarlar_frm", "siparis_frm",
                                       "urunler_frm",        "useredit_frm1", "bugs_frm",    "kasaislem_frm",
                                       "raporlar_frm",       "costwaste_frm", "merkez_frm",  "dorek_frm",
                                       "yazarkasa_frm",      "dash_frm",      "harcama_frm"};

// The plain pointers are borrowed from the base fixture; the answerer and the probes are owned
// here.
struct ManagementFixture : test::FloorTest {
    Tanamenu_frm *w = nullptr;
    Tsifresor_frm *code = nullptr;
    Tclayar_frm *clayar = nullptr;
    std::unique_ptr<test::CodeDialogAnswerer> answerer;
    std::map<QString, std::unique_ptr<ProbeWindow>> probes;
    // Pairs of mode and role mark, in call order, noted by the opener that SetUp installs in the
    // code dialog.
    QList<QPair<int, int>> roleWindows;

    // The base class goes first because the main window and the dialogs used below come from it.
    // The probes need the window's timer, so they are built after w is set.
    void SetUp() override {
        test::FloorTest::SetUp();
        Installation::setServiceCode(db(), ServiceCode);
        w = main.get();
        w->context().lblpcadi = Terminal;
        code = windows.sifresor_frm;
        code->setRoleWindowOpener([this](int mode, int mark) { roleWindows.append({mode, mark}); });
        answerer = std::make_unique<test::CodeDialogAnswerer>(code, 1);
        clayar = windows.clayar_frm;
        for (const QString &name : BackOfficeWindows) {
            probes[name] = std::make_unique<ProbeWindow>(name, w->timer());
            w->registerWindow(name, probes[name].get());
        }
        // With the timer stopped from the start, a window that pauses it could not be told from
        // one that leaves it alone, and the checks that it is active afterwards would fail.
        w->timer()->start();
    }
    // Both are released before the base class tears down. Left to the destructor they would
    // outlive that step, although they hold pointers to objects obtained from the base.
    void TearDown() override {
        answerer.reset();
        probes.clear();
        test::FloorTest::TearDown();
    }

    // Clicks the management control (a button, or the popup menu's item) of this name.
    void trigger(const char *control) {
        // Buttons are tried before actions. Both calls run the connected slots before returning,
        // so a test can check results on the next line. An unknown name is recorded as a failure
        // but does not stop the test.
        const QString name = QString::fromLatin1(control);
        if (auto *button = w->findChild<QPushButton *>(name))
            button->click();
        else if (auto *action = w->findChild<QAction *>(name))
            action->trigger();
        else
            ADD_FAILURE() << "no control " << control;
    }
    // The back-office windows shown so far.
    QStringList shownWindows() const {
        // Names come out in the map's sorted order, once each however often the window was shown.
        // Comparing with a one-name list therefore also proves that no other probe opened.
        QStringList names;
        for (const auto &[name, probe] : probes)
            if (probe->shown > 0)
                names << name;
        return names;
    }
    // Closes the terminal settings window as soon as it is shown; returns how often it was.
    std::shared_ptr<int> closeTerminalSettingsWhenShown() {
        // The counter is shared because the filter, owned by the dialog, can outlive the test's
        // local variable. Each call installs a further filter, so one call per test is enough.
        auto count = std::make_shared<int>(0);
        auto *filter = new ShowCloser(clayar, count);
        filter->setParent(clayar);
        return count;
    }
    struct ShowCloser : QObject {
        ShowCloser(QDialog *d, std::shared_ptr<int> c) : dialog(d), count(std::move(c)) { d->installEventFilter(this); }
        // The filter runs before the dialog handles its own show event, hence the queued close.
        // Naming the dialog as context drops that call if the dialog is destroyed first.
        bool eventFilter(QObject *watched, QEvent *event) override {
            if (watched == dialog && event->type() == QEvent::Show) {
                ++*count;
                QTimer::singleShot(0, dialog, [d = dialog] { d->done(QDialog::Accepted); });
            }
            // Passing the event on lets the dialog carry out its normal show handling.
            return false;
        }
        QDialog *dialog;
        std::shared_ptr<int> count;
    };
};

// Every guarded entry: the right code opens its window (with the timer off where the entry says so,
// and on again afterwards); a code without the right, or "Close", opens nothing and says nothing.
TEST_F(ManagementFixture, GuardsOpenTheirWindowOnlyForTheRightCode) {
    // One row per control. A guard of 0 goes with a null code: no prompt is expected, and the
    // entry table must hold 0 as well.
    struct Case {
        const char *control;
        int guard;
        const char *code; // nullptr: no code is asked
        const char *window;
        bool timerOff;
    };
    // Codes 1111 and 2222 each appear under both rights, so the rows vary the user as well as the
    // guard.
    const Case opens[] = {
        {"AdvGlowButton5", CodeMode::AccountRight, "1111", "cariislemdetay_frm", true},
        {"barsay", CodeMode::AccountRight, "1111", "sayim_frm", false},
        {"AdvGlowButton9", CodeMode::ManagementRight, "2222", "ayarlar_frm", true},
        {"subesip", CodeMode::AccountRight, "1111", "siparis_frm", true},
        {"AdvGlowButton15", CodeMode::AccountRight, "2222", "urunler_frm", true},
        {"AdvGlowButton7", CodeMode::ManagementRight, "1111", "useredit_frm1", false},
        {"AdvGlowButton12", CodeMode::ManagementRight, "2222", "bugs_frm", true},
        {"AdvGlowButton14", CodeMode::AccountRight, "1111", "kasaislem_frm", true},
        {"AdvGlowButton10", CodeMode::ManagementRight, "2222", "raporlar_frm", true},
        {"AdvGlowButton13", CodeMode::ManagementRight, "2222", "costwaste_frm", true},
        {"AdvGlowButton6", CodeMode::AccountRight, "1111", "harcama_frm", false},
        {"subeayar", CodeMode::ServiceCodePrompt, "4455667788", "merkez_frm", false},
        {"yazarkasa", 0, nullptr, "yazarkasa_frm", true},
        {"btnrezerve", 0, nullptr, "dash_frm", false},
    };
    for (const Case &c : opens) {
        SCOPED_TRACE(c.control);
        // Counts from the previous row would otherwise show up in this row's list of windows.
        for (auto &[name, probe] : probes)
            probe->shown = 0;
        answerer->shownModes.clear();
        // Nothing is queued for an unguarded entry, since an unused code would stay in the queue
        // and be typed at the next prompt.
        if (c.code)
            answerer->codes.push_back(QString::fromLatin1(c.code));
        trigger(c.control);
        EXPECT_EQ(answerer->shownModes, c.code ? QList<int>{c.guard} : QList<int>{});
        EXPECT_EQ(shownWindows(), QStringList{QString::fromLatin1(c.window)});
        // For "barsay" timerOff is false, so the timer must have been running while the window was
        // open; for "AdvGlowButton5" it must have been stopped. Either way it has to be active
        // once the click returns.
        EXPECT_EQ(probes[c.window]->timerRanWhileOpen, !c.timerOff);
        EXPECT_TRUE(w->timer()->isActive());
        // The table of entry points says the same.
        const ManagementEntry &e = management::entry(QString::fromLatin1(c.control));
        EXPECT_EQ(e.guard, c.guard);
        EXPECT_EQ(e.window, QString::fromLatin1(c.window));
    }

    const struct {
        const char *control;
        const char *code; // nullptr: "Close"
    } refused[] = {
        {"AdvGlowButton5", "4444"}, // a waiter without the account right
        {"AdvGlowButton9", "1212"}, // a cashier without the management right
        {"AdvGlowButton7", "9999"}, // nobody's code
        {"barsay", nullptr},        {"subeayar", "4455667789"},
    };
    // The last accepted row left its window counted as shown, which would break the check for no
    // windows after the refusals.
    for (auto &[name, probe] : probes)
        probe->shown = 0;
    for (const auto &c : refused) {
        if (c.code)
            answerer->codes.push_back(QString::fromLatin1(c.code));
        trigger(c.control);
        // An emptied queue shows that the prompt really came up and took the code, so a missing
        // window means a refusal and not a dead button.
        EXPECT_TRUE(answerer->codes.empty());
    }
    EXPECT_TRUE(shownWindows().isEmpty());
    // The record is not cleared within this test, so it covers the accepted entries as well as the
    // refused ones.
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
    EXPECT_TRUE(w->timer()->isActive());
}

// Every entry point of the table is a control of the main window with the entry's caption.
TEST_F(ManagementFixture, EveryEntryIsAControlWithItsCaption) {
    // The loop reads the table itself, so an entry added there without a matching control, or with
    // a different caption, fails here.
    for (const ManagementEntry &e : management::entries()) {
        SCOPED_TRACE(e.control.toStdString());
        if (auto *button = w->findChild<QPushButton *>(e.control))
            EXPECT_EQ(button->text(), e.caption);
        else if (auto *action = w->findChild<QAction *>(e.control))
            EXPECT_EQ(action->text(), e.caption);
        else
            ADD_FAILURE() << "no control";
    }
}

// An entry whose window is not there asks no code and says that it is not available yet; only the
// routine "Cari Data Güncelle" has no window to miss.
TEST_F(ManagementFixture, AnEntryWithoutItsWindowSaysSoAndAsksNothing) {
    // No window is registered with this second main window, which is what makes its entries lack
    // their target. The code dialog is its child and is deleted with it; the answerer, declared
    // later, goes first.
    Tanamenu_frm bare(quietMain());
    bare.setData(&db());
    auto *dialog = new Tsifresor_frm(db(), bare.context(), &bare);
    bare.setCodeDialog(dialog);
    test::CodeDialogAnswerer bareAnswerer(dialog, 1);
    for (const ManagementEntry &e : management::entries()) {
        if (e.control == QLatin1String("AdvGlowButton11"))
            continue;
        SCOPED_TRACE(e.control.toStdString());
        // Clearing per entry makes the count of one below refer to this click alone.
        DialogAnswers::clear();
        if (auto *button = bare.findChild<QPushButton *>(e.control))
            button->click();
        else if (auto *action = bare.findChild<QAction *>(e.control))
            action->trigger();
        else
            ADD_FAILURE() << "no control";
        // Asserted rather than expected, because the next lines read the last message and need one
        // to exist.
        ASSERT_EQ(DialogAnswers::shown().size(), 1);
        EXPECT_EQ(DialogAnswers::lastShown().kind, "notice");
        EXPECT_EQ(DialogAnswers::lastShown().text, "Bu işlem henüz kullanılamıyor");
    }
    EXPECT_TRUE(bareAnswerer.shownModes.isEmpty());
}

TEST_F(ManagementFixture, ClosedBillsAndCashierReportAreOpenedByTheCodeDialog) {
    // Codes are used in order: the first for the closed bills, the second for the cashier report.
    // The recorded pairs show that each mode reached the opener with its own role mark.
    answerer->codes = {"2222", "1212"};
    trigger("AdvGlowButton3");
    trigger("AdvGlowButton4");
    EXPECT_EQ(answerer->shownModes, (QList<int>{CodeMode::ClosedBillsCheck, CodeMode::CashierReportCheck}));
    EXPECT_EQ(roleWindows, (QList<QPair<int, int>>{{CodeMode::ClosedBillsCheck, AdminRoleMark},
                                                   {CodeMode::CashierReportCheck, CashierRoleMark}}));
    EXPECT_TRUE(shownWindows().isEmpty());
    EXPECT_TRUE(w->timer()->isActive());
}

TEST_F(ManagementFixture, AccountRightWithoutManagementRight) {
    // This user has cari set and yonetim unset, which separates the two rights: the same code must
    // pass the first guard and fail the second.
    db().exec("INSERT INTO Q_userkontrol (username, pwd, bolum, yonetim, cari) VALUES (?, ?, 'Kasiyer', 0, 1)",
              {QStringLiteral("Selin Muhasebe"), QStringLiteral("5555")});
    answerer->codes = {"5555", "5555"};
    trigger("AdvGlowButton14"); // "Kasa Işlemleri"
    trigger("AdvGlowButton9");  // "Ayarlar": refused, then closed
    EXPECT_TRUE(answerer->codes.empty());
    EXPECT_EQ(shownWindows(), QStringList{"kasaislem_frm"});
}

// Both service-code entries of the terminal settings: the right code opens them, any other code opens
// nothing and says nothing.
TEST_F(ManagementFixture, ServiceCodeOpensTheTerminalSettings) {
    auto opened = closeTerminalSettingsWhenShown();
    for (const char *control : {"clayar", "ClientAyarlar1"}) {
        // Assigning replaces the queue, and each click takes one code: the wrong one leaves the
        // count at 0, the right one raises it to 1. The count is then reset for the second
        // control.
        answerer->codes = {WrongServiceCode, ServiceCode};
        trigger(control);
        EXPECT_EQ(*opened, 0);
        trigger(control);
        EXPECT_EQ(*opened, 1);
        *opened = 0;
    }
    // Two controls with two attempts each give four prompts, all in the same mode.
    EXPECT_EQ(answerer->shownModes, QList<int>(4, CodeMode::ServiceCodePrompt));
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
    EXPECT_TRUE(shownWindows().isEmpty());
}

// The main window sees every key first, whichever of its controls has the focus.
TEST_F(ManagementFixture, TheThirdEnterAsksForTheServiceCodeOnce) {
    auto opened = closeTerminalSettingsWhenShown();
    // A single code is enough for the first prompt; a later one finds the queue empty and is
    // closed.
    answerer->codes = {ServiceCode};
    // Keyboard focus needs an active window, so the window is really shown and waited for before
    // keys are sent.
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // A key typed on the keyboard goes to the control that has the focus.
    const auto enter = [&](QWidget *target, Qt::Key key) {
        QApplication::setActiveWindow(w); // back from a closed modal window
        target->setFocus();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target, key);
    };
    // Return and Enter count alike, and the focused control does not matter. Presses one and two
    // ask nothing, the third brings the prompt, and the fourth raises the counter to 4 without
    // asking again, so the prompt belongs to the count of three and not to each later press.
    enter(test::child<QTableWidget>(w, "grid"), Qt::Key_Return);
    enter(test::child<QListWidget>(w, "salonliste"),
          Qt::Key_Enter); // the hall list swallows its keys, but the window has seen it
    EXPECT_TRUE(answerer->shownModes.isEmpty());
    enter(w, Qt::Key_Return);
    EXPECT_EQ(answerer->shownModes, QList<int>{CodeMode::ServiceCodePrompt});
    EXPECT_EQ(*opened, 1);
    enter(w, Qt::Key_Return);
    EXPECT_EQ(answerer->shownModes.size(), 1);
    EXPECT_EQ(*opened, 1);
    EXPECT_EQ(w->context().EnterPressCount, 4);

    // Set back to 0 (by the cashier report's print-out), three more Enters ask again; "Close" opens nothing.
    w->context().EnterPressCount = 0;
    for (int i = 0; i < 3; ++i)
        enter(test::child<QTableWidget>(w, "grid"), Qt::Key_Return);
    EXPECT_EQ(answerer->shownModes.size(), 2);
    EXPECT_EQ(*opened, 1);
    w->hide();
}

TEST_F(ManagementFixture, AdminStopsTheRefreshUntilTheProgramRestarts) {
    answerer->codes = {WrongServiceCode};
    trigger("AdvGlowButton16");
    EXPECT_EQ(probes["dorek_frm"]->shown, 0);
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
    EXPECT_TRUE(w->timer()->isActive());

    answerer->codes = {ServiceCode};
    // The message appears during the click, so its answer has to be waiting beforehand.
    DialogAnswers::push(AnswerOk);
    trigger("AdvGlowButton16");
    EXPECT_EQ(DialogAnswers::lastShown().kind, "message");
    EXPECT_EQ(DialogAnswers::lastShown().text, "DURAKLATILDI YENIDEN BASLATANA KADAR");
    EXPECT_EQ(w->windowTitle(), "DURAKLATILDI YENIDEN BASLATANA KADAR");
    EXPECT_EQ(probes["dorek_frm"]->shown, 1);
    // The flag starts as false, so it means something only together with the showing counted just
    // above. Unlike the other entries that stop the timer, this one leaves it stopped after its
    // window has closed.
    EXPECT_FALSE(probes["dorek_frm"]->timerRanWhileOpen);
    EXPECT_FALSE(w->timer()->isActive());
    // No answer left over proves that the message consumed the one queued.
    EXPECT_FALSE(DialogAnswers::hasPending());
}

// Sums of amounts such as 100.10 and 50.25 are not exact in binary, so values are rounded to
// hundredths before they are compared.
double cents(const QVariant &v) {
    return std::round(v.toDouble() * 100.0) / 100.0;
}

TEST_F(ManagementFixture, AccountDataUpdateRecomputesEveryBalance) {
    Db &db = database.db();
    // An account without movements, to show that its balance becomes zero.
    db.exec("INSERT INTO Q_Customer (HESNO, HESADI) VALUES ('120.002', 'Boş Hesap')");
    // Stale balances that the recomputation replaces.
    db.exec("UPDATE Q_Customer SET Borc = 999, Alacak = 9, Bakiye = 990");
    // Account 120.001 gets 100.10 + 50.25 = 150.35 in Borc and 30.05 in Alacak, which leaves a
    // Bakiye of 120.30. Account 100.1 has Alacak only, so its balance is negative.
    const struct {
        const char *hesno;
        double borc, alacak;
    } moves[] = {{"120.001", 100.10, 0},
                 {"120.001", 50.25, 0},
                 {"120.001", 0, 30.05},
                 {"100.1", 0, 12.5},
                 {"999.9", 40, 0}}; // the last has no card
    for (const auto &m : moves)
        db.exec("INSERT INTO Q_Customer_details (HESNO, Borc, Alacak) VALUES (?, ?, ?)",
                {QString::fromLatin1(m.hesno), m.borc, m.alacak});

    DialogAnswers::push(AnswerOk);
    trigger("AdvGlowButton11");
    EXPECT_EQ(DialogAnswers::lastShown().kind, "message");
    EXPECT_EQ(DialogAnswers::lastShown().text, "Cari Bilgileri Güncellendi!!!");
    EXPECT_TRUE(w->timer()->isActive());
    // A busy cursor set during the update must have been taken off again by the time it returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The two rows of zeros have no movements: the stale 999, 9 and 990 must be overwritten there
    // too, not just where there is something to add up.
    const struct {
        const char *hesno;
        double borc, alacak, bakiye;
    } expected[] = {
        {"120.001", 150.35, 30.05, 120.30}, {"100.1", 0, 12.5, -12.5}, {"100.2", 0, 0, 0}, {"120.002", 0, 0, 0}};
    for (const auto &e : expected) {
        SCOPED_TRACE(e.hesno);
        const QList<QSqlRecord> rows =
            db.rows("SELECT Borc, Alacak, Bakiye FROM Q_Customer WHERE HESNO = ?", {QString::fromLatin1(e.hesno)});
        ASSERT_EQ(rows.size(), 1);
        EXPECT_DOUBLE_EQ(cents(rows[0].value(0)), e.borc);
        EXPECT_DOUBLE_EQ(cents(rows[0].value(1)), e.alacak);
        EXPECT_DOUBLE_EQ(cents(rows[0].value(2)), e.bakiye);
    }
    // A movement whose account has no card must not create one.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q_Customer WHERE HESNO = '999.9'").toInt(), 0);
    EXPECT_EQ(
        db.scalar("SELECT COUNT(*) FROM Q_Customer WHERE Borc IS NULL OR Alacak IS NULL OR Bakiye IS NULL").toInt(), 0);
}

} // namespace
