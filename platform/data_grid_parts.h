#pragma once
// The pieces behind DataGrid (platform/data_grid.h), for the grid's own sources only: the rows read page
// by page, the filter row's proxy, the groups with their sum lines and the cells' editors.
#include "platform/data_grid.h"
#include "platform/grid_source.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVariant>

#include <functional>
#include <memory>

namespace molvet {

namespace gridvalues {

bool isEmptyValue(const QVariant &v);
// Values compared as a lookup compares them: 1, 1.0 and "1" are one value.
bool sameValue(const QVariant &a, const QVariant &b);
bool flagSet(const QVariant &v);
// What a cell of a column shows for a value: a lookup's text, dots for a masked value, else the format.
QString shownText(const GridColumn &column, const QVariant &v);

} // namespace gridvalues

// The rows read so far of the grid's source; the view asks for the next page when it scrolls to the end.
// With inserts allowed, an empty new-row line follows the last row once the whole result is read.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QObject *parent) : QAbstractTableModel(parent) {}

    // Asked before an edit is taken (the row of the model); false refuses it.
    std::function<bool(int)> beforeEdit;

    void setColumns(const QList<GridColumn> &columns);
    void setSource(std::shared_ptr<GridSource> source);
    void setPageSize(int rows) { m_page = qMax(1, rows); }
    void setInsertLine(bool on);
    bool hasLine() const { return m_insertLine && complete(); }
    bool isLine(int row) const { return hasLine() && row == int(m_rows.size()); }
    int lineRow() const { return hasLine() ? int(m_rows.size()) : -1; }
    int dataRows() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size()) + (hasLine() ? 1 : 0);
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    int total() const { return m_total; }
    bool complete() const { return m_rows.size() >= m_total; }
    GridSource *source() const { return m_source.get(); }
    // The source's totals, asked once per result.
    const QVariantList &totals() const { return m_totals; }

    // No more is read while a page is being inserted (a view or proxy asking from inside the insert's
    // signals would read the same rows twice).
    bool canFetchMore(const QModelIndex &parent) const override {
        return !parent.isValid() && m_source && !m_reading && m_rows.size() < m_total;
    }
    void fetchMore(const QModelIndex &parent) override { readRows(parent, m_page); }
    void fetchAll() {
        if (canFetchMore({}))
            readRows({}, m_total - int(m_rows.size()));
    }

    QVariant value(int row, int column) const {
        const QVariantList &r = isLine(row) ? m_newLine : m_rows.at(row);
        return column < r.size() ? r.at(column) : QVariant();
    }
    QVariantList rowValues(int row) const { return isLine(row) ? m_newLine : m_rows.at(row); }
    // Replaces a row's values (the line's too) without an edit.
    void setRowValues(int row, const QVariantList &values);
    // The new-row line becomes a row of these values; an empty line follows it.
    void appendFromLine(const QVariantList &values);

    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    void readRows(const QModelIndex &parent, int count);

    QList<GridColumn> m_columns;
    std::shared_ptr<GridSource> m_source;
    QVariantList m_totals;
    QList<QVariantList> m_rows;
    QVariantList m_newLine;
    bool m_insertLine = false;
    int m_total = 0;
    int m_page = 256;
    bool m_reading = false;
};

// The filter row's boxes: every non-empty one must occur in its column's shown text. Masked columns are
// never compared; the new-row line always passes.
class GridFilter : public QSortFilterProxyModel {
public:
    explicit GridFilter(QObject *parent) : QSortFilterProxyModel(parent) {}

    void setTexts(const QStringList &texts, const QList<GridColumn> &columns);

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override;

private:
    QStringList m_texts;
    QList<bool> m_masked;
};

// The shown rows gathered by one column's value, in the order each value first appears, each group
// followed by a line with its sums of the Sum columns. The new-row line stays last.
class GridGroups : public QAbstractTableModel {
public:
    GridGroups(QObject *parent, const DataGrid *grid) : QAbstractTableModel(parent), m_grid(grid) {}

    void setSource(QAbstractItemModel *source, int groupColumn, const GridModel *rows, const GridFilter *filter);

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_entries.size()); }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() || !m_source ? 0 : m_source->columnCount();
    }
    // The shown row of a line (-1 for a sum line) and the line of a shown row.
    int toShown(int row) const { return row >= 0 && row < m_entries.size() ? m_entries.at(row).row : -1; }
    int fromShown(int shown) const;

    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        return m_source ? m_source->headerData(section, orientation, role) : QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    struct Entry {
        int row;   // the shown row, -1 for a group's sum line
        int group; // the group's number
        int first; // the group's first shown row
        bool operator==(const Entry &) const = default;
    };

    bool isLine(int shown) const;
    void build(QList<Entry> &entries, QList<QVariantList> &sums) const;
    void rebuild(bool reset);

    const DataGrid *m_grid;
    QAbstractItemModel *m_source = nullptr;
    const GridModel *m_rows = nullptr;
    const GridFilter *m_filter = nullptr;
    int m_column = -1;
    QList<Entry> m_entries;
    QList<QVariantList> m_sums;
};

// The editors of the grid's cells: a drop-down for a lookup, a line edit limited to the column's width
// (in password mode for a masked column); Enter and Tab move on to the next editable cell.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    DataGrid *m_grid;
};

} // namespace molvet
