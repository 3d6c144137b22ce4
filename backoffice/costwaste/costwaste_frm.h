#pragma once

#include "backoffice/costwaste/chart_queries.h"
#include "platform/window_base.h"

#include <QList>
#include <QString>

class QComboBox;
class QDateEdit;
class QPushButton;
class QTabWidget;

QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace molvet {

class DataGrid;
class Db;

// "Grafikler": the sales of a period per product group, per product and per payment type as tables and
// column charts (the value of each column written in its middle), and the bill totals per month and per
// day of the week. On the first two pages each category has its own colour and the chart can be shown
// as columns, bars, lines, areas or a pie. The date fields keep their values while the program runs;
// closing the window lets every result go.
class Tcostwaste_frm : public MolvetWindow {
    Q_OBJECT
public:
    // The kinds of the first two pages' charts, in the order of their selectors.
    enum class ChartKind { Column, Bar, Line, Area, Pie };

    explicit Tcostwaste_frm(Db &db, QWidget *parent = nullptr);

public Q_SLOTS:
    void btn12Click();
    void btn1Click();
    void btn2Click();
    void btn11Click();
    void done(int result) override;

private:
    void buildContents() override;
    struct Page {
        QDateEdit *from = nullptr;
        QDateEdit *to = nullptr;
        DataGrid *grid = nullptr;
        QChartView *chart = nullptr;
        QComboBox *kind = nullptr;
        QList<ChartRow> rows;
    };
    QWidget *makePeriodPage(Page &page, const char *from, const char *to, QPushButton *&button, const char *buttonName,
                            const char *suffix, const QString &chartTab, bool withKinds);
    void showPage(Page &page, QList<ChartRow> rows, bool colourByCategory);
    void drawChart(Page &page, bool colourByCategory);

    ChartQueries m_queries;
    QTabWidget *pager = nullptr;
    QPushButton *btn12 = nullptr, *btn1 = nullptr, *btn2 = nullptr, *btn11 = nullptr;
    QPushButton *btnKapat = nullptr;
    QDateEdit *a1 = nullptr, *a2 = nullptr, *u1 = nullptr, *u2 = nullptr, *od1 = nullptr, *od2 = nullptr;
    Page m_groups, m_products, m_payments;
    DataGrid *gridAy = nullptr;
    DataGrid *gridGun = nullptr;
    bool m_averagesOpen = false;
};

} // namespace molvet
