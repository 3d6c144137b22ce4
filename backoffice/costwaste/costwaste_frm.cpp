#include "costwaste_frm.h"

#include "platform/clock.h"
#include "platform/data_grid.h"
#include "platform/style.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCalendarWidget>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPieSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace molvet {

namespace {

// The first day a date field can hold stands for "no day": the field shows it blank.
const QDate NoDay(1900, 1, 1);

// A day typed into a date field as a whole ("3.5.2025", "16.12.2026"), digits and dots as they come,
// the way the on-screen and hardware keys type it; the field's own sections would jump on every dot.
// The text is taken once it is a whole day; Enter or leaving the field with less restores the field's
// day. The calendar of a field without a day opens at the month of today.
class DayTyping : public QObject {
public:
    explicit DayTyping(QDateEdit *field) : QObject(field), m_field(field), m_calendar(field->calendarWidget()) {
        field->installEventFilter(this);
        m_calendar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_calendar) {
            // After the calendar's own handling of its show, which turns to the selected day's month.
            if (event->type() == QEvent::Show && m_field->date() == m_field->minimumDate())
                QTimer::singleShot(0, m_calendar, [calendar = m_calendar] {
                    calendar->setCurrentPage(Clock::today().year(), Clock::today().month());
                });
            return false;
        }
        if (watched != m_field)
            return false;
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn)
            m_typed.clear();
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (key->key() == Qt::Key_Backspace && !m_typed.isEmpty()) {
            m_typed.chop(1);
        } else if (text.size() == 1 &&
                   (text.at(0).isDigit() || text == QLatin1String(".") || text == QLatin1String(","))) {
            if (m_typed.size() >= 10)
                return true;
            m_typed += text == QLatin1String(",") ? QStringLiteral(".") : text;
        } else if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !m_typed.isEmpty()) {
            m_typed.clear();
            m_field->setDate(m_field->date());
            return false;
        } else {
            return false;
        }
        static const QRegularExpression whole(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
        if (const QRegularExpressionMatch m = whole.match(m_typed); m.hasMatch()) {
            const QDate day(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
            if (day.isValid() && day >= m_field->minimumDate()) {
                // The next key begins the next day.
                m_typed.clear();
                m_field->setDate(day);
                return true;
            }
        }
        // The field's own editor, shown the digits so far; its text is not read until the day is whole.
        QLineEdit *editor = m_field->findChild<QLineEdit *>();
        const QSignalBlocker quiet(editor);
        editor->setText(m_typed);
        return true;
    }

private:
    QDateEdit *m_field;
    QCalendarWidget *m_calendar;
    QString m_typed;
};

QDateEdit *dateField(QWidget *parent, const char *name) {
    auto *field = new QDateEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setCalendarPopup(true);
    field->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    field->setMinimumDate(NoDay);
    field->setSpecialValueText(QStringLiteral(" "));
    field->setDate(NoDay);
    field->setMinimumHeight(TouchTargetHeight);
    new DayTyping(field);
    return field;
}

QDate dayOf(const QDateEdit *field) {
    return field->date() == NoDay ? QDate() : field->date();
}

// One colour per category, spread round the colour wheel.
QColor categoryColour(int index, int count) {
    return QColor::fromHsv(int(360.0 * index / qMax(1, count)) % 360, 170, 220);
}

// The share of the whole below which a pie slice is named in the legend only.
constexpr double SmallestLabelledSlice = 0.04;

// A step of 1, 2 or 5 times a power of ten that divides top into about five intervals; at least 1 for
// counts.
double niceStep(double top, bool whole) {
    const double raw = qMax(top, 1.0) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * magnitude;
    for (const double m : {1.0, 2.0, 5.0})
        if (m * magnitude >= raw) {
            step = m * magnitude;
            break;
        }
    return whole ? qMax(1.0, std::round(step)) : step;
}

// The axis of a measure: titled with its name, from 0 to a round value above the highest (room for
// the labels), ticks at round steps, whole numbers written the Turkish way by the chart's locale.
QValueAxis *measureAxis(QChart *chart, const QString &title, double top, bool whole) {
    auto *axis = new QValueAxis(chart);
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    const double step = niceStep(top * 1.1, whole);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setRange(0, qMax(step, std::ceil(top * 1.1 / step) * step));
    return axis;
}

// The measures of a chart: the caption of each and its value in a row.
struct Measure {
    QString name;
    double (*value)(const ChartRow &);
};
const Measure CountMeasure{QStringLiteral("Adet"), [](const ChartRow &r) { return double(r.sayac); }};
const Measure AmountMeasure{QStringLiteral("Tutar"), [](const ChartRow &r) { return r.tut; }};

double highest(const QList<ChartRow> &rows, const Measure &m) {
    double top = 0;
    for (const ChartRow &r : rows)
        top = qMax(top, m.value(r));
    return top;
}

// The axis of a measure over the rows; counts in whole steps.
QValueAxis *measureAxis(QChart *chart, const QList<ChartRow> &rows, const Measure &m) {
    return measureAxis(chart, m.name, highest(rows, m), m.name == CountMeasure.name);
}

// The first measure's axis on the left (bottom for bars), the second's on the right (top).
Qt::Alignment measureAlignment(int index, bool horizontal) {
    if (horizontal)
        return index == 0 ? Qt::AlignBottom : Qt::AlignTop;
    return index == 0 ? Qt::AlignLeft : Qt::AlignRight;
}

QBarCategoryAxis *categoryAxis(QChart *chart, const QStringList &names, bool horizontal) {
    auto *axis = new QBarCategoryAxis(chart);
    axis->append(names);
    axis->setTruncateLabels(false);
    // Many or long names along the bottom stand upright, so that neighbours do not run into each other.
    qsizetype longest = 0;
    for (const QString &n : names)
        longest = qMax(longest, n.size());
    if (!horizontal && (names.size() > 6 || longest * names.size() > 60))
        axis->setLabelsAngle(-90);
    return axis;
}

// The amounts, one slice per category, the smallest slices named in the legend only.
void addPie(QChart *chart, const QList<ChartRow> &rows) {
    auto *pie = new QPieSeries(chart);
    double total = 0;
    for (const ChartRow &r : rows)
        total += qMax(0.0, r.tut);
    for (int i = 0; i < rows.size(); ++i) {
        QPieSlice *slice = pie->append(rows.at(i).category, rows.at(i).tut);
        slice->setColor(categoryColour(i, int(rows.size())));
        // Labels outside the pie, and only on slices wide enough to keep them apart.
        slice->setLabelPosition(QPieSlice::LabelOutside);
        slice->setLabelVisible(total > 0 && rows.at(i).tut / total >= SmallestLabelledSlice);
    }
    chart->addSeries(pie);
}

// One line (or area) per measure over the categories, each against its own axis.
void addLines(QChart *chart, const QList<ChartRow> &rows, const QStringList &categories, const QList<Measure> &measures,
              bool areas) {
    QBarCategoryAxis *axisX = categoryAxis(chart, categories, false);
    chart->addAxis(axisX, Qt::AlignBottom);
    for (int mi = 0; mi < measures.size(); ++mi) {
        const Measure &m = measures.at(mi);
        QValueAxis *axisY = measureAxis(chart, rows, m);
        chart->addAxis(axisY, measureAlignment(mi, false));
        auto *line = new QLineSeries(chart);
        line->setName(m.name);
        for (int i = 0; i < rows.size(); ++i)
            line->append(i, m.value(rows.at(i)));
        QAbstractSeries *series = line;
        if (!areas) {
            line->setPointsVisible(true);
            line->setPointLabelsVisible(true);
            line->setPointLabelsFormat(QStringLiteral("@yPoint"));
            line->setPointLabelsClipping(false);
        } else {
            auto *area = new QAreaSeries(line);
            area->setName(m.name);
            area->setOpacity(0.6);
            area->setPointLabelsVisible(true);
            area->setPointLabelsFormat(QStringLiteral("@yPoint"));
            area->setPointLabelsClipping(false);
            series = area;
        }
        chart->addSeries(series);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
    }
}

// The bar series of columns or bars: with colours per category one series per measure, in which a
// category's set holds its value under its own measure only (a bar of 0 is not drawn), so that each
// measure's bars stand over its name at its own axis' scale; otherwise one series of a set per measure
// over the categories.
QList<QAbstractBarSeries *> barSeries(const QList<ChartRow> &rows, const QList<Measure> &measures,
                                      bool colourByCategory, bool horizontal) {
    const auto newSeries = [horizontal]() -> QAbstractBarSeries * {
        if (horizontal)
            return new QHorizontalBarSeries;
        return new QBarSeries;
    };
    QList<QAbstractBarSeries *> series;
    if (colourByCategory) {
        for (int mi = 0; mi < measures.size(); ++mi) {
            QAbstractBarSeries *bars = newSeries();
            bars->setName(measures.at(mi).name);
            for (int i = 0; i < rows.size(); ++i) {
                auto *set = new QBarSet(rows.at(i).category);
                for (int mj = 0; mj < measures.size(); ++mj)
                    set->append(mj == mi ? measures.at(mj).value(rows.at(i)) : 0.0);
                set->setColor(categoryColour(i, int(rows.size())));
                bars->append(set);
            }
            series << bars;
        }
    } else {
        QAbstractBarSeries *bars = newSeries();
        for (const Measure &m : measures) {
            auto *set = new QBarSet(m.name);
            for (const ChartRow &r : rows)
                set->append(m.value(r));
            bars->append(set);
        }
        series << bars;
    }
    return series;
}

// Columns (or bars, horizontal) of the measures, each series against its measure's axis; along the bars
// the measures' names with colours per category, the categories otherwise.
void addBars(QChart *chart, const QList<ChartRow> &rows, const QStringList &categories, const QList<Measure> &measures,
             bool colourByCategory, bool horizontal) {
    QStringList axisNames = categories;
    if (colourByCategory) {
        axisNames.clear();
        for (const Measure &m : measures)
            axisNames << m.name;
    }
    const QList<QAbstractBarSeries *> series = barSeries(rows, measures, colourByCategory, horizontal);
    QBarCategoryAxis *names = categoryAxis(chart, axisNames, horizontal);
    chart->addAxis(names, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    for (int si = 0; si < series.size(); ++si) {
        QAbstractBarSeries *bars = series.at(si);
        const Measure &m = colourByCategory ? measures.at(si) : AmountMeasure;
        bars->setLabelsVisible(true);
        bars->setLabelsPosition(QAbstractBarSeries::LabelsCenter);
        bars->setLabelsFormat(QStringLiteral("@value"));
        // Side by side, many narrow columns carry their values upright.
        if (!horizontal && bars->count() > 4)
            bars->setLabelsAngle(-90);
        bars->setBarWidth(colourByCategory ? 0.9 : 0.5);
        chart->addSeries(bars);
        QValueAxis *values = measureAxis(chart, rows, m);
        chart->addAxis(values, measureAlignment(si, horizontal));
        bars->attachAxis(names);
        bars->attachAxis(values);
        // The categories' colours are named once in the legend.
        if (si > 0)
            for (QLegendMarker *marker : chart->legend()->markers(bars))
                marker->setVisible(false);
    }
}

} // namespace

// One of the translated windows; Escape and its own "Kapat" close it.
Tcostwaste_frm::Tcostwaste_frm(Db &db, QWidget *parent)
    : MolvetWindow(QStringLiteral("costwaste_frm"), QStringLiteral("Grafikler"),
                   {.translated = true, .escapeCloses = true, .taskDialog = false}, parent),
      m_queries(db) {
    buildContentsOrDefer();
}

// The window's components, built at its first show.
void Tcostwaste_frm::buildContents() {
    fitToScreen(this, ScreenFit::Maximised);

    pager = new QTabWidget(this);
    pager->setObjectName(QStringLiteral("pager"));
    pager->addTab(makePeriodPage(m_groups, "a1", "a2", btn12, "btn12", "1", QStringLiteral("Chart"), true),
                  QStringLiteral("Ürün Grupları"));
    pager->addTab(makePeriodPage(m_products, "u1", "u2", btn1, "btn1", "2", QStringLiteral("Chart"), true),
                  QStringLiteral("Ürünler"));
    pager->addTab(makePeriodPage(m_payments, "od1", "od2", btn2, "btn2", "3", QStringLiteral("G"), false),
                  QStringLiteral("Ödeme Tipleri"));
    a1 = m_groups.from, a2 = m_groups.to;
    u1 = m_products.from, u2 = m_products.to;
    od1 = m_payments.from, od2 = m_payments.to;
    m_groups.grid->setColumns(groupColumns());
    m_products.grid->setColumns(productColumns());
    m_payments.grid->setColumns(paymentColumns());

    auto *averages = new QWidget(pager);
    btn11 = new QPushButton(QStringLiteral("Sorgula"), averages);
    btn11->setObjectName(QStringLiteral("btn11"));
    btn11->setMinimumHeight(TouchTargetHeight);
    auto *averageTabs = new QTabWidget(averages);
    averageTabs->setObjectName(QStringLiteral("tabs4"));
    gridAy = new DataGrid(averageTabs);
    gridAy->setObjectName(QStringLiteral("gridAy"));
    gridAy->setColumns(averageColumns(true));
    gridGun = new DataGrid(averageTabs);
    gridGun->setObjectName(QStringLiteral("gridGun"));
    gridGun->setColumns(averageColumns(false));
    averageTabs->addTab(gridAy, QStringLiteral("AY"));
    averageTabs->addTab(gridGun, QStringLiteral("GUN"));
    auto *averagesLayout = new QVBoxLayout(averages);
    auto *averagesTop = new QHBoxLayout;
    averagesTop->addWidget(btn11);
    averagesTop->addStretch();
    averagesLayout->addLayout(averagesTop);
    averagesLayout->addWidget(averageTabs, 1);
    pager->addTab(averages, QStringLiteral("Ay Ortalamaları"));

    connect(btn12, &QPushButton::clicked, this, &Tcostwaste_frm::btn12Click);
    connect(btn1, &QPushButton::clicked, this, &Tcostwaste_frm::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &Tcostwaste_frm::btn2Click);
    connect(btn11, &QPushButton::clicked, this, &Tcostwaste_frm::btn11Click);

    // The window is maximised: on a display without a window manager there is no title bar to close it.
    btnKapat = touchButton(this, "btnKapat", QStringLiteral("Kapat"));
    btnKapat->setAutoDefault(false);
    connect(btnKapat, &QPushButton::clicked, this, &Tcostwaste_frm::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pager, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnKapat);
    layout->addLayout(bottom);
    translationDone();
}

QWidget *Tcostwaste_frm::makePeriodPage(Page &page, const char *from, const char *to, QPushButton *&button,
                                        const char *buttonName, const char *suffix, const QString &chartTab,
                                        bool withKinds) {
    auto *w = new QWidget(pager);
    page.from = dateField(w, from);
    page.to = dateField(w, to);
    button = new QPushButton(QStringLiteral("Sorgula"), w);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setMinimumHeight(TouchTargetHeight);

    const QString n = QString::fromLatin1(suffix);
    auto *tabs = new QTabWidget(w);
    tabs->setObjectName(QStringLiteral("tabs") + n);
    page.grid = new DataGrid(tabs);
    page.grid->setObjectName(QStringLiteral("grid") + n);
    auto *chartPage = new QWidget(tabs);
    page.chart = new QChartView(chartPage);
    page.chart->setObjectName(QStringLiteral("chart") + n);
    page.chart->setRenderHint(QPainter::Antialiasing);
    auto *chartLayout = new QVBoxLayout(chartPage);
    if (withKinds) {
        page.kind = new QComboBox(chartPage);
        page.kind->setObjectName(QStringLiteral("kind") + n);
        page.kind->addItems({QStringLiteral("Sütun"), QStringLiteral("Çubuk"), QStringLiteral("Çizgi"),
                             QStringLiteral("Alan"), QStringLiteral("Pasta")});
        page.kind->setMinimumHeight(TouchTargetHeight);
        chartLayout->addWidget(page.kind, 0, Qt::AlignLeft);
        connect(page.kind, &QComboBox::currentIndexChanged, this, [this, &page] { drawChart(page, true); });
    }
    chartLayout->addWidget(page.chart, 1);
    tabs->addTab(page.grid, QStringLiteral("Data"));
    tabs->addTab(chartPage, chartTab);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Başlangıç Tarihi"), w));
    top->addWidget(page.from);
    top->addWidget(new QLabel(QStringLiteral("Bitiş Tarihi"), w));
    top->addWidget(page.to);
    top->addWidget(button);
    top->addStretch();
    auto *layout = new QVBoxLayout(w);
    layout->addLayout(top);
    layout->addWidget(tabs, 1);
    return w;
}

void Tcostwaste_frm::btn12Click() {
    showPage(m_groups, m_queries.oku(dayOf(a1), dayOf(a2)), true);
}

void Tcostwaste_frm::btn1Click() {
    showPage(m_products, m_queries.o1(dayOf(u1), dayOf(u2)), true);
}

void Tcostwaste_frm::btn2Click() {
    showPage(m_payments, m_queries.o2(dayOf(od1), dayOf(od2)), false);
}

// Read once while the window is open: a second "Sorgula" keeps what the grids show.
void Tcostwaste_frm::btn11Click() {
    if (m_averagesOpen)
        return;
    gridAy->setRows(averageGridRows(m_queries.ayorta(), gridAy->columns()));
    gridGun->setRows(averageGridRows(m_queries.gunorta(), gridGun->columns()));
    m_averagesOpen = true;
}

void Tcostwaste_frm::done(int result) {
    // Closing lets every result go; the date fields keep their days.
    for (Page *page : {&m_groups, &m_products, &m_payments}) {
        page->rows.clear();
        page->grid->clear();
        QChart *old = page->chart->chart();
        page->chart->setChart(new QChart);
        delete old;
    }
    gridAy->clear();
    gridGun->clear();
    m_averagesOpen = false;
    MolvetWindow::done(result);
}

void Tcostwaste_frm::showPage(Page &page, QList<ChartRow> rows, bool colourByCategory) {
    page.rows = std::move(rows);
    page.grid->setRows(chartGridRows(page.rows, page.grid->columns()));
    drawChart(page, colourByCategory);
}

// Columns and bars: with colours per category, one bar set per category holding its measures (the
// axis names the measures), the counts (Adet) and the amounts (Tutar) each in a series of its own
// against an axis of its own, so a count of 3 stands beside an amount of 29.550 at its own scale;
// otherwise one set per measure over the categories. Lines and areas: one series per measure over the
// categories, each against its own axis. Pie: the amounts (tut), one slice per category, the smallest
// slices named in the legend only. Numbers are written the Turkish way, whole on the axes ("29.550").
void Tcostwaste_frm::drawChart(Page &page, bool colourByCategory) {
    const QList<Measure> measures =
        colourByCategory ? QList<Measure>{CountMeasure, AmountMeasure} : QList<Measure>{AmountMeasure};
    const ChartKind kind = page.kind ? ChartKind(page.kind->currentIndex()) : ChartKind::Column;
    const QList<ChartRow> &rows = page.rows;

    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    chart->setLocalizeNumbers(true);
    QStringList categories;
    for (const ChartRow &r : rows)
        categories << r.category;

    if (kind == ChartKind::Pie)
        addPie(chart, rows);
    else if (kind == ChartKind::Line || kind == ChartKind::Area)
        addLines(chart, rows, categories, measures, kind == ChartKind::Area);
    else
        addBars(chart, rows, categories, measures, colourByCategory, kind == ChartKind::Bar);
    chart->legend()->setVisible(true);
    // Beside the chart the legend has room for whole names; a name still too long shows on hovering.
    if (colourByCategory)
        chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setShowToolTips(true);
    QChart *old = page.chart->chart();
    page.chart->setChart(chart);
    delete old;
}

} // namespace molvet
