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
#include "platform/scheduler_editor.h"
#include "report/report.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

using namespace molvet;

namespace {

QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

class DashTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        w = windows.dash_frm;
        ASSERT_NE(w, nullptr);
        scheduler = test::child<SchedulerView>(w, "cxScheduler1");
    }
    void TearDown() override {
        if (w)
            w->hide();
        FloorTest::TearDown();
    }
    void addResource(const QString &id, const QString &caption) {
        db().exec(QStringLiteral("INSERT INTO Q_Events2 (Caption, ResourceID) VALUES (?, ?)"), {caption, id});
    }
    qint64 addEvent(const QDateTime &start, const QString &resource, const QString &caption,
                    const QString &rule = QString(), int reminderMinutes = -1) {
        SchedulerEvent e;
        e.type = rule.isEmpty() ? SchedulerEvent::Single : SchedulerEvent::Series;
        e.recurrenceInfo = rule;
        e.start = start;
        e.finish = start.addSecs(7200);
        e.resourceId = resource;
        e.caption = caption;
        if (reminderMinutes >= 0) {
            e.options = SchedulerEvent::Reminder;
            e.reminderMinutes = reminderMinutes;
        }
        return EventStore(db()).post(e);
    }

    Tdash_frm *w = nullptr;
    SchedulerView *scheduler = nullptr;
};

TEST_F(DashTest, TheManagementMenuFindsItAndItOpensOnTheWeekWithItsResources) {
    EXPECT_EQ(main->window(QStringLiteral("dash_frm")), w);
    for (int i = 1; i <= 8; ++i)
        addResource(QString::number(i), QStringLiteral("Masa %1").arg(i));
    addEvent(at(2026, 12, 17, 19), QStringLiteral("3"), QStringLiteral("Ahmet Bey"));
    addEvent(at(2026, 12, 18, 20), QStringLiteral("42"), QStringLiteral("Kaynağı bilinmeyen"));
    w->show();
    EXPECT_EQ(scheduler->view(), SchedulerView::View::Week);
    EXPECT_EQ(scheduler->periodStart(), at(2026, 12, 14));
    EXPECT_EQ(scheduler->resourcesPerPage(), 7);
    EXPECT_EQ(scheduler->resourcePageCount(), 2);
    EXPECT_EQ(scheduler->shownOccurrences().size(), 2);
    EXPECT_TRUE(scheduler->pageGroups().last().other);

    test::child<QRadioButton>(w, "RadioButton1")->click();
    EXPECT_EQ(scheduler->view(), SchedulerView::View::Day);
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
    EXPECT_EQ(scheduler->resourcePageCount(), 2);

    // A resource added on "Tablo Ayarları" is offered by the calendar.
    auto *grid = test::child<DataGrid>(w, "cxGrid2");
    ASSERT_EQ(grid->rowCount(), 8);
    grid->insertRow();
    grid->editCell(grid->currentRow(), grid->column(QStringLiteral("Caption")), QStringLiteral("Teras"));
    grid->editCell(grid->currentRow(), grid->column(QStringLiteral("ResourceID")), QStringLiteral(" 9 "));
    grid->editCell(grid->currentRow(), grid->column(QStringLiteral("LabelColor")), 0x98FB98);
    ASSERT_TRUE(grid->post());
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT ResourceID FROM Q_Events2 WHERE Caption = ?"), {QStringLiteral("Teras")})
            .toString(),
        QStringLiteral("9"));
    w->hide();
    w->show();
    EXPECT_EQ(scheduler->resources().size(), 9);
    EXPECT_EQ(scheduler->resources().last().caption, QStringLiteral("Teras"));
    EXPECT_EQ(scheduler->resources().last().color, 0x98FB98);
}

TEST_F(DashTest, TheCaptionShowsTheClock) {
    w->tmr1Timer();
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Rezervasyon   16 Aralık 2026 Çarşamba  12:30:00"));
}

TEST_F(DashTest, ListePrintsTheEventsAsANonEmptyPdfAndYazdirTheShownWeek) {
    addEvent(at(2026, 12, 16, 19), QStringLiteral("5"), QStringLiteral("Yılmaz ailesi"),
             QStringLiteral("weekly;every=1"));
    addEvent(at(2026, 12, 18, 13), QString(), QStringLiteral("Öğle yemeği"));
    w->show();
    report::Report list;
    w->listReport(list);
    EXPECT_EQ(list.toPlainText(),
              QStringLiteral("Rezervasyon Listesi\nGrup | B.Tarih | F.Tarih | Detay | Detay | Message\n"
                             "5 | 16.12.2026 19:00 | 16.12.2026 21:00 | Yılmaz ailesi |  | \n"
                             " | 18.12.2026 13:00 | 18.12.2026 15:00 | Öğle yemeği |  | \n"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    ASSERT_TRUE(list.exportPdf(pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_GT(file.size(), 1000);

    // The buttons show their print-outs in the preview.
    for (const char *name : {"rezyaz", "AdvGlowButton1"}) {
        QString shown;
        const auto modal = test::whenModalShown([&shown](QWidget *modal) {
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
    EXPECT_TRUE(printed.toPlainText().startsWith(QStringLiteral("Rezervasyon 21.12.2026 - 27.12.2026\n")));
    EXPECT_TRUE(
        printed.toPlainText().contains(QStringLiteral("5 | 23.12.2026 19:00 | 23.12.2026 21:00 | Yılmaz ailesi")));
    EXPECT_FALSE(printed.toPlainText().contains(QStringLiteral("Öğle")));
}

TEST_F(DashTest, ADueReminderShowsAsAnAlertUntilDismissed) {
    const qint64 id =
        addEvent(at(2026, 12, 16, 12, 40), QStringLiteral("5"), QStringLiteral("Ahmet Bey"), QString(), 15);
    w->show();
    w->tmr1Timer();
    auto *alert = test::child<AlertWindow>(w, "hatirlatma");
    ASSERT_TRUE(alert->isShown());
    EXPECT_TRUE(alert->text().contains(QStringLiteral("16.12.2026 12:40  Ahmet Bey"))) << alert->text().toStdString();
    Q_EMIT alert->dismissed();
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT ReminderDate FROM Q_Events WHERE ID = ?"), {id}).isNull());
    alert->closeAlert();
    w->tmr1Timer();
    EXPECT_FALSE(alert->isShown());
}

} // namespace
