/*
 * Drives real widgets, child processes and throwaway file trees to pin down how the platform layer
 * behaves on a desktop. The dialog tests either register a callback that acts on the modal window
 * while exec() blocks, which has to be done before that call, or queue scripted answers that
 * return without a user. Both ways share the static state of DialogAnswers, so the fixture empties
 * it around each test. The lock tests start copies of a small probe program and judge them by the
 * line they print and by how they end. The terminal-key and launcher tests steer lookups through a
 * made-up tree or environment variables, which are put back afterwards.
 */
#include "folder_probe_run.h"
#include "support/dialogs.h"

#include "platform/alert_window.h"
#include "platform/dialog_answers.h"
#include "platform/messages.h"
#include "platform/program_launcher.h"
#include "platform/serial_probe.h"
#include "platform/single_instance.h"
#include "platform/splash_screen.h"
#include "platform/task_dialog.h"
#include "platform/terminal_key.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "platform/tile_columns.h"

#include <QListWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace molvet;

namespace {

// Looks for any QAbstractButton, so command links and plain push buttons are both found by object
// name. A failed ASSERT_NE returns from this helper alone: the calling test or callback goes on,
// and the dialog has then received no answer.
void click(QWidget *dialog, const QString &name) {
    auto *button = dialog->findChild<QAbstractButton *>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    button->click();
}

// Visibility is part of the match, so a window that has hidden itself but is not yet deleted
// counts as gone. Gives null when nothing matches.
QWidget *topLevel(const QString &name) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// DialogAnswers is static and outlives each dialog. An answer left queued would be taken by the
// next test's first dialog, and a left-over log entry would shift the indexes the tests read, so
// it is cleared at both ends.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { DialogAnswers::clear(); }
    void TearDown() override { DialogAnswers::clear(); }

    // The exit question of the main window.
    static void exitQuestion(TaskDialog &d) {
        d.setTitle(QStringLiteral("D I K K A T"));
        d.setIcon(TaskDialog::Icon::Question);
        d.setInstruction(QStringLiteral(" Programı Kapatmak İstiyor musunuz ? "));
        d.setContent(QStringLiteral("Program Kapatılıyor"));
        d.setExpandedText(QStringLiteral("Devam Etmek İçin Onaylayınız"));
        // The id is both what exec() returns and part of the button's object name, so 100 becomes
        // "answer_100" for the tests to find.
        d.addButton(100, QStringLiteral("Programdan Çıkış"));
        d.addButton(101, QStringLiteral("İşlemi İptal Et"));
        // The default is 100, so a test that expects 101 proves that the click or the scripted
        // answer was taken and not the default.
        d.setDefaultAnswer(100);
    }
};

} // namespace

// ---- Task dialog -----------------------------------------------------------------------------------

TEST_F(DialogTest, TaskDialogShowsItsTextsExpandsAndAnswersOnlyByItsButtons) {
    TaskDialog d;
    exitQuestion(d);
    bool checked = false;
    // exec() below does not return until the dialog is answered, so whatever inspects the open
    // window has to be registered first. The callback ends by clicking an answer itself.
    const auto modal = test::whenModalShown([&](QWidget *w) {
        EXPECT_EQ(w, &d);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("D I K K A T"));
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("instruction"))->text(),
                  QStringLiteral(" Programı Kapatmak İstiyor musunuz ? "));
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("content"))->text(), QStringLiteral("Program Kapatılıyor"));
        EXPECT_TRUE(w->findChild<QLabel *>(QStringLiteral("icon"))->isVisible());
        // The footer and the input exist even when they are not asked for; they are merely hidden.
        // The checks here dereference the found child directly and depend on that.
        EXPECT_FALSE(w->findChild<QLabel *>(QStringLiteral("footer"))->isVisible());
        EXPECT_FALSE(w->findChild<QLineEdit *>(QStringLiteral("input"))->isVisible());
        auto *expander = w->findChild<QPushButton *>(QStringLiteral("expander"));
        auto *expanded = w->findChild<QLabel *>(QStringLiteral("expandedText"));
        EXPECT_EQ(expander->text(), QStringLiteral("Click to see more"));
        EXPECT_FALSE(expanded->isVisible());
        expander->click();
        EXPECT_EQ(expander->text(), QStringLiteral("Click to hide"));
        EXPECT_TRUE(expanded->isVisible());
        EXPECT_EQ(expanded->text(), QStringLiteral("Devam Etmek İçin Onaylayınız"));
        expander->click();
        EXPECT_EQ(expander->text(), QStringLiteral("Click to see more"));
        EXPECT_FALSE(expanded->isVisible());

        auto *exit = w->findChild<QCommandLinkButton *>(QStringLiteral("answer_100"));
        // Inside the callback this assertion leaves only the lambda, not the test.
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(exit->text(), QStringLiteral("Programdan Çıkış"));
        EXPECT_TRUE(exit->isDefault());
        // Escape and closing the window do not answer.
        QTest::keyClick(w, Qt::Key_Escape);
        w->close();
        EXPECT_TRUE(w->isVisible());
        // Reached only after the dialog has survived both closing attempts. Together with the 101
        // from exec() it shows that the dialog was answered by the click that follows and not by
        // Escape or close().
        checked = true;
        click(w, QStringLiteral("answer_101"));
    });
    EXPECT_EQ(d.exec(), 101);
    EXPECT_TRUE(checked);
    // A dialog that was really shown is logged just like a scripted one.
    EXPECT_EQ(DialogAnswers::lastShown().instruction, QStringLiteral(" Programı Kapatmak İstiyor musunuz ? "));
}

// With a default set, the time-out answers with it; without one it answers with the first button
// added. In the second row the 0 in defaultId is never used, since setDefault is false, and the
// expected 100 comes from the order of the addButton calls.
TEST_F(DialogTest, TaskDialogAnswersItselfWithItsDefaultAfterItsTimeout) {
    struct Case {
        const char *name;
        bool setDefault;
        int defaultId;
        int expected;
    };
    for (const Case &c : {Case{"given default", true, 101, 101}, Case{"first button", false, 0, 100}}) {
        SCOPED_TRACE(c.name);
        TaskDialog d;
        d.addButton(100, QStringLiteral("Evet"));
        d.addButton(101, QStringLiteral("Hayır"));
        if (c.setDefault)
            d.setDefaultAnswer(c.defaultId);
        d.setTimeoutMs(150);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(d.exec(), c.expected);
        // The lower bound leaves 10 ms of slack because a coarse Qt timer may fire up to 5 %
        // early, which is 7.5 ms of 150. The upper bound is wide so that a busy machine does not
        // fail the test.
        EXPECT_GE(t.elapsed(), 140);
        EXPECT_LT(t.elapsed(), 5000);
    }
}

TEST_F(DialogTest, TaskDialogWithoutTimeoutWaitsAndIsReusable) {
    TaskDialog d;
    exitQuestion(d);
    // Zero means no time-out. If it were taken as "at once", the dialog would answer with its
    // default, 100.
    d.setTimeoutMs(0);
    // The click is held back 400 ms so that a timer running by mistake has time to answer first;
    // the 101 then shows that the dialog waited. Using w as the timer's context drops the click if
    // the dialog is destroyed earlier.
    const auto modal2 = test::whenModalShown(
        [&](QWidget *w) { QTimer::singleShot(400, w, [w] { click(w, QStringLiteral("answer_101")); }); });
    EXPECT_EQ(d.exec(), 101);

    // A shared dialog set up again for another question: no command buttons gives one OK.
    d.reset();
    d.setTitle(QStringLiteral("D I K K A T"));
    d.setInstruction(QStringLiteral("Blokeli Masa"));
    const auto modal3 = test::whenModalShown([&](QWidget *w) {
        // reset() has to remove the earlier buttons, not only the texts: "answer_100" came from
        // exitQuestion. The expander stays as a child but is hidden, as its text is gone too.
        EXPECT_EQ(w->findChild<QPushButton *>(QStringLiteral("answer_100")), nullptr);
        EXPECT_FALSE(w->findChild<QPushButton *>(QStringLiteral("expander"))->isVisible());
        click(w, QStringLiteral("answer_%1").arg(AnswerOk));
    });
    EXPECT_EQ(d.exec(), AnswerOk);
}

TEST_F(DialogTest, InputTaskDialogMasksAndReturnsTheTypedText) {
    TaskDialog d;
    d.setTitle(QStringLiteral("Dikkat"));
    d.setContent(QStringLiteral("Adisyon Numarasını Giriniz"));
    d.setFooter(QStringLiteral("Adisyona ait tüm bilgiler silinecek"), TaskDialog::Icon::Warning);
    d.setInputEnabled(true, true);
    d.setInputMaxLength(5);
    // Seven digits are typed into a field limited to five; the line edit drops the rest, so
    // "1234567" becomes "12345". The text is read after exec() has returned and therefore has to
    // outlive the closing of the window.
    const auto modal4 = test::whenModalShown([&](QWidget *w) {
        auto *input = w->findChild<QLineEdit *>(QStringLiteral("input"));
        EXPECT_TRUE(input->isVisible());
        EXPECT_EQ(input->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(w->findChild<QLabel *>(QStringLiteral("footer"))->isVisible());
        QTest::keyClicks(input, QStringLiteral("1234567"));
        click(w, QStringLiteral("answer_%1").arg(AnswerOk));
    });
    EXPECT_EQ(d.exec(), AnswerOk);
    EXPECT_EQ(d.inputText(), QStringLiteral("12345"));
}

// ---- Scripted answers ------------------------------------------------------------------------------

TEST_F(DialogTest, ScriptedAnswersAreTakenInOrderAndTheShownTextsLogged) {
    // The queue is consumed one entry per dialog, in this order: the exit question takes 101, the
    // note takes the text, the note's second run takes the text with 101, the message takes OK,
    // the two questions take yes and no, and the two input boxes take "1234" and the cancel.
    // Adding a dialog below without a push shifts every later answer.
    DialogAnswers::push(101);
    DialogAnswers::pushText(QStringLiteral("iade notu"));
    DialogAnswers::pushText(QStringLiteral("ignored"), 101);
    DialogAnswers::push(AnswerOk);
    DialogAnswers::push(AnswerYes);
    DialogAnswers::push(AnswerNo);
    DialogAnswers::pushText(QStringLiteral("1234"));
    DialogAnswers::push(AnswerCancel);
    EXPECT_EQ(DialogAnswers::pendingCount(), 8);

    TaskDialog d;
    exitQuestion(d);
    d.setTimeoutMs(60000); // a scripted answer comes first, even before the time-out
    EXPECT_EQ(d.exec(), 101);

    TaskDialog note;
    note.setTitle(QStringLiteral("DIKKAT"));
    note.setContent(QStringLiteral("Iade Açıklamasını Yazınız"));
    note.setInputEnabled(true);
    note.addButton(100, QStringLiteral("Tamam"));
    note.addButton(101, QStringLiteral("Vazgeç"));
    EXPECT_EQ(note.exec(), 100); // text only: the default answer
    EXPECT_EQ(note.inputText(), QStringLiteral("iade notu"));
    EXPECT_EQ(note.exec(), 101);

    showMessage(nullptr, QStringLiteral("File %1  BULUNAMADI").arg(QStringLiteral("ayar.INI")));
    EXPECT_TRUE(askYesNo(nullptr, QStringLiteral("ATTENTION ...."), QStringLiteral("Güncelleme Yapılsın mı?")));
    EXPECT_FALSE(askYesNo(nullptr, QStringLiteral("D i K K A T"), QStringLiteral("Onaylıyor musunuz ?")));
    bool ok = false;
    // A text pushed without an id counts as accepting the box, so ok becomes true. The cancel on
    // the next input box gives an empty text and sets ok back to false.
    EXPECT_EQ(inputText(nullptr, QStringLiteral("PWD"), QStringLiteral("  PWD ? "), true, &ok), QStringLiteral("1234"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(inputText(nullptr, QStringLiteral("Miktar Giriniz"), QStringLiteral("Çay"), false, &ok), QString());
    EXPECT_FALSE(ok);
    // Nothing is left over, so each of the eight calls took exactly one entry.
    EXPECT_FALSE(DialogAnswers::hasPending());

    const QList<ShownDialog> log = DialogAnswers::shown();
    // Fatal because the indexes below would run past a shorter list. Entries 0 to 2 are the task
    // dialogs, 3 the message, 4 and 5 the questions, 6 and 7 the input boxes.
    ASSERT_EQ(log.size(), 8);
    EXPECT_EQ(log[0].kind, QStringLiteral("task"));
    EXPECT_EQ(log[0].title, QStringLiteral("D I K K A T"));
    EXPECT_EQ(log[0].content, QStringLiteral("Program Kapatılıyor"));
    EXPECT_EQ(log[0].expandedText, QStringLiteral("Devam Etmek İçin Onaylayınız"));
    EXPECT_EQ(log[0].buttons, (QStringList{QStringLiteral("Programdan Çıkış"), QStringLiteral("İşlemi İptal Et")}));
    EXPECT_EQ(log[3].kind, QStringLiteral("message"));
    EXPECT_EQ(log[3].text, QStringLiteral("File ayar.INI  BULUNAMADI"));
    EXPECT_EQ(log[4].title, QStringLiteral("ATTENTION ...."));
    EXPECT_EQ(log[6].kind, QStringLiteral("input"));
    EXPECT_EQ(log[6].text, QStringLiteral("  PWD ? "));
    for (const ShownDialog &s : log) // no typed code reaches the log
        EXPECT_FALSE(s.text.contains(QStringLiteral("1234")) || s.content.contains(QStringLiteral("1234")));
    EXPECT_EQ(DialogAnswers::lastShown().title, QStringLiteral("Miktar Giriniz"));
}

// The save chooser keeps a suffix given with the name and adds its own to a bare one; a cancel or an
// empty answer chooses nothing. Each one is logged as a "file" dialog under its caption.
TEST_F(DialogTest, SaveChooserAddsItsSuffixOnlyToABareName) {
    // The row with "/tmp/x.d/rapor" has its only dot in the folder name: the suffix is looked for
    // in the last path component, so "odt" is still added. An empty suffix adds nothing, not even
    // a dot.
    const struct {
        const char *answer;
        const char *suffix;
        const char *expected;
    } cases[] = {
        {"/tmp/x/rapor", "pdf", "/tmp/x/rapor.pdf"},
        {"/tmp/x/rapor.pdf", "pdf", "/tmp/x/rapor.pdf"},
        {"/tmp/x/rapor.txt", "pdf", "/tmp/x/rapor.txt"},
        {"/tmp/x.d/rapor", "odt", "/tmp/x.d/rapor.odt"},
        {"/tmp/x/rapor", "", "/tmp/x/rapor"},
        {"", "pdf", ""},
    };
    for (const auto &c : cases) {
        DialogAnswers::pushText(QString::fromUtf8(c.answer));
        EXPECT_EQ(FileChooser::saveFile(nullptr, QStringLiteral("Dışa Aktar"), QStringLiteral("PDF (*.pdf)"),
                                        QStringLiteral("/tmp"), QString::fromLatin1(c.suffix)),
                  QString::fromUtf8(c.expected))
            << c.answer << " " << c.suffix;
        EXPECT_EQ(DialogAnswers::lastShown().kind, QStringLiteral("file"));
        EXPECT_EQ(DialogAnswers::lastShown().title, QStringLiteral("Dışa Aktar"));
    }
    DialogAnswers::push(AnswerCancel);
    EXPECT_TRUE(
        FileChooser::saveFile(nullptr, QStringLiteral("Dışa Aktar"), QString(), QString(), QStringLiteral("pdf"))
            .isEmpty());
    // The cancel was consumed as well, so it cannot leak into a later dialog.
    EXPECT_FALSE(DialogAnswers::hasPending());
}

// ---- Message boxes ---------------------------------------------------------------------------------

TEST_F(DialogTest, MessageBoxesShowCaptionTextAndAnswer) {
    const auto modal5 = test::whenModalShown([](QWidget *w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("messageBox"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("D İ K K A T . . ."));
        click(w, QStringLiteral("answer_%1").arg(AnswerOk));
    });
    showWarning(nullptr, QStringLiteral("D İ K K A T . . ."), QStringLiteral("Gönderilmeyi Bekleyen Sparişler Var  !"));
    EXPECT_EQ(DialogAnswers::lastShown().kind, QStringLiteral("warning"));

    // Both answers are tried because Yes is the default button: a box that ignored the click and
    // returned its default would pass the first round but fail the second.
    for (const auto &[answer, expected] : {std::pair{AnswerYes, true}, std::pair{AnswerNo, false}}) {
        // The init capture copies the value; before C++20 a structured binding cannot be captured
        // by its plain name.
        const auto modal6 = test::whenModalShown([answer = answer](QWidget *w) {
            EXPECT_EQ(w->findChild<QPushButton *>(QStringLiteral("answer_%1").arg(AnswerYes))->isDefault(), true);
            click(w, QStringLiteral("answer_%1").arg(answer));
        });
        EXPECT_EQ(askYesNo(nullptr, QStringLiteral("D i K K A T"), QStringLiteral("Onaylıyor musunuz ?")), expected);
    }
}

TEST_F(DialogTest, InputBoxMasksCodesAndTellsOkFromCancel) {
    const auto modal7 = test::whenModalShown([](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("PWD"));
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("prompt"))->text(), QStringLiteral("  PWD ? "));
        auto *input = w->findChild<QLineEdit *>(QStringLiteral("input"));
        EXPECT_EQ(input->echoMode(), QLineEdit::Password);
        QTest::keyClicks(input, QStringLiteral("4711"));
        click(w, QStringLiteral("answer_%1").arg(AnswerOk));
    });
    bool ok = false;
    EXPECT_EQ(inputText(nullptr, QStringLiteral("PWD"), QStringLiteral("  PWD ? "), true, &ok), QStringLiteral("4711"));
    EXPECT_TRUE(ok);

    // Text is typed before Cancel is clicked, so the empty result shows that a cancel discards
    // what was entered and not merely that the box was empty. ok was true from the first box and
    // has to be overwritten.
    const auto modal8 = test::whenModalShown([](QWidget *w) {
        auto *input = w->findChild<QLineEdit *>(QStringLiteral("input"));
        EXPECT_EQ(input->echoMode(), QLineEdit::Normal);
        QTest::keyClicks(input, QStringLiteral("3"));
        click(w, QStringLiteral("answer_%1").arg(AnswerCancel));
    });
    EXPECT_EQ(inputText(nullptr, QStringLiteral("Miktar Giriniz"), QStringLiteral("Çay"), false, &ok), QString());
    EXPECT_FALSE(ok);
}

TEST_F(DialogTest, NoticeNeverBlocksAndClosesItself) {
    QElapsedTimer t;
    t.start();
    // The call has to return while the notice is still up. The time limit alone would not show
    // this, since blocking for the full 200 ms also stays under 1000; finding the visible window
    // right afterwards does.
    showNotice(nullptr, QStringLiteral("FIYAT GIRISI YAPINIZ"), 200);
    EXPECT_LT(t.elapsed(), 1000);
    QWidget *notice = topLevel(QStringLiteral("notice"));
    ASSERT_NE(notice, nullptr);
    // The cast is unchecked, so the notice window itself has to be a QLabel.
    EXPECT_EQ(static_cast<QLabel *>(notice)->text(), QStringLiteral("FIYAT GIRISI YAPINIZ"));
    EXPECT_TRUE(notice->windowTitle().isEmpty());
    EXPECT_EQ(DialogAnswers::lastShown().kind, QStringLiteral("notice"));
    // qWaitFor keeps the event loop running, without which the notice's own timer could not fire.
    EXPECT_TRUE(QTest::qWaitFor([] { return topLevel(QStringLiteral("notice")) == nullptr; }, 5000));
}

// ---- Alert window and splash -----------------------------------------------------------------------

TEST(AlertWindowTest, ShowsAtItsCornerAndHidesItselfOnTime) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    AlertWindow alert;
    alert.setHideAfterMs(200);
    QElapsedTimer t;
    t.start();
    alert.showAlert(QStringLiteral("Kullanıcı Şifresi Hatalı / Wrong Password"));
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_TRUE(alert.isShown());
    EXPECT_FALSE(alert.isOnTop());
    EXPECT_FALSE(alert.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QRect g = alert.frameGeometry();
    EXPECT_TRUE(area.contains(g));
    // The alert sits in the bottom right corner unless told otherwise. QRect's right() and
    // bottom() are inclusive on both rectangles, so each difference is the plain gap in pixels, at
    // most 20 here.
    EXPECT_LE(area.right() - g.right(), 20);
    EXPECT_LE(area.bottom() - g.bottom(), 20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alert.isShown(); }, 5000));
    // The clock started before the alert was shown, and 190 allows for the 5 % by which a coarse
    // timer may fire early on 200 ms.
    EXPECT_GE(t.elapsed(), 190);

    alert.setPosition(AlertWindow::Position::TopLeft);
    alert.setOnTop(true);
    // Zero keeps the alert up until it is closed. The 400 ms wait below is twice the earlier
    // delay, so a timer left from the first showing would have hidden the window by then.
    alert.setHideAfterMs(0);
    alert.showAlert();
    EXPECT_TRUE(alert.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_LE(alert.frameGeometry().left() - area.left(), 20);
    EXPECT_LE(alert.frameGeometry().top() - area.top(), 20);
    QTest::qWait(400);
    EXPECT_TRUE(alert.isShown());
    alert.closeAlert();
    EXPECT_FALSE(alert.isShown());
}

TEST(AlertWindowTest, DeleteButtonDismissesButTheTimeoutDoesNot) {
    AlertWindow alert;
    alert.setDeleteButtonVisible(true);
    alert.setHideAfterMs(0);
    // dismissed tells the user's own click from the time-out. The count is 1 after the button and
    // has to be still 1 after the timed hide.
    QSignalSpy dismissed(&alert, &AlertWindow::dismissed);
    alert.showAlert(QStringLiteral("   Mesaj:..  Herkes   Toplantı"));
    alert.findChild<QToolButton *>(QStringLiteral("deleteButton"))->click();
    EXPECT_FALSE(alert.isShown());
    EXPECT_EQ(dismissed.count(), 1);

    alert.setHideAfterMs(50);
    alert.showAlert();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alert.isShown(); }, 5000));
    EXPECT_EQ(dismissed.count(), 1);
}

TEST(SplashScreenTest, ShowsNameAndFullBarThenClosesWithoutBlocking) {
    SplashScreen splash;
    splash.setDisplayTimeMs(200);
    QElapsedTimer t;
    t.start();
    // isShown() right after the call proves that showing did not wait for the 200 ms to pass. The
    // closing then needs the event loop, which the wait at the end supplies.
    splash.showSplash();
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_TRUE(splash.isShown());
    EXPECT_EQ(splash.findChild<QLabel *>(QStringLiteral("programName"))->text(), QStringLiteral("Molvet"));
    EXPECT_EQ(splash.findChild<QProgressBar *>(QStringLiteral("progress"))->value(), 100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash.isShown(); }, 5000));
}

// ---- Single-instance lock and ending copies by name -------------------------------------------------

namespace {

// Copies of lock_probe under names of this test's own, started and watched as child processes.
class ProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The process id keeps test runs that go on side by side apart. With a fixed name, one run
        // would find the other's lock held and end its probes.
        name = QStringLiteral("molvetprobe%1").arg(QCoreApplication::applicationPid());
    }
    void TearDown() override {
        // The children are stopped and waited for before the lock file is removed, so no probe
        // still has it open. The fixture owns every QProcess in the list.
        for (QProcess *p : processes) {
            p->kill();
            p->waitForFinished(5000);
            delete p;
        }
        QFile::remove(SingleInstanceLock::pathFor(name));
    }

    QString copyProbe(const QString &fileName) {
        const QString path = dir.filePath(fileName);
        // An existing path is left as it is. The link test relies on this: it puts a link at this
        // path first, and start() then runs the probe through the link instead of making a copy.
        if (!QFile::exists(path)) {
            EXPECT_TRUE(QFile::copy(QStringLiteral(MOLVET_LOCK_PROBE), path));
            QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        }
        return path;
    }

    // Starts a copy from the file fileName, taking the lock `name`; returns the line it printed
    // ("running", "existed") or "" when it ended first.
    QString start(const QString &fileName, QProcess **started = nullptr) {
        auto *p = new QProcess;
        // Listed before it is started, so TearDown frees it even when the start fails.
        processes.append(p);
        // The argument is always the lock's name, while the file name may differ. That separates
        // holding the lock from being a process that gets ended under that name.
        p->start(copyProbe(fileName), {name});
        EXPECT_TRUE(p->waitForStarted(5000));
        QString line;
        QElapsedTimer t;
        t.start();
        // Ends on a complete line, on the end of the process or after 10 s. waitForReadyRead also
        // updates the process state without an event loop. A line printed just before the end is
        // still in the buffer and is read below.
        while (t.elapsed() < 10000 && p->state() != QProcess::NotRunning && !p->canReadLine())
            p->waitForReadyRead(100);
        line = QString::fromUtf8(p->readLine()).trimmed();
        if (started)
            *started = p;
        return line;
    }

    // The state is tested first because waitForFinished returns false for a process that has
    // already finished.
    static bool ended(QProcess *p) { return p->state() == QProcess::NotRunning || p->waitForFinished(10000); }

    QTemporaryDir dir;
    QString name;
    QList<QProcess *> processes;
};

} // namespace

TEST_F(ProbeTest, SecondStartEndsBothCopiesAndAThirdRuns) {
    QProcess *first = nullptr, *second = nullptr, *third = nullptr;
    ASSERT_EQ(start(name, &first), QStringLiteral("running"));
    // The second copy finds the lock held, ends the first one and then leaves by itself before it
    // prints anything, hence the empty line.
    EXPECT_EQ(start(name, &second), QString());
    ASSERT_TRUE(ended(second));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    ASSERT_TRUE(ended(first));
    // QProcess reports an end by a signal as CrashExit, while the second copy left normally with
    // code 0.
    EXPECT_EQ(first->exitStatus(), QProcess::CrashExit); // killed

    EXPECT_EQ(start(name, &third), QStringLiteral("running"));
    EXPECT_EQ(third->state(), QProcess::Running);
}

TEST_F(ProbeTest, CopyOfAnotherFileNameIsNotEndedButStillHoldsTheLock) {
    QProcess *other = nullptr, *later = nullptr;
    ASSERT_EQ(start(QStringLiteral("other") + name, &other), QStringLiteral("running"));
    // The newcomer still gives way because the lock is held, although the holder runs under
    // another file name and is therefore not ended.
    EXPECT_EQ(start(name, &later), QString());
    ASSERT_TRUE(ended(later));
    // Gives a wrongly sent kill time to arrive before the state is looked at.
    QTest::qWait(200);
    EXPECT_EQ(other->state(), QProcess::Running);
    // A second copy of the other name finds the lock held and ends the lock's name, which is neither.
    EXPECT_EQ(start(QStringLiteral("other") + name), QStringLiteral("existed"));
    EXPECT_EQ(other->state(), QProcess::Running);
}

TEST_F(ProbeTest, KillMatchesFileNameOrWholePathIgnoringCase) {
    EXPECT_FALSE(KillProcessesByName(name)); // nothing of that name runs
    QProcess *byName = nullptr, *byPath = nullptr;
    // Differs from the lock's name only in letter case, and its lower-case form is what is asked
    // for below.
    const QString mixed = QStringLiteral("MolvetProbe%1").arg(QCoreApplication::applicationPid());
    ASSERT_EQ(start(mixed, &byName), QStringLiteral("running"));
    EXPECT_TRUE(KillProcessesByName(mixed.toLower()));
    EXPECT_TRUE(ended(byName));

    // The lock is free again once its holder is gone; the whole path matches too.
    ASSERT_EQ(start(name, &byPath), QStringLiteral("running"));
    // With a folder given, the whole path has to match: the right file name in the wrong folder
    // ends nothing.
    EXPECT_FALSE(KillProcessesByName(QStringLiteral("/nowhere/") + name));
    EXPECT_EQ(byPath->state(), QProcess::Running);
    EXPECT_TRUE(KillProcessesByName(dir.filePath(name).toUpper()));
    EXPECT_TRUE(ended(byPath));
}

TEST_F(ProbeTest, LockExistsWhileAnyHolderInThisProcessKeepsIt) {
    {
        SingleInstanceLock a(name);
        ASSERT_TRUE(a.isHeld());
        EXPECT_FALSE(a.alreadyExisted());
        // A second request in the same process succeeds and yet reports the lock as existing, so
        // isHeld() and alreadyExisted() are independent answers.
        SingleInstanceLock b(name); // asked again, as the exit does
        EXPECT_TRUE(b.isHeld());
        EXPECT_TRUE(b.alreadyExisted());
        QProcess *other = nullptr;
        // The child uses another file name so that it survives the ending of the lock's name and
        // can print what it found.
        EXPECT_EQ(start(QStringLiteral("other") + name, &other), QStringLiteral("existed"));
        // The child has to be gone before the block closes. Otherwise it might still have the lock
        // when c asks for it, and c could not show that the lock ends with its last holder.
        other->kill();
        ASSERT_TRUE(ended(other));
    }
    SingleInstanceLock c(name);
    EXPECT_FALSE(c.alreadyExisted());
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(c.path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Started through a link named like the lock (the link's target has another name): the next start
// through the link ends it, as it ends a copy of that file name.
TEST_F(ProbeTest, CopyStartedThroughALinkOfTheNameIsEnded) {
    // The real file has a different name, so a match made only on the link's resolved target would
    // miss the running copy.
    const QString target = copyProbe(QStringLiteral("real") + name);
    ASSERT_TRUE(QFile::link(target, dir.filePath(name)));
    QProcess *first = nullptr, *second = nullptr;
    ASSERT_EQ(start(name, &first), QStringLiteral("running"));
    EXPECT_EQ(start(name, &second), QString());
    EXPECT_TRUE(ended(first));
    EXPECT_TRUE(ended(second));
}

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // A null value unsets the variable, whereas an empty but non-null one would set it to an empty
    // text. The old state is read in the initialiser list, before the body changes it.
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Restores "not set" as distinct from "set but empty". Nested objects undo their changes in
    // reverse order.
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object; the string literals passed
    // here do.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// Gives 0 when the path cannot be read, so comparing a missing folder with 0700 fails instead of
// passing by chance.
mode_t modeOf(const QString &path) {
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

} // namespace

// The lock lives where no other user can put it first: the runtime folder when it is the user's own,
// else ~/.cache/molvet, made 0700.
TEST(SingleInstanceLockFolder, OnlyTheUserCanWriteIt) {
    QTemporaryDir home, open, own;
    // Writable by everyone, with the sticky bit, as shared temporary folders are. The sticky bit
    // is not enough to have the folder accepted as the runtime folder.
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(own.path()).constData(), 0700), 0);
    // Points the home folder at a temporary one, so the fallback is created there and the user's
    // own cache is left alone.
    const ScopedEnv homeEnv("HOME", QFile::encodeName(home.path()));
    const QString cache = QDir(home.path()).filePath(".cache/molvet");
    struct Case {
        QByteArray runtime; // null: unset
        QString folder;
    };
    const Case cases[] = {
        {QByteArray(), cache},
        {QFile::encodeName(open.path()), cache},
        {"/nonexistent/run", cache},
        {QFile::encodeName(own.path()), own.path()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.runtime.toStdString());
        const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", c.runtime);
        const QString path = SingleInstanceLock::pathFor(QStringLiteral("Molvet"));
        EXPECT_EQ(path, QDir(c.folder).filePath("Molvet.lock"));
    }
    EXPECT_EQ(modeOf(cache), 0700u);
    // A folder left open earlier is closed again.
    ASSERT_EQ(::chmod(QFile::encodeName(cache).constData(), 0777), 0);
    // Leaves pathFor() only the cache folder to choose, so this call is the one that has to put
    // 0700 back on the folder just opened to 0777.
    const ScopedEnv unset("XDG_RUNTIME_DIR", QByteArray());
    EXPECT_EQ(SingleInstanceLock::pathFor(QStringLiteral("Molvet")), QDir(cache).filePath("Molvet.lock"));
    EXPECT_EQ(modeOf(cache), 0700u);
}

// A lock file that another user owns (and may hold) is not honoured: the start goes on.
TEST(SingleInstanceLockFolder, LockFileOfAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    QTemporaryDir own;
    ASSERT_EQ(::chmod(QFile::encodeName(own.path()).constData(), 0700), 0);
    const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", QFile::encodeName(own.path()));
    const QString name = QStringLiteral("molvetforeign%1").arg(QCoreApplication::applicationPid());
    const QString path = SingleInstanceLock::pathFor(name);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    const int held = ::open(QFile::encodeName(path).constData(), O_RDWR);
    ASSERT_GE(held, 0);
    // An open-file-description lock belongs to this descriptor and not to the process, so it
    // conflicts with a lock taken through another descriptor in the same process; an ordinary
    // fcntl lock would not. The zeroed structure covers the whole file and leaves l_pid at 0,
    // which this kind of lock requires.
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &fl), 0); // "another user" holds it
    {
        SingleInstanceLock lock(name);
        // Neither held nor existing is a third outcome: no lock was obtained, but the caller is
        // not told that another copy runs, so the start is not stopped.
        EXPECT_FALSE(lock.isHeld());
        EXPECT_FALSE(lock.alreadyExisted());
    }
    EXPECT_FALSE(takeSingleInstanceLock(name));
    ::close(held);
}

// ---- Terminal key ----------------------------------------------------------------------------------

namespace {

class TerminalKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = qgetenv("MOLVET_TERMINAL_KEY");
        hadKey = qEnvironmentVariableIsSet("MOLVET_TERMINAL_KEY");
        // A key set in the surrounding environment would win over the tree and hide what is being
        // tested.
        qunsetenv("MOLVET_TERMINAL_KEY");
        // Every lookup is sent into the temporary tree, so the disks of the machine running the
        // test play no part.
        roots.sys = tree.filePath(QStringLiteral("sys"));
        roots.udev = tree.filePath(QStringLiteral("udev"));
        roots.etc = tree.filePath(QStringLiteral("etc"));
    }
    void TearDown() override {
        if (hadKey)
            qputenv("MOLVET_TERMINAL_KEY", saved);
        else
            qunsetenv("MOLVET_TERMINAL_KEY");
    }
    void write(const QString &relative, const QString &content) {
        const QString path = tree.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content.toUtf8());
    }
    // A block device with a device behind it, its "major:minor" and optionally a sysfs serial.
    void disk(const QString &name, const QString &majorMinor, const QString &serial = {}) {
        QDir().mkpath(tree.filePath(QStringLiteral("sys/block/%1/device").arg(name)));
        // This number links the two sources: "8:0" here is looked up in the udev data as "b8:0".
        write(QStringLiteral("sys/block/%1/dev").arg(name), majorMinor + QLatin1Char('\n'));
        write(QStringLiteral("sys/block/%1/removable").arg(name), QStringLiteral("0\n"));
        if (!serial.isEmpty())
            write(QStringLiteral("sys/block/%1/device/serial").arg(name), serial);
    }

    QTemporaryDir tree;
    TerminalKeyRoots roots;
    QByteArray saved;
    bool hadKey = false;
};

} // namespace

TEST_F(TerminalKeyTest, FirstPhysicalDiskBySysfsThenUdev) {
    // Both have a device folder and a serial like a real disk, so in this tree only their names
    // and device numbers set them apart.
    disk(QStringLiteral("loop0"), QStringLiteral("7:0"), QStringLiteral("LOOPSERIAL"));
    disk(QStringLiteral("dm-0"), QStringLiteral("253:0"), QStringLiteral("DMSERIAL"));
    QDir().mkpath(tree.filePath(QStringLiteral("sys/block/nbd9"))); // no device behind it
    // Created before sda on purpose: the name order decides which disk is first, not the order of
    // creation.
    disk(QStringLiteral("sdb"), QStringLiteral("8:16"), QStringLiteral("SDBSERIAL"));
    // Outer blanks and the line end are cut, the blank inside the serial stays.
    disk(QStringLiteral("sda"), QStringLiteral("8:0"), QStringLiteral("  WD-123 ABC \n"));
    write(QStringLiteral("etc/machine-id"), QStringLiteral("0123456789abcdef\n"));
    EXPECT_EQ(terminalKey(roots), QStringLiteral("WD-123 ABC"));

    // sda has no sysfs serial: the udev database names it, the short form first.
    QFile::remove(tree.filePath(QStringLiteral("sys/block/sda/device/serial")));
    // The long form stands first in the file, so getting "S3R1AL" shows a preference for the short
    // form and not just the first match.
    write(QStringLiteral("udev/data/b8:0"), QStringLiteral("S:disk/by-id/x\nE:ID_SERIAL=Maker_Disk_S3R1AL\n"
                                                           "E:ID_SERIAL_SHORT=S3R1AL\nG:systemd\n"));
    EXPECT_EQ(terminalKey(roots), QStringLiteral("S3R1AL"));
    write(QStringLiteral("udev/data/b8:0"), QStringLiteral("E:ID_SERIAL=Maker_Disk_S3R1AL\n"));
    EXPECT_EQ(terminalKey(roots), QStringLiteral("Maker_Disk_S3R1AL"));

    // Without any serial for sda, the next disk; a removable one does not count.
    QFile::remove(tree.filePath(QStringLiteral("udev/data/b8:0")));
    EXPECT_EQ(terminalKey(roots), QStringLiteral("SDBSERIAL"));
    // With the last usable disk out of the way, the machine id written at the start is the
    // fallback, without its line end.
    write(QStringLiteral("sys/block/sdb/removable"), QStringLiteral("1\n"));
    EXPECT_EQ(terminalKey(roots), QStringLiteral("0123456789abcdef"));
}

TEST_F(TerminalKeyTest, EnvironmentOverridesAndKeyIsTrimmedToEighty) {
    EXPECT_EQ(terminalKey(roots), QString()); // nothing at all
    // A serial of 100 characters is cut to its first 80.
    disk(QStringLiteral("nvme0n1"), QStringLiteral("259:0"), QString(100, QLatin1Char('N')));
    EXPECT_EQ(terminalKey(roots), QString(80, QLatin1Char('N')));
    // The disk is still in the tree, so this shows the variable taking precedence. TearDown puts
    // the variable back.
    qputenv("MOLVET_TERMINAL_KEY", "  KASA-2  ");
    EXPECT_EQ(terminalKey(roots), QStringLiteral("KASA-2"));
}

// ---- Program launcher ------------------------------------------------------------------------------

namespace {

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        savedPath = qgetenv("PATH");
        // The old path is kept behind the new folder because the scripts still need to find touch.
        qputenv("PATH", QFile::encodeName(dir.path()) + ':' + savedPath);
        program = QStringLiteral("molvetcompanion%1").arg(QCoreApplication::applicationPid());
    }
    void TearDown() override { qputenv("PATH", savedPath); }
    // A script that touches `mark` in the temporary folder.
    void script(const QString &path, const QString &mark) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(dir.filePath(mark)).toUtf8());
        // The file has to be closed before it is run: its buffered text must be on disk, and
        // executing a file that is open for writing fails on Linux.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // startProgram returning true does not mean the script has got as far as its touch, so the
    // mark is polled for up to 10 s.
    bool appears(const QString &mark) {
        return QTest::qWaitFor([&] { return QFile::exists(dir.filePath(mark)); }, 10000);
    }

    QTemporaryDir dir;
    QByteArray savedPath;
    QString program;
};

} // namespace

TEST_F(LauncherTest, StartsFromThePathAndSkipsAMissingOne) {
    EXPECT_FALSE(startProgram(program));
    script(dir.filePath(program), QStringLiteral("from-path"));
    EXPECT_TRUE(startProgram(program));
    EXPECT_TRUE(appears(QStringLiteral("from-path")));
}

// Run from a folder of its own, a program starts the companion beside it before the one on the path.
TEST_F(LauncherTest, ProgramsOwnFolderComesBeforeThePath) {
    script(dir.filePath(program), QStringLiteral("from-path"));
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    script(QDir(own.path()).filePath(program), QStringLiteral("from-own-folder"));
    // The start is made by a helper run from that folder, since the test's own program has a
    // different folder that holds no companion.
    EXPECT_EQ(test::runFolderProbe(own.path(), {QStringLiteral("start"), program}), QStringLiteral("started"));
    EXPECT_TRUE(appears(QStringLiteral("from-own-folder")));
    // Leaves time for a second, unwanted start from the path to make its mark before its absence
    // is checked.
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("from-path"))));
}

// ---- Serial port probe -----------------------------------------------------------------------------

TEST(SerialProbeTest, OpensATerminalAndSkipsEverythingElseQuickly) {
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("printer.txt"));
    QFile(plain).open(QIODevice::WriteOnly);
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // Opening a FIFO blocks until the other end is opened, unless it is opened non-blocking.
    // Nobody opens the other end here, so this is the case the 2 s limit below matters for.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // None of these is a terminal: an empty name, a character device, a plain file, a FIFO, a path
    // that does not exist and two Windows-style port names.
    for (const QString &path :
         {QString(), QStringLiteral("/dev/null"), plain, fifo, dir.filePath(QStringLiteral("none")),
          QStringLiteral("COM1"), QStringLiteral("\\\\server\\printer")}) {
        SCOPED_TRACE(path.toStdString());
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(probeSerialPort(path));
        EXPECT_LT(t.elapsed(), 2000);
    }

    // A pseudo-terminal stands in for a serial port. Its other side can be opened only after
    // grantpt and unlockpt, and the master has to stay open during the probe. O_NOCTTY keeps it
    // from becoming the controlling terminal of the test.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    EXPECT_TRUE(probeSerialPort(QString::fromLocal8Bit(::ptsname(master))));
    ::close(master);
}

// Tiles fill their columns across the list's width, also after a resize.
TEST(TileColumns, ColumnsShareTheWidth) {
    QListWidget list;
    list.setViewMode(QListView::IconMode);
    list.setResizeMode(QListView::Adjust);
    list.setMovement(QListView::Static);
    list.resize(420, 300);
    // The constructor adds each item to the list, which then owns it. Ten items are enough for the
    // highest index used below, 6.
    for (int i = 0; i < 10; ++i)
        new QListWidgetItem(QString::number(i), &list);
    list.show();
    const auto rowOf = [&](int i) { return list.visualItemRect(list.item(i)).top(); };
    for (int columns : {4, 6}) {
        molvet::setTileColumns(&list, columns);
        // The view lays its items out through events, so the positions are read only after these
        // have been handled.
        QApplication::processEvents();
        // This shows that at least the wanted number fits in the first row, and the next check
        // that no more do. With 4, items 0 to 3 share a row and item 4 starts the next.
        EXPECT_EQ(rowOf(0), rowOf(columns - 1)) << columns;
        EXPECT_LT(rowOf(0), rowOf(columns)) << columns;
    }
    // The six columns set in the last round have to hold at the new width. Tiles kept at the old
    // width, about 420 / 6 = 70 pixels, would fit ten to a row at 700, and item 6 would then stay
    // in the first row.
    list.resize(700, 300);
    QApplication::processEvents();
    EXPECT_EQ(rowOf(0), rowOf(5));
    EXPECT_LT(rowOf(0), rowOf(6));
}
