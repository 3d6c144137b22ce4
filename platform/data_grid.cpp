/*
 * Puts a table view, filter boxes, footer labels and navigator buttons over one row model, and
 * gathers the edits of a row until they are posted as a whole. An edit reaches the model first,
 * which asks beginEdit() and then reports the change for gatherEdit() to record; post() hands the
 * result to the owner's handler. Rows are numbered in three ways (model, shown after the filter,
 * view with group lines), and the mapping methods translate between them. The flags m_quiet,
 * m_posting and m_restoring keep the grid's own writes and moves from being taken for the user's.
 */
#include "data_grid.h"

#include "data_grid_parts.h"
#include "messages.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace molvet {

using namespace gridvalues;

DataGrid::DataGrid(QWidget *parent) : QWidget(parent) {
    m_model = new GridModel(this);
    // Returning false makes the model turn the edit away, which is how a refused post of one row
    // stops an edit in another.
    m_model->beforeEdit = [this](int row) { return beginEdit(row); };
    // The filter model is put between the rows and the view only while a filter is set: it follows
    // every page read at a cost that grows with the rows read so far.
    m_filter = new GridFilter(this);
    m_groups = new GridGroups(this, this);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("view"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new GridDelegate(this));
    m_view->setSortingEnabled(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_view->verticalHeader()->hide();
    m_view->installEventFilter(this);
    // The selection model exists only once the view has a model, so this follows setModel().
    // installModel() must connect again whenever it changes the model.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::onCurrentChanged);

    m_filterStrip = new QWidget(this);
    m_filterStrip->setObjectName(QStringLiteral("filterRow"));
    m_footerStrip = new QWidget(this);
    m_footerStrip->setObjectName(QStringLiteral("footer"));

    auto *navigator = new QWidget(this);
    auto *navLayout = new QHBoxLayout(navigator);
    navLayout->setContentsMargins(0, 0, 0, 0);
    // Takes the member pointer by reference, so the button made here is also the one the rest of
    // the class uses.
    auto button = [&](QToolButton *&member, const char *name, const QString &text) {
        member = new QToolButton(navigator);
        member->setObjectName(QString::fromLatin1(name));
        member->setText(text);
        // A touch target.
        member->setMinimumSize(48, 48);
        navLayout->addWidget(member);
    };
    button(m_first, "navFirst", QStringLiteral("|◀"));
    button(m_prior, "navPrior", QStringLiteral("◀"));
    button(m_next, "navNext", QStringLiteral("▶"));
    button(m_last, "navLast", QStringLiteral("▶|"));
    button(m_insert, "navInsert", QStringLiteral("+"));
    button(m_delete, "navDelete", QStringLiteral("−"));
    navLayout->addStretch();
    m_delete->setEnabled(false);
    // Matches m_insertAllowed, which starts false; setInsertAllowed() changes the button and the
    // flag together.
    m_insert->setEnabled(false);
    m_insert->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterStrip);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footerStrip);
    layout->addWidget(navigator);

    connect(m_first, &QToolButton::clicked, this, [this] { setCurrentRow(0); });
    connect(m_prior, &QToolButton::clicked, this, [this] { setCurrentRow(qMax(0, currentRow() - 1)); });
    // On the last row read so far, one more page is fetched before the move. With 256 rows read
    // and row 255 current, the fetch lets the current row become 256; with nothing left to fetch,
    // it stays at 255.
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (currentRow() >= rowCount() && currentRow() >= 0)
            return; // on the new-row line
        if (currentRow() + 1 >= rowCount() && m_model->canFetchMore({}))
            m_model->fetchMore({});
        setCurrentRow(qMin(rowCount() - 1, currentRow() + 1));
    });
    // Ends on the last data row, not on the new-row line, because rowCount() leaves the line out.
    connect(m_last, &QToolButton::clicked, this, [this] {
        fetchAll();
        setCurrentRow(rowCount() - 1);
    });
    connect(m_insert, &QToolButton::clicked, this, [this] { insertRow(); });
    connect(m_delete, &QToolButton::clicked, this, [this] {
        const int row = currentRow();
        // The new-row line (or a row not yet posted) is only dropped.
        if (row >= 0 && (row >= rowCount() || (m_editNew && modelRow(row) == m_editRow))) {
            cancelEdits();
            return;
        }
        if (row >= 0)
            Q_EMIT deleteRequested(row);
    });
    // Writes made by the grid itself run under m_quiet: they refresh the footer but are neither
    // gathered as edits nor announced. A user's edit is gathered before the signal, so a listener
    // that asks editing() or calls post() already finds it.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &) {
        updateFooter();
        if (m_quiet)
            return;
        gatherEdit(from.row(), from.column());
        Q_EMIT cellEdited(shownOfModel(from.row()), from.column(), m_model->value(from.row(), from.column()));
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { updateFooter(); });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeStrips(); });
    connect(m_view->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { placeStrips(); });
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeStrips(); });
    // Leaving the grid for another control of its window posts the row in editing.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (!old || !now || m_editRow < 0 || m_posting || !isAncestorOf(old) || isAncestorOf(now) ||
            now->window() != window())
            return;
        post();
    });
}

DataGrid::~DataGrid() = default;

// Edits are dropped without posting, since they are gathered against the old columns. The strips
// are rebuilt before applyFilter(), which reads the boxes and fills the labels; the new boxes are
// empty, so a filter that was set ends here. installModel() is called in any case, because hidden
// columns can change while the filter state does not.
void DataGrid::setColumns(const QList<GridColumn> &columns) {
    clearEditState();
    m_columns = columns;
    m_model->setColumns(columns);
    if (m_groupColumn >= m_columns.size())
        m_groupColumn = -1;
    rebuildStrips();
    applyFilter();
    installModel();
}

int DataGrid::column(const QString &field) const {
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Edits not yet posted are dropped, because their row number belongs to the old rows. The filter
// boxes keep their texts, and applyFilter() applies them to the new rows and refreshes the footer.
void DataGrid::setSource(std::shared_ptr<GridSource> source) {
    clearEditState();
    m_model->setSource(std::move(source));
    // A source that cannot give its totals is read whole, so that the footer is right; so is one shown
    // in groups.
    if (m_model->source() && !m_model->complete() && (m_model->totals().isEmpty() || m_groupColumn >= 0))
        m_model->fetchAll();
    applyFilter();
}

void DataGrid::setRows(QList<QVariantList> rows) {
    setSource(std::make_shared<RowsSource>(std::move(rows)));
}

void DataGrid::clear() {
    setSource(nullptr);
}

void DataGrid::setPageSize(int rows) {
    m_model->setPageSize(rows);
}

// The new-row line is not counted, so its shown row number equals this count: with 5 data rows, 0
// to 4 are data and 5 is the line. This relies on the filter letting the line through.
int DataGrid::rowCount() const {
    return shown()->rowCount() - (m_model->hasLine() ? 1 : 0);
}
QAbstractItemModel *DataGrid::shown() const {
    return m_filterOn ? static_cast<QAbstractItemModel *>(m_filter) : m_model;
}
// Grouping lies on top of filtering: the groups take shown() as their source. A view row must
// therefore go through viewToShown() first and modelRow() second, and the way back runs in the
// reverse order.
QAbstractItemModel *DataGrid::viewModel() const {
    return m_groupColumn >= 0 ? static_cast<QAbstractItemModel *>(m_groups) : shown();
}

int DataGrid::viewToShown(int viewRow) const {
    return m_groupColumn >= 0 ? m_groups->toShown(viewRow) : viewRow;
}
int DataGrid::shownToView(int shownRow) const {
    return m_groupColumn >= 0 ? m_groups->fromShown(shownRow) : shownRow;
}
// The answer depends on m_filterOn, so a row number to be kept across a filter change has to be
// translated before the flag changes. A row the filter does not have gives -1.
int DataGrid::modelRow(int shownRow) const {
    if (!m_filterOn)
        return shownRow;
    const QModelIndex source = m_filter->mapToSource(m_filter->index(shownRow, 0));
    return source.isValid() ? source.row() : -1;
}
int DataGrid::shownOfModel(int row) const {
    if (!m_filterOn)
        return row;
    const QModelIndex shownIndex = m_filter->mapFromSource(m_model->index(row, 0));
    return shownIndex.isValid() ? shownIndex.row() : -1;
}

// Brings the view in line with m_filterOn and m_groupColumn, so it must run after either of them
// changes.
void DataGrid::installModel() {
    // Ungrouped, the groups stop following the rows.
    m_groups->setSource(m_groupColumn >= 0 ? shown() : nullptr, m_groupColumn, m_model,
                        m_filterOn ? m_filter : nullptr);
    if (m_view->model() != viewModel()) {
        // setModel() gives the view a new selection model and leaves the old one alive. The old
        // one is deleted here, and the new one needs its own connection or row changes would no
        // longer post.
        QItemSelectionModel *old = m_view->selectionModel();
        m_view->setModel(viewModel());
        delete old;
        connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::onCurrentChanged);
    }
    for (int c = 0; c < m_columns.size(); ++c)
        m_view->setColumnHidden(c, m_columns.at(c).hidden);
    placeStrips();
}

int DataGrid::loadedRows() const {
    return m_model->dataRows();
}
int DataGrid::totalRows() const {
    return m_model->total();
}

void DataGrid::fetchAll() {
    m_model->fetchAll();
}

// Takes a shown row and gives the value with its type, while text() gives what the cell displays.
// A row outside the model gives an invalid value.
QVariant DataGrid::value(int row, int column) const {
    const int model = modelRow(row);
    return model >= 0 && model < m_model->rowCount() ? m_model->value(model, column) : QVariant();
}

QString DataGrid::text(int row, int column) const {
    return shown()->index(row, column).data(Qt::DisplayRole).toString();
}

// Setting the text fires textChanged, which runs applyFilter(); setting the text already there
// fires nothing.
void DataGrid::setFilter(int column, const QString &text) {
    if (column >= 0 && column < m_filterBoxes.size())
        m_filterBoxes.at(column)->setText(text);
}

void DataGrid::setFilterSuggestions(int column, const QStringList &texts) {
    if (column < 0 || column >= m_filterBoxes.size())
        return;
    QLineEdit *box = m_filterBoxes.at(column);
    // The box owns the completer, so setCompleter() deletes the one it replaces. Unfiltered
    // completion offers the whole list whatever has been typed. setColumns() makes new boxes, so
    // suggestions have to be given again after it.
    auto *completer = new QCompleter(texts, box);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    box->setCompleter(completer);
}

QStringList DataGrid::filterSuggestions(int column) const {
    if (column < 0 || column >= m_filterBoxes.size() || !m_filterBoxes.at(column)->completer())
        return {};
    const QAbstractItemModel *model = m_filterBoxes.at(column)->completer()->model();
    QStringList texts;
    for (int r = 0; r < model->rowCount(); ++r)
        texts << model->index(r, 0).data().toString();
    return texts;
}

QString DataGrid::filter(int column) const {
    return column >= 0 && column < m_filterBoxes.size() ? m_filterBoxes.at(column)->text() : QString();
}

QVariant DataGrid::footerValue(int column) const {
    return column >= 0 && column < m_footer.size() ? m_footer.at(column) : QVariant();
}

QString DataGrid::footerText(int column) const {
    const QVariant v = footerValue(column);
    if (!v.isValid())
        return {};
    // A count is a plain number whatever the column's format: 12 rows in a Money column show 12,
    // not 12,00.
    return m_columns.at(column).footer == GridColumn::Footer::Count ? formatValue(v, GridColumn::Format::Integer)
                                                                    : formatValue(v, m_columns.at(column).format);
}

int DataGrid::currentRow() const {
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? viewToShown(current.row()) : -1;
}

// Accepts the new-row line as well as data rows, and keeps the current column. The move can be
// undone before this returns, when leaving the old row posts it and the post is refused; callers
// that depend on the move compare currentRow() afterwards.
void DataGrid::setCurrentRow(int row) {
    if (row < 0 || row >= rowCount() + (m_model->hasLine() ? 1 : 0))
        return;
    makeCurrent(row, qMax(0, m_view->currentIndex().column()));
}

void DataGrid::makeCurrent(int shownRow, int column) {
    const int viewRow = shownToView(shownRow);
    if (viewRow >= 0)
        m_view->setCurrentIndex(viewModel()->index(viewRow, column));
}

void DataGrid::setDeleteAllowed(bool allowed) {
    m_delete->setEnabled(allowed);
}

// Leaving the row in editing posts it before the new row is announced, so listeners hear of the
// move only after the post went through. Moves between cells of one row are ignored. While a post
// is running, a move is announced but starts no second post.
void DataGrid::onCurrentChanged(const QModelIndex &current, const QModelIndex &previous) {
    if (m_restoring)
        return;
    if (current.isValid() && previous.isValid() && current.row() == previous.row())
        return;
    const int previousRow = previous.isValid() ? modelRow(viewToShown(previous.row())) : -1;
    if (m_editRow >= 0 && previousRow == m_editRow && !m_posting) {
        // The view has already moved when this runs, so a refusal moves it back. m_restoring
        // covers that step, which would otherwise enter this method again and announce a row
        // change that did not last.
        if (!post()) {
            // Refused: the row stays current with its edits.
            m_restoring = true;
            const int back = shownToView(shownOfModel(m_editRow));
            if (back >= 0)
                m_view->setCurrentIndex(viewModel()->index(back, qMax(0, previous.column())));
            m_restoring = false;
            return;
        }
    }
    Q_EMIT currentRowChanged(currentRow());
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        // Only a grid edited in place takes the keys; a read-only one keeps the view's own (Enter
        // activates a row, Tab leaves the grid). Escape drops edits only where rows are posted: edits
        // handed out one by one through cellEdited are already the owner's.
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool editable =
            std::any_of(m_columns.cbegin(), m_columns.cend(), [](const GridColumn &c) { return c.editable; });
        if (editable && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab)) {
            advance();
            return true;
        }
        if (key == Qt::Key_Escape && m_editRow >= 0 && m_postHandler) {
            cancelEdits();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Hidden, picture and read-only columns are passed over. With columns 0 and 2 editable, the key
// goes from 0 to 2, and from 2 it posts the row and goes to column 0 of the next one. A refused
// post leaves the current cell where it is.
void DataGrid::advance() {
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return;
    const auto editable = [this](int c) {
        const GridColumn &col = m_columns.at(c);
        return col.editable && !col.hidden && col.format != GridColumn::Format::Picture;
    };
    for (int c = current.column() + 1; c < m_columns.size(); ++c) {
        if (editable(c)) {
            m_view->setCurrentIndex(viewModel()->index(current.row(), c));
            return;
        }
    }
    // The last editable cell: the row is posted and the next row's first editable cell follows.
    const int shownRow = viewToShown(current.row());
    // Noted before the call, because post() resets both members.
    const bool wasNew = m_editNew && m_editRow >= 0;
    if (!post())
        return;
    int first = 0;
    while (first < m_columns.size() && !editable(first))
        ++first;
    if (first >= m_columns.size())
        first = qMax(0, current.column());
    // A posted new row moved the line (and the current cell with it) down by one.
    const int next = wasNew ? currentRow() : shownRow + 1;
    if (next >= 0 && next < rowCount() + (m_model->hasLine() ? 1 : 0))
        makeCurrent(next, first);
}

void DataGrid::setPostHandler(PostHandler handler) {
    m_postHandler = std::move(handler);
}

// Edits are cancelled while the line still exists, since a new row being typed lives on it.
// Withdrawing the permission also drops the unposted edits of an existing row.
void DataGrid::setInsertAllowed(bool allowed) {
    if (!allowed)
        cancelEdits();
    m_insertAllowed = allowed;
    m_model->setInsertLine(allowed);
    m_insert->setEnabled(allowed);
    m_insert->setVisible(allowed);
    updateFooter();
}

// Used at two moments: beginNewRow() fills the cells from the defaults, and post() adds them to
// the values handed over. Set them before the new row begins, so that both use the same ones.
void DataGrid::setNewRowDefaults(const QVariantMap &defaults) {
    m_defaults = defaults;
}

// At most one row is in editing. Another row's edits are posted first, and a refusal there refuses
// this edit too. On the first edit of an existing row its values are copied to m_original, which
// gatherEdit() compares with and cancelEdits() writes back; further edits of the same row pass
// straight through.
bool DataGrid::beginEdit(int row) {
    if (m_editRow >= 0 && m_editRow != row) {
        if (!post())
            return false;
    }
    if (m_editRow < 0) {
        if (m_model->isLine(row)) {
            beginNewRow();
        } else {
            m_editRow = row;
            m_editNew = false;
            m_original = m_model->rowValues(row);
            m_edits.clear();
        }
    }
    return true;
}

// The defaults are written under m_quiet so that they do not count as typing. m_typed stays false
// until the user enters something, and until then post() drops the row.
void DataGrid::beginNewRow() {
    m_editRow = m_model->lineRow();
    m_editNew = true;
    m_typed = false;
    m_edits.clear();
    m_original.clear();
    QVariantList values;
    for (const GridColumn &c : m_columns) {
        QVariant v;
        for (auto it = m_defaults.cbegin(); it != m_defaults.cend(); ++it)
            if (it.key().compare(c.field, Qt::CaseInsensitive) == 0)
                v = it.value();
        values << v;
    }
    m_quiet = true;
    m_model->setRowValues(m_editRow, values);
    m_quiet = false;
}

// For an existing row m_edits holds just the real differences: a cell changed from 5 to 7 and back
// to 5 leaves no entry, and the row then needs no post. The null check keeps a change between null
// and a value that compares the same. A new row keeps what was typed, even where it equals the
// default.
void DataGrid::gatherEdit(int row, int column) {
    if (row != m_editRow || column < 0 || column >= m_columns.size())
        return;
    const QString &field = m_columns.at(column).field;
    const QVariant v = m_model->value(row, column);
    if (m_editNew) {
        m_edits.insert(field, v);
        m_typed = true;
    } else if (column < m_original.size() && sameValue(m_original.at(column), v) &&
               m_original.at(column).isNull() == v.isNull()) {
        m_edits.remove(field);
    } else {
        m_edits.insert(field, v);
    }
}

// Forgets the gathered edits but leaves the cells as they are; cancelEdits() is the one that
// restores them.
void DataGrid::clearEditState() {
    m_editRow = -1;
    m_editNew = false;
    m_typed = false;
    m_edits.clear();
    m_original.clear();
}

// Returns true when no edits are left waiting, which includes having had nothing to post, and
// false when the row stays in editing or a post is already running. Callers move on to another row
// only after true.
bool DataGrid::post() {
    if (m_posting)
        return false;
    // An editor still open holds the latest text: it is taken first.
    if (QWidget *editor = m_view->indexWidget(m_view->currentIndex()))
        Q_EMIT m_view->itemDelegate()->commitData(editor);
    if (m_editRow < 0)
        return true;
    if (m_editNew && !m_typed) {
        // A new row nothing was typed into is dropped, not posted.
        cancelEdits();
        return true;
    }
    if (!m_editNew && m_edits.isEmpty()) {
        clearEditState();
        return true;
    }
    QVariantMap changed = m_edits;
    // The defaults are added for keys not typed, so a typed value wins over the default of the
    // same key.
    if (m_editNew) {
        for (auto it = m_defaults.cbegin(); it != m_defaults.cend(); ++it)
            if (!changed.contains(it.key()))
                changed.insert(it.key(), it.value());
    }
    PostResult result;
    m_posting = true;
    const int shownRow = m_editNew ? rowCount() : shownOfModel(m_editRow);
    // With no handler set, the result stays empty and counts as accepted: the row keeps its edited
    // values.
    if (m_postHandler)
        result = m_postHandler(shownRow, changed, m_editNew);
    // The edit state is left as it is, so the user can correct the row and post again. m_posting
    // is released after the warning, so focus or row changes while it is shown do not post the
    // same row again.
    if (result.silent || !result.refusal.isEmpty()) {
        if (!result.refusal.isEmpty())
            showWarning(this, QStringLiteral("D I K K A T"), result.refusal);
        m_posting = false;
        return false;
    }
    const int row = m_editRow;
    const bool isNew = m_editNew;
    // The row number, the new-row flag and the values are copied first, because clearEditState()
    // wipes them. The state is then cleared before the model is written, so the stored values are
    // not taken for new edits.
    const QVariantList values = result.stored.isEmpty() ? m_model->rowValues(row) : result.stored;
    clearEditState();
    m_quiet = true;
    if (isNew)
        m_model->appendFromLine(values);
    else if (!result.stored.isEmpty())
        m_model->setRowValues(row, values);
    m_quiet = false;
    m_posting = false;
    updateFooter();
    return true;
}

// The state is cleared before the old values are written back, so that they are not gathered as
// edits. A new row has no old values, and its line is given an empty list.
void DataGrid::cancelEdits() {
    if (m_editRow < 0)
        return;
    const int row = m_editRow;
    const bool isNew = m_editNew;
    const QVariantList original = m_original;
    clearEditState();
    m_quiet = true;
    m_model->setRowValues(row, isNew ? QVariantList() : original);
    m_quiet = false;
    updateFooter();
}

// A row that was entered but not changed is not in editing: a new row counts from the first typed
// value, an existing one while it differs from its original values.
bool DataGrid::editing() const {
    return m_editRow >= 0 && (m_editNew ? m_typed : !m_edits.isEmpty());
}

// The line stands below the last row, so the rest of the result is read first. Another row in
// editing is posted, and if that is refused no new row begins.
void DataGrid::insertRow() {
    if (!m_insertAllowed)
        return;
    m_model->fetchAll();
    if (!post())
        return;
    const int line = shownOfModel(m_model->lineRow());
    setCurrentRow(line);
    if (currentRow() != line || m_editRow >= 0)
        return;
    beginNewRow();
}

// Making the row current first posts the row that was in editing, just as a click would. The value
// then goes through the model's setData(), so it meets the same checks and gathering as typed
// input. Flags are set by check state, and with a maxLength of 5 the text ABCDEFG is stored as
// ABCDE.
void DataGrid::editCell(int row, int column, const QVariant &value) {
    if (column < 0 || column >= m_columns.size())
        return;
    if (m_insertAllowed && row >= rowCount())
        m_model->fetchAll();
    setCurrentRow(row);
    if (currentRow() != row)
        return; // the row in editing was refused and stays current
    const GridColumn &c = m_columns.at(column);
    QVariant typed = value;
    int role = Qt::EditRole;
    if (c.format == GridColumn::Format::Flag) {
        typed = flagSet(value) || (value.typeId() == QMetaType::Bool && value.toBool()) ? Qt::Checked : Qt::Unchecked;
        role = Qt::CheckStateRole;
    } else if (c.maxLength > 0 && c.choices.isEmpty() && value.typeId() == QMetaType::QString) {
        typed = value.toString().left(c.maxLength); // the editor takes no more
    }
    const int model = modelRow(row);
    if (model >= 0)
        m_model->setData(m_model->index(model, column), typed, role);
}

// A column out of range turns grouping off. Grouping reads the whole result, because a sum over
// the pages read so far would be too small.
void DataGrid::setGroupColumn(int column) {
    m_groupColumn = column >= 0 && column < m_columns.size() ? column : -1;
    if (m_groupColumn >= 0)
        m_model->fetchAll();
    installModel();
}

int DataGrid::groupColumn() const {
    return m_groupColumn;
}

// Lists each value once, in the order in which it first appears among the shown rows: A, B, A
// gives A, B.
QVariantList DataGrid::groups() const {
    QVariantList out;
    if (m_groupColumn < 0)
        return out;
    for (int r = 0; r < rowCount(); ++r) {
        const QVariant v = value(r, m_groupColumn);
        if (std::none_of(out.cbegin(), out.cend(), [&](const QVariant &g) { return sameValue(g, v); }))
            out << v;
    }
    return out;
}

// A group without shown rows gives an invalid value, which keeps it apart from a group whose sum
// is 0. For rows A 10, B 5 and A 2.5, the sum of A is 12.5.
QVariant DataGrid::groupSum(const QVariant &group, int column) const {
    if (m_groupColumn < 0 || column < 0 || column >= m_columns.size())
        return {};
    double sum = 0;
    bool found = false;
    for (int r = 0; r < rowCount(); ++r) {
        if (sameValue(value(r, m_groupColumn), group)) {
            found = true;
            sum += value(r, column).toDouble();
        }
    }
    return found ? QVariant(sum) : QVariant();
}
QString DataGrid::formatValue(const QVariant &value, GridColumn::Format format) {
    if (!value.isValid() || value.isNull())
        return {};
    // A fixed locale makes the figures look the same whatever the system's settings: a decimal
    // comma and points between thousands.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    switch (format) {
    case GridColumn::Format::Text:
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        return value.toString();
    case GridColumn::Format::Number: {
        QString s = turkish.toString(value.toDouble(), 'f', 2);
        const QChar point = turkish.decimalPoint().front();
        // Zeros are cut only while the decimal comma is still there, so whole numbers keep theirs:
        // 2.5 goes from 2,50 to 2,5, and 1000 goes from 1.000,00 to 1.000. A small negative amount
        // rounded to -0 is shown as 0.
        while (s.endsWith(QLatin1Char('0')) && s.contains(point))
            s.chop(1);
        if (s.endsWith(point))
            s.chop(1);
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }
    case GridColumn::Format::Money:
        return turkish.toString(value.toDouble(), 'f', 2);
    case GridColumn::Format::Integer:
        return turkish.toString(qRound64(value.toDouble()));
    case GridColumn::Format::Date: {
        // A day is a QDate (the logic reads it so from either database); a QDateTime shows its day, any
        // other value its text as it stands.
        QDate day;
        if (value.typeId() == QMetaType::QDate)
            day = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            day = value.toDateTime().date();
        return day.isValid() ? day.toString(QStringLiteral("dd.MM.yyyy")) : value.toString();
    }
    case GridColumn::Format::Flag:
    case GridColumn::Format::Picture:
        return {};
    }
    return value.toString();
}

void DataGrid::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeStrips();
}

void DataGrid::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    placeStrips();
}

// The filter boxes and footer labels are made in pairs, one of each per column in column order;
// placeStrips() relies on both lists having the same length. Filter texts are lost here. Without
// columns the height is 0 and both strips close up.
void DataGrid::rebuildStrips() {
    qDeleteAll(m_filterBoxes);
    qDeleteAll(m_footerLabels);
    m_filterBoxes.clear();
    m_footerLabels.clear();
    int height = 0;
    for (int c = 0; c < m_columns.size(); ++c) {
        auto *box = new QLineEdit(m_filterStrip);
        box->setObjectName(QStringLiteral("filter_") + m_columns.at(c).field);
        box->setPlaceholderText(QStringLiteral("Filtrele"));
        connect(box, &QLineEdit::textChanged, this, [this] { applyFilter(); });
        box->setEnabled(!m_columns.at(c).masked);
        m_filterBoxes << box;
        auto *label = new QLabel(m_footerStrip);
        label->setObjectName(QStringLiteral("footer_") + m_columns.at(c).field);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_footerLabels << label;
        height = qMax(height, box->sizeHint().height());
    }
    m_filterStrip->setFixedHeight(height);
    m_footerStrip->setFixedHeight(height);
    placeStrips();
}

// Lines the boxes and labels up with the header sections, whose positions already include the
// horizontal scroll. With a frame of 1, a first column of 100 and a scroll of 30, the second box
// starts at 71. The 4 pixels taken off a label keep its right-aligned figure away from the
// column's edge.
void DataGrid::placeStrips() {
    const QHeaderView *header = m_view->horizontalHeader();
    const int x0 = m_view->frameWidth();
    for (int c = 0; c < m_filterBoxes.size(); ++c) {
        const QRect r(x0 + header->sectionViewportPosition(c), 0, header->sectionSize(c), m_filterStrip->height());
        m_filterBoxes.at(c)->setGeometry(r);
        m_footerLabels.at(c)->setGeometry(r.adjusted(0, 0, -4, 0));
        m_filterBoxes.at(c)->setVisible(!header->isSectionHidden(c));
        m_footerLabels.at(c)->setVisible(!header->isSectionHidden(c));
    }
}

// The rest of the result is read before filtering, since unread rows could match too. The models
// are swapped only when filtering starts or ends; a new text in an active filter just updates the
// filter model.
void DataGrid::applyFilter() {
    QStringList texts;
    for (const QLineEdit *box : m_filterBoxes)
        texts << box->text();
    const bool any = std::any_of(texts.cbegin(), texts.cend(), [](const QString &t) { return !t.isEmpty(); });
    if (any)
        m_model->fetchAll();
    m_filter->setTexts(texts, m_columns);
    if (any != m_filterOn) {
        // The row in editing keeps its edits: it is found again by its own row number.
        const int current = m_view->currentIndex().isValid() ? modelRow(currentRow()) : -1;
        const int column = qMax(0, m_view->currentIndex().column());
        m_filterOn = any;
        m_filter->setSourceModel(any ? m_model : nullptr);
        installModel();
        if (current >= 0 && shownOfModel(current) >= 0) {
            m_restoring = true;
            makeCurrent(shownOfModel(current), column);
            m_restoring = false;
        }
    }
    updateFooter();
}

// Runs after each change of a cell and walks the shown rows once per column with a figure.
void DataGrid::updateFooter() {
    m_footer.clear();
    // The source's totals cover the whole result, so they fit only while no filter narrows it.
    // Once the result is fully read, the rows themselves are summed, which takes in edits made in
    // the grid.
    const QVariantList sourceTotals = !m_model->complete() && !m_filterOn ? m_model->totals() : QVariantList();
    for (int c = 0; c < m_columns.size(); ++c) {
        QVariant figure;
        const GridColumn::Footer kind = m_columns.at(c).footer;
        if (kind != GridColumn::Footer::None) {
            if (!sourceTotals.isEmpty()) {
                figure = c < sourceTotals.size() ? sourceTotals.at(c) : QVariant();
            } else if (kind == GridColumn::Footer::Sum) {
                double sum = 0;
                for (int r = 0; r < rowCount(); ++r)
                    sum += value(r, c).toDouble();
                figure = sum;
            } else {
                int count = 0;
                for (int r = 0; r < rowCount(); ++r)
                    count += isEmptyValue(value(r, c)) ? 0 : 1;
                figure = count;
            }
        }
        // The figure is appended before the label is set, because footerText() reads it back from
        // m_footer.
        m_footer << figure;
        if (c < m_footerLabels.size())
            m_footerLabels.at(c)->setText(footerText(c));
    }
}

} // namespace molvet
