#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace molvet {

// Where a DataGrid's rows come from. The grid asks for the number of rows once and then for the rows
// in pages as the user scrolls to them (first row, number of rows), so a long result is read only as
// far as it is looked at. A source holds a result that does not change while the grid shows it.
class GridSource {
public:
    virtual ~GridSource() = default;
    // The number of rows of the whole result.
    virtual int rowCount() = 0;
    // The rows [first, first + count) in the result's order, each with one value per column of the grid.
    virtual QList<QVariantList> rows(int first, int count) = 0;
    // The footer figures over the whole result, one per column of the grid (an invalid QVariant where
    // the column has no footer), so that the footer holds for rows not read yet. Empty = the source
    // cannot tell: the grid then reads every row to compute them.
    virtual QVariantList totals() { return {}; }
};

// A result held in memory whole.
class RowsSource : public GridSource {
public:
    explicit RowsSource(QList<QVariantList> rows) : m_rows(std::move(rows)) {}
    int rowCount() override { return int(m_rows.size()); }
    QList<QVariantList> rows(int first, int count) override { return m_rows.mid(first, count); }

private:
    QList<QVariantList> m_rows;
};

} // namespace molvet
