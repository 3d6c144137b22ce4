// The window base: the program's FormShow, the Escape rule, the task dialog's questions and notices,
// the conversion error and the translation of the windows that are translated.
#include "platform/dialog_answers.h"
#include "platform/inilang2.h"
#include "platform/task_dialog.h"
#include "platform/window_base.h"

#include <QFile>
#include <QPushButton>
#include <QShowEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

using namespace molvet;

namespace {

// Bare window for the tests: it re-exports ask, conversionError and tell as public and turns
// FormShow into a counter.
class ProbeWindow : public MolvetWindow {
public:
    explicit ProbeWindow(const Traits &traits)
        : MolvetWindow(QStringLiteral("probe_frm"), QStringLiteral("Probe"), traits) {
        // The button and its object name must exist before translationDone() is called, because
        // the language file addresses it as probe_frm.btn1.
        auto *button = new QPushButton(QStringLiteral("Tamam"), this);
        button->setObjectName(QStringLiteral("btn1"));
        translationDone();
    }
    int shows = 0;
    using MolvetWindow::ask;
    using MolvetWindow::conversionError;
    using MolvetWindow::tell;

protected:
    void FormShow() override { ++shows; }
};

// A show event as the window system sends it, e.g. when a minimised window is restored.
struct SpontaneousShow : QShowEvent {
    // The spontaneous flag has no public setter in Qt; QtTest's QSpontaneKeyEvent is the helper
    // that may set it.
    SpontaneousShow() { QSpontaneKeyEvent::setSpontaneous(this); }
};

struct WindowBaseTest : ::testing::Test {
    // The queued answers and the shown dialogs are static, so they are cleared on both sides of a
    // test; a leftover answer would otherwise reach the next test's dialog.
    void SetUp() override { DialogAnswers::clear(); }
    void TearDown() override { DialogAnswers::clear(); }
};

TEST_F(WindowBaseTest, NameCaptionAndTaskDialog) {
    ProbeWindow with({});
    EXPECT_EQ(with.objectName(), "probe_frm");
    EXPECT_EQ(with.windowTitle(), "Probe");
    ASSERT_NE(with.taskDialog(), nullptr);
    EXPECT_EQ(with.taskDialog()->objectName(), "TaskDialog1");
    ProbeWindow without({.taskDialog = false});
    EXPECT_EQ(without.taskDialog(), nullptr);
    // The null pointer above could hide a dialog that was created anyway, so the children are
    // searched too.
    EXPECT_EQ(without.findChild<TaskDialog *>(), nullptr);
}

TEST_F(WindowBaseTest, FormShowRunsWhenTheProgramShowsTheWindowOnly) {
    ProbeWindow w({});
    w.show();
    EXPECT_EQ(w.shows, 1);
    SpontaneousShow restored;
    // The event goes in directly, through QObject, where event() is public. The counter must stay
    // at 1 because this show did not come from the program.
    static_cast<QObject &>(w).event(&restored);
    EXPECT_EQ(w.shows, 1);
    w.hide();
    w.show();
    // FormShow runs again after a hide, not just the first time the window appears.
    EXPECT_EQ(w.shows, 2);
}

TEST_F(WindowBaseTest, EscapeAndTheCloseButtonCloseOnlyWhenTheWindowSaysSo) {
    // With escapeCloses false, both the key and close() leave the window visible, and only done()
    // takes it away.
    ProbeWindow kept({.escapeCloses = false});
    kept.show();
    QTest::keyClick(&kept, Qt::Key_Escape);
    EXPECT_TRUE(kept.isVisible());
    kept.close();
    EXPECT_TRUE(kept.isVisible());
    kept.done(QDialog::Accepted); // its own buttons still close it
    EXPECT_FALSE(kept.isVisible());

    ProbeWindow closes({.escapeCloses = true});
    closes.show();
    QTest::keyClick(&closes, Qt::Key_Escape);
    EXPECT_FALSE(closes.isVisible());
    EXPECT_EQ(closes.result(), QDialog::Rejected);
}

TEST_F(WindowBaseTest, TellAndAskShowTheirTextsInTheTaskDialog) {
    ProbeWindow w({});
    // The trailing blank in "Instruction " is deliberate: the comparison below holds only if the
    // text is passed on untrimmed.
    const TaskText question{QStringLiteral("Instruction "), QStringLiteral("Content"), QStringLiteral("More"),
                            QStringLiteral("D I K K A T"), TaskDialog::Icon::Information};
    // The answer is queued before ask() opens the dialog. It is 101 while the default is 100, so
    // the returned value cannot be the default by coincidence.
    DialogAnswers::push(101);
    EXPECT_EQ(w.ask(question, {{100, QStringLiteral("Devam")}, {101, QStringLiteral("İptal")}}, 100), 101);
    ShownDialog shown = DialogAnswers::lastShown();
    EXPECT_EQ(shown.kind, "task");
    EXPECT_EQ(shown.title, question.title);
    EXPECT_EQ(shown.instruction, question.instruction);
    EXPECT_EQ(shown.content, question.content);
    EXPECT_EQ(shown.expandedText, question.expanded);
    EXPECT_EQ(shown.buttons, (QStringList{"Devam", "İptal"}));
    EXPECT_EQ(w.taskDialog()->defaultAnswer(), 100);

    // Unanswered, a notice answers itself with its single "Tamam".
    w.taskDialog()->setTimeoutMs(30);
    // The one queued answer went to the question above, so the 30 ms timeout ends this notice. No
    // title is given here, yet "D I K K A T" is expected, which pins the default title.
    w.tell({QStringLiteral("Notice"), QString(), QString()});
    shown = DialogAnswers::lastShown();
    EXPECT_EQ(shown.instruction, "Notice");
    EXPECT_EQ(shown.title, "D I K K A T");
    EXPECT_EQ(shown.buttons, QStringList{"Tamam"});
    EXPECT_EQ(w.taskDialog()->result(), AnswerTamam);
    EXPECT_EQ(w.taskDialog()->findChild<QPushButton *>("expander")->text(), ExpandCollapsedText);
    // One question and one notice: neither call may record its dialog twice.
    EXPECT_EQ(DialogAnswers::shown().size(), 2);
}

TEST_F(WindowBaseTest, ConversionErrorIsTheStandardErrorBox) {
    // Built without a task dialog, so the error box has to work without one.
    ProbeWindow w({.taskDialog = false});
    DialogAnswers::push(AnswerOk);
    w.conversionError(QStringLiteral("1.2.3"));
    const ShownDialog shown = DialogAnswers::lastShown();
    EXPECT_EQ(shown.kind, "warning");
    EXPECT_EQ(shown.title, "Hata");
    EXPECT_EQ(shown.text, conversionErrorText("1.2.3"));
    // The literal wording is pinned as well, since the comparison with conversionErrorText() would
    // still pass if that function's text changed.
    EXPECT_EQ(shown.text, "'1.2.3' geçerli bir sayı değil");
}

TEST_F(WindowBaseTest, OnlyATranslatedWindowAppliesTheLanguageFile) {
    QTemporaryDir dir;
    QFile f(dir.filePath("lang.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[probe_frm]\nprobe_frm.Caption=Sonde\nprobe_frm.btn1.Caption=OK\n");
    f.close();
    // The folder is set once the file is closed, so its content is written out, and before the
    // windows are built, because they pick up their language during construction.
    SetLanguageFolder(dir.path());
    ProbeWindow translated({.translated = true});
    ProbeWindow plain({.translated = false});
    SetLanguageFolder(QString());
    // The folder and the loaded file are global state and are put back before the checks, so later
    // tests start untranslated. The captions checked below were set while the windows were built.
    LanguageIni.reset();
    EXPECT_EQ(translated.windowTitle(), "Sonde");
    EXPECT_EQ(translated.findChild<QPushButton *>("btn1")->text(), "OK");
    EXPECT_EQ(plain.windowTitle(), "Probe");
    EXPECT_EQ(plain.findChild<QPushButton *>("btn1")->text(), "Tamam");
}

TEST_F(WindowBaseTest, AStaticFormsComponentsComeFromItsTable) {
    ProbeWindow w({});
    // Both start as null, so the comparisons below show that makeComponents filled them through
    // the addresses in the table.
    QPushButton *ok = nullptr, *back = nullptr;
    const QList<QPushButton *> made =
        makeComponents<QPushButton>(&w, {{&ok, "btnTamam", QStringLiteral("Tamam")}, {&back, "btnGeri", QString()}});
    // An ASSERT, because the next lines index the list. Its order is that of the table.
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made[0], ok);
    EXPECT_EQ(made[1], back);
    EXPECT_EQ(w.findChild<QPushButton *>("btnTamam"), ok);
    EXPECT_EQ(ok->text(), "Tamam");
    EXPECT_EQ(back->objectName(), "btnGeri");
    EXPECT_TRUE(back->text().isEmpty());
}

} // namespace
