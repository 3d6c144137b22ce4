// The calendar widget over a storage held in memory: its periods, its resource pages with the group of
// events without a known resource, and what a touch, the event editor and the series question write.
#include "platform/clock.h"
#include "platform/dialog_answers.h"
#include "platform/scheduler.h"
#include "platform/scheduler_canvas.h"
#include "platform/scheduler_editor.h"
#include "platform/style.h"
#include "support/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace molvet;

namespace {

// Hour and minute default to 0, so at(2026, 12, 14) is midnight at the start of that day, the form
// in which the tests write the bounds of a period.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Touches the on-screen keys of the editor's keyboard, one per character ("←" erases).
void touchKeys(QWidget *editor, const QStringList &keys) {
    auto *keyboard = editor->findChild<QWidget *>(QStringLiteral("klavye"));
    ASSERT_NE(keyboard, nullptr);
    for (const QString &k : keys) {
        QPushButton *found = nullptr;
        for (QPushButton *b : keyboard->findChildren<QPushButton *>())
            if (b->text() == k)
                found = b;
        // A fatal failure leaves this helper but not the test that called it: the remaining keys
        // stay untouched and the caller goes on to its own checks.
        ASSERT_NE(found, nullptr) << k.toStdString();
        QTest::mouseClick(found, Qt::LeftButton);
    }
}

// The window lies on its screen, small enough for 800×600, and its shown parts inside it; its keys are
// touch targets. (The layout test has it on an 800×600 screen with the program's style.)
void expectOnScreen(QWidget *w) {
    const QRect available = w->screen()->availableGeometry();
    EXPECT_LE(w->frameGeometry().width(), 800);
    EXPECT_LE(w->frameGeometry().height(), 600);
    EXPECT_TRUE(available.contains(w->frameGeometry()))
        << w->frameGeometry().width() << "x" << w->frameGeometry().height() << " at " << w->frameGeometry().x() << ","
        << w->frameGeometry().y();
    for (QWidget *c : w->findChildren<QWidget *>()) {
        // Hidden parts keep a geometry that means nothing for the layout, and a child that is a
        // window of its own has its place on the screen, not inside this window.
        if (!c->isVisible() || c->isWindow())
            continue;
        // The children come from every level, and pos() would be relative to the direct parent, so
        // the corner is mapped up to the window before the comparison.
        const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
        EXPECT_TRUE(w->rect().contains(r)) << c->objectName().toStdString() << " " << r.y() << "+" << r.height();
    }
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->isVisible()) {
            EXPECT_GE(b->height(), TouchTargetHeight) << b->text().toStdString();
        }
}

// Keeps the events as the storage would and records what the calendar asked of it.
class MemoryStorage : public SchedulerStorage {
public:
    QList<SchedulerEvent> rows;
    QList<SchedulerResource> resourceRows;
    // One entry per write, in order: "post", "remove 1", "change 1/2" or "removeOccurrence 1/1",
    // where the second number is the occurrence's index in its series. Reads are not recorded, so
    // the number of refreshes does not disturb a comparison.
    QStringList calls;
    // The id of the next row the storage adds. Rows a test puts in by hand do not move it on, so a
    // test that has used id 1 itself and then expects an added row must raise it first.
    qint64 nextId = 1;

    QList<SchedulerEvent> events() override { return rows; }
    QList<SchedulerResource> resources() override { return resourceRows; }
    // Replaces the row with the same id as a whole, or appends a new one. Id 0 marks an event not
    // stored yet; an id that no row has is appended as well, under a fresh number. The id returned
    // is the one the row has in the storage.
    qint64 post(const SchedulerEvent &e) override {
        calls << QStringLiteral("post");
        for (SchedulerEvent &r : rows)
            if (r.id == e.id && e.id != 0) {
                r = e;
                return e.id;
            }
        SchedulerEvent n = e;
        n.id = nextId++;
        rows << n;
        return n.id;
    }
    void remove(const SchedulerEvent &e) override {
        calls << QStringLiteral("remove %1").arg(e.id);
        // A series takes its changed and removed occurrences with it, since those are rows of
        // their own that point to it by parentId.
        rows.removeIf([&e](const SchedulerEvent &r) { return r.id == e.id || r.parentId == e.id; });
    }
    // Leaves the series row as it is and adds an exception beside it. The parent's id and the
    // index together say which occurrence the exception replaces.
    void changeOccurrence(const SchedulerEvent &series, int index, const SchedulerEvent &changed) override {
        calls << QStringLiteral("change %1/%2").arg(series.id).arg(index);
        // Copied first and stamped afterwards, so an id, type, parent or index that came with the
        // changed event is overwritten by the storage's own.
        SchedulerEvent n = changed;
        n.id = nextId++;
        n.type = SchedulerEvent::Changed;
        n.parentId = series.id;
        n.recurrenceIndex = index;
        rows << n;
    }
    // The exception needs no start or caption: parent and index are enough to say which occurrence
    // is left out.
    void removeOccurrence(const SchedulerEvent &series, int index) override {
        calls << QStringLiteral("removeOccurrence %1/%2").arg(series.id).arg(index);
        SchedulerEvent n;
        n.id = nextId++;
        n.type = SchedulerEvent::Removed;
        n.parentId = series.id;
        n.recurrenceIndex = index;
        rows << n;
    }
};

// Gives each test its own storage and view, nine resources named "Masa 1" to "Masa 9" with the ids
// "1" to "9", and a clock that stands still. The storage begins without events; each test adds
// those it needs.
class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A Wednesday. Without the pin, whatever asks the clock for the present time would give
        // other results on another day.
        Clock::pin(at(2026, 12, 16, 12, 30));
        // The queued answers are shared by the whole program, so one left over from an earlier
        // test would answer the first question of this one.
        DialogAnswers::clear();
        for (int i = 1; i <= 9; ++i)
            storage.resourceRows << SchedulerResource{QString::number(i), QStringLiteral("Masa %1").arg(i), 0};
        view.setStorage(&storage);
        view.resize(1000, 700);
    }
    void TearDown() override {
        DialogAnswers::clear();
        Clock::unpin();
    }
    // Builds an event of one hour without storing it. Pass id 0 for one that is to be new; the
    // type stays at its default until a test sets it.
    SchedulerEvent event(qint64 id, const QDateTime &start, const QString &resource, const QString &caption) {
        SchedulerEvent e;
        e.id = id;
        e.start = start;
        e.finish = start.addSecs(3600);
        e.resourceId = resource;
        e.caption = caption;
        return e;
    }

    // Declared before the view, which is given its address: members are destroyed in reverse
    // order, so the storage outlives the view.
    MemoryStorage storage;
    SchedulerView view;
};

// The steps act on one date that the views share. It goes from the 16th to the 23rd with the
// week's step, is kept while the view changes, and goes to the 22nd with the day's step, so the
// order of the calls decides the expected values.
TEST_F(SchedulerTest, PeriodsOfTheViewsAndTheirSteps) {
    view.setDate(QDate(2026, 12, 16));
    EXPECT_EQ(view.view(), SchedulerView::View::Week);
    EXPECT_EQ(view.periodStart(), at(2026, 12, 14));
    // The finish is exclusive: the week of 14 to 20 December ends at midnight of the 21st, which
    // is also where the next one begins.
    EXPECT_EQ(view.periodFinish(), at(2026, 12, 21));
    view.next();
    EXPECT_EQ(view.periodStart(), at(2026, 12, 21));
    view.setView(SchedulerView::View::Weeks);
    // The six whole weeks around December 2026 begin on Monday 30 November.
    EXPECT_EQ(view.periodStart(), at(2026, 11, 30));
    // Six weeks are 42 days: from 30 November, 42 days on is 11 January, again the exclusive end.
    EXPECT_EQ(view.periodFinish(), at(2027, 1, 11));
    view.setView(SchedulerView::View::Day);
    view.prior();
    EXPECT_EQ(view.periodStart(), at(2026, 12, 22));
    view.setView(SchedulerView::View::Year);
    EXPECT_EQ(view.periodStart(), at(2026, 1, 1));
    EXPECT_EQ(view.periodFinish(), at(2027, 1, 1));
}

// With seven resources to a page, nine make two pages, the second holding "Masa 8" and "Masa 9".
// The group without a known resource comes on top of a page's resources.
TEST_F(SchedulerTest, ResourcePagesAndTheGroupOfEventsWithoutAKnownResource) {
    storage.rows << event(1, at(2026, 12, 16, 19), QStringLiteral("2"), QStringLiteral("Ayşe"));
    view.setDate(QDate(2026, 12, 16));
    view.refresh();
    EXPECT_EQ(view.resourcePageCount(), 2);
    EXPECT_EQ(view.pageGroups().size(), 7);
    view.setResourcePage(1);
    EXPECT_EQ(view.pageGroups().size(), 2);
    EXPECT_EQ(view.pageGroups().first().caption, QStringLiteral("Masa 8"));

    // An id no resource has, and none at all: both under "Diğer", on every page.
    storage.rows << event(2, at(2026, 12, 17, 19), QStringLiteral("77"), QStringLiteral("Bilinmeyen"))
                 << event(3, at(2026, 12, 18, 19), QString(), QStringLiteral("Kaynaksız"));
    // The rows went into the storage past the view, which has to be told to read them again.
    view.refresh();
    for (int page : {0, 1}) {
        view.setResourcePage(page);
        const QList<SchedulerView::Group> groups = view.pageGroups();
        ASSERT_TRUE(groups.last().other);
        EXPECT_EQ(groups.last().caption, QStringLiteral("Diğer"));
    }
    view.setResourcesPerPage(3);
    // Nine resources by three are exactly three pages; the group "Diğer" takes no place in this
    // sum, or there would be a fourth.
    EXPECT_EQ(view.resourcePageCount(), 3);
    // All three events, on the 16th, 17th and 18th, lie in the week shown.
    EXPECT_EQ(view.shownOccurrences().size(), 3);
}

TEST_F(SchedulerTest, ATouchOnAnEmptySlotStartsAnEventThereThatTheEditorSaves) {
    // A single resource in place of the nine gives it the whole width, so the x of the touch need
    // not be worked out from column widths.
    storage.resourceRows = {{QStringLiteral("5"), QStringLiteral("Masa 5"), 0}};
    view.setDate(QDate(2026, 12, 16));
    view.setView(SchedulerView::View::Day);
    view.refresh();
    view.show();
    // Lets the shown view lay itself out before the canvas is touched.
    QCoreApplication::processEvents();
    auto *canvas = view.findChild<QWidget *>(QStringLiteral("schedulerCanvas"));
    ASSERT_NE(canvas, nullptr);
    // The day view: 28 px of captions, then 24 px per half hour; 19:00 is slot 38.
    const QPoint slot(200, 28 + 38 * 24 + 12);
    QDateTime shownStart, shownFinish;
    // Has to be in place before the click. The editor is modal, so the click returns after the
    // editor has closed, and what happens inside it must be arranged beforehand.
    const auto modal = test::whenModalShown([&](QWidget *editor) {
        shownStart = editor->findChild<QDateTimeEdit *>(QStringLiteral("edtStart"))->dateTime();
        shownFinish = editor->findChild<QDateTimeEdit *>(QStringLiteral("edtFinish"))->dateTime();
        editor->findChild<QLineEdit *>(QStringLiteral("edtCaption"))->setText(QStringLiteral("Ahmet Bey"));
        editor->findChild<QPushButton *>(QStringLiteral("btnKaydet"))->click();
    });
    QTest::mouseClick(canvas, Qt::LeftButton, {}, slot);
    EXPECT_EQ(shownStart, at(2026, 12, 16, 19));
    // The touch gives the event the length of one slot, half an hour.
    EXPECT_EQ(shownFinish, at(2026, 12, 16, 19, 30));
    ASSERT_EQ(storage.rows.size(), 1);
    EXPECT_EQ(storage.rows.first().caption, QStringLiteral("Ahmet Bey"));
    EXPECT_EQ(storage.rows.first().resourceId, QStringLiteral("5"));
    EXPECT_EQ(view.shownOccurrences().size(), 1);
}

// The finish is set to 18:00 for an event that starts at 19:00. Saving must bring up the warning
// and leave the editor open, so it takes the cancel key to end edit().
TEST_F(SchedulerTest, TheEditorRefusesAFinishBeforeTheStartAndStaysOpen) {
    SchedulerEventEditor editor;
    SchedulerEvent e = event(0, at(2026, 12, 16, 19), QString(), QStringLiteral("X"));
    bool stillOpen = false;
    // Queued ahead for the warning, which would otherwise wait for an answer in the middle of the
    // save click.
    DialogAnswers::push(AnswerOk);
    const auto modal2 = test::whenModalShown([&](QWidget *w) {
        w->findChild<QDateTimeEdit *>(QStringLiteral("edtFinish"))->setDateTime(at(2026, 12, 16, 18));
        w->findChild<QPushButton *>(QStringLiteral("btnKaydet"))->click();
        // Read between the two clicks, because after the second the editor is closed whatever the
        // first one did.
        stillOpen = w->isVisible();
        w->findChild<QPushButton *>(QStringLiteral("btnVazgec"))->click();
    });
    EXPECT_EQ(editor.edit(e, {}, true, false), SchedulerEventEditor::Result::Cancelled);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(DialogAnswers::lastShown().text, QStringLiteral("Bitiş zamanı başlangıçtan önce olamaz."));
}

// Edits twice with the same editor: first a single event becomes a series, then the saved series
// is given back and becomes a single event. The second half shows that the rule is cleared along
// with the type.
TEST_F(SchedulerTest, TheRecurrencePageGivesTheSeriesItsRule) {
    SchedulerEventEditor editor;
    const SchedulerEvent e = event(0, at(2026, 12, 16, 19), QString(), QStringLiteral("Yılmaz"));
    const auto modal3 = test::whenModalShown([](QWidget *w) {
        w->findChild<QComboBox *>(QStringLiteral("cmbRecurrence"))->setCurrentIndex(2); // "Haftalık"
        // Sets the state and does not toggle it, so the result is the same whether or not the box
        // was checked before. Days count from Monday as 1, which makes 5 Friday.
        w->findChild<QCheckBox *>(QStringLiteral("chkDay5"))->setChecked(true);
        w->findChild<QRadioButton *>(QStringLiteral("rbCount"))->setChecked(true);
        // The number counts because the choice "rbCount" was made above; it ends up as count=6 in
        // the rule. The interval is left alone and comes out as every=1.
        w->findChild<QSpinBox *>(QStringLiteral("spnCount"))->setValue(6);
        w->findChild<QPushButton *>(QStringLiteral("btnKaydet"))->click();
    });
    ASSERT_EQ(editor.edit(e, {}, true, false), SchedulerEventEditor::Result::Saved);
    EXPECT_EQ(editor.event().type, SchedulerEvent::Series);
    // Wednesday (the start's day, checked when the page opens) and Friday.
    EXPECT_EQ(editor.event().recurrenceInfo, QStringLiteral("weekly;every=1;days=3,5;count=6"));

    // Back to "Yok": a single appointment again.
    SchedulerEvent series = editor.event();
    const auto modal4 = test::whenModalShown([](QWidget *w) {
        w->findChild<QComboBox *>(QStringLiteral("cmbRecurrence"))->setCurrentIndex(0);
        w->findChild<QPushButton *>(QStringLiteral("btnKaydet"))->click();
    });
    ASSERT_EQ(editor.edit(series, {}, true, false), SchedulerEventEditor::Result::Saved);
    EXPECT_EQ(editor.event().type, SchedulerEvent::Single);
    EXPECT_TRUE(editor.event().recurrenceInfo.isEmpty());
}

// The series falls on Wednesdays: index 0 is 16 December, 1 the 23rd, 2 the 30th and 3 is 6
// January. The test walks through these weeks, removing index 1, moving index 2 and finally
// removing the whole series from index 3.
TEST_F(SchedulerTest, AnOccurrenceOfASeriesIsChangedOrRemovedAloneOrTheSeriesAsAWhole) {
    SchedulerEvent series = event(1, at(2026, 12, 16, 19), QStringLiteral("1"), QStringLiteral("Doğum günü"));
    series.type = SchedulerEvent::Series;
    series.recurrenceInfo = QStringLiteral("weekly;every=1");
    storage.rows << series;
    // The series was put in by hand as id 1. Left at 1, the counter would give the first exception
    // the same id as its series.
    storage.nextId = 2;
    view.setDate(QDate(2026, 12, 23));
    view.refresh();
    ASSERT_EQ(view.shownOccurrences().size(), 1);

    // "Bu Tekrarı Aç", then "Sil", then yes: only that occurrence goes.
    DialogAnswers::push(SchedulerView::OpenOccurrence);
    DialogAnswers::push(AnswerYes);
    const auto modal5 = test::whenModalShown(
        [](QWidget *editor) { editor->findChild<QPushButton *>(QStringLiteral("btnSil"))->click(); });
    view.openOccurrence(view.shownOccurrences().first());
    // Compares the whole list, so a further write, such as a post of the series, would fail here
    // too.
    EXPECT_EQ(storage.calls, QStringList{QStringLiteral("removeOccurrence 1/1")});
    EXPECT_TRUE(view.shownOccurrences().isEmpty());
    // On to the week of 28 December, where index 2 still stands: the removal did not reach beyond
    // its own index.
    view.next();
    ASSERT_EQ(view.shownOccurrences().size(), 1);

    // Dragged to Thursday: a changed occurrence, the series stays.
    view.moveOccurrence(view.shownOccurrences().first(), at(2026, 12, 31, 20), QStringLiteral("3"));
    EXPECT_EQ(storage.calls.last(), QStringLiteral("change 1/2"));
    // Still one and not two: 30 and 31 December lie in the same week, so the regular occurrence
    // would show beside the changed one if the exception did not replace it.
    ASSERT_EQ(view.shownOccurrences().size(), 1);
    EXPECT_EQ(view.shownOccurrences().first().start, at(2026, 12, 31, 20));
    EXPECT_EQ(view.shownOccurrences().first().resources, QStringList{QStringLiteral("3")});

    // "Tüm Seriyi Aç", "Sil", yes: the series with its occurrences.
    view.next();
    DialogAnswers::push(SchedulerView::OpenSeries);
    DialogAnswers::push(AnswerYes);
    const auto modal6 = test::whenModalShown(
        [](QWidget *editor) { editor->findChild<QPushButton *>(QStringLiteral("btnSil"))->click(); });
    view.openOccurrence(view.shownOccurrences().first());
    EXPECT_EQ(storage.calls.last(), QStringLiteral("remove 1"));
    // Three rows go at once: the series, the removed occurrence and the changed one.
    EXPECT_TRUE(storage.rows.isEmpty());
}

// All the work is done inside the handler while the editor is open. What can be seen just then is
// kept in the flags and heights and checked after edit() has returned.
TEST_F(SchedulerTest, TheKeyboardTypesIntoTheEditorsTextFieldsAndTheEditorStaysOnTheScreen) {
    SchedulerEventEditor editor;
    const SchedulerEvent e = event(0, at(2026, 12, 16, 19), QStringLiteral("1"), QString());
    bool closedAtFirst = false, openOnTouch = false, timesHidden = false, backAfterClosing = false;
    int grownHeight = 0, closedHeight = 0;
    const auto modal = test::whenModalShown([&](QWidget *w) {
        closedAtFirst = !editor.keyboardShown();
        // Height and state are taken before the first touch, as the measure for the growth and for
        // the return to the old size.
        closedHeight = w->height();
        expectOnScreen(w);
        // A touch on the caption opens the keyboard for it.
        auto *caption = w->findChild<QLineEdit *>(QStringLiteral("edtCaption"));
        QTest::mouseClick(caption, Qt::LeftButton);
        // The keyboard changes the layout and the window's size; those events have to run before
        // anything is measured.
        QCoreApplication::processEvents();
        openOnTouch = editor.keyboardShown() && w->findChild<QWidget *>(QStringLiteral("klavye"))->isVisible();
        // The times give up their room to the keyboard while it is open.
        timesHidden = !w->findChild<QWidget *>(QStringLiteral("edtStart"))->isVisible();
        grownHeight = w->height();
        expectOnScreen(w);
        // "X" is typed to be erased again by "←", and "Boşluk" is the space bar, so the caption
        // comes out as "AHMET BEY".
        touchKeys(w, {"A", "H", "M", "E", "T", "X", "←", "Boşluk", "B", "E", "Y"});
        // Small letters on the location, capitals again on the note.
        QTest::mouseClick(w->findChild<QLineEdit *>(QStringLiteral("edtLocation")), Qt::LeftButton);
        // The letter case belongs to the keyboard and not to the field: "Aa" here switches to
        // small letters, and the "Aa" for the note switches back.
        touchKeys(w, {"Aa", "b", "a", "h", "ç", "e", "ı"});
        // A text edit is a scroll area and receives its mouse events through the viewport; a click
        // sent to the widget itself would not arrive like a touch on the text.
        QTest::mouseClick(w->findChild<QPlainTextEdit *>(QStringLiteral("edtMessage"))->viewport(), Qt::LeftButton);
        touchKeys(w, {"Aa", "4", "Boşluk", "K", "İ", "Ş", "İ"});
        expectOnScreen(w);
        // "Klavye" closes it: every field is back, the editor its size again.
        w->findChild<QPushButton *>(QStringLiteral("btnKlavye"))->click();
        QCoreApplication::processEvents();
        backAfterClosing = !editor.keyboardShown() &&
                           w->findChild<QWidget *>(QStringLiteral("edtStart"))->isVisible() &&
                           w->height() == closedHeight;
        expectOnScreen(w);
        w->findChild<QPushButton *>(QStringLiteral("btnKaydet"))->click();
    });
    ASSERT_EQ(editor.edit(e, storage.resourceRows, true, false), SchedulerEventEditor::Result::Saved);
    EXPECT_TRUE(closedAtFirst);
    EXPECT_TRUE(openOnTouch);
    EXPECT_TRUE(timesHidden);
    EXPECT_GT(grownHeight, closedHeight);
    EXPECT_TRUE(backAfterClosing);
    EXPECT_EQ(editor.event().caption, QStringLiteral("AHMET BEY"));
    EXPECT_EQ(editor.event().location, QStringLiteral("bahçeı"));
    EXPECT_EQ(editor.event().message, QStringLiteral("4 KİŞİ"));
    // The resource was not touched in the editor and has to come through the save as it was.
    EXPECT_EQ(editor.event().resourceId, QStringLiteral("1"));
}

// An event keeps its resources as one text of ids with commas. The editor splits it into check
// boxes named after the ids and puts it together again on saving.
TEST_F(SchedulerTest, TheEditorShowsAndChangesTheSetOfResources) {
    SchedulerEventEditor editor;
    const SchedulerEvent e = event(4, at(2026, 12, 16, 19), QStringLiteral("2,5"), QStringLiteral("Nişan"));
    QStringList checked;
    QString summary;
    // Not const, because the second half of the test assigns a new handler to it.
    auto modal = test::whenModalShown([&](QWidget *w) {
        for (QCheckBox *c : w->findChildren<QCheckBox *>())
            if (c->objectName().startsWith(QStringLiteral("chkResource_")) && c->isChecked())
                checked << c->objectName();
        // Read before the clicks below, so it shows the set the event came with.
        summary = w->findChild<QLabel *>(QStringLiteral("lblResources"))->text();
        // A click toggles: 5 was checked and goes, 7 was not and comes, which turns "2,5" into
        // "2,7".
        w->findChild<QCheckBox *>(QStringLiteral("chkResource_5"))->click();
        w->findChild<QCheckBox *>(QStringLiteral("chkResource_7"))->click();
        w->findChild<QPushButton *>(QStringLiteral("btnKaydet"))->click();
    });
    ASSERT_EQ(editor.edit(e, storage.resourceRows, true, true), SchedulerEventEditor::Result::Saved);
    EXPECT_EQ(checked, (QStringList{"chkResource_2", "chkResource_5"}));
    EXPECT_EQ(summary, QStringLiteral("Masa 2, Masa 5"));
    EXPECT_EQ(editor.event().resourceId, QStringLiteral("2,7"));

    // None checked: no resource.
    modal = test::whenModalShown([](QWidget *w) {
        w->findChild<QCheckBox *>(QStringLiteral("chkResource_2"))->click();
        w->findChild<QCheckBox *>(QStringLiteral("chkResource_7"))->click();
        w->findChild<QPushButton *>(QStringLiteral("btnKaydet"))->click();
    });
    // Starts from the event saved above, so unchecking 2 and 7 empties the set.
    ASSERT_EQ(editor.edit(editor.event(), storage.resourceRows, true, true), SchedulerEventEditor::Result::Saved);
    EXPECT_TRUE(editor.event().resourceId.isEmpty());
}

// First checks that the canvas draws one box per resource, then drags the event from one resource
// to another, where only the id it is dragged from may be exchanged.
TEST_F(SchedulerTest, AnEventOfSeveralResourcesDraggedFromUnderOneTakesTheOtherInItsPlace) {
    // The space after the comma is deliberate: the boxes must carry clean ids, while the stored
    // text keeps its space as long as the set does not change.
    storage.rows << event(1, at(2026, 12, 16, 19), QStringLiteral("2, 5"), QStringLiteral("Nişan"));
    view.setDate(QDate(2026, 12, 16));
    view.refresh();
    view.show();
    QCoreApplication::processEvents();
    // Drawn under both, each box knowing which.
    auto *canvas = static_cast<SchedulerCanvas *>(view.findChild<QWidget *>(QStringLiteral("schedulerCanvas")));
    QStringList under;
    for (const SchedulerCanvas::Box &b : canvas->boxes())
        under << b.resource;
    EXPECT_EQ(under, (QStringList{"2", "5"}));

    struct Case {
        const char *what;
        QDateTime start;
        QString to;
        QString from;
        QString stored;
    };
    // The order matters, as each case starts from what the one before stored. "2, 5" dropped on
    // its own resource stays as written; 5 to 7 gives "2,7"; 7 onto 2, which is already in the
    // set, leaves a single "2"; and 2 to 4 gives "4".
    const Case cases[] = {
        {"later, same row", at(2026, 12, 16, 20), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("2, 5")},
        {"from 5 to 7", at(2026, 12, 16, 20), QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("2,7")},
        {"from 7 onto 2", at(2026, 12, 16, 20), QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("2")},
        {"a single one moves", at(2026, 12, 16, 20), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("4")},
    };
    for (const Case &c : cases) {
        // The occurrence is fetched again in every round, because the move before has changed the
        // stored event.
        view.moveOccurrence(view.shownOccurrences().first(), c.start, c.to, c.from);
        // The event is written under its own id, so a move replaces the row and adds none.
        ASSERT_EQ(storage.rows.size(), 1);
        EXPECT_EQ(storage.rows.first().resourceId, c.stored) << c.what;
        EXPECT_EQ(storage.rows.first().start, c.start) << c.what;
    }
}

} // namespace
