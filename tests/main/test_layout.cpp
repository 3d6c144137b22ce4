// Every window of the till on a real X display (Xvfb, the xcb platform), at the size and with or without
// the window manager that tests/main/on-display.sh started: after every state that changes its size the
// window with its frame is inside the screen, its buttons and entries inside it and inside the screen,
// no caption is cut or elided, every touch target is 48 px high, and a visible enabled button (or, with
// a window manager, the title bar's close) closes it. Each failure names the display, the window, the
// state, what is wrong and where. A picture of the whole screen in every state goes to
// MOLVET_SCREENS_DIR (<objectName>[-state].png) for a person to look at.
//
// Run through CTest (layout_<size>_<wm|bare>); started on its own without that script, it skips.
#include "display_checks.h"
#include "ratetool/ratelki_fixture.h"
#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/installed_layout.h"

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
#include "platform/scheduler.h"
#include "platform/scheduler_editor.h"
#include "platform/style.h"
#include "platform/task_dialog.h"
#include "platform/tile_columns.h"
#include "ratetool/ratelki_form.h"
#include "report/preview/report_preview.h"
#include "report/report.h"
#include "tableservice/carisec/carisec_frm.h"
#include "tableservice/carisec/koda_sec_frm.h"
#include "tableservice/carisec/yenimusteri_frm.h"
#include "tableservice/clayar/clayar_frm.h"
#include "tableservice/ekle/ekle_frm.h"
#include "tableservice/mars/mars_frm.h"
#include "tableservice/oz_ekle/oz_ekle_frm.h"
#include "tableservice/yenimasa/yenimasa_frm.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSqlRecord>
#include <QStyleOptionButton>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <iostream>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

using namespace molvet;
using namespace molvet::test;

namespace {

// The captions a window's own way out carries.
const QStringList CloseCaptions = {QStringLiteral("Kapat"), QStringLiteral("Çıkış"),  QStringLiteral("İptal"),
                                   QStringLiteral("Iptal"), QStringLiteral("Vazgeç"), QStringLiteral("Close")};

// Faults this test finds that are known and not mended yet: reported as "STILL OPEN", not failed, so
// that everything else keeps failing loudly. Each entry goes when its window is mended.
struct StillOpen {
    const char *display; // the start of the display's name: "800x600" takes both of its modes
    const char *window;  // the start of the case's name and state
    const char *what;    // a piece of the failure's text
};
// None at present: an entry is {"800x600", "<window>[/<state>]", "<piece of the failure's text>"}.
const std::vector<StillOpen> StillOpenFaults = {};

// Declared ahead because the callbacks of State and Case take the fixture, while the fixture is
// itself parameterized by Case.
class LayoutTest;

// One state of a window: a name for the report and the picture, and what brings it about.
struct State {
    // Runs after the window is on the screen. It may call check() itself for steps within the
    // state; run() checks once more under this name when it returns.
    const char *name;
    std::function<void(LayoutTest &, QWidget *)> apply;
};

// One window of the table: how it is opened (shown by the test, or modal from the program's own call),
// the states it is checked in after being opened, and its way out.
struct Case {
    // Serves as the test's name and the picture's file name, so it must be unique and hold
    // letters, digits and underscores, as GoogleTest requires.
    const char *name;
    // A window the test shows; it is checked as shown, then in each state.
    std::function<QWidget *(LayoutTest &)> window;
    // The states build on each other: run() applies them in this order to the same window and
    // resets nothing between them.
    std::vector<State> states = {};
    // A modal window the program opens: the call that opens it (it returns when the window closes).
    std::function<void(LayoutTest &)> modal = {};
    // Captions that close this window, changing nothing, besides those of CloseCaptions (a notice's
    // "Tamam", order entry's "Beklet").
    QStringList closers = {};
    // The way out may be clicked (the main window's "Çıkış" ends the program: it is only looked for).
    bool clickWayOut = true;
};
void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

// One instance is made for each window of the table, so a window starts from a fresh floor. The
// using lines make the base's members public because the table's lambdas stand outside the class.
class LayoutTest : public test::FloorTest, public ::testing::WithParamInterface<Case> {
public:
    // What the table's cases reach.
    using FloorTest::context;
    using FloorTest::database;
    using FloorTest::db;
    using FloorTest::main;
    using FloorTest::windows;

    void SetUp() override {
        // Comes before the base's set-up, so a run without the real display stops before the
        // sample floor is built.
        if (!onRealDisplay())
            GTEST_SKIP() << "runs on an X display of its own: ctest -R layout_";
        FloorTest::SetUp();
        screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        // The checks measure against this screen, so a display of another size than the script
        // announced would make the results say nothing about the size in the test's name.
        ASSERT_EQ(QStringLiteral("%1x%2").arg(screen->geometry().width()).arg(screen->geometry().height()),
                  displaySize());
        // Mode and display must agree because settle() waits for a frame and leaveByTouch() uses
        // the title bar when a window manager is said to run.
        ASSERT_EQ(rootNamesWindowManager(), withWindowManager())
            << "the root window's _NET_SUPPORTING_WM_CHECK does not tell the display's mode";
        // Applied before anything is measured, since fonts, margins and control heights come from
        // the style. TearDown clears the style sheet again.
        ASSERT_TRUE(applyWindowStyle(*qApp, QStringLiteral("Iceberg Classico")));
        shots = qEnvironmentVariable("MOLVET_SCREENS_DIR");
        if (!shots.isEmpty())
            QDir().mkpath(shots);
        // Puts the main window in the state a login leaves it in, without going through the login
        // itself.
        main->prepareFromLogin(QString::fromUtf8(SampleRestaurant::CashierName), Terminal,
                               QString::fromUtf8(SampleRestaurant::Hall));
        // A table of Ali Garson's with a few lines is the current table, as after tapping it.
        occupy(QStringLiteral("1"), 3);
        // Windows that work on the current table read it from this context, so it must be filled
        // before a case opens one.
        context().pos_ed = QString::fromUtf8(SampleRestaurant::Hall);
        context().masano = QStringLiteral("1");
        context().CurrentWaiter = QStringLiteral("Ali Garson");
        // A modal window that opens uninvited (an error box on showing) is a failure, and is closed.
        QObject::connect(&strayWatch, &QTimer::timeout, [this] {
            // Polled, because an uninvited window may open its own event loop inside show() and
            // the test would then hang there. A modal that the case expects, or the window under
            // test, is left alone.
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || expectingModal || modal == underTest)
                return;
            // Reported directly and not through fail(), so an entry of StillOpenFaults cannot
            // excuse it.
            ADD_FAILURE() << "LAYOUT " << displayName().toStdString() << " | " << current.toStdString()
                          << " | opened a modal window: " << where(modal).toStdString() << " \""
                          << modal->windowTitle().toStdString() << "\" " << shownTexts(modal).toStdString();
            // done() ends a dialog's exec() loop, so the call that opened it returns. A window
            // that is no dialog is hidden.
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->done(0);
            else
                modal->hide();
        });
        strayWatch.start(200);
    }
    void TearDown() override {
        // The watch stops first, so it does not fire while the windows are being taken down. The
        // parentless window in own goes before the base's tear-down, because it was opened on the
        // folder of the base's database.
        strayWatch.stop();
        own.reset();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->hide();
        qApp->setStyleSheet(QString());
        FloorTest::TearDown();
    }

    // Table masa of the hall taken by Ali Garson with this many lines of the menu's products.
    void occupy(const QString &masa, int lines) {
        // Sorted by name, so the same products are used on each run.
        const QList<QSqlRecord> products = db().rows(QStringLiteral("SELECT ADI, SFIYAT FROM Q_ITEMS ORDER BY ADI"));
        ASSERT_FALSE(products.isEmpty());
        double subtotal = 0;
        for (int i = 0; i < lines; ++i) {
            // Wraps round when there are more lines than products: with 5 products, line index 7
            // takes product 2.
            const QSqlRecord &p = products[i % products.size()];
            db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi, adet, total, yaz, "
                                     "sip_time, waiter) VALUES (?, ?, ?, 1, ?, 1, '12:15:00', 'Ali Garson')"),
                      {QString::fromUtf8(SampleRestaurant::Hall), masa, p.value(0), p.value(1)});
            // Each line has a quantity of one, so the sum of the prices is the table's subtotal
            // and the two tables agree.
            subtotal += p.value(1).toDouble();
        }
        // The table's row must exist already, as an UPDATE adds none. The hall60 state inserts its
        // extra tables itself.
        db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = 'Ali Garson', subtotal = ? "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {subtotal, QString::fromUtf8(SampleRestaurant::Hall), masa});
    }

    // Shows the window as the program does (its screen fit runs on showing) and lets it be drawn.
    void show(QWidget *w) {
        // Showing comes before any measuring: the layout is not final until the screen fit has
        // run.
        w->show();
        settle(w);
    }
    // Waits until the window is on the screen, framed by the window manager when one runs, and drawn.
    void settle(QWidget *w) {
        if (!w->isVisible())
            return;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w, 3000)) << w->objectName().toStdString() << " never showed";
        // The frame arrives some time after the window. Until then frameGeometry() equals
        // geometry(), so this polls for up to one second (40 times 25 ms). A frameless window
        // would never pass the test and is left out.
        if (withWindowManager() && !(w->windowFlags() & Qt::FramelessWindowHint))
            for (int i = 0; i < 40 && w->frameGeometry() == w->geometry(); ++i)
                QTest::qWait(25);
        // A last pause for paint and layout events still in the queue, so the picture and the
        // measurements show the finished state.
        QTest::qWait(120);
    }

    // A failure here is not fatal, so one run lists the faults of a window in all its states
    // instead of stopping at the first.
    void fail(const QString &what) {
        const QString line = QStringLiteral("LAYOUT %1 | %2 | %3").arg(displayName(), current, what);
        // An entry must match in all three parts: the display's name and the case/state by their
        // beginnings, the message by any piece of it. The line is then printed, and the test does
        // not fail for it.
        for (const StillOpen &open : StillOpenFaults)
            if (displayName().startsWith(QLatin1String(open.display)) &&
                current.startsWith(QLatin1String(open.window)) && what.contains(QLatin1String(open.what))) {
                std::cout << "STILL OPEN " << line.toStdString() << std::endl;
                return;
            }
        ADD_FAILURE() << line.toStdString();
    }

    // Every check of one state of a window, and its picture.
    void check(QWidget *w, const QString &state) {
        // Set before anything can fail, since fail() and the stray watch both name it. As opened,
        // the window has just its case name; in a state it reads like "anamenu_frm/lines".
        current = caseName + (state.isEmpty() ? QString() : QLatin1Char('/') + state);
        settle(w);
        // The picture is taken before the visibility test, so a window that never came leaves a
        // picture of the screen too.
        if (!shots.isEmpty())
            screen->grabWindow(0).save(QDir(shots).filePath(
                caseName + (state.isEmpty() ? QString() : QLatin1Char('-') + state) + QStringLiteral(".png")));
        // The remaining checks measure visible widgets, so for a hidden window they would pass
        // without having looked at anything.
        if (!w->isVisible()) {
            fail(QStringLiteral("the window is not shown"));
            return;
        }
        // The area left free by panels, compared with the window's frame and not its client area:
        // a title bar above the screen's edge is a fault as well.
        const QRect available = screen->availableGeometry();
        if (!available.contains(w->frameGeometry()))
            fail(QStringLiteral("window frame %1 outside the screen's %2 (client %3)")
                     .arg(rectText(w->frameGeometry()), rectText(available), rectText(w->geometry())));
        // Widgets already reported. Anything inside one of them is skipped, so a panel that sticks
        // out gives one failure and not one for each of its children. This relies on a parent
        // being met before its children.
        QSet<const QWidget *> reported;
        for (QWidget *c : w->findChildren<QWidget *>()) {
            // A dialog can be a child object of w and still be a window of its own, which has its
            // own case. Scrolled content may lie outside its area.
            if (!c->isVisible() || c->window() != w || insideScrolledArea(c, w))
                continue;
            bool parentReported = false;
            for (const QWidget *p = c->parentWidget(); p && p != w; p = p->parentWidget())
                parentReported = parentReported || reported.contains(p);
            if (parentReported)
                continue;
            // The same widget in two coordinate systems: at counts from the window's corner,
            // global from the screen's.
            const QRect at(c->mapTo(w, QPoint(0, 0)), c->size());
            const QRect global(c->mapToGlobal(QPoint(0, 0)), c->size());
            // The tests go from the widest box inwards, and the first that fails is the one
            // reported. In a window 800 px wide, a button at x = 760 that is 60 px wide ends at
            // 820 and is reported here.
            if (!w->rect().contains(at)) {
                fail(QStringLiteral("%1 at %2 outside the window's %3x%4")
                         .arg(where(c), rectText(at))
                         .arg(w->width())
                         .arg(w->height()));
                reported << c;
            } else if (!screen->geometry().contains(global)) {
                // Reached when the widget lies inside its window but the window itself hangs over
                // the screen's edge.
                fail(QStringLiteral("%1 at %2 on the screen, outside it").arg(where(c), rectText(global)));
                reported << c;
            } else if (const QWidget *p = c->parentWidget(); p && p != w && !p->rect().contains(c->geometry())) {
                // The widget is within the window, yet a panel between them clips it. geometry()
                // is already in the parent's coordinates, so it compares directly with the
                // parent's rect().
                fail(QStringLiteral("%1 at %2 cut by its parent %3 (%4x%5)")
                         .arg(where(c), rectText(c->geometry()), where(p))
                         .arg(p->width())
                         .arg(p->height()));
                reported << c;
            }
        }
        checkCaptions(w);
        checkTouchTargets(w);
        checkHeaders(w);
    }

    // Compares the room the style leaves for each caption with what the font needs. The room
    // depends on the kind of widget, so each kind is measured its own way.
    void checkCaptions(QWidget *w) {
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            // Buttons without text have no caption to cut, and a view's own buttons are not the
            // window's.
            if (!b->isVisible() || b->window() != w || partOfView(b, w) || b->text().isEmpty())
                continue;
            const QFontMetrics fm(b->font());
            // Measured with the button's own rectangle and drawing flags, so the test wraps and
            // places the text as those say. Height counts here as well as width.
            if (auto *touch = dynamic_cast<TouchButton *>(b)) {
                const QRect room = touch->captionRect();
                const QRect need = fm.boundingRect(room, TouchButton::CaptionFlags, touch->text());
                if (need.width() > room.width() || need.height() > room.height())
                    fail(QStringLiteral("%1: caption needs %2x%3 in %4x%5")
                             .arg(where(b))
                             .arg(need.width())
                             .arg(need.height())
                             .arg(room.width())
                             .arg(room.height()));
                // shownCaption() differs from the text when there is an access-key mark. Unless
                // the flags tell the painter to underline or hide it, the "&" itself would be
                // drawn.
                if (shownCaption(b->text()) != b->text() &&
                    !(TouchButton::CaptionFlags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic)))
                    fail(QStringLiteral("%1: the caption shows its access key's \"&\"").arg(where(b)));
            } else if (auto *push = qobject_cast<QPushButton *>(b)) {
                // initFrom() copies state, size and font, but not the caption or icon, so those
                // are added before the style is asked for its contents rectangle.
                QStyleOptionButton option;
                option.initFrom(push);
                option.text = push->text();
                option.icon = push->icon();
                option.iconSize = push->iconSize();
                const QRect room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
                // An icon takes its width and a gap of 4 px from the caption: a 24 px icon leaves
                // the text 28 px less.
                const int iconRoom = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
                // Measured without the access-key marks, as the "&" takes no room when drawn.
                const int need = fm.horizontalAdvance(shownCaption(push->text())) + iconRoom;
                if (need > room.width())
                    fail(QStringLiteral("%1: caption needs %2 px in %3").arg(where(b)).arg(need).arg(room.width()));
            } else if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b)) {
                // The contents rectangle leaves out the box or dot beside the caption, so it is
                // narrower than the widget.
                QStyleOptionButton option;
                option.initFrom(b);
                option.text = b->text();
                const bool radio = qobject_cast<QRadioButton *>(b);
                const QRect room = b->style()->subElementRect(
                    radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, b);
                const int need = fm.horizontalAdvance(shownCaption(b->text()));
                if (need > room.width())
                    fail(QStringLiteral("%1: caption needs %2 px in %3").arg(where(b)).arg(need).arg(room.width()));
            }
        }
        for (QLabel *l : w->findChildren<QLabel *>()) {
            if (!l->isVisible() || l->window() != w || partOfView(l, w) || l->text().isEmpty() ||
                insideScrolledArea(l, w))
                continue;
            // A label returns the text it was given, so this finds captions that the program
            // shortened before setting them. The single character counts anywhere, three dots just
            // at the end.
            if (l->text().contains(QChar(0x2026)) || l->text().endsWith(QLatin1String("...")))
                fail(QStringLiteral("%1: caption elided").arg(where(l)));
            // Markup must be laid out as a document. Measured as plain text, its tags would count
            // as letters. Text whose format is automatic is judged by the same Qt function that a
            // label uses.
            if (l->textFormat() == Qt::RichText ||
                (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()))) {
                QTextDocument doc;
                doc.setDefaultFont(l->font());
                doc.setHtml(l->text());
                doc.setDocumentMargin(0);
                // Without a width the document stays on long lines. With wrapping, too much text
                // shows up as height instead.
                if (l->wordWrap())
                    doc.setTextWidth(l->contentsRect().width());
                const QSizeF need = doc.size();
                // One pixel is allowed for fractional sizes: a document 100.6 px wide passes in a
                // label of 100, one of 101.5 does not.
                if (need.width() > l->contentsRect().width() + 1 || need.height() > l->contentsRect().height() + 1)
                    fail(QStringLiteral("%1: caption needs %2x%3 in %4x%5")
                             .arg(where(l))
                             .arg(int(need.width()))
                             .arg(int(need.height()))
                             .arg(l->contentsRect().width())
                             .arg(l->contentsRect().height()));
                continue;
            }
            // The margin is taken off on all four sides: a label 100 px wide with a margin of 4
            // has 92 px for its text.
            const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
            // A label treats "&" as an access-key mark when it has a buddy; without one the sign
            // is drawn and must be measured.
            const int flags =
                int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0) | (l->buddy() ? Qt::TextShowMnemonic : 0);
            // A wrapped caption keeps to the room's width where its words allow and grows
            // downwards, so both sides are compared.
            const QRect need = l->fontMetrics().boundingRect(room, flags, l->text());
            if (need.width() > room.width() || need.height() > room.height())
                fail(QStringLiteral("%1: caption needs %2x%3 in %4x%5")
                         .arg(where(l))
                         .arg(need.width())
                         .arg(need.height())
                         .arg(room.width())
                         .arg(room.height()));
        }
    }

    // What counts as the target differs by kind: the part of a button that takes the click, a
    // whole combo box, a spin box's arrow, each tab by itself.
    void checkTouchTargets(QWidget *w) {
        for (QWidget *c : w->findChildren<QWidget *>()) {
            if (!c->isVisible() || c->window() != w || partOfView(c, w))
                continue;
            if (auto *b = qobject_cast<QAbstractButton *>(c)) {
                if (qobject_cast<QTabBar *>(b->parentWidget()))
                    continue; // the tab bar's scroll arrows are part of the tab bar
                // Asked of the button and not taken from its height, because a tall check box may
                // respond to a much lower area.
                const int height = clickableHeight(b);
                if (height < TouchTargetHeight)
                    fail(QStringLiteral("%1: touch target %2 px high (%3x%4)")
                             .arg(where(b))
                             .arg(height)
                             .arg(b->width())
                             .arg(b->height()));
            } else if (auto *combo = qobject_cast<QComboBox *>(c)) {
                if (combo->height() < TouchTargetHeight)
                    fail(QStringLiteral("%1: touch target %2 px high").arg(where(combo)).arg(combo->height()));
            } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(c)) {
                // Without arrows, or when read-only, there is nothing to tap for a step.
                if (spin->buttonSymbols() == QAbstractSpinBox::NoButtons || spin->isReadOnly())
                    continue;
                // The box's own way of filling this option is protected, so the fields that decide
                // where the arrows lie are set by hand.
                QStyleOptionSpinBox option;
                option.initFrom(spin);
                option.rect = spin->rect();
                option.subControls = QStyle::SC_All;
                option.buttonSymbols = spin->buttonSymbols();
                option.frame = spin->hasFrame();
                // Both steps are given as possible, so a box standing at its lowest or highest
                // value is measured like any other.
                option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
                const QRect up = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin);
                if (up.height() < TouchTargetHeight)
                    fail(QStringLiteral("%1: spin arrows %2 px high").arg(where(spin)).arg(up.height()));
            } else if (auto *tabs = qobject_cast<QTabBar *>(c)) {
                // Tabs are measured singly, as the bar's own height need not be that of each tab.
                // Hidden tabs are passed over.
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->isTabVisible(i) && tabs->tabRect(i).height() < TouchTargetHeight)
                        fail(QStringLiteral("%1 tab \"%2\": touch target %3 px high")
                                 .arg(where(tabs), tabs->tabText(i))
                                 .arg(tabs->tabRect(i).height()));
            }
        }
    }

    // Grid columns show their whole caption.
    void checkHeaders(QWidget *w) {
        for (QHeaderView *h : w->findChildren<QHeaderView *>()) {
            // Row headers carry no captions to check, and a header without a model has no columns
            // to ask about.
            if (!h->isVisible() || h->window() != w || h->orientation() != Qt::Horizontal || !h->model())
                continue;
            // The view is wanted for the message, since its name says more than the header's. When
            // the parent is no view, the header is named instead.
            auto *view = qobject_cast<QAbstractItemView *>(h->parentWidget());
            for (int c = 0; c < h->count(); ++c) {
                // A column hidden or set to zero width is not shown, so its caption cannot be cut.
                if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                    continue;
                const QString caption = h->model()->headerData(c, Qt::Horizontal).toString();
                // The style draws the caption inside the header's margins and elides what does not fit.
                const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
                // The margin counts on both sides. A caption of 70 px with a margin of 4 needs 78
                // px; if the column is the sorted one and the mark is 12 px wide, it needs 94.
                int need = h->fontMetrics().horizontalAdvance(caption) + 2 * margin;
                if (h->isSortIndicatorShown() && h->sortIndicatorSection() == c)
                    need += h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + margin;
                if (!caption.isEmpty() && h->sectionSize(c) < need)
                    fail(QStringLiteral("%1 column \"%2\": %3 px for a caption of %4")
                             .arg(where(view ? static_cast<QWidget *>(view) : h), caption)
                             .arg(h->sectionSize(c))
                             .arg(need));
            }
        }
    }

    // The lines grid shows the products' whole names without scrolling sideways.
    void checkNames(QTableView *grid) {
        // Also null when the grid's name was not found, in which case there is nothing to measure.
        if (!grid || !grid->isVisible())
            return;
        // Item views keep the focus frame's margin plus one pixel free on each side of a cell's
        // text: with a margin of 2 that is 6 px in all.
        const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        int need = 0;
        QString longest;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QString name = grid->model()->index(r, 0).data().toString();
            const int width = grid->fontMetrics().horizontalAdvance(name) + margin;
            // The widest name decides, and it is kept for the message. In an empty grid need stays
            // 0 and the width test passes.
            if (width > need) {
                need = width;
                longest = name;
            }
        }
        if (grid->columnWidth(0) < need)
            fail(QStringLiteral("%1 column 0: %2 px for \"%3\", which needs %4")
                     .arg(where(grid))
                     .arg(grid->columnWidth(0))
                     .arg(longest)
                     .arg(need));
        // Positions are relative to the viewport. A negative one means the grid is scrolled
        // sideways; a right edge beyond the viewport means the column does not fit at all.
        const int right = grid->columnViewportPosition(0) + grid->columnWidth(0);
        if (grid->columnViewportPosition(0) < 0 || right > grid->viewport()->width())
            fail(QStringLiteral("%1 column 0 at %2..%3 beyond the grid's %4 px")
                     .arg(where(grid))
                     .arg(grid->columnViewportPosition(0))
                     .arg(right)
                     .arg(grid->viewport()->width()));
    }

    // Every tile of the list is a touch target with its whole name, and its price where it has one.
    void checkTiles(QListWidget *list, bool priced) {
        // A list that was not found is passed over here.
        if (!list)
            return;
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            const QRect rect = list->visualItemRect(item);
            // Lays out the tile's text in its real rectangle with the list's font, and tells
            // whether the name fits whole and which price it found.
            const TileText t = tileText(item->text(), list->font(), rect);
            // A tile's text may hold line breaks and runs of spaces; simplified() turns it into a
            // single line for the message.
            const QString name = QStringLiteral("%1 tile \"%2\"").arg(where(list), item->text().simplified());
            if (rect.height() < TouchTargetHeight)
                fail(QStringLiteral("%1: touch target %2 px high").arg(name).arg(rect.height()));
            if (!t.whole)
                fail(QStringLiteral("%1: name cut in %2x%3").arg(name).arg(rect.width()).arg(rect.height()));
            // Product lists must show a price. Group lists are checked with priced false, since
            // their tiles have none.
            if (priced && t.price.isEmpty())
                fail(QStringLiteral("%1: no price").arg(name));
        }
    }

    // A visible, enabled button of the window closes it; with a window manager its title bar's close
    // counts too. Returns whether the window went.
    bool leaveByTouch(QWidget *w, const Case &c) {
        current = caseName + QStringLiteral("/way out");
        QAbstractButton *out = nullptr;
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            // A button partly off the screen does not count as a way out, even though a click sent
            // by the test would reach it.
            if (!b->isVisible() || !b->isEnabled() || b->window() != w ||
                !screen->geometry().contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())))
                continue;
            const QString caption = shownCaption(b->text()).trimmed();
            // The whole caption must match. The common captions ignore case; a case's own closers
            // must match exactly. "İptal" and "Iptal" are both listed because ignoring case does
            // not make the dotted and plain letters equal.
            if (b->objectName() == QLatin1String("captionClose") ||
                CloseCaptions.contains(caption, Qt::CaseInsensitive) || c.closers.contains(caption)) {
                out = b;
                break;
            }
        }
        // The button has to be there but is not pressed. False tells run() to hide the window
        // itself.
        if (!c.clickWayOut) {
            if (!out)
                fail(QStringLiteral("no visible enabled way out (%1)").arg(CloseCaptions.join(QLatin1Char('/'))));
            return false;
        }
        if (out) {
            // A real mouse click in the middle, not a call of click(), so the press goes through
            // the widget's own mouse handling.
            QTest::mouseClick(out, Qt::LeftButton, {}, out->rect().center());
            // Closing may take some turns of the event loop, so the window gets up to one second
            // to go.
            for (int i = 0; i < 40 && w->isVisible(); ++i)
                QTest::qWait(25);
            if (w->isVisible())
                fail(QStringLiteral("%1 did not close the window").arg(where(out)));
            // A button that was found but did not work settles the matter: the title bar is not
            // tried as a second chance.
            return !w->isVisible();
        }
        // Used when the window has no way out of its own. It needs a title bar, so a bare display
        // or a frameless window falls through to the failure below.
        if (withWindowManager() && !(w->windowFlags() & Qt::FramelessWindowHint) && w->windowHandle()) {
            sendDeleteWindow(w);
            for (int i = 0; i < 40 && w->isVisible(); ++i)
                QTest::qWait(25);
            if (w->isVisible())
                fail(QStringLiteral("no button of its own closes the window, and the title bar's close "
                                    "does not either"));
            return !w->isVisible();
        }
        fail(QStringLiteral("no visible enabled way out by touch (captionClose or %1)")
                 .arg(CloseCaptions.join(QLatin1Char('/'))));
        return false;
    }

    // The texts a window shows (for the report of a stray modal).
    static QString shownTexts(QWidget *w) {
        // The visible labels joined into one line and cut at 200 characters, so a long error text
        // does not swamp the report.
        QStringList texts;
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->isVisible() && !l->text().isEmpty())
                texts << l->text().simplified();
        return texts.join(QStringLiteral(" / ")).left(200);
    }

    // Takes one of two ways. A modal case is checked from a callback while its opening call is
    // still running; a plain window is shown and checked in sequence.
    void run(const Case &c) {
        caseName = QString::fromLatin1(c.name);
        if (c.modal) {
            // Keeps the stray watch from closing the very window this case is about. It is cleared
            // once the opening call has returned.
            expectingModal = true;
            bool came = false;
            // Armed before the window is opened, because c.modal() does not return until that
            // window has closed.
            test::ModalWatch watch = test::whenModalShown(
                [&](QWidget *modal) {
                    came = true;
                    check(modal, QString());
                    for (const State &s : c.states) {
                        s.apply(*this, modal);
                        check(modal, QString::fromLatin1(s.name));
                    }
                    // A window that touch could not close is closed by force; otherwise the
                    // opening call would never come back and the run would hang.
                    if (!leaveByTouch(modal, c)) {
                        if (auto *d = qobject_cast<QDialog *>(modal))
                            d->done(0);
                        else
                            modal->hide();
                    }
                },
                10000);
            c.modal(*this);
            expectingModal = false;
            // Without this, a case whose window never opened would pass with nothing checked.
            EXPECT_TRUE(came) << c.name << " showed no modal window";
            return;
        }
        QWidget *w = c.window(*this);
        // Stops the case here, since all that follows uses the window.
        ASSERT_NE(w, nullptr);
        // Windows that the program shows modally are modal when shown here too.
        underTest = w;
        // Set already now, so a stray window that opens during show() is reported under this
        // case's name.
        current = caseName;
        show(w);
        check(w, QString());
        for (const State &s : c.states) {
            s.apply(*this, w);
            check(w, QString::fromLatin1(s.name));
        }
        // The forced hide follows a failed way out, and also a case whose button is looked for but
        // not clicked.
        if (!leaveByTouch(w, c))
            w->hide();
    }

    QScreen *screen = nullptr;
    QString shots;
    // The window's objectName (the case's name for the task dialogs and the previews), and the state.
    QString caseName;
    QString current;
    QTimer strayWatch;
    bool expectingModal = false;
    // The plain window being checked. It may be modal itself, and the stray watch must not take it
    // for an uninvited one.
    QWidget *underTest = nullptr;
    // A window of another program's, made by its case.
    std::unique_ptr<QWidget> own;
};

// Gives null when no child has this name and type.
template <class T> T *find(QWidget *w, const char *name) {
    return w->findChild<T *>(QString::fromLatin1(name));
}

// The settings window on each of its pages.
std::vector<State> settingsPages() {
    // A single state that walks through the pages itself. Each page is checked and pictured as
    // page1, page2 and so on; run() then checks the last one again as "pages".
    return {{"pages", [](LayoutTest &t, QWidget *w) {
                 auto *list = find<QListWidget>(w, "PageControl1");
                 for (int i = 0; list && i < list->count(); ++i) {
                     list->setCurrentRow(i);
                     t.check(w, QStringLiteral("page%1").arg(i + 1));
                 }
             }}};
}

// A task dialog as the windows ask with it.
void askWith(void (*prepare)(TaskDialog &), QWidget *parent) {
    // The dialog lives on the stack and exec() blocks, so it exists for as long as the checks look
    // at it. Being a plain function pointer, prepare takes lambdas that capture nothing.
    TaskDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TaskDialog1"));
    prepare(dialog);
    dialog.exec();
}

// Stores which member to read, not the window: the table is built when the tests are registered,
// before a fixture has made any windows. It fits members that are plain pointers; login_frm is
// held by a smart pointer and so has its own lambda.
template <class W> std::function<QWidget *(LayoutTest &)> member(W *WindowSet::*m) {
    return [m](LayoutTest &t) -> QWidget * { return t.windows.*m; };
}

// Built on the first call, at registration. The rows must not touch the floor here; whatever needs
// it waits inside a lambda until the fixture is passed in.
const std::vector<Case> &cases() {
    static const std::vector<Case> table = {
        {"anamenu_frm",
         [](LayoutTest &t) -> QWidget * { return t.main.get(); },
         {{"table40",
           [](LayoutTest &t, QWidget *) {
               // Forty lines make a long bill, so the grid and the cards are checked when they are
               // full. The context is switched to table 3 before the refresh, which works on the
               // current table.
               t.occupy(QStringLiteral("3"), 40);
               t.context().masano = QStringLiteral("3");
               t.main->masa_yenile();
           }},
          {"lines",
           [](LayoutTest &t, QWidget *w) {
               // Depends on the state before it: these checks measure the forty lines that table40
               // put there.
               t.checkNames(find<QTableView>(w, "cxGrid1"));
               t.checkTiles(find<QListWidget>(w, "DBAdvCardList1"), true);
           }},
          {"hall60",
           [](LayoutTest &t, QWidget *) {
               // Adds tables 13 to 60, which is 48 rows, with sira running from 113 to 160 in the
               // same order as their numbers. The map is then drawn again by sayfa().
               for (int m = 13; m <= 60; ++m)
                   t.db().exec(QStringLiteral("INSERT INTO Q_master_table (hall_name, Masa, sira) VALUES (?, ?, ?)"),
                               {QString::fromUtf8(SampleRestaurant::Hall), QString::number(m), 100 + m});
               t.main->sayfa();
           }},
          {"yonetim",
           [](LayoutTest &, QWidget *w) {
               auto *pager = find<QTabWidget>(w, "AdvOfficePager2");
               if (pager)
                   pager->setCurrentWidget(find<QWidget>(w, "syonet"));
           }},
          // "Çıkış" is on the table's page.
          {"detay",
           [](LayoutTest &, QWidget *w) {
               // Must stay the last state: leaveByTouch() considers visible buttons, so the page
               // with the way out has to be in front by then.
               if (auto *pager = find<QTabWidget>(w, "AdvOfficePager2"))
                   pager->setCurrentIndex(0);
           }}},
         {},
         {},
         false},
        {"login_frm", [](LayoutTest &t) -> QWidget * { return t.windows.login_frm.get(); }},
        {"ekle_frm",
         member(&WindowSet::ekle_frm),
         {{"groups",
           [](LayoutTest &t, QWidget *w) {
               auto *groups = find<QListWidget>(w, "AdvSmoothTileList2");
               t.checkTiles(groups, false);
               // Each group is opened through the window's own handler and checked on its own,
               // since names and prices differ from group to group.
               for (int g = 0; groups && g < groups->count(); ++g) {
                   static_cast<Tekle_frm *>(w)->AdvSmoothTileList2TileClick(groups->item(g));
                   t.check(w, QStringLiteral("group%1").arg(g + 1));
                   t.checkTiles(find<QListWidget>(w, "AdvSmoothTileList1"), true);
               }
           }}},
         {},
         {QStringLiteral("Beklet")}},
        // "Tamam" with nothing chosen leaves the line as it was.
        {"oz_ekle_frm", member(&WindowSet::oz_ekle_frm), {}, {}, {QStringLiteral("Tamam")}},
        {"sifresor_frm", member(&WindowSet::sifresor_frm)},
        {"carisec_frm",
         member(&WindowSet::carisec_frm),
         {{"keyboard",
           [](LayoutTest &, QWidget *w) {
               // The entry is clicked like a finger would, so the keyboard appears by the window's
               // own doing and its effect on the size is checked.
               if (auto *edit = find<QLineEdit>(w, "edt1"))
                   QTest::mouseClick(edit, Qt::LeftButton);
           }},
          {"keyboard2",
           [](LayoutTest &, QWidget *w) {
               if (auto *edit = find<QLineEdit>(w, "Edit2"))
                   QTest::mouseClick(edit, Qt::LeftButton);
           }}}},
        {"indt_frm", member(&WindowSet::indt_frm)},
        {"hesap_frm",
         member(&WindowSet::hesap_frm),
         {{"doviz",
           [](LayoutTest &, QWidget *w) {
               // The page is looked up by its caption, so its place among the tabs may change.
               if (auto *pager = find<QTabWidget>(w, "AdvOfficePager1"))
                   for (int i = 0; i < pager->count(); ++i)
                       if (pager->tabText(i) == QStringLiteral("Döviz Bozdurma"))
                           pager->setCurrentIndex(i);
           }}}},
        {"yenimusteri_frm", member(&WindowSet::yenimusteri_frm)},
        {"fatura_frm", member(&WindowSet::fatura_frm)},
        {"harcama_frm", member(&WindowSet::harcama_frm)},
        {"kapaliadisyon_frm", member(&WindowSet::kapaliadisyon_frm)},
        {"mars_frm", member(&WindowSet::mars_frm)},
        {"cariislemdetay_frm", member(&WindowSet::cariislemdetay_frm)},
        {"kasagiris_frm", member(&WindowSet::kasagiris_frm)},
        {"hizlihesap_frm", member(&WindowSet::hizlihesap_frm)},
        {"yenimasa_frm", member(&WindowSet::yenimasa_frm)},
        {"odenmez_detay_frm", member(&WindowSet::odenmez_detay_frm)},
        {"hesapbol_frm", member(&WindowSet::hesapbol_frm)},
        {"koda_sec_frm", member(&WindowSet::koda_sec_frm)},
        {"reeel_frm", member(&WindowSet::reeel_frm)},
        {"ayarlar_frm", member(&WindowSet::ayarlar_frm), settingsPages()},
        {"useredit_frm1", member(&WindowSet::useredit_frm1)},
        {"bugs_frm", member(&WindowSet::bugs_frm)},
        {"costwaste_frm", member(&WindowSet::costwaste_frm)},
        {"adisyondokum_frm", member(&WindowSet::adisyondokum_frm)},
        {"caritanim_frm", member(&WindowSet::caritanim_frm)},
        {"dorek_frm", member(&WindowSet::dorek_frm)},
        {"kasaislem_frm", member(&WindowSet::kasaislem_frm)},
        {"kasiyerdevir_frm", member(&WindowSet::kasiyerdevir_frm)},
        {"kasarapor_frm", member(&WindowSet::kasarapor_frm)},
        {"kasagiris1_frm",
         [](LayoutTest &t) -> QWidget * {
             // This form is prepared for a new entry before it is shown, so it needs a lambda of
             // its own rather than member().
             t.windows.kasagiris1_frm->prepareNew();
             return t.windows.kasagiris1_frm;
         }},
        {"raporlar_frm", member(&WindowSet::raporlar_frm)},
        {"urunler_frm", member(&WindowSet::urunler_frm)},
        {"clayar_frm", member(&WindowSet::clayar_frm)},
        {"merkez_frm", member(&WindowSet::merkez_frm)},
        {"siparis_frm", member(&WindowSet::siparis_frm)},
        {"sayim_frm", member(&WindowSet::sayim_frm)},
        {"dash_frm",
         member(&WindowSet::dash_frm),
         {{"day",
           [](LayoutTest &, QWidget *w) { find<SchedulerView>(w, "cxScheduler1")->setView(SchedulerView::View::Day); }},
          {"gantt", [](LayoutTest &,
                       QWidget *w) { find<SchedulerView>(w, "cxScheduler1")->setView(SchedulerView::View::Gantt); }},
          {"timegrid",
           [](LayoutTest &, QWidget *w) {
               find<SchedulerView>(w, "cxScheduler1")->setView(SchedulerView::View::TimeGrid);
           }},
          {"weeks", [](LayoutTest &,
                       QWidget *w) { find<SchedulerView>(w, "cxScheduler1")->setView(SchedulerView::View::Weeks); }},
          {"year", [](LayoutTest &,
                      QWidget *w) { find<SchedulerView>(w, "cxScheduler1")->setView(SchedulerView::View::Year); }},
          {"week", [](LayoutTest &,
                      QWidget *w) { find<SchedulerView>(w, "cxScheduler1")->setView(SchedulerView::View::Week); }}}},
        {"scheduler_editor",
         [](LayoutTest &t) -> QWidget * {
             // The editor is a window of its own that belongs to the dash window's scheduler. It
             // is checked here without the dash window having to be shown.
             return t.windows.dash_frm->findChild<SchedulerView *>(QStringLiteral("cxScheduler1"))->editor();
         },
         {{"keyboard",
           [](LayoutTest &, QWidget *w) { static_cast<SchedulerEventEditor *>(w)->showKeyboard(nullptr); }}}},
        {"yazarkasa_frm", member(&WindowSet::yazarkasa_frm)},
        {"RatelkiForm",
         [](LayoutTest &t) -> QWidget * {
             // Ratelki's window as its own program makes it, without a parent.
             t.own = std::make_unique<TRatelkiForm>(TRatelkiForm::Options{.dir = t.database.dir()});
             // The fixture keeps ownership, as the window has no parent to delete it. The pointer
             // returned here stays good until TearDown.
             return t.own.get();
         }},
        {"preview",
         {},
         {},
         [](LayoutTest &t) {
             // The report is a local object and outlives the preview, because showPreview()
             // returns once that window is closed.
             report::Report r(QStringLiteral("onizleme"), t.main.get());
             report::showPreview(r, t.main.get());
         }},
        {"cashier_preview",
         {},
         {},
         [](LayoutTest &t) {
             test::InstalledLayout layout;
             // A failure leaves just this lambda. run() then adds that no modal window was shown.
             ASSERT_TRUE(layout.isValid()) << layout.error().toStdString();
             // The form is shown first because the preview is opened from its button handler. It
             // is hidden afterwards so that it does not stay on the screen.
             t.windows.reeel_frm->show();
             t.windows.reeel_frm->btn1Click();
             t.windows.reeel_frm->hide();
         }},
        {"task_notice",
         {},
         {},
         [](LayoutTest &t) {
             askWith(
                 [](TaskDialog &d) {
                     // No button is added here, so the dialog shows its default one. The closers
                     // of this case accept it under either caption.
                     d.setTitle(QStringLiteral("D I K K A T"));
                     d.setInstruction(QStringLiteral("Masa Kapatılamaz"));
                     d.setContent(QStringLiteral("Masada Gönderilmemiş Ürün Var, Önce Gönderiniz"));
                 },
                 t.main.get());
         },
         {QStringLiteral("OK"), QStringLiteral("Tamam")}},
        {"task_question",
         {},
         {},
         [](LayoutTest &t) {
             askWith(
                 [](TaskDialog &d) {
                     d.setTitle(QStringLiteral("Çıkış"));
                     d.setInstruction(QStringLiteral("Programdan Çıkmak İstiyor musunuz?"));
                     // Neither caption equals one of the common close captions, as "İşlemi İptal
                     // Et" merely contains "İptal". The harmless one is therefore named as this
                     // case's closer.
                     d.addButton(100, QStringLiteral("Programdan Çıkış"));
                     d.addButton(101, QStringLiteral("İşlemi İptal Et"));
                 },
                 t.main.get());
         },
         {QStringLiteral("İşlemi İptal Et")}},
        {"task_input",
         {},
         {},
         [](LayoutTest &t) {
             askWith(
                 [](TaskDialog &d) {
                     d.setTitle(QStringLiteral("Masa Notu"));
                     d.setInstruction(QStringLiteral("Masa Notu Giriniz"));
                     // Entry field and keyboard together make a much taller dialog than the
                     // notice, which is what this case puts on the screen. Its "İptal" is a common
                     // close caption, so no closers are needed.
                     d.setInputEnabled(true);
                     d.setInputKeyboard(true);
                     d.addButton(100, QStringLiteral("Tamam"));
                     d.addButton(101, QStringLiteral("İptal"));
                 },
                 t.main.get());
         }},
        {"task_code",
         {},
         {},
         [](LayoutTest &t) {
             askWith(
                 [](TaskDialog &d) {
                     d.setTitle(QStringLiteral("Şifre"));
                     d.setInstruction(QStringLiteral("Servis Şifresi"));
                     d.setInputEnabled(true, true);
                     d.setInputKeyboard(true);
                     // Turns off the command-link form of the buttons, so this case measures them
                     // as the other kind.
                     d.setCommandLinks(false);
                     d.addButton(100, QStringLiteral("Tamam"));
                     d.addButton(101, QStringLiteral("İptal"));
                 },
                 t.main.get());
         }},
    };
    return table;
}

TEST_P(LayoutTest, FitsTheScreenAndClosesByTouch) {
    run(GetParam());
}

// Each row becomes a test named after its window, so a failing window can be picked out and run by
// itself with a filter.
INSTANTIATE_TEST_SUITE_P(Windows, LayoutTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case> &param) { return std::string(param.param.name); });

} // namespace
