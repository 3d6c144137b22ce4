// The data grid: rows read in pages, the footer over unread rows, the filter row, the formats shown,
// the navigator and editing per column.
#include "platform/data_grid.h"

#include <QDate>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace molvet;

namespace {

using Format = GridColumn::Format;
using Footer = GridColumn::Footer;

// n rows (name, amount = row + 1, day); counts what the grid asks for.
class CountingSource : public GridSource {
public:
    explicit CountingSource(int n, bool withTotals) : m_n(n), m_withTotals(withTotals) {}
    int rowCount() override { return m_n; }
    QList<QVariantList> rows(int first, int count) override {
        ++pagesRead;
        QList<QVariantList> out;
        for (int r = first; r < qMin(m_n, first + count); ++r)
            out << QVariantList{QStringLiteral("row %1").arg(r), double(r + 1), QDate(2026, 12, 1).addDays(r % 3)};
        return out;
    }
    QVariantList totals() override {
        ++totalsAsked;
        if (!m_withTotals)
            return {};
        return {QVariant(), double(m_n) * (m_n + 1) / 2, m_n};
    }
    int pagesRead = 0;
    int totalsAsked = 0;

private:
    int m_n;
    bool m_withTotals;
};

QList<GridColumn> threeColumns() {
    return {{QStringLiteral("name"), QStringLiteral("Ad")},
            {QStringLiteral("amount"), QStringLiteral("Tutar"), Format::Money, Footer::Sum},
            {QStringLiteral("day"), QStringLiteral("Gün"), Format::Date, Footer::Count}};
}

QToolButton *nav(DataGrid &grid, const char *name) {
    auto *b = grid.findChild<QToolButton *>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

} // namespace

TEST(DataGrid, ReadsALongResultInPagesWithTheSourcesTotalsInTheFooter) {
    DataGrid grid;
    grid.setColumns(threeColumns());
    grid.setPageSize(100);
    auto source = std::make_shared<CountingSource>(1000, true);
    grid.setSource(source);

    EXPECT_EQ(grid.totalRows(), 1000);
    EXPECT_EQ(grid.loadedRows(), 100);
    EXPECT_EQ(source->totalsAsked, 1);
    EXPECT_DOUBLE_EQ(grid.footerValue(1).toDouble(), 500500.0);
    EXPECT_EQ(grid.footerText(1), QStringLiteral("500.500,00"));
    EXPECT_EQ(grid.footerValue(2).toInt(), 1000);
    EXPECT_FALSE(grid.footerValue(0).isValid());

    // "Next" at the end of what was read reads the next page.
    grid.setCurrentRow(99);
    nav(grid, "navNext")->click();
    EXPECT_EQ(grid.currentRow(), 100);
    EXPECT_EQ(grid.loadedRows(), 200);
    EXPECT_EQ(grid.text(100, 0), QStringLiteral("row 100"));

    // "Last" reads the rest; the footer is then the rows' own and still the same.
    nav(grid, "navLast")->click();
    EXPECT_EQ(grid.loadedRows(), 1000);
    EXPECT_EQ(grid.currentRow(), 999);
    EXPECT_DOUBLE_EQ(grid.footerValue(1).toDouble(), 500500.0);
    EXPECT_EQ(source->totalsAsked, 1);
}

TEST(DataGrid, ASourceWithoutTotalsIsReadWholeSoTheFooterHolds) {
    DataGrid grid;
    grid.setColumns(threeColumns());
    grid.setPageSize(10);
    grid.setSource(std::make_shared<CountingSource>(95, false));
    EXPECT_EQ(grid.loadedRows(), 95);
    EXPECT_DOUBLE_EQ(grid.footerValue(1).toDouble(), 95.0 * 96 / 2);
}

TEST(DataGrid, FilterRowMatchesTheShownTextOfEveryFilledBoxAndTheFooterFollows) {
    DataGrid grid;
    grid.setColumns({{QStringLiteral("name"), QStringLiteral("Ad"), Format::Text, Footer::Count},
                     {QStringLiteral("amount"), QStringLiteral("Tutar"), Format::Money, Footer::Sum},
                     {QStringLiteral("day"), QStringLiteral("Gün"), Format::Date}});
    grid.setRows({{QStringLiteral("Çay"), 1234.5, QDate(2026, 12, 16)},
                  {QStringLiteral("çorba"), 10.0, QDate(2026, 12, 17)},
                  {QString(), 2.25, QDate(2026, 12, 16)},
                  {QStringLiteral("  "), 3.0, QDate(2026, 11, 16)},
                  {QVariant(), 4.0, QDate(2026, 12, 16)}});
    // Blank and NULL texts are not counted.
    EXPECT_EQ(grid.footerValue(0).toInt(), 2);
    EXPECT_EQ(grid.footerText(1), QStringLiteral("1.253,75"));

    struct Case {
        int column;
        QString text;
        int rows;
        double sum;
    };
    const Case cases[] = {
        {0, QStringLiteral("ÇA"), 1, 1234.5},      // letter case aside
        {1, QStringLiteral("1.234"), 1, 1234.5},   // the amount as shown, not as stored
        {2, QStringLiteral("16.12."), 3, 1240.75}, // the day as shown
        {2, QStringLiteral("2026-12-16"), 0, 0.0}, // not as stored
        {1, QStringLiteral(",00"), 3, 17.0},       // 10,00 3,00 4,00
    };
    for (const Case &c : cases) {
        grid.setFilter(c.column, c.text);
        EXPECT_EQ(grid.rowCount(), c.rows) << c.text.toStdString();
        EXPECT_NEAR(grid.footerValue(1).toDouble(), c.sum, 0.001) << c.text.toStdString();
        grid.setFilter(c.column, QString());
    }
    // Two boxes: both must match.
    grid.setFilter(2, QStringLiteral("16.12"));
    grid.setFilter(0, QStringLiteral("ç"));
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.value(0, 1).toDouble(), 1234.5);
}

TEST(DataGrid, FilteringALongResultReadsItWhole) {
    DataGrid grid;
    grid.setColumns(threeColumns());
    grid.setPageSize(50);
    grid.setSource(std::make_shared<CountingSource>(500, true));
    ASSERT_EQ(grid.loadedRows(), 50);
    grid.setFilter(0, QStringLiteral("row 49"));
    EXPECT_EQ(grid.loadedRows(), 500);
    EXPECT_EQ(grid.rowCount(), 11); // row 49, row 490 ... row 499
    EXPECT_DOUBLE_EQ(grid.footerValue(1).toDouble(), 50 + (491 + 500) * 10 / 2.0);
    EXPECT_EQ(grid.footerValue(2).toInt(), 11);
}

TEST(DataGrid, ShownFormats) {
    struct Case {
        QVariant value;
        Format format;
        QString shown;
    };
    const Case cases[] = {
        {1234.5, Format::Number, QStringLiteral("1.234,5")},
        {12.0, Format::Number, QStringLiteral("12")},
        {-0.001, Format::Number, QStringLiteral("0")},
        {1234.5, Format::Money, QStringLiteral("1.234,50")},
        {2.5, Format::Integer, QStringLiteral("3")},
        {QDate(2026, 3, 1), Format::Date, QStringLiteral("01.03.2026")},
        {QStringLiteral("2026-03-01"), Format::Date, QStringLiteral("01.03.2026")},
        {QVariant(), Format::Money, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DataGrid::formatValue(c.value, c.format), c.shown) << c.shown.toStdString();
}

TEST(DataGrid, EditsOnlyEditableColumnsAndDeletesOnlyWhenAllowed) {
    DataGrid grid;
    QList<GridColumn> columns = threeColumns();
    columns[1].editable = true;
    grid.setColumns(columns);
    grid.setRows({{QStringLiteral("a"), 1.0, QDate(2026, 1, 1)}, {QStringLiteral("b"), 2.0, QDate(2026, 1, 2)}});
    QAbstractItemModel *model = grid.view()->model();

    QSignalSpy edited(&grid, &DataGrid::cellEdited);
    EXPECT_FALSE(model->setData(model->index(1, 0), QStringLiteral("x")));
    EXPECT_TRUE(model->setData(model->index(1, 1), 5.0));
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited.at(0).at(0).toInt(), 1);
    EXPECT_EQ(edited.at(0).at(1).toInt(), 1);
    EXPECT_DOUBLE_EQ(edited.at(0).at(2).toDouble(), 5.0);
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("b"));
    EXPECT_DOUBLE_EQ(grid.footerValue(1).toDouble(), 6.0);

    QSignalSpy deleted(&grid, &DataGrid::deleteRequested);
    grid.setCurrentRow(1);
    EXPECT_FALSE(nav(grid, "navDelete")->isEnabled());
    grid.setDeleteAllowed(true);
    nav(grid, "navDelete")->click();
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted.at(0).at(0).toInt(), 1);
    EXPECT_EQ(grid.rowCount(), 2); // the owner deletes

    nav(grid, "navFirst")->click();
    EXPECT_EQ(grid.currentRow(), 0);
    nav(grid, "navPrior")->click();
    EXPECT_EQ(grid.currentRow(), 0);
}
