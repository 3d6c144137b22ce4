#pragma once

#include "platform/grid_column.h"
#include "platform/grid_source.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace molvet {

class GridModel;
class GridFilter;
class GridGroups;
class GridDelegate;

// The program's one data grid: a table of rows under a filter row and over a footer, with a navigator.
//
//  - Columns: setColumns() gives the fields, captions, display formats, footer figures and which columns
//    may be edited. Values keep their type (a day is a QDate, an amount a double); the formats apply to
//    what is shown and to what the filter compares.
//  - Rows: setSource() shows a result. Rows are read from the source in pages as the view scrolls to them
//    (the first page at once), so a long result opens at once; setRows() shows rows held in memory.
//  - Filter row ("Filtrele"): one box per column; a row is shown when every non-empty box's text begins
//    the row's shown text of that column, letter case aside the Turkish way (foldForSearch of
//    platform/text_fold.h), "%" and "_" as typed. A filter reads the rest of the result first.
//  - Footer: per column the sum or the count of GridColumn::footer over the shown rows: the source's
//    totals() while no filter is set and rows are still unread, else computed from the rows.
//  - Navigator (navFirst, navPrior, navNext, navLast, navDelete): moves the current row; "last" reads the
//    rest of the result. navDelete is enabled by setDeleteAllowed() and only emits deleteRequested():
//    the owner deletes the row and shows the result again.
//  - Editing: a column with editable set takes edits in place; each accepted edit is kept in the grid and
//    emitted as cellEdited(). All other cells are read-only.
//  - Rows edited in place (setPostHandler): the edits of a row are gathered while it is current and
//    handed to the post handler when the user leaves the row (another row, Enter on its last cell, the
//    grid losing focus to another control of the window) or when post() is called. The handler writes
//    them and returns the row as stored (e.g. with its new key), or a refusal text: the grid then shows
//    the text, keeps the row current with its edits, and posts nothing else. cancelEdits() (Escape)
//    drops the current row's edits (and a new row).
//  - New rows (setInsertAllowed): an empty line under the last row; typing into it begins a new row,
//    posted as isNew with the values typed (defaults from setNewRowDefaults()). navInsert does the same.
//  - Group sums (setGroupColumn): the shown rows are gathered by a column's value, each group followed
//    by a line with the group's sums of the Sum columns (DataGrid::groupSums reads them).
// Sorting by header clicks is off: rows come in the source's order.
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
    // Texts the filter box of a column offers as it is typed into (a recent filter); none is applied.
    void setFilterSuggestions(int column, const QStringList &texts);
    QStringList filterSuggestions(int column) const;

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

    // Editing rows in place. The handler gets the shown row, the edited values by field (new rows: every
    // value typed plus the defaults), and whether the row is new; it returns the stored row (one value
    // per column) or the refusal text.
    struct PostResult {
        QVariantList stored; // empty: keep the row as edited
        QString refusal;     // not empty: refused, the row stays in editing
        bool silent = false; // refused without a word (the row stays in editing)
    };
    using PostHandler = std::function<PostResult(int row, const QVariantMap &changed, bool isNew)>;
    void setPostHandler(PostHandler handler);
    void setInsertAllowed(bool allowed);
    void setNewRowDefaults(const QVariantMap &defaults);
    // Posts the current row's edits now; false when refused (or nothing could be posted).
    bool post();
    void cancelEdits();
    // The current row has edits not yet posted.
    bool editing() const;
    // Starts a new row (what navInsert does) and makes it current.
    void insertRow();
    // Types a value into a cell of a shown row (the new-row line is row rowCount()) as the editor would.
    void editCell(int row, int column, const QVariant &value);

    // Group sums by a column's value (-1: none).
    void setGroupColumn(int column);
    int groupColumn() const;
    // The groups' values in their shown order, and the sum of a column in a group.
    QVariantList groups() const;
    QVariant groupSum(const QVariant &group, int column) const;

Q_SIGNALS:
    void cellEdited(int row, int column, const QVariant &value);
    // The current row changed (after a post, if any).
    void currentRowChanged(int row);
    void deleteRequested(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class GridDelegate;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The view's model (the groups over the shown rows, while grouped) set on the view again.
    void installModel();
    QAbstractItemModel *viewModel() const;
    int viewToShown(int viewRow) const;
    int shownToView(int shownRow) const;
    int modelRow(int shownRow) const;
    int shownOfModel(int modelRow) const;
    // Called by the rows before an edit of a row is taken: posts another row in editing first, begins a
    // new row on the new-row line; false when the edit must not be taken.
    bool beginEdit(int modelRow);
    void beginNewRow();
    void gatherEdit(int modelRow, int column);
    void clearEditState();
    void onCurrentChanged(const QModelIndex &current, const QModelIndex &previous);
    // Enter / Tab: the next editable cell of the row; on the last one, the row is posted.
    void advance();
    void makeCurrent(int shownRow, int column);

    PostHandler m_postHandler;
    QVariantMap m_defaults;
    bool m_insertAllowed = false;
    int m_editRow = -1; // the row in editing, in the rows' own numbering
    bool m_editNew = false;
    bool m_typed = false;
    QVariantMap m_edits;
    QVariantList m_original;
    bool m_quiet = false;
    bool m_posting = false;
    bool m_restoring = false;
    int m_groupColumn = -1;
    GridGroups *m_groups = nullptr;
    QToolButton *m_insert = nullptr;

    void rebuildStrips();
    void placeStrips();
    void updateFooter();
    void applyFilter();
    // The model the view shows: the rows, or the filter over them while a filter is set.
    QAbstractItemModel *shown() const;

    QList<GridColumn> m_columns;
    GridModel *m_model = nullptr;
    GridFilter *m_filter = nullptr;
    QTableView *m_view = nullptr;
    QWidget *m_filterStrip = nullptr;
    QWidget *m_footerStrip = nullptr;
    QList<QLineEdit *> m_filterBoxes;
    QList<QLabel *> m_footerLabels;
    QList<QVariant> m_footer;
    bool m_filterOn = false;
    QToolButton *m_first = nullptr;
    QToolButton *m_prior = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
    QToolButton *m_delete = nullptr;
};

} // namespace molvet
