#pragma once

#include "platform/grid_source.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace molvet {

class GridModel;
class GridFilter;

// One column of a DataGrid, in the grid's order.
struct GridColumn {
    enum class Format {
        Text,
        Number,  // "#,##0.##" in the Turkish locale
        Money,   // "#,##0.00"
        Integer, // "#,##0"
        Date,    // "dd.MM.yyyy"
    };
    enum class Footer {
        None,
        Sum,   // the sum of the column's values, in the column's format
        Count, // the number of rows whose value is not empty (NULL or blank text)
    };
    QString field;
    QString caption;
    Format format = Format::Text;
    Footer footer = Footer::None;
    bool editable = false;
};

// The program's one data grid: a table of rows under a filter row and over a footer, with a navigator.
//
//  - Columns: setColumns() gives the fields, captions, display formats, footer figures and which columns
//    may be edited. Values keep their type (a day is a QDate, an amount a double); the formats apply to
//    what is shown and to what the filter compares.
//  - Rows: setSource() shows a result. Rows are read from the source in pages as the view scrolls to them
//    (the first page at once), so a long result opens at once; setRows() shows rows held in memory.
//  - Filter row ("Filtrele"): one box per column; a row is shown when every non-empty box's text occurs
//    in the row's shown text of that column, letter case aside. A filter reads the rest of the result first.
//  - Footer: per column the sum or the count of GridColumn::footer over the shown rows: the source's
//    totals() while no filter is set and rows are still unread, else computed from the rows.
//  - Navigator (navFirst, navPrior, navNext, navLast, navDelete): moves the current row; "last" reads the
//    rest of the result. navDelete is enabled by setDeleteAllowed() and only emits deleteRequested():
//    the owner deletes the row and shows the result again.
//  - Editing: a column with editable set takes edits in place; each accepted edit is kept in the grid and
//    emitted as cellEdited(). All other cells are read-only.
// Sorting by header clicks is off: rows come in the source's order. Group sums are not built yet.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    // The column of a field, -1 when the grid has none.
    int column(const QString &field) const;

    // Shows a result: clears the filter boxes' effect on no row, reads the first page.
    void setSource(std::shared_ptr<GridSource> source);
    void setRows(QList<QVariantList> rows);
    void clear();
    // The rows read from the source per page (256 by default).
    void setPageSize(int rows);

    // Rows shown (after the filter) of those read so far; rows read so far; rows of the whole result.
    int rowCount() const;
    int loadedRows() const;
    int totalRows() const;
    // Reads the rest of the result.
    void fetchAll();
    // The value of a shown row (row of rowCount()).
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;

    // The filter box of a column (the same as typing into it).
    void setFilter(int column, const QString &text);
    QString filter(int column) const;

    // The footer figure of a column (invalid without one) and the text shown for it.
    QVariant footerValue(int column) const;
    QString footerText(int column) const;

    // The current shown row, -1 when none.
    int currentRow() const;
    void setCurrentRow(int row);
    void setDeleteAllowed(bool allowed);

    QTableView *view() const { return m_view; }

    // The text a value is shown with in a format.
    static QString formatValue(const QVariant &value, GridColumn::Format format);

Q_SIGNALS:
    void cellEdited(int row, int column, const QVariant &value);
    void deleteRequested(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuildStrips();
    void placeStrips();
    void updateFooter();
    void applyFilter();

    QList<GridColumn> m_columns;
    GridModel *m_model = nullptr;
    GridFilter *m_filter = nullptr;
    QTableView *m_view = nullptr;
    QWidget *m_filterStrip = nullptr;
    QWidget *m_footerStrip = nullptr;
    QList<QLineEdit *> m_filterBoxes;
    QList<QLabel *> m_footerLabels;
    QList<QVariant> m_footer;
    QToolButton *m_first = nullptr;
    QToolButton *m_prior = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
    QToolButton *m_delete = nullptr;
};

} // namespace molvet
