// The report selector by touch: its 28 options are touch-high rows in a list that a finger drags, and a
// tap on an option brought into sight selects it.
#include "support/fixtures.h"

#include "backoffice/raporlar/raporlar_frm.h"
#include "platform/style.h"

#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTest>

using namespace molvet;

namespace {

class ReportSelectorTouchTest : public test::FloorTest {};

bool inSight(QScrollArea *area, QWidget *w) {
    return area->viewport()->rect().contains(QRect(w->mapTo(area->viewport(), QPoint()), w->size()));
}

} // namespace

TEST_F(ReportSelectorTouchTest, AFingerDragsTheOptionsIntoSightAndATapSelectsOne) {
    Traporlar_frm *w = windows.raporlar_frm;
    w->resize(686, 560);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::qWait(200);
    auto *area = test::child<QScrollArea>(w, "optionsArea");
    const QList<QRadioButton *> options = area->widget()->findChildren<QRadioButton *>();
    ASSERT_EQ(options.size(), 28);
    for (QRadioButton *option : options)
        EXPECT_GE(option->height(), TouchTargetHeight) << option->text().toStdString();
    auto *last = test::child<QRadioButton>(w, "ia");
    ASSERT_FALSE(inSight(area, last)) << "every option fits: nothing to drag";

    // A finger drags the list up until the last option shows. The drag goes to the viewport's scroller
    // with the times of a real finger: the gesture recognizer stamps mouse events with the wall clock,
    // and on a loaded machine a drag of synthetic mouse events did not always start a scroll.
    QWidget *viewport = area->viewport();
    ASSERT_NE(QScroller::grabbedGesture(viewport), Qt::GestureType(0)) << "the options do not follow a finger";
    QScroller *scroller = QScroller::scroller(viewport);
    qint64 ms = 0;
    for (int drag = 0; drag < 6 && !inSight(area, last); ++drag) {
        QPointF at(viewport->width() / 2, viewport->height() - 10);
        scroller->handleInput(QScroller::InputPress, at, ms += 20);
        for (int step = 0; step < 12; ++step) {
            at.ry() -= viewport->height() / 16;
            scroller->handleInput(QScroller::InputMove, at, ms += 15);
        }
        scroller->handleInput(QScroller::InputRelease, at, ms += 15);
        EXPECT_TRUE(QTest::qWaitFor([&] { return scroller->state() == QScroller::Inactive; }, 3000));
        ms += 3000;
    }
    ASSERT_TRUE(inSight(area, last)) << "scrolled to " << area->verticalScrollBar()->value();

    QTest::mouseClick(last, Qt::LeftButton, {}, last->rect().center());
    ASSERT_NE(w->selectedOption(), nullptr);
    EXPECT_EQ(w->selectedOption()->component, QStringLiteral("ia"));
    w->hide();
}
