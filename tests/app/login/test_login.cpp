#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/keypad_typing.h"

#include "app/dorek_data_frm.h"
#include "app/install.h"
#include "app/login/login_frm.h"
#include "app/program_exit.h"
#include "main/startup.h"
#include "platform/alert_window.h"
#include "platform/dialog_answers.h"
#include "platform/task_dialog.h"
#include "tableservice/anamenu/anamenu_frm.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace molvet;

namespace {

bool mainWindowExists() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("anamenu_frm"))
            return true;
    return false;
}

Tanamenu_frm::Options quietMain() {
    Tanamenu_frm::Options o;
    o.singleInstance = false;
    o.splash = false;
    return o;
}

// The login as the program builds it, handing over to the main window of the same window set.
struct LoginFixture : test::FloorTest {
    Tlogin_frm *login = nullptr;

    void SetUp() override {
        FloorTest::SetUp();
        login = windows.login_frm.get();
    }
    void press(const char *name) {
        auto *b = test::child<QPushButton>(login, QString::fromLatin1(name));
        ASSERT_NE(b, nullptr);
        b->click();
    }
    void type(const QString &digits) { test::typeOnKeypad(login, digits); }
    AlertWindow *alert() { return test::child<AlertWindow>(login, QStringLiteral("AdvAlertWindow1")); }
    QString defaultHall(Tlogin_frm *window) { return test::child<QLineEdit>(window, QStringLiteral("edt1"))->text(); }
    // Tries to log in; returns the cashier the main window was shown with, or empty when refused.
    QString loginWith(const QString &code) {
        press("btnSil");
        type(code);
        QString shownWith;
        auto modal = test::whenModalShown([&](QWidget *w) {
            if (w == main.get()) {
                shownWith = main->context().cash_ed;
                main->done(QDialog::Accepted);
            }
        });
        press("btnGiris");
        modal.cancel(); // a refused code shows no main window
        return shownWith;
    }
};

} // namespace

TEST_F(LoginFixture, CreationStartsTheCompanionPrograms) {
    EXPECT_EQ(launched, (QStringList{"pda.exe", "ledrix.exe", "Ratelki"}));
}

TEST_F(LoginFixture, OnlyACashierCodeLogsIn) {
    login->show();
    EXPECT_EQ(defaultHall(login), SampleRestaurant::Hall); // the terminal's default hall
    EXPECT_EQ(loginWith(SampleRestaurant::CashierCode), QString::fromUtf8(SampleRestaurant::CashierName));
    EXPECT_EQ(main->context().lblpcadi, "TERM-1");
    EXPECT_FALSE(alert()->isShown());

    for (const char *refused : {SampleRestaurant::AdminCode, SampleRestaurant::WaiterCode, "9999"}) {
        login->show();
        EXPECT_EQ(loginWith(QString::fromLatin1(refused)), QString()) << refused;
        EXPECT_TRUE(alert()->isShown());
        EXPECT_EQ(alert()->text(), "Kullanıcı Şifresi Hatalı / Wrong Password");
        EXPECT_EQ(login->entry(), QString()); // cleared; the next key starts afresh
        alert()->closeAlert();
    }
}

TEST_F(LoginFixture, KeypadAndKeyboardEntry) {
    login->show();
    press("btnSifir");
    EXPECT_EQ(login->entry(), "0");
    press("btnSifir1");
    EXPECT_EQ(login->entry(), "00");
    press("btnSil");
    press("btnBes");
    EXPECT_EQ(login->entry(), "5");
    press("btnGeriAl");
    EXPECT_EQ(login->entry(), "0");
    for (int i = 0; i < 85; ++i)
        press("btnDokuz");
    EXPECT_EQ(login->entry().size(), 80);

    // A code typed on a keyboard and confirmed with Enter logs in like "OK".
    auto *edit = test::child<QLineEdit>(login, "sifre_ed");
    edit->clear();
    QTest::keyClicks(edit, SampleRestaurant::CashierCode);
    QString shownWith;
    const auto modal2 = test::whenModalShown([&](QWidget *w) {
        shownWith = main->context().cash_ed;
        w->setProperty("seen", true);
        main->done(QDialog::Accepted);
    });
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(shownWith, QString::fromUtf8(SampleRestaurant::CashierName));
}

// The code field starts empty to the eye (its entry is "0") and masks what is typed; a code has no use
// for "00" or ".", so the keypad has neither.
TEST_F(LoginFixture, CodeFieldAndKeysFitACode) {
    login->show();
    QApplication::processEvents();
    auto *edit = test::child<QLineEdit>(login, "sifre_ed");
    EXPECT_EQ(login->entry(), "0");
    EXPECT_EQ(edit->echoMode(), QLineEdit::NoEcho);
    EXPECT_FALSE(edit->hasSelectedText());
    for (const char *key : {"btnSifir1", "btnNokta"})
        EXPECT_FALSE(test::child<QPushButton>(login, QString::fromLatin1(key))->isVisibleTo(login)) << key;
    for (const char *key : {"btnSifir", "btnBir", "btnDokuz", "btnGeriAl", "btnSil", "btnGiris", "btnIptal"})
        EXPECT_TRUE(test::child<QPushButton>(login, QString::fromLatin1(key))->isVisibleTo(login)) << key;
    press("btnBes");
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    press("btnSil");
    EXPECT_EQ(edit->echoMode(), QLineEdit::NoEcho);
}

// The caption names the support number only when one is set.
TEST_F(LoginFixture, CaptionWithAndWithoutSupportNumber) {
    Installation::setSetting(db(), QStringLiteral("destek_telefonu"), QString());
    login->show();
    EXPECT_EQ(login->windowTitle(), "Kullanıcı Kodunuzu Giriniz");
    login->hide();
    Installation::setSetting(db(), QStringLiteral("destek_telefonu"), QStringLiteral("0212 555 01 02"));
    login->show();
    EXPECT_EQ(login->windowTitle(), "Kullanıcı Kodunuzu Giriniz - Molvet Destek : 0212 555 01 02");
}

// Typed on a keyboard into the entry as the window starts ("0"), a key replaces the "0" as a keypad key
// does; the cashier's code typed right after start logs in.
TEST_F(LoginFixture, TypingOnTheKeyboardRightAfterStart) {
    const struct {
        const char *typed;
        const char *entry;
    } cases[] = {
        {"1111", "1111"}, {"0", "0"}, {"00", "0"}, {"05", "5"}, {".5", "0.5"}, {"a1", "a1"}, {"10", "10"},
    };
    auto *edit = test::child<QLineEdit>(login, "sifre_ed");
    login->show();
    for (const auto &c : cases) {
        press("btnSil");
        ASSERT_EQ(login->entry(), "0");
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(login->entry(), QString::fromLatin1(c.entry)) << c.typed;
    }

    press("btnSil");
    QTest::keyClicks(edit, SampleRestaurant::CashierCode);
    QString shownWith;
    const auto modal3 = test::whenModalShown([&](QWidget *) {
        shownWith = main->context().cash_ed;
        main->done(QDialog::Accepted);
    });
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(shownWith, QString::fromUtf8(SampleRestaurant::CashierName));
}

TEST_F(LoginFixture, TerminalWithoutSettingsRowLogsIn) {
    Tlogin_frm other(db(), main.get(), "UNKNOWN", [](const QString &) { return false; });
    other.show();
    EXPECT_EQ(defaultHall(&other), QString());
}

// The exit question: cancelled, the program goes on; confirmed or left to answer itself, it ends.
TEST_F(LoginFixture, ExitQuestion) {
    int ended = -1;
    setProgramEndHook([&](int code) { ended = code; });
    main->timer()->start();

    DialogAnswers::push(101);
    main->btn5Click();
    EXPECT_EQ(ended, -1);
    EXPECT_TRUE(main->timer()->isActive());
    EXPECT_EQ(DialogAnswers::lastShown().instruction, " Programı Kapatmak İstiyor musunuz ? ");

    DialogAnswers::push(100);
    EXPECT_THROW(main->btn5Click(), ProgramEnded);
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(main->timer()->isActive());

    // Left unanswered with sorusure set, the question answers itself with "Programdan Çıkış".
    ended = -1;
    main->taskDialog()->setTimeoutMs(300);
    EXPECT_THROW(main->btn5Click(), ProgramEnded);
    EXPECT_EQ(ended, 0);
    setProgramEndHook(nullptr);
}

// The whole start-up in a folder of its own: a missing ayar.INI is reported and ends the program; with
// one, a new embedded database is created and the login is shown, whose "Kapat" ends the program.
TEST(Startup, MissingConnectionFileThenLoginAndClose) {
    QTemporaryDir dir;
    StartupOptions options;
    options.main = quietMain();
    options.dir = dir.path();
    options.terminalKey = "TERM-1";
    QStringList started;
    options.launcher = [&](const QString &p) {
        started << p;
        return false;
    };
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());

    DialogAnswers::push(AnswerOk);
    EXPECT_EQ(runMolvet(*app, options), 1);
    EXPECT_EQ(DialogAnswers::lastShown().text, "File ayar.INI  BULUNAMADI");
    EXPECT_TRUE(started.isEmpty());

    QFile ini(dir.filePath("ayar.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("\r\nmolbase\r\n");
    ini.close();
    bool loginShown = false;
    const auto modal4 = test::whenModalShown([&](QWidget *w) {
        // By then the main window exists and the data module has created the embedded database.
        loginShown = w->objectName() == "login_frm" && mainWindowExists() && QFile::exists(dir.filePath("molbase.db"));
        w->findChild<QPushButton *>("btnIptal")->click();
    });
    EXPECT_EQ(runMolvet(*app, options), 0);
    EXPECT_TRUE(loginShown);
    EXPECT_EQ(started, (QStringList{"pda.exe", "ledrix.exe", "Ratelki"}));
    EXPECT_TRUE(QFile::exists(dir.filePath("molbase.db")));
    EXPECT_FALSE(app->styleSheet().isEmpty()); // "Iceberg Classico"
    EXPECT_FALSE(mainWindowExists());
}
