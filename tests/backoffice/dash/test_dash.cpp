// The reservations window as the program builds it: opened by its instance name, the week view with 7
// resources a page from Q_Events2, the view choices, the caption clock, "Liste" and "Yazdır", and a
// reminder shown as an alert and dismissed.
#include "support/dialogs.h"
#include "support/fixtures.h"

#include "app/db/db.h"
#include "backoffice/dash/dash_frm.h"
#include "backoffice/dash/reservations.h"
#include "platform/alert_window.h"
#include "platform/data_grid.h"
#include "platform/scheduler.h"
#include "platform/scheduler_canvas.h"
#include "platform/scheduler_editor.h"
#include "platform/style.h"
#include "report/report.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace molvet;

namespace {

// Hour and minute default to midnight, so at(2026, 12, 14) is the very start of that day and can
// be compared with the start of a period.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Each test fills the tables through addResource and addEvent, mostly before showing the window,
// then drives the window's own controls. What comes of it is read from the calendar, from the
// boxes on its canvas or straight from the database.
class DashTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        w = windows.dash_frm;
        ASSERT_NE(w, nullptr);
        scheduler = test::child<SchedulerView>(w, "cxScheduler1");
    }
    // GoogleTest runs TearDown also after a failed assertion in SetUp, so w can still be null
    // here. The window is hidden before the base fixture takes down its part.
    void TearDown() override {
        if (w)
            w->hide();
        FloorTest::TearDown();
    }
    // The id comes first in the arguments and second in the INSERT, hence the turned order of the
    // bound values.
    void addResource(const QString &id, const QString &caption) {
        db().exec(QStringLiteral("INSERT INTO Q_Events2 (Caption, ResourceID) VALUES (?, ?)"), {caption, id});
    }
    // Stores an event through EventStore, as a series when a rule is given and as a single event
    // otherwise, and returns what post gives as its id. The resource text is passed on as it is,
    // so a test can store a set such as "2, 77".
    qint64 addEvent(const QDateTime &start, const QString &resource, const QString &caption,
                    const QString &rule = QString(), int reminderMinutes = -1) {
        SchedulerEvent e;
        e.type = rule.isEmpty() ? SchedulerEvent::Single : SchedulerEvent::Series;
        e.recurrenceInfo = rule;
        e.start = start;
        // 7200 seconds are two hours: a start at 19:00 ends at 21:00, the times the print-outs are
        // checked for.
        e.finish = start.addSecs(7200);
        e.resourceId = resource;
        e.caption = caption;
        // Only a negative value means no reminder; 0 would still set one, with no minutes ahead.
        if (reminderMinutes >= 0) {
            e.options = SchedulerEvent::Reminder;
            e.reminderMinutes = reminderMinutes;
        }
        return EventStore(db()).post(e);
    }

    // The boxes the calendar draws for an event.
    int boxesOf(qint64 id) {
        // The canvas is looked up as a plain QWidget and cast unchecked, so the name
        // "schedulerCanvas" must belong to a SchedulerCanvas. An event drawn under two resources
        // counts twice.
        auto *canvas = static_cast<SchedulerCanvas *>(test::child<QWidget>(scheduler, "schedulerCanvas"));
        int n = 0;
        for (const SchedulerCanvas::Box &b : canvas->boxes())
            n += b.occurrence.eventId == id ? 1 : 0;
        return n;
    }
    // Reads the column past the calendar, so a test sees the exact spelling, blanks and commas
    // included.
    QString storedResources(qint64 id) {
        return db().scalar(QStringLiteral("SELECT ResourceID FROM Q_Events WHERE ID = ?"), {id}).toString();
    }

    Tdash_frm *w = nullptr;
    SchedulerView *scheduler = nullptr;
};

// Eight resources against seven a page give two pages. One of the two events names resource 42,
// which is not in the table: it must still be shown, in a group marked as other at the end of the
// page.
TEST_F(DashTest, TheManagementMenuFindsItAndItOpensOnTheWeekWithItsResources) {
    EXPECT_EQ(main->window(QStringLiteral("dash_frm")), w);
    for (int i = 1; i <= 8; ++i)
        addResource(QString::number(i), QStringLiteral("Masa %1").arg(i));
    addEvent(at(2026, 12, 17, 19), QStringLiteral("3"), QStringLiteral("Ahmet Bey"));
    addEvent(at(2026, 12, 18, 20), QStringLiteral("42"), QStringLiteral("Kaynağı bilinmeyen"));
    w->show();
    EXPECT_EQ(scheduler->view(), SchedulerView::View::Week);
    // The tests' day is Wednesday 16 December 2026, so the week starts on Monday the 14th at
    // midnight.
    EXPECT_EQ(scheduler->periodStart(), at(2026, 12, 14));
    EXPECT_EQ(scheduler->resourcesPerPage(), 7);
    EXPECT_EQ(scheduler->resourcePageCount(), 2);
    EXPECT_EQ(scheduler->shownOccurrences().size(), 2);
    EXPECT_TRUE(scheduler->pageGroups().last().other);

    test::child<QRadioButton>(w, "RadioButton1")->click();
    EXPECT_EQ(scheduler->view(), SchedulerView::View::Day);
    // Each choice differs from the view before it, beginning after Day, so a button that does
    // nothing is noticed. Keep neighbours different when adding to the list.
    const QList<std::pair<const char *, SchedulerView::View>> choices = {{"rb1", SchedulerView::View::Gantt},
                                                                         {"rb2", SchedulerView::View::TimeGrid},
                                                                         {"rb3", SchedulerView::View::Week},
                                                                         {"rb4", SchedulerView::View::Weeks},
                                                                         {"rb5", SchedulerView::View::Year}};
    for (const auto &[name, view] : choices) {
        test::child<QRadioButton>(w, name)->click();
        EXPECT_EQ(scheduler->view(), view) << name;
    }
    test::child<QSpinBox>(w, "cxSpinEdit1")->setValue(4);
    EXPECT_EQ(scheduler->resourcesPerPage(), 4);
    // 8 resources / 4 a page = 2. The group for the unknown id takes no place in this count, as
    // nine groups would need a third page.
    EXPECT_EQ(scheduler->resourcePageCount(), 2);

    // A resource added on "Tablo Ayarları" is offered by the calendar.
    auto *grid = test::child<DataGrid>(w, "cxGrid2");
    ASSERT_EQ(grid->rowCount(), 8);
    // The new row becomes the current one, which is why the edits below address currentRow().
    grid->insertRow();
    grid->editCell(grid->currentRow(), grid->column(QStringLiteral("Caption")), QStringLiteral("Teras"));
    // The blanks around the 9 are there on purpose: the query below expects the id stored without
    // them.
    grid->editCell(grid->currentRow(), grid->column(QStringLiteral("ResourceID")), QStringLiteral(" 9 "));
    grid->editCell(grid->currentRow(), grid->column(QStringLiteral("LabelColor")), 0x98FB98);
    ASSERT_TRUE(grid->post());
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT ResourceID FROM Q_Events2 WHERE Caption = ?"), {QStringLiteral("Teras")})
            .toString(),
        QStringLiteral("9"));
    w->hide();
    w->show();
    // The eight resources from the start and the one added in the grid, which comes last.
    EXPECT_EQ(scheduler->resources().size(), 9);
    EXPECT_EQ(scheduler->resources().last().caption, QStringLiteral("Teras"));
    EXPECT_EQ(scheduler->resources().last().color, 0x98FB98);
}

TEST_F(DashTest, TheCaptionShowsTheClock) {
    // The timer's handler is called directly, so the test waits for no tick. The caption is
    // compared to the second, which holds only while the tests' clock stands at 12:30:00.
    w->tmr1Timer();
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Rezervasyon   16 Aralık 2026 Çarşamba  12:30:00"));
}

TEST_F(DashTest, ListePrintsTheEventsAsANonEmptyPdfAndYazdirTheShownWeek) {
    // A weekly series from Wednesday the 16th; the single event below has no resource. The list
    // must hold one row for each, and the following week only the series.
    addEvent(at(2026, 12, 16, 19), QStringLiteral("5"), QStringLiteral("Yılmaz ailesi"),
             QStringLiteral("weekly;every=1"));
    addEvent(at(2026, 12, 18, 13), QString(), QStringLiteral("Öğle yemeği"));
    w->show();
    report::Report list;
    w->listReport(list);
    // The series is printed once, with its own start, and not once per week. The event without a
    // resource leaves the first column blank, so its row begins with the separator.
    EXPECT_EQ(list.toPlainText(),
              QStringLiteral("Rezervasyon Listesi\nGrup | B.Tarih | F.Tarih | Detay | Detay | Message\n"
                             "5 | 16.12.2026 19:00 | 16.12.2026 21:00 | Yılmaz ailesi |  | \n"
                             " | 18.12.2026 13:00 | 18.12.2026 15:00 | Öğle yemeği |  | \n"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    ASSERT_TRUE(list.exportPdf(pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF begins with these five characters; the size check below then asks for more than a bare
    // header.
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_GT(file.size(), 1000);

    // The buttons show their print-outs in the preview.
    for (const char *name : {"rezyaz", "AdvGlowButton1"}) {
        QString shown;
        // The handler must be in place before the click, since a modal window holds the click
        // until it is closed. It notes the window's name and closes it; shown starts empty for
        // each button, so the first one's preview cannot pass for the second's.
        const auto watch = test::whenModalShown([&shown](QWidget *modal) {
            shown = modal->objectName();
            modal->close();
        });
        test::child<QPushButton>(w, name)->click();
        EXPECT_EQ(shown, QStringLiteral("preview")) << name;
    }

    // "Yazdır": the occurrences of the week shown; the next week has the series' next one only.
    scheduler->next();
    report::Report printed;
    w->schedulerReport(printed);
    // The heading names the first and last day of the week, Monday to Sunday, both included.
    EXPECT_TRUE(printed.toPlainText().startsWith(QStringLiteral("Rezervasyon 21.12.2026 - 27.12.2026\n")));
    EXPECT_TRUE(
        printed.toPlainText().contains(QStringLiteral("5 | 23.12.2026 19:00 | 23.12.2026 21:00 | Yılmaz ailesi")));
    EXPECT_FALSE(printed.toPlainText().contains(QStringLiteral("Öğle")));
}

TEST_F(DashTest, ADueReminderShowsAsAnAlertUntilDismissed) {
    // 15 minutes before 12:40 is 12:25, which has passed at the tests' 12:30, so the first tick
    // finds the reminder due.
    const qint64 id =
        addEvent(at(2026, 12, 16, 12, 40), QStringLiteral("5"), QStringLiteral("Ahmet Bey"), QString(), 15);
    w->show();
    w->tmr1Timer();
    auto *alert = test::child<AlertWindow>(w, "hatirlatma");
    ASSERT_TRUE(alert->isShown());
    EXPECT_TRUE(alert->text().contains(QStringLiteral("16.12.2026 12:40  Ahmet Bey"))) << alert->text().toStdString();
    // The signal is emitted by hand in place of a touch on the alert. The stored ReminderDate must
    // be empty as soon as the emit returns.
    Q_EMIT alert->dismissed();
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT ReminderDate FROM Q_Events WHERE ID = ?"), {id}).isNull());
    // Closed before the next tick, so that the last check shows whether the tick brings the alert
    // back.
    alert->closeAlert();
    w->tmr1Timer();
    EXPECT_FALSE(alert->isShown());
}

TEST_F(DashTest, AnEventWithTwoResourcesIsSavedShownUnderBothAndLosesOne) {
    for (int i = 1; i <= 3; ++i)
        addResource(QString::number(i), QStringLiteral("Masa %1").arg(i));
    w->show();
    QCoreApplication::processEvents();

    // A new event on Masa 1, Masa 2 checked as well.
    QString summary;
    // Runs while newEvent waits in the modal editor. The summary is read right after the click,
    // before saving, so the label has to follow the check boxes at once.
    const auto modal1 = test::whenModalShown([&summary](QWidget *editor) {
        EXPECT_TRUE(test::child<QCheckBox>(editor, "chkResource_1")->isChecked());
        test::child<QCheckBox>(editor, "chkResource_2")->click();
        summary = test::child<QLabel>(editor, "lblResources")->text();
        test::child<QLineEdit>(editor, "edtCaption")->setText(QStringLiteral("Nişan"));
        test::child<QPushButton>(editor, "btnKaydet")->click();
    });
    scheduler->newEvent(at(2026, 12, 17, 19), at(2026, 12, 17, 22), QStringLiteral("1"));
    EXPECT_EQ(summary, QStringLiteral("Masa 1, Masa 2"));
    const qint64 id =
        db().scalar(QStringLiteral("SELECT ID FROM Q_Events WHERE Caption = ?"), {QStringLiteral("Nişan")})
            .toLongLong();
    // The editor stored the event, so its id is looked up by caption; a missing row gives 0.
    ASSERT_NE(id, 0);
    EXPECT_EQ(storedResources(id), QStringLiteral("1,2"));
    // Read back: one occurrence, drawn under Masa 1 and under Masa 2.
    w->hide();
    w->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(scheduler->shownOccurrences().size(), 1);
    EXPECT_EQ(scheduler->shownOccurrences().first().resources, (QStringList{"1", "2"}));
    // One occurrence but two boxes, one under each of its resources.
    EXPECT_EQ(boxesOf(id), 2);

    // Opened again: both checked; Masa 1 taken off.
    bool bothChecked = false;
    const auto modal2 = test::whenModalShown([&bothChecked](QWidget *editor) {
        // Noted here and checked after the editor has closed. The third box must be clear, so that
        // a set shown as all checked would not pass.
        bothChecked = test::child<QCheckBox>(editor, "chkResource_1")->isChecked() &&
                      test::child<QCheckBox>(editor, "chkResource_2")->isChecked() &&
                      !test::child<QCheckBox>(editor, "chkResource_3")->isChecked();
        test::child<QCheckBox>(editor, "chkResource_1")->click();
        test::child<QPushButton>(editor, "btnKaydet")->click();
    });
    scheduler->openOccurrence(scheduler->shownOccurrences().first());
    EXPECT_TRUE(bothChecked);
    EXPECT_EQ(storedResources(id), QStringLiteral("2"));
    EXPECT_EQ(scheduler->shownOccurrences().first().resources, QStringList{"2"});
    EXPECT_EQ(boxesOf(id), 1);
}

TEST_F(DashTest, AStoredSetOfResourcesIsKeptAsWrittenUnlessChanged) {
    addResource(QStringLiteral("1"), QStringLiteral("Masa 1"));
    addResource(QStringLiteral("2"), QStringLiteral("Masa 2"));
    // Written by hand with blanks, one id no resource has.
    const qint64 id = addEvent(at(2026, 12, 17, 19), QStringLiteral("2, 77"), QStringLiteral("Eski kayıt"));
    w->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(scheduler->shownOccurrences().size(), 1);
    QString unknownCaption;
    const auto modal3 = test::whenModalShown([&unknownCaption](QWidget *editor) {
        auto *unknown = test::child<QCheckBox>(editor, "chkResource_77");
        // The text is taken only when the box is checked, so the one comparison below covers both.
        // An id without a resource has no caption and shows itself: "77".
        unknownCaption = unknown->isChecked() ? unknown->text() : QString();
        // Another field is changed so that the save has something to write while the resources
        // stay as they were; the blank in "2, 77" must survive it.
        test::child<QLineEdit>(editor, "edtLocation")->setText(QStringLiteral("Bahçe"));
        test::child<QPushButton>(editor, "btnKaydet")->click();
    });
    scheduler->openOccurrence(scheduler->shownOccurrences().first());
    EXPECT_EQ(unknownCaption, QStringLiteral("77"));
    EXPECT_EQ(storedResources(id), QStringLiteral("2, 77"));

    // Masa 1 added: the set is written anew, in the resources' order, the unknown id last.
    const auto modal4 = test::whenModalShown([](QWidget *editor) {
        test::child<QCheckBox>(editor, "chkResource_1")->click();
        test::child<QPushButton>(editor, "btnKaydet")->click();
    });
    scheduler->openOccurrence(scheduler->shownOccurrences().first());
    EXPECT_EQ(storedResources(id), QStringLiteral("1,2,77"));
}

TEST_F(DashTest, TheViewChoicesFollowAViewChangedInsideTheCalendar) {
    w->show();
    test::child<QRadioButton>(w, "rb5")->click();
    ASSERT_EQ(scheduler->view(), SchedulerView::View::Year);
    QCoreApplication::processEvents();
    // A touch on 16 December in the year view opens that day.
    auto *canvas = test::child<QWidget>(scheduler, "schedulerCanvas");
    // Repeats the canvas's year layout and must change with it: 60 pixels for the month names,
    // then 31 day columns of at least 16. At a width of 804 a column is (804 - 60) / 31 = 24 wide,
    // and the middle of the 16th lies at 60 + 15.5 * 24 = 432.
    const double colWidth = std::max(16.0, (canvas->width() - 60) / 31.0);
    // Downwards, a heading of 28 and rows of 30: December is the twelfth row, its middle at 28 +
    // 11 * 30 + 15 = 373.
    const QPoint day(static_cast<int>(60 + 15.5 * colWidth), 28 + 11 * 30 + 15);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, day);
    EXPECT_EQ(scheduler->view(), SchedulerView::View::Day);
    EXPECT_EQ(scheduler->date(), QDate(2026, 12, 16));
    EXPECT_TRUE(test::child<QRadioButton>(w, "RadioButton1")->isChecked());
    EXPECT_FALSE(test::child<QRadioButton>(w, "rb5")->isChecked());
    // A change made by the program's own call too.
    scheduler->setView(SchedulerView::View::Gantt);
    EXPECT_TRUE(test::child<QRadioButton>(w, "rb1")->isChecked());
}

TEST_F(DashTest, ResourcesPerPageStepByOneWithinTheirBoundsOnTouchArrows) {
    for (int i = 1; i <= 9; ++i)
        addResource(QString::number(i), QStringLiteral("Masa %1").arg(i));
    w->show();
    auto *spin = test::child<QSpinBox>(w, "cxSpinEdit1");
    auto *up = test::child<QPushButton>(w, "cxSpinEdit1Arti");
    auto *down = test::child<QPushButton>(w, "cxSpinEdit1Eksi");
    EXPECT_GE(up->height(), TouchTargetHeight);
    EXPECT_GE(up->width(), TouchTargetHeight);
    EXPECT_GE(down->height(), TouchTargetHeight);
    // The spin box's own small arrows are off; the two push buttons do the stepping.
    EXPECT_EQ(spin->buttonSymbols(), QAbstractSpinBox::NoButtons);
    up->click();
    EXPECT_EQ(spin->value(), 8);
    EXPECT_EQ(scheduler->resourcesPerPage(), 8);
    struct Case {
        int from;
        QPushButton *key;
        int to;
    };
    // The bounds are 1 and 50. A step at a bound stays there, one beside it reaches it. The last
    // case leaves 50, which the check after the loop relies on.
    for (const Case &c : {Case{1, down, 1}, Case{2, down, 1}, Case{50, up, 50}, Case{49, up, 50}}) {
        spin->setValue(c.from);
        c.key->click();
        EXPECT_EQ(spin->value(), c.to) << c.from;
    }
    EXPECT_EQ(scheduler->resourcesPerPage(), 50);
}

TEST_F(DashTest, AResourceIdIsTypedOnASpinEditWithALargeStepOf50) {
    addResource(QStringLiteral("9"), QStringLiteral("Masa 9"));
    addResource(QStringLiteral("B1"), QStringLiteral("Bahçe"));
    w->show();
    auto *grid = test::child<DataGrid>(w, "cxGrid2");
    ASSERT_EQ(grid->rowCount(), 2);
    QTableView *view = grid->view();
    const int column = grid->column(QStringLiteral("ResourceID"));
    // Opens the cell's editor as a touch would and returns its spin box. The editor is a child of
    // the grid's viewport, so it and its keys are searched for there by name.
    auto openEditor = [&](int row) {
        view->setCurrentIndex(view->model()->index(row, column));
        view->edit(view->currentIndex());
        QCoreApplication::processEvents();
        return test::child<QSpinBox>(view->viewport(), "spinEditor");
    };
    auto key = [&](const char *name) { return test::child<QPushButton>(view->viewport(), name); };

    QSpinBox *spin = openEditor(0);
    EXPECT_EQ(spin->value(), 9);
    EXPECT_EQ(spin->minimum(), 0);
    EXPECT_EQ(spin->maximum(), 999999);
    for (const char *name : {"spinEditorEksiBuyuk", "spinEditorEksi", "spinEditorArti", "spinEditorArtiBuyuk"}) {
        EXPECT_GE(key(name)->height(), TouchTargetHeight) << name;
        EXPECT_GE(key(name)->width(), TouchTargetHeight) << name;
    }
    key("spinEditorArtiBuyuk")->click();
    EXPECT_EQ(spin->value(), 59);
    key("spinEditorEksi")->click();
    EXPECT_EQ(spin->value(), 58);
    // Page Down takes the large step as well: 58 - 50 = 8. A plain QSpinBox would move ten single
    // steps, to 48.
    QTest::keyClick(spin, Qt::Key_PageDown);
    EXPECT_EQ(spin->value(), 8);
    // Below 0 it stops at 0.
    key("spinEditorEksiBuyuk")->click();
    EXPECT_EQ(spin->value(), 0);
    key("spinEditorArtiBuyuk")->click();
    // The cell shows the new number before the row is posted; the database is asked only after
    // post().
    EXPECT_EQ(grid->text(0, column), QStringLiteral("50"));
    ASSERT_TRUE(grid->post());
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT ResourceID FROM Q_Events2 WHERE Caption = ?"), {QStringLiteral("Masa 9")})
            .toString(),
        QStringLiteral("50"));
    // The calendar knows the new id at once, without the window being shown again.
    EXPECT_EQ(scheduler->resources().first().id, QStringLiteral("50"));

    // An id that is no number stays as stored while its number is not changed.
    view->closePersistentEditor(view->currentIndex());
    openEditor(1);
    // Moving to another cell ends the edit without a change to the number. "B1" must then not be
    // replaced by whatever number the spin box showed, and no edit may be left open.
    view->setCurrentIndex(view->model()->index(1, grid->column(QStringLiteral("Caption"))));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->text(1, column), QStringLiteral("B1"));
    EXPECT_FALSE(grid->editing());
}

} // namespace
