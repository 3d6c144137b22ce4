// The charts window: what each page counts (the sales of the products' own rows, both end days whole,
// the bill journal per payment type), the charts drawn from the same figures, the chart kinds, the bill
// totals per month and per day of the week and their staying as first read until the window closes.
#include "support/fixtures.h"

#include "backoffice/costwaste/chart_queries.h"
#include "backoffice/costwaste/costwaste_frm.h"
#include "platform/clock.h"
#include "platform/data_grid.h"

#include <QAbstractBarSeries>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCalendarWidget>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QValueAxis>

using namespace molvet;

namespace {

const QDate Start(2025, 3, 1);
const QDate End(2025, 3, 2);

class ChartsTest : public test::FloorTest {
protected:
    void SetUp() override {
        test::FloorTest::SetUp();
        win = windows.costwaste_frm;
        ASSERT_NE(win, nullptr);
    }

    void movement(const QDate &day, const QString &time, const QString &kind, const QString &group,
                  const QString &product, double price, double out, int own) {
        db().exec(QStringLiteral("INSERT INTO Q_Items_mov (tarih, Saat, Islem, Grup, StokAdi, Fiyat, Cikan, urun) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {day, time, kind, group, product, price, out, own});
    }
    void journal(double bill, const QString &type, const QDate &day, double amount, double ind = 0, double servis = 0) {
        db().exec(QStringLiteral("INSERT INTO Q_adisyon (adisyon, islem, tarih, saat, tutar, ind, servis) "
                                 "VALUES (?, ?, ?, '12:00:00', ?, ?, ?)"),
                  {bill, type, day, amount, ind, servis});
    }
    // Sales of 1 and 2 March 2025 and the rows around them that do not count.
    void sales() {
        const QString sale = QStringLiteral("Satış");
        movement(Start, "10:00:00", sale, "Icecek", "Cay", 10, 2, 1);
        movement(End, "23:59:00", sale, "Icecek", "Kola", 25, 1, 1);       // the end day whole
        movement(Start, "10:00:00", sale, "Icecek", "Cay", 3, 5, 0);       // an ingredient row
        movement(Start, "11:00:00", "IKRAM", "Yemek", "Kofte", 100, 1, 1); // complimentary
        movement(Start, "12:00:00", sale, "Yemek", "Kofte", 100, 1.5, 1);
        movement(End.addDays(1), "00:00:00", sale, "Yemek", "Kofte", 100, 1, 1);
        movement(Start.addDays(-1), "23:59:59", sale, "Yemek", "Kofte", 100, 1, 1);
    }
    void query(const char *from, const char *to, const char *button, const QDate &a, const QDate &b) {
        test::child<QDateEdit>(win, from)->setDate(a);
        test::child<QDateEdit>(win, to)->setDate(b);
        test::child<QPushButton>(win, button)->click();
    }
    DataGrid *grid(const char *name) { return test::child<DataGrid>(win, name); }
    QChart *chart(const char *name) { return test::child<QChartView>(win, name)->chart(); }
    template <class S> S *onlySeries(const char *name) {
        const QList<QAbstractSeries *> all = chart(name)->series();
        EXPECT_EQ(all.size(), 1);
        return all.isEmpty() ? nullptr : qobject_cast<S *>(all.first());
    }

    Tcostwaste_frm *win = nullptr;
};

struct Expected {
    QString category;
    int sayac;
    double tut;
};

// The value axis a series is drawn against.
QValueAxis *valueAxisOf(QAbstractSeries *series) {
    for (QAbstractAxis *axis : series->attachedAxes())
        if (auto *values = qobject_cast<QValueAxis *>(axis))
            return values;
    return nullptr;
}

// Numbers the Turkish way: whole on the axes, "29.550" with the chart's locale.
void expectTurkishNumbers(QChart *chart, QValueAxis *axis) {
    ASSERT_NE(axis, nullptr);
    EXPECT_TRUE(chart->localizeNumbers());
    EXPECT_EQ(chart->locale().language(), QLocale::Turkish);
    EXPECT_EQ(axis->labelFormat(), QStringLiteral("%.0f"));
    EXPECT_EQ(chart->locale().toString(29550.0, 'f', 0), QStringLiteral("29.550"));
}

// The grid's rows and the chart's sets both hold the figures: the counts (Adet) in one series, the
// amounts (Tutar) in another, a set per category in each, each series against its own axis.
void expectPage(DataGrid *grid, QChart *chart, const QList<Expected> &expected) {
    ASSERT_EQ(grid->rowCount(), expected.size());
    ASSERT_EQ(chart->series().size(), 2);
    auto *counts = qobject_cast<QAbstractBarSeries *>(chart->series().at(0));
    auto *amounts = qobject_cast<QAbstractBarSeries *>(chart->series().at(1));
    ASSERT_NE(counts, nullptr);
    ASSERT_NE(amounts, nullptr);
    ASSERT_EQ(counts->barSets().size(), expected.size());
    ASSERT_EQ(amounts->barSets().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const Expected &e = expected.at(i);
        SCOPED_TRACE(e.category.toStdString());
        EXPECT_EQ(grid->value(i, 0).toString(), e.category);
        EXPECT_EQ(grid->value(i, 1).toInt(), e.sayac);
        EXPECT_NEAR(grid->value(i, 2).toDouble(), e.tut, 0.005);
        QBarSet *count = counts->barSets().at(i);
        QBarSet *amount = amounts->barSets().at(i);
        EXPECT_EQ(count->label(), e.category);
        EXPECT_EQ(amount->label(), e.category);
        EXPECT_EQ(count->at(0), e.sayac);
        EXPECT_EQ(count->at(1), 0);
        EXPECT_EQ(amount->at(0), 0);
        EXPECT_NEAR(amount->at(1), e.tut, 0.005);
        EXPECT_EQ(count->color(), amount->color());
    }
    for (QAbstractBarSeries *bars : {counts, amounts}) {
        EXPECT_TRUE(bars->isLabelsVisible());
        EXPECT_EQ(bars->labelsPosition(), QAbstractBarSeries::LabelsCenter);
    }
    QValueAxis *countAxis = valueAxisOf(counts);
    QValueAxis *amountAxis = valueAxisOf(amounts);
    ASSERT_NE(countAxis, nullptr);
    ASSERT_NE(amountAxis, nullptr);
    EXPECT_NE(countAxis, amountAxis);
    EXPECT_EQ(countAxis->titleText(), QStringLiteral("Adet"));
    EXPECT_EQ(amountAxis->titleText(), QStringLiteral("Tutar"));
    EXPECT_EQ(countAxis->alignment(), Qt::AlignLeft);
    EXPECT_EQ(amountAxis->alignment(), Qt::AlignRight);
    // Each axis reaches above its own highest value, on round steps; counts on whole steps.
    double topCount = 0, topAmount = 0;
    for (const Expected &e : expected) {
        topCount = qMax(topCount, double(e.sayac));
        topAmount = qMax(topAmount, e.tut);
    }
    EXPECT_GT(countAxis->max(), topCount);
    EXPECT_LT(countAxis->max(), topCount * 3 + 1);
    EXPECT_GT(amountAxis->max(), topAmount);
    EXPECT_LT(amountAxis->max(), topAmount * 1.5);
    EXPECT_GE(countAxis->tickInterval(), 1);
    expectTurkishNumbers(chart, countAxis);
    expectTurkishNumbers(chart, amountAxis);
    // Each category its own colour.
    if (counts->barSets().size() > 1) {
        EXPECT_NE(counts->barSets().at(0)->color(), counts->barSets().at(1)->color());
    }
}

} // namespace

TEST_F(ChartsTest, GroupsAndProductsCountTheSalesOfTheProductsOwnRowsOverBothEndDays) {
    sales();
    // The fields start empty: nothing is found.
    test::child<QPushButton>(win, "btn12")->click();
    EXPECT_EQ(grid("grid1")->rowCount(), 0);

    query("a1", "a2", "btn12", Start, End);
    expectPage(grid("grid1"), chart("chart1"), {{"Icecek", 2, 45.0}, {"Yemek", 1, 150.0}});
    query("u1", "u2", "btn1", Start, End);
    expectPage(grid("grid2"), chart("chart2"), {{"Cay", 1, 20.0}, {"Kofte", 1, 150.0}, {"Kola", 1, 25.0}});

    // One day; a start after the end finds nothing.
    query("a1", "a2", "btn12", End, End);
    expectPage(grid("grid1"), chart("chart1"), {{"Icecek", 1, 25.0}});
    query("a1", "a2", "btn12", End, Start);
    EXPECT_EQ(grid("grid1")->rowCount(), 0);
}

TEST_F(ChartsTest, PaymentTypesAreTheJournalsRowsPerTypeWithTheCategoriesOnTheAxis) {
    journal(1, "NAKIT", Start, 100);
    journal(2, "NAKIT", End, 50.5);
    journal(3, "KREDI", End, 70);
    journal(4, "KREDI", End.addDays(1), 1000);
    query("od1", "od2", "btn2", Start, End);

    DataGrid *g = grid("grid3");
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->text(0, 0), QStringLiteral("KREDI"));
    EXPECT_EQ(g->value(0, 1).toInt(), 1);
    EXPECT_EQ(g->text(1, 2), QStringLiteral("150,50"));
    EXPECT_EQ(g->value(1, 1).toInt(), 2);

    auto *bars = onlySeries<QAbstractBarSeries>("chart3");
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 1);
    EXPECT_EQ(bars->barSets().at(0)->label(), QStringLiteral("Tutar"));
    EXPECT_DOUBLE_EQ(bars->barSets().at(0)->at(0), 70.0);
    EXPECT_DOUBLE_EQ(bars->barSets().at(0)->at(1), 150.5);
    EXPECT_EQ(bars->labelsPosition(), QAbstractBarSeries::LabelsCenter);
    const auto axes = chart("chart3")->axes(Qt::Horizontal);
    ASSERT_EQ(axes.size(), 1);
    EXPECT_EQ(qobject_cast<QBarCategoryAxis *>(axes.first())->categories(),
              (QStringList{QStringLiteral("KREDI"), QStringLiteral("NAKIT")}));
    expectTurkishNumbers(chart("chart3"), valueAxisOf(bars));
}

TEST_F(ChartsTest, TheKindSelectorRedrawsTheSameFigures) {
    sales();
    query("a1", "a2", "btn12", Start, End);
    auto *kind = test::child<QComboBox>(win, "kind1");

    // Each kind is drawn offscreen as well as built.
    auto *view = test::child<QChartView>(win, "chart1");
    view->resize(640, 480);
    EXPECT_FALSE(view->grab().isNull());
    kind->setCurrentIndex(int(Tcostwaste_frm::ChartKind::Bar));
    EXPECT_FALSE(view->grab().isNull());
    ASSERT_EQ(chart("chart1")->series().size(), 2);
    auto *bars = qobject_cast<QHorizontalBarSeries *>(chart("chart1")->series().at(1));
    ASSERT_NE(bars, nullptr);
    EXPECT_NEAR(bars->barSets().at(1)->at(1), 150.0, 0.005);
    EXPECT_EQ(valueAxisOf(bars)->alignment(), Qt::AlignTop);
    EXPECT_EQ(valueAxisOf(chart("chart1")->series().at(0))->alignment(), Qt::AlignBottom);

    kind->setCurrentIndex(int(Tcostwaste_frm::ChartKind::Line));
    EXPECT_FALSE(view->grab().isNull());
    const QList<QAbstractSeries *> lines = chart("chart1")->series();
    ASSERT_EQ(lines.size(), 2); // Adet and Tutar over the groups
    auto *tutar = qobject_cast<QLineSeries *>(lines.at(1));
    ASSERT_NE(tutar, nullptr);
    EXPECT_EQ(tutar->name(), QStringLiteral("Tutar"));
    EXPECT_EQ(tutar->points(), (QList<QPointF>{{0, 45.0}, {1, 150.0}}));
    // Adet and Tutar each against an axis of its own.
    EXPECT_EQ(valueAxisOf(lines.at(0))->titleText(), QStringLiteral("Adet"));
    EXPECT_EQ(valueAxisOf(lines.at(1))->titleText(), QStringLiteral("Tutar"));
    EXPECT_NE(valueAxisOf(lines.at(0)), valueAxisOf(lines.at(1)));

    kind->setCurrentIndex(int(Tcostwaste_frm::ChartKind::Area));
    EXPECT_FALSE(view->grab().isNull());
    ASSERT_EQ(chart("chart1")->series().size(), 2);
    auto *area = qobject_cast<QAreaSeries *>(chart("chart1")->series().at(0));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->upperSeries()->points(), (QList<QPointF>{{0, 2.0}, {1, 1.0}}));

    kind->setCurrentIndex(int(Tcostwaste_frm::ChartKind::Pie));
    EXPECT_FALSE(view->grab().isNull());
    auto *pie = onlySeries<QPieSeries>("chart1");
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 2);
    EXPECT_EQ(pie->slices().at(0)->label(), QStringLiteral("Icecek"));
    EXPECT_NEAR(pie->sum(), 195.0, 0.005);

    // The grid is untouched, and the page keeps the kind for its next query.
    EXPECT_EQ(grid("grid1")->rowCount(), 2);
    query("a1", "a2", "btn12", End, End);
    ASSERT_NE(onlySeries<QPieSeries>("chart1"), nullptr);
    EXPECT_NEAR(onlySeries<QPieSeries>("chart1")->sum(), 25.0, 0.005);
}

// Many products with long names and a small sale: the legend beside the chart names each product once;
// along the axis the names are slanted and whole; on the pie the small slice is named in the legend only.
TEST_F(ChartsTest, NamesAndSliceLabelsStayReadable) {
    const QString sale = QStringLiteral("Satış");
    for (int i = 1; i <= 8; ++i)
        movement(Start, "10:00:00", sale, "Izgara", QStringLiteral("Izgara Köfte Porsiyon %1").arg(i),
                 1000.0 + 100.0 * i, 3, 1);
    movement(Start, "10:00:00", sale, "Icecek", "Su", 5, 1, 1);
    query("u1", "u2", "btn1", Start, Start);
    // Columns: the products are named in the legend, one marker each.
    EXPECT_EQ(chart("chart2")->legend()->alignment(), Qt::AlignRight);
    int shownMarkers = 0;
    for (QLegendMarker *marker : chart("chart2")->legend()->markers())
        shownMarkers += marker->isVisible() ? 1 : 0;
    EXPECT_EQ(shownMarkers, 9);
    // Lines: the products along the axis.
    test::child<QComboBox>(win, "kind2")->setCurrentIndex(int(Tcostwaste_frm::ChartKind::Line));
    const auto axes = chart("chart2")->axes(Qt::Horizontal);
    ASSERT_EQ(axes.size(), 1);
    auto *names = qobject_cast<QBarCategoryAxis *>(axes.first());
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->count(), 9);
    EXPECT_EQ(names->labelsAngle(), -90);
    EXPECT_FALSE(names->truncateLabels());
    auto *view = test::child<QChartView>(win, "chart2");
    view->resize(800, 600);
    EXPECT_FALSE(view->grab().isNull());

    test::child<QComboBox>(win, "kind2")->setCurrentIndex(int(Tcostwaste_frm::ChartKind::Pie));
    auto *pie = onlySeries<QPieSeries>("chart2");
    ASSERT_NE(pie, nullptr);
    for (QPieSlice *slice : pie->slices()) {
        SCOPED_TRACE(slice->label().toStdString());
        EXPECT_EQ(slice->isLabelVisible(), slice->label() != QStringLiteral("Su"));
        EXPECT_EQ(slice->labelPosition(), QPieSlice::LabelOutside);
    }
}

TEST_F(ChartsTest, BillTotalsPerMonthAndWeekdayStayAsFirstReadUntilTheWindowCloses) {
    journal(1, "NAKIT", QDate(2025, 3, 1), 60, 5, 2);                        // Saturday
    journal(1, "KREDI", QDate(2025, 3, 1), 40);                              // the same bill's second payment
    journal(2, "NAKIT", QDate(2025, 3, 2), 30);                              // Sunday
    journal(3, "NAKIT", QDate(2025, 1, 1), 10);                              // Wednesday, January
    journal(4, "NAKIT", QDate(2024, 2, 29), 7);                              // Thursday, leap day
    journal(5, "Transfer", QDate(2025, 3, 1), 999);                          // moved to another bill
    db().exec(QStringLiteral("INSERT INTO Q_adisyon (adisyon) VALUES (6)")); // a bill still open

    test::child<QPushButton>(win, "btn11")->click();
    DataGrid *ay = grid("gridAy");
    ASSERT_EQ(ay->rowCount(), 3);
    // yil, Gun, indirim, servis, tutar, adstop; by year and month.
    const QList<QStringList> months = {{"2024", "Şubat", "0,00", "0,00", "7,00", "1"},
                                       {"2025", "Ocak", "0,00", "0,00", "10,00", "1"},
                                       {"2025", "Mart", "5,00", "2,00", "130,00", "2"}};
    for (int r = 0; r < months.size(); ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(ay->text(r, c), months.at(r).at(c)) << r << "," << c;

    DataGrid *gun = grid("gridGun");
    QStringList days;
    for (int r = 0; r < gun->rowCount(); ++r)
        days << gun->text(r, 1) + QLatin1Char(' ') + gun->text(r, 0) + QLatin1Char(' ') + gun->text(r, 4);
    EXPECT_EQ(days,
              (QStringList{"2024 Perşembe 7,00", "2025 Çarşamba 10,00", "2025 Cumartesi 100,00", "2025 Pazar 30,00"}));

    // A second "Sorgula" keeps what was read; closing and opening again reads anew.
    journal(7, "NAKIT", QDate(2025, 3, 3), 1);
    test::child<QPushButton>(win, "btn11")->click();
    EXPECT_EQ(ay->text(2, 4), QStringLiteral("130,00"));
    EXPECT_EQ(gun->rowCount(), 4);

    query("a1", "a2", "btn12", Start, End);
    win->show();
    win->reject();
    EXPECT_EQ(ay->rowCount(), 0);
    EXPECT_EQ(grid("grid1")->rowCount(), 0);
    // The date fields keep their days.
    EXPECT_EQ(test::child<QDateEdit>(win, "a1")->date(), Start);
    test::child<QPushButton>(win, "btn11")->click();
    EXPECT_EQ(ay->text(2, 4), QStringLiteral("131,00"));
    EXPECT_EQ(gun->rowCount(), 5);
}

// The dates by touch and by keys: a blank field's calendar opens at the month of today, a day typed
// whole with its dots is taken (also where the field's own sections would jump on a dot), less than a
// day gives the field its day back; "Kapat" closes the maximised window.
TEST_F(ChartsTest, DatesAreTypedWholeTheCalendarOpensAtTodayAndKapatCloses) {
    win->show();
    auto *from = test::child<QDateEdit>(win, "a1");
    auto *to = test::child<QDateEdit>(win, "a2");
    from->setFocus();
    QStyleOptionComboBox arrow;
    arrow.initFrom(from);
    QTest::mouseClick(
        from, Qt::LeftButton, {},
        from->style()->subControlRect(QStyle::CC_ComboBox, &arrow, QStyle::SC_ComboBoxArrow, from).center());
    QCalendarWidget *calendar = from->calendarWidget();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->isVisible(); }, 2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->yearShown() == Clock::today().year(); }, 2000));
    EXPECT_EQ(calendar->monthShown(), Clock::today().month());
    calendar->window()->hide();

    const struct {
        const char *typed;
        QDate day;
    } cases[] = {
        {"03.05.2025", QDate(2025, 5, 3)}, {"1.3.2025", QDate(2025, 3, 1)}, {"16,12,2026", QDate(2026, 12, 16)}};
    for (const auto &c : cases) {
        to->setFocus();
        QTest::keyClicks(to, QString::fromLatin1(c.typed));
        EXPECT_EQ(to->date(), c.day) << c.typed;
        QTest::keyClick(to, Qt::Key_Tab);
        EXPECT_EQ(to->date(), c.day) << c.typed;
    }
    to->setFocus();
    QTest::keyClicks(to, QStringLiteral("7.1"));
    QTest::keyClick(to, Qt::Key_Return);
    EXPECT_EQ(to->date(), QDate(2026, 12, 16));
    EXPECT_EQ(to->text(), QStringLiteral("16.12.2026"));

    auto *close = test::child<QPushButton>(win, "btnKapat");
    EXPECT_TRUE(close->isVisible() && close->isEnabled());
    close->click();
    EXPECT_FALSE(win->isVisible());
}
