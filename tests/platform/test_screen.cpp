// How windows take the screen: kept inside it with their frame, fitted again when they grow, held at the
// screen's size when their contents need more; the caption strip of a display without a window manager;
// the touch button's access key; Turkish, touch-sized answers of the message boxes; touch-sized choices.
// Headless by default; run on a real display (QT_QPA_PLATFORM=xcb) with and without a window manager
// too, where MOLVET_TEST_EXPECT_WM ("0" or "1") says whether one runs there.
#include "platform/dialog_answers.h"
#include "platform/messages.h"
#include "platform/style.h"
#include "platform/window_base.h"
#include "support/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QTranslator>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace molvet;

namespace {

// The screen without the room that panels of the desktop keep for themselves. Asked for in each
// test, as there is no screen before the application exists.
QRect available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A window as the till's are made: a list that may give way, a keyboard that opens under it and a row of
// buttons at the bottom.
class GrowingWindow : public MolvetWindow {
public:
    explicit GrowingWindow(const Traits &traits = {.escapeCloses = true})
        : MolvetWindow(QStringLiteral("growing_frm"), QStringLiteral("Müşteri Seçimi"), traits) {
        list = new QListWidget(this);
        keyboard = new QWidget(this);
        // Hidden explicitly, since children otherwise appear with their window; a hidden widget
        // takes no room in the layout.
        keyboard->hide();
        select = new QPushButton(QStringLiteral("Seç"), this);
        select->setMinimumHeight(TouchTargetHeight);
        auto *layout = new QVBoxLayout(this);
        // The stretch gives the list all spare height, so it is also the first to shrink when the
        // keyboard needs room.
        layout->addWidget(list, 1);
        layout->addWidget(keyboard);
        layout->addWidget(select);
    }
    void openKeyboard(int height) {
        // The height is set before the keyboard appears, so the layout meets the full demand in
        // one step.
        keyboard->setMinimumHeight(height);
        keyboard->show();
    }
    bool refuseClose = false;
    // Counted before the decision below, so a refused request is counted like a granted one.
    int closeAsked = 0;
    QListWidget *list;
    QWidget *keyboard;
    QPushButton *select;

protected:
    // When refused, the event does not reach the base class, and so none of its own closing is
    // done.
    void closeEvent(QCloseEvent *event) override {
        ++closeAsked;
        if (refuseClose)
            event->ignore();
        else
            MolvetWindow::closeEvent(event);
    }
};

// Lets the window system and the fitter settle (the frame of a window manager comes after mapping).
void settle(QWidget *window) {
    (void)QTest::qWaitForWindowExposed(window, 3000);
    for (int i = 0; i < 10; ++i) {
        QTest::qWait(30);
        QCoreApplication::processEvents();
    }
}

// Edges that touch count as inside. The bottom right corner of a QRect is its last pixel, so an
// 800×600 rectangle at 0,0 ends at 799,599 and lies inside another of the same size.
bool inside(const QRect &outer, const QRect &inner) {
    return outer.contains(inner.topLeft()) && outer.contains(inner.bottomRight());
}

// The widget's own area in screen coordinates, without a window frame, so it can be compared with
// available() for a button deep inside a window.
QRect onScreen(const QWidget *w) {
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

// Sets MOLVET_WINDOW_MANAGER for one case (unset = the display's own answer).
class WindowManagerIs {
public:
    explicit WindowManagerIs(const char *value) : m_old(qgetenv("MOLVET_WINDOW_MANAGER")) {
        // Kept beside the value because qgetenv returns an empty array both for an unset variable
        // and for an empty one, and the destructor has to tell them apart.
        m_had = qEnvironmentVariableIsSet("MOLVET_WINDOW_MANAGER");
        if (value)
            qputenv("MOLVET_WINDOW_MANAGER", value);
        else
            qunsetenv("MOLVET_WINDOW_MANAGER");
    }
    ~WindowManagerIs() {
        if (m_had)
            qputenv("MOLVET_WINDOW_MANAGER", m_old);
        else
            qunsetenv("MOLVET_WINDOW_MANAGER");
    }

private:
    QByteArray m_old;
    bool m_had = false;
};

} // namespace

// ---- Fitting -----------------------------------------------------------------------------------------

TEST(ScreenFitTest, AWindowThatGrowsAfterItIsShownIsFittedAgainWithItsFrame) {
    // The list's minimum leaves 400 px of the screen for everything else. On an area 600 px high
    // that is a list of 200, and the keyboard's 200 still fit, but not below a window that stands
    // in the middle.
    const QRect area = available();
    GrowingWindow w;
    // The window at its smallest, so that the keyboard makes it grow, by more than the room below it.
    w.list->setMinimumHeight(area.height() - 400);
    // Called before show(), so the window already appears fitted, and the first check covers that.
    fitToScreen(&w, ScreenFit::Centred);
    w.show();
    settle(&w);
    EXPECT_TRUE(inside(area, w.frameGeometry())) << "shown at " << w.frameGeometry().y();
    const int before = w.height();
    w.openKeyboard(200);
    settle(&w);
    // The list is already at its minimum and cannot give way, so the whole height of the keyboard
    // has to be added to the window.
    EXPECT_GE(w.height(), before + 200);
    EXPECT_TRUE(inside(area, w.frameGeometry()))
        << "frame " << w.frameGeometry().y() << "+" << w.frameGeometry().height();
    EXPECT_TRUE(inside(area, onScreen(w.select)));
}

TEST(ScreenFitTest, AWindowWithoutAFitIsStillKeptOnTheScreen) {
    const QRect area = available();
    GrowingWindow w;
    w.resize(300, 200);
    // With 300×200 px, the window would reach 49 px past the right and the bottom edge of the area
    // from here.
    w.move(area.right() - 250, area.bottom() - 150);
    w.show();
    settle(&w);
    EXPECT_TRUE(inside(area, w.frameGeometry()));
    // It was moved and not made smaller: the size fits the screen, so just the position was at
    // fault.
    EXPECT_EQ(w.size(), QSize(300, 200));
}

TEST(ScreenFitTest, ContentsTallerThanTheScreenLeaveTheButtonsOnIt) {
    const QRect area = available();
    for (const ScreenFit fit : {ScreenFit::Centred, ScreenFit::Maximised}) {
        SCOPED_TRACE(fit == ScreenFit::Centred ? "centred" : "maximised");
        GrowingWindow w;
        // Begins at half the screen, so that the centred window has room to grow before it meets
        // the limit.
        w.resize(area.width() / 2, area.height() / 2);
        fitToScreen(&w, fit);
        w.show();
        settle(&w);
        // Twice the screen's height can not be met by any window size. The layout's minimum would
        // normally force the window to that height and push the buttons off the screen.
        w.openKeyboard(area.height() * 2);
        settle(&w);
        EXPECT_TRUE(inside(area, w.frameGeometry()))
            << "frame " << w.frameGeometry().y() << "+" << w.frameGeometry().height();
        // The button is a direct child, so its geometry is already in the window's coordinates.
        EXPECT_TRUE(inside(w.rect(), w.select->geometry()));
        EXPECT_TRUE(inside(area, onScreen(w.select)));
        // Being on the screen is not enough; the button must not be squeezed flat to get there.
        EXPECT_GE(w.select->height(), TouchTargetHeight);

        // Once the contents fit again, the layout has its minimum back.
        w.keyboard->hide();
        w.keyboard->setMinimumHeight(0);
        settle(&w);
        EXPECT_EQ(w.minimumSize(), w.minimumSizeHint());
    }
}

// ---- The caption strip --------------------------------------------------------------------------------

TEST(CaptionStripTest, OnlyWhereNoWindowManagerDrawsATitleBar) {
    // The value "0" or "1" for the window manager, extra window flags, whether it is shown full
    // screen, and whether a strip is expected.
    struct Case {
        const char *manager;
        Qt::WindowFlags flags;
        bool fullScreen;
        bool strip;
    };
    // Without a manager the window needs a strip, with one it has a title bar already. A frameless
    // window gets no title bar even from a manager, so it needs the strip too, and a full screen
    // window goes without.
    for (const Case &c : {Case{"0", {}, false, true}, Case{"1", {}, false, false},
                          Case{"1", Qt::FramelessWindowHint, false, true}, Case{"0", {}, true, false}}) {
        SCOPED_TRACE(std::string(c.manager) + (c.flags ? " frameless" : "") + (c.fullScreen ? " full screen" : ""));
        const WindowManagerIs manager(c.manager);
        GrowingWindow w;
        // Set before the window is shown, since changing the flags of a visible window hides it.
        if (c.flags)
            w.setWindowFlags(w.windowFlags() | c.flags);
        w.resize(400, 300);
        if (c.fullScreen)
            w.showFullScreen();
        else
            w.show();
        settle(&w);
        auto *strip = w.findChild<QWidget *>(QStringLiteral("captionStrip"));
        // A strip that was not created and one that is hidden both count as none.
        EXPECT_EQ(strip && strip->isVisible(), c.strip);
        if (!c.strip) {
            // Without a strip the list begins right at the layout's top margin, so no room may be
            // kept for one.
            EXPECT_EQ(w.list->y(), w.layout()->contentsMargins().top());
            continue;
        }
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->geometry().topLeft(), QPoint(0, 0));
        EXPECT_EQ(strip->width(), w.width());
        EXPECT_EQ(strip->findChild<QLabel *>()->text(), QStringLiteral("Müşteri Seçimi"));
        auto *close = strip->findChild<QPushButton *>(QStringLiteral("captionClose"));
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->isVisible() && close->isEnabled());
        EXPECT_GE(close->width(), TouchTargetHeight);
        EXPECT_GE(close->height(), TouchTargetHeight);
        // The button's place is given within the strip and is moved by the strip's own position to
        // compare it with the window.
        EXPECT_TRUE(inside(w.rect(), close->geometry().translated(strip->pos())));
        // The window's contents start below the strip, and the strip follows the caption.
        EXPECT_GE(w.list->y(), strip->height());
        w.setWindowTitle(QStringLiteral("Cari Seç"));
        EXPECT_EQ(strip->findChild<QLabel *>()->text(), QStringLiteral("Cari Seç"));
    }
}

// The same touch on three windows. Each must get exactly one close event, and what becomes of it
// is decided by the window, not by the strip.
TEST(CaptionStripTest, ItsCloseDoesWhatTheTitleBarsCloseDoes) {
    const WindowManagerIs manager("0");
    const auto closeOf = [](QWidget &w) { return w.findChild<QPushButton *>(QStringLiteral("captionClose")); };
    {
        // A window that lets Escape and the title bar close it is rejected.
        GrowingWindow w;
        w.show();
        settle(&w);
        ASSERT_NE(closeOf(w), nullptr);
        QTest::mouseClick(closeOf(w), Qt::LeftButton);
        // One and not more: hiding the window must not lead to a second request.
        EXPECT_EQ(w.closeAsked, 1);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    {
        // A window that closes only by its own buttons stays.
        GrowingWindow w({.escapeCloses = false});
        w.show();
        settle(&w);
        QTest::mouseClick(closeOf(w), Qt::LeftButton);
        // The request did arrive; it is the trait, handled in the base class, that keeps the
        // window open.
        EXPECT_EQ(w.closeAsked, 1);
        EXPECT_TRUE(w.isVisible());
    }
    {
        // A window that refuses the close event stays.
        GrowingWindow w;
        // Here the trait would allow the closing, and the window's own closeEvent turns it down.
        w.refuseClose = true;
        w.show();
        settle(&w);
        QTest::mouseClick(closeOf(w), Qt::LeftButton);
        EXPECT_EQ(w.closeAsked, 1);
        EXPECT_TRUE(w.isVisible());
    }
}

TEST(CaptionStripTest, TheDisplayTellsWhetherAWindowManagerRuns) {
    // Takes the variable away, as a value left in it would be the answer in place of the display's
    // own.
    const WindowManagerIs unset(nullptr);
    const QByteArray expected = qgetenv("MOLVET_TEST_EXPECT_WM");
    // The real check needs an X11 display and someone to say what runs there; without both there
    // is nothing to compare with.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || expected.isEmpty()) {
        // Headless, the platform's windows have a frame of their own.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            // Comes before the skip, so a headless run still checks this much.
            EXPECT_TRUE(windowManagerRunning());
        }
        GTEST_SKIP() << "a real display, with MOLVET_TEST_EXPECT_WM set, says whether a window manager runs";
    }
    EXPECT_EQ(windowManagerRunning(), expected == "1");
    GrowingWindow w;
    w.show();
    settle(&w);
    auto *strip = w.findChild<QWidget *>(QStringLiteral("captionStrip"));
    EXPECT_EQ(strip && strip->isVisible(), expected == "0");
}

// ---- The touch button's access key ---------------------------------------------------------------------

namespace {

// The rectangle of the caption's ink: the pixels that differ from the same button without a caption.
QRect ink(const QString &caption) {
    TouchButton button(caption);
    // The braces are needed: with round brackets the line would declare a function and not a
    // button.
    TouchButton blank{QString()};
    button.resize(200, TouchTargetHeight);
    blank.resize(200, TouchTargetHeight);
    const QImage a = button.grab().toImage();
    const QImage b = blank.grab().toImage();
    QRect found;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                found |= QRect(x, y, 1, 1);
    return found;
}

} // namespace

TEST(TouchButtonTest, TheAccessKeysAmpersandIsNotDrawn) {
    const QRect marked = ink(QStringLiteral("&Fatura"));
    const QRect plain = ink(QStringLiteral("Fatura"));
    ASSERT_FALSE(plain.isEmpty());
    // The same letters in the same place (an "&" would widen the caption by a letter); only the underline
    // of the "F" may add ink below them.
    EXPECT_LE(std::abs(marked.left() - plain.left()), 2);
    EXPECT_LE(std::abs(marked.right() - plain.right()), 2);
    EXPECT_EQ(marked.top(), plain.top());
    TouchButton probe(QStringLiteral("&Fatura"));
    QStyleOptionButton option;
    option.initFrom(&probe);
    // The underline is expected where the style draws one; in other styles the captions may look
    // the same.
    if (probe.style()->styleHint(QStyle::SH_UnderlineShortcut, &option, &probe)) {
        EXPECT_GT(marked.bottom(), plain.bottom());
    }

    // A single "&" vanishes from the start, the middle or the inside of a word, while "&&" stands
    // for one visible "&".
    for (const auto &[caption, shown] : {std::pair{"&Fatura", "Fatura"}, std::pair{"Kayıt &Sil", "Kayıt Sil"},
                                         std::pair{"Fiş && Fatura", "Fiş & Fatura"}, std::pair{"Ka&pat", "Kapat"}}) {
        TouchButton withMark(QString::fromUtf8(caption));
        // The shown text goes back through the same reading of "&", so a visible one has to be
        // doubled: "Fiş & Fatura" becomes "Fiş && Fatura" again.
        TouchButton bare(QString::fromUtf8(shown).replace(QLatin1Char('&'), QStringLiteral("&&")));
        EXPECT_EQ(withMark.captionText(), QString::fromUtf8(shown));
        // The mark must not count in the size either, or the button would be wider than its
        // caption asks for.
        EXPECT_EQ(withMark.minimumSizeHint(), bare.minimumSizeHint()) << caption;
        EXPECT_EQ(withMark.sizeHint(), bare.sizeHint()) << caption;
    }
}

// ---- Message boxes -------------------------------------------------------------------------------------

TEST(MessageBoxTest, StandardAnswersAreTurkishAndTouchSized) {
    // Nothing may be queued here, since the real boxes have to open for their buttons to be
    // measured.
    DialogAnswers::clear();
    struct Seen {
        QStringList captions;
        bool touchSized = true;
    };
    // Arranges for the next box to be looked at and then answered. The buttons are found by names
    // made from the answers' ids, and the captions are collected in the fixed order yes, no, ok,
    // cancel, whatever the order on the box.
    const auto look = [](Seen &seen, int answer) {
        return test::whenModalShown([&seen, answer](QWidget *w) {
            for (int id : {AnswerYes, AnswerNo, AnswerOk, AnswerCancel})
                if (auto *b = w->findChild<QPushButton *>(QStringLiteral("answer_%1").arg(id))) {
                    seen.captions << b->text();
                    // Stays false once a single button has been too low.
                    seen.touchSized = seen.touchSized && b->height() >= TouchTargetHeight;
                }
            w->findChild<QPushButton *>(QStringLiteral("answer_%1").arg(answer))->click();
        });
    };
    Seen question, warning, input;
    {
        const auto watch = look(question, AnswerNo);
        EXPECT_FALSE(askYesNo(nullptr, QStringLiteral("D i K K A T"), QStringLiteral("Onaylıyor musunuz ?")));
    }
    EXPECT_EQ(DialogAnswers::lastShown().buttons, (QStringList{"Evet", "Hayır"}));
    {
        const auto watch = look(warning, AnswerOk);
        showWarning(nullptr, QStringLiteral("Hata"), QStringLiteral("Kayıt bulunamadı"));
    }
    {
        const auto watch = look(input, AnswerCancel);
        inputText(nullptr, QStringLiteral("Miktar Giriniz"), QStringLiteral("Çay"), false, nullptr);
    }
    EXPECT_EQ(DialogAnswers::lastShown().buttons, (QStringList{"Tamam", "İptal"}));
    EXPECT_EQ(question.captions, (QStringList{"Evet", "Hayır"}));
    EXPECT_EQ(warning.captions, QStringList{"Tamam"});
    EXPECT_EQ(input.captions, (QStringList{"Tamam", "İptal"}));
    EXPECT_TRUE(question.touchSized && warning.touchSized && input.touchSized);
    DialogAnswers::clear();
}

TEST(TurkishInterfaceTest, QtsOwnTextsAndDatesAreTurkish) {
    // Holds the default locale from before the change; it is put back at the end, as the setting
    // is valid for the whole program.
    const QLocale before;
    ASSERT_TRUE(useTurkishInterface(*qApp)) << qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    EXPECT_EQ(QLocale().language(), QLocale::Turkish);
    EXPECT_EQ(QLocale().monthName(12), QStringLiteral("Aralık"));
    // The context under which Qt looks up the captions of its standard buttons, tested here
    // directly and below through a real button box.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("İptal"));
    QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("İptal"));
    // The translators are direct children of the application. They are removed and deleted so that
    // the tests that follow find Qt's texts as they were. The loop runs over a copied list, which
    // the deletion does not disturb.
    for (QTranslator *t : qApp->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    QLocale::setDefault(before);
}

// ---- Touch-sized choices -------------------------------------------------------------------------------

TEST(TouchTargetTest, ChoicesAndStepsAreTouchSized) {
    // The style sheet applies to the whole application and is kept here to be put back after the
    // measuring.
    const QString sheet = qApp->styleSheet();
    ASSERT_TRUE(applyWindowStyle(*qApp, QStringLiteral("Iceberg Classico")));
    QWidget window;
    auto *radio = new QRadioButton(QStringLiteral("1.5"), &window);
    auto *check = new QCheckBox(QStringLiteral("Seç"), &window);
    auto *spin = new QSpinBox(&window);
    auto *time = new QTimeEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(radio);
    layout->addWidget(check);
    layout->addWidget(spin);
    layout->addWidget(time);
    window.show();
    QCoreApplication::processEvents();
    // The list's type is spelled out because the four pointers have different types and none could
    // be deduced from them.
    for (QWidget *w : std::initializer_list<QWidget *>{radio, check, spin, time})
        EXPECT_GE(w->height(), TouchTargetHeight) << w->metaObject()->className();

    QStyleOptionButton option;
    option.initFrom(check);
    // Asks the style for the box itself: a widget can be high enough for a finger and still show a
    // tiny mark to aim at.
    const QRect box = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
    EXPECT_GE(box.height(), 24);
    option.initFrom(radio);
    EXPECT_GE(radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio).height(), 24);

    QStyleOptionSpinBox spinOption;
    spinOption.initFrom(spin);
    // initFrom() fills in what all widgets share; the parts, the frame and the steps of a spin box
    // have to be set by hand before the style can place its arrows.
    spinOption.subControls = QStyle::SC_All;
    spinOption.frame = true;
    spinOption.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    for (const QStyle::SubControl arrow : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
        const QRect r = spin->style()->subControlRect(QStyle::CC_SpinBox, &spinOption, arrow, spin);
        // Each arrow must be large enough by itself, in both directions; sharing one touch target
        // between the two would not pass.
        EXPECT_GE(r.width(), TouchTargetHeight);
        EXPECT_GE(r.height(), TouchTargetHeight);
    }
    qApp->setStyleSheet(sheet);
}
