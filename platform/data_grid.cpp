#include "data_grid.h"

#include "messages.h"

#include <algorithm>

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace molvet {

namespace {

bool isEmptyValue(const QVariant &v) {
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// Values compared as a lookup compares them: 1, 1.0 and "1" are one value.
bool sameValue(const QVariant &a, const QVariant &b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b || a.toString() == b.toString();
}

bool flagSet(const QVariant &v) {
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t == QLatin1String("1") || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    }
    return v.toDouble() != 0;
}

// What a cell of a column shows for a value: a lookup's text, dots for a masked value, else the format.
QString shownText(const GridColumn &column, const QVariant &v) {
    if (column.masked)
        return isEmptyValue(v) ? QString() : QString(6, QChar(0x2022));
    if (!column.choices.isEmpty()) {
        for (const GridChoice &choice : column.choices)
            if (sameValue(choice.value, v))
                return choice.text;
    }
    return DataGrid::formatValue(v, column.format);
}

} // namespace

// The rows read so far of the grid's source; the view asks for the next page when it scrolls to the end.
// With inserts allowed, an empty new-row line follows the last row once the whole result is read.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QObject *parent) : QAbstractTableModel(parent) {}

    // Asked before an edit is taken (the row of the model); false refuses it.
    std::function<bool(int)> beforeEdit;

    void setColumns(const QList<GridColumn> &columns) {
        beginResetModel();
        m_columns = columns;
        endResetModel();
    }
    void setSource(std::shared_ptr<GridSource> source) {
        beginResetModel();
        m_source = std::move(source);
        m_rows.clear();
        m_newLine.clear();
        m_total = m_source ? m_source->rowCount() : 0;
        m_totals = m_source ? m_source->totals() : QVariantList();
        endResetModel();
        if (canFetchMore({}))
            fetchMore({});
    }
    void setPageSize(int rows) { m_page = qMax(1, rows); }
    void setInsertLine(bool on) {
        if (on == m_insertLine)
            return;
        const bool shown = complete();
        if (shown)
            on ? beginInsertRows({}, int(m_rows.size()), int(m_rows.size()))
               : beginRemoveRows({}, int(m_rows.size()), int(m_rows.size()));
        m_insertLine = on;
        m_newLine.clear();
        if (shown)
            on ? endInsertRows() : endRemoveRows();
    }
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

    bool canFetchMore(const QModelIndex &parent) const override {
        return !parent.isValid() && m_source && m_rows.size() < m_total;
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
    void setRowValues(int row, const QVariantList &values) {
        (isLine(row) ? m_newLine : m_rows[row]) = values;
        Q_EMIT dataChanged(index(row, 0), index(row, qMax(0, int(m_columns.size()) - 1)));
    }
    // The new-row line becomes a row of these values; an empty line follows it.
    void appendFromLine(const QVariantList &values) {
        const int row = int(m_rows.size());
        beginInsertRows({}, row, row);
        m_rows.append(values);
        ++m_total;
        m_newLine.clear();
        endInsertRows();
    }

    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid())
            return {};
        const QVariant v = value(index.row(), index.column());
        const GridColumn &column = m_columns.at(index.column());
        switch (role) {
        case Qt::DisplayRole:
            return shownText(column, v);
        case Qt::EditRole:
            return v;
        case Qt::CheckStateRole:
            if (column.format == GridColumn::Format::Flag)
                return flagSet(v) ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::DecorationRole:
            if (column.format == GridColumn::Format::Picture && !isEmptyValue(v)) {
                const QImage image = QImage::fromData(v.toByteArray());
                if (!image.isNull())
                    return QPixmap::fromImage(image.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            }
            return {};
        case Qt::TextAlignmentRole:
            return column.format == GridColumn::Format::Text || column.format == GridColumn::Format::Date ||
                           !column.choices.isEmpty()
                       ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                       : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
            return m_columns.at(section).caption;
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (!index.isValid() || !m_columns.at(index.column()).editable)
            return f;
        switch (m_columns.at(index.column()).format) {
        case GridColumn::Format::Flag:
            return f | Qt::ItemIsUserCheckable;
        case GridColumn::Format::Picture:
            return f; // a picture is edited by its window
        default:
            return f | Qt::ItemIsEditable;
        }
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override {
        if (!index.isValid() || !m_columns.at(index.column()).editable)
            return false;
        QVariant stored = value;
        if (role == Qt::CheckStateRole) {
            if (m_columns.at(index.column()).format != GridColumn::Format::Flag)
                return false;
            stored = value.toInt() == Qt::Checked ? 1 : 0;
        } else if (role != Qt::EditRole) {
            return false;
        }
        if (beforeEdit && !beforeEdit(index.row()))
            return false;
        // The edit may have posted another row: the line may have become a row and moved down.
        const int row = index.row() < rowCount() ? index.row() : rowCount() - 1;
        QVariantList &r = isLine(row) ? m_newLine : m_rows[row];
        while (r.size() < m_columns.size())
            r << QVariant();
        r[index.column()] = stored;
        Q_EMIT dataChanged(this->index(row, index.column()), this->index(row, index.column()));
        return true;
    }

private:
    void readRows(const QModelIndex &parent, int count) {
        const int first = int(m_rows.size());
        count = qMin(count, m_total - first);
        if (count <= 0)
            return;
        QList<QVariantList> page = m_source->rows(first, count);
        if (page.size() > count)
            page.resize(count);
        // A result that ended sooner than it said has no more rows.
        const int total = page.size() < count ? first + int(page.size()) : m_total;
        const int before = rowCount();
        const int after = first + int(page.size()) + (m_insertLine && first + page.size() >= total ? 1 : 0);
        if (after > before)
            beginInsertRows(parent, before, after - 1);
        m_rows.append(std::move(page));
        m_total = total;
        if (after > before)
            endInsertRows();
    }

    QList<GridColumn> m_columns;
    std::shared_ptr<GridSource> m_source;
    QVariantList m_totals;
    QList<QVariantList> m_rows;
    QVariantList m_newLine;
    bool m_insertLine = false;
    int m_total = 0;
    int m_page = 256;
};

// The filter row's boxes: every non-empty one must occur in its column's shown text. Masked columns are
// never compared; the new-row line always passes.
class GridFilter : public QSortFilterProxyModel {
public:
    explicit GridFilter(QObject *parent) : QSortFilterProxyModel(parent) {}

    void setTexts(const QStringList &texts, const QList<GridColumn> &columns) {
        m_texts = texts;
        m_masked.clear();
        for (const GridColumn &c : columns)
            m_masked << c.masked;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override {
        if (static_cast<const GridModel *>(sourceModel())->isLine(row))
            return true;
        for (int c = 0; c < m_texts.size(); ++c) {
            if (m_texts.at(c).isEmpty() || (c < m_masked.size() && m_masked.at(c)))
                continue;
            const QString shown = sourceModel()->index(row, c, parent).data(Qt::DisplayRole).toString();
            if (!shown.contains(m_texts.at(c), Qt::CaseInsensitive))
                return false;
        }
        return true;
    }

private:
    QStringList m_texts;
    QList<bool> m_masked;
};

// The shown rows gathered by one column's value, in the order each value first appears, each group
// followed by a line with its sums of the Sum columns. The new-row line stays last.
class GridGroups : public QAbstractTableModel {
public:
    GridGroups(QObject *parent, const DataGrid *grid) : QAbstractTableModel(parent), m_grid(grid) {}

    void setSource(QAbstractItemModel *source, int groupColumn, const GridModel *rows, const GridFilter *filter) {
        beginResetModel();
        if (m_source)
            QObject::disconnect(m_source, nullptr, this, nullptr);
        m_source = source;
        m_column = groupColumn;
        m_rows = rows;
        m_filter = filter;
        build(m_entries, m_sums);
        endResetModel();
        if (!source)
            return;
        const auto reset = [this] { rebuild(true); };
        connect(source, &QAbstractItemModel::modelReset, this, reset);
        connect(source, &QAbstractItemModel::layoutChanged, this, reset);
        connect(source, &QAbstractItemModel::rowsInserted, this, reset);
        connect(source, &QAbstractItemModel::rowsRemoved, this, reset);
        connect(source, &QAbstractItemModel::dataChanged, this, [this] { rebuild(false); });
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_entries.size()); }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() || !m_source ? 0 : m_source->columnCount();
    }
    // The shown row of a line (-1 for a sum line) and the line of a shown row.
    int toShown(int row) const { return row >= 0 && row < m_entries.size() ? m_entries.at(row).row : -1; }
    int fromShown(int shown) const {
        for (int i = 0; i < m_entries.size(); ++i)
            if (m_entries.at(i).row == shown)
                return i;
        return -1;
    }

    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid())
            return {};
        const Entry &e = m_entries.at(index.row());
        if (e.row >= 0)
            return m_source->index(e.row, index.column()).data(role);
        const GridColumn &column = m_grid->columns().at(index.column());
        switch (role) {
        case Qt::DisplayRole:
            if (index.column() == m_column)
                return m_source->index(e.first, m_column).data(Qt::DisplayRole);
            if (column.footer == GridColumn::Footer::Sum)
                return DataGrid::formatValue(m_sums.at(e.group).at(index.column()), column.format);
            return {};
        case Qt::FontRole: {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        case Qt::TextAlignmentRole:
            return m_source->index(e.first, index.column()).data(role);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        return m_source ? m_source->headerData(section, orientation, role) : QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        const Entry &e = m_entries.at(index.row());
        return e.row >= 0 ? m_source->index(e.row, index.column()).flags() : Qt::ItemIsEnabled;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override {
        if (!index.isValid() || m_entries.at(index.row()).row < 0)
            return false;
        return m_source->setData(m_source->index(m_entries.at(index.row()).row, index.column()), value, role);
    }

private:
    struct Entry {
        int row;   // the shown row, -1 for a group's sum line
        int group; // the group's number
        int first; // the group's first shown row
        bool operator==(const Entry &) const = default;
    };

    bool isLine(int shown) const {
        const int model = m_filter ? m_filter->mapToSource(m_filter->index(shown, 0)).row() : shown;
        return m_rows->isLine(model);
    }
    void build(QList<Entry> &entries, QList<QVariantList> &sums) const {
        entries.clear();
        sums.clear();
        if (!m_source)
            return;
        QVariantList keys;
        QList<QList<int>> members;
        int line = -1;
        const int columns = m_source->columnCount();
        for (int r = 0; r < m_source->rowCount(); ++r) {
            if (isLine(r)) {
                line = r;
                continue;
            }
            const QVariant key = m_source->index(r, m_column).data(Qt::EditRole);
            int g = 0;
            while (g < keys.size() && !sameValue(keys.at(g), key))
                ++g;
            if (g == keys.size()) {
                keys << key;
                members << QList<int>();
                QVariantList zero;
                for (int c = 0; c < columns; ++c)
                    zero << 0.0;
                sums << zero;
            }
            members[g] << r;
            for (int c = 0; c < columns; ++c)
                sums[g][c] = sums[g][c].toDouble() + m_source->index(r, c).data(Qt::EditRole).toDouble();
        }
        for (int g = 0; g < keys.size(); ++g) {
            for (int r : members.at(g))
                entries << Entry{r, g, members.at(g).first()};
            entries << Entry{-1, g, members.at(g).first()};
        }
        if (line >= 0)
            entries << Entry{line, -1, line};
    }
    void rebuild(bool reset) {
        QList<Entry> entries;
        QList<QVariantList> sums;
        build(entries, sums);
        if (reset || entries != m_entries) {
            beginResetModel();
            m_entries = entries;
            m_sums = sums;
            endResetModel();
            return;
        }
        m_sums = sums;
        if (!m_entries.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(m_entries.size()) - 1, columnCount() - 1));
    }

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
    GridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        const GridColumn &column = m_grid->columns().at(index.column());
        if (!column.choices.isEmpty()) {
            auto *combo = new QComboBox(parent);
            combo->setObjectName(QStringLiteral("lookup_") + column.field);
            for (const GridChoice &choice : column.choices)
                combo->addItem(choice.text, choice.value);
            return combo;
        }
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            if (column.maxLength > 0)
                line->setMaxLength(column.maxLength);
            if (column.masked)
                line->setEchoMode(QLineEdit::Password);
        }
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            const QVariant v = index.data(Qt::EditRole);
            int found = -1;
            for (int i = 0; i < combo->count() && found < 0; ++i)
                if (sameValue(combo->itemData(i), v))
                    found = i;
            combo->setCurrentIndex(found);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            if (combo->currentIndex() >= 0 && !sameValue(combo->currentData(), index.data(Qt::EditRole)))
                model->setData(index, combo->currentData(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
                auto *editor = qobject_cast<QWidget *>(object);
                Q_EMIT const_cast<GridDelegate *>(this)->commitData(editor);
                Q_EMIT const_cast<GridDelegate *>(this)->closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_grid->advance();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    DataGrid *m_grid;
};

DataGrid::DataGrid(QWidget *parent) : QWidget(parent) {
    m_model = new GridModel(this);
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
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::onCurrentChanged);

    m_filterStrip = new QWidget(this);
    m_filterStrip->setObjectName(QStringLiteral("filterRow"));
    m_footerStrip = new QWidget(this);
    m_footerStrip->setObjectName(QStringLiteral("footer"));

    auto *navigator = new QWidget(this);
    auto *navLayout = new QHBoxLayout(navigator);
    navLayout->setContentsMargins(0, 0, 0, 0);
    auto button = [&](QToolButton *&member, const char *name, const QString &text) {
        member = new QToolButton(navigator);
        member->setObjectName(QString::fromLatin1(name));
        member->setText(text);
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
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (currentRow() >= rowCount() && currentRow() >= 0)
            return; // on the new-row line
        if (currentRow() + 1 >= rowCount() && m_model->canFetchMore({}))
            m_model->fetchMore({});
        setCurrentRow(qMin(rowCount() - 1, currentRow() + 1));
    });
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

int DataGrid::rowCount() const {
    return shown()->rowCount() - (m_model->hasLine() ? 1 : 0);
}
QAbstractItemModel *DataGrid::shown() const {
    return m_filterOn ? static_cast<QAbstractItemModel *>(m_filter) : m_model;
}
QAbstractItemModel *DataGrid::viewModel() const {
    return m_groupColumn >= 0 ? static_cast<QAbstractItemModel *>(m_groups) : shown();
}

int DataGrid::viewToShown(int viewRow) const {
    return m_groupColumn >= 0 ? m_groups->toShown(viewRow) : viewRow;
}
int DataGrid::shownToView(int shownRow) const {
    return m_groupColumn >= 0 ? m_groups->fromShown(shownRow) : shownRow;
}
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

void DataGrid::installModel() {
    // Ungrouped, the groups stop following the rows.
    m_groups->setSource(m_groupColumn >= 0 ? shown() : nullptr, m_groupColumn, m_model,
                        m_filterOn ? m_filter : nullptr);
    if (m_view->model() != viewModel()) {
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

QVariant DataGrid::value(int row, int column) const {
    const int model = modelRow(row);
    return model >= 0 && model < m_model->rowCount() ? m_model->value(model, column) : QVariant();
}

QString DataGrid::text(int row, int column) const {
    return shown()->index(row, column).data(Qt::DisplayRole).toString();
}

void DataGrid::setFilter(int column, const QString &text) {
    if (column >= 0 && column < m_filterBoxes.size())
        m_filterBoxes.at(column)->setText(text);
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
    return m_columns.at(column).footer == GridColumn::Footer::Count ? formatValue(v, GridColumn::Format::Integer)
                                                                    : formatValue(v, m_columns.at(column).format);
}

int DataGrid::currentRow() const {
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? viewToShown(current.row()) : -1;
}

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

void DataGrid::onCurrentChanged(const QModelIndex &current, const QModelIndex &previous) {
    if (m_restoring)
        return;
    if (current.isValid() && previous.isValid() && current.row() == previous.row())
        return;
    const int previousRow = previous.isValid() ? modelRow(viewToShown(previous.row())) : -1;
    if (m_editRow >= 0 && previousRow == m_editRow && !m_posting) {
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

void DataGrid::setInsertAllowed(bool allowed) {
    if (!allowed)
        cancelEdits();
    m_insertAllowed = allowed;
    m_model->setInsertLine(allowed);
    m_insert->setEnabled(allowed);
    m_insert->setVisible(allowed);
    updateFooter();
}

void DataGrid::setNewRowDefaults(const QVariantMap &defaults) {
    m_defaults = defaults;
}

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

void DataGrid::clearEditState() {
    m_editRow = -1;
    m_editNew = false;
    m_typed = false;
    m_edits.clear();
    m_original.clear();
}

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
    if (m_editNew) {
        for (auto it = m_defaults.cbegin(); it != m_defaults.cend(); ++it)
            if (!changed.contains(it.key()))
                changed.insert(it.key(), it.value());
    }
    PostResult result;
    m_posting = true;
    const int shownRow = m_editNew ? rowCount() : shownOfModel(m_editRow);
    if (m_postHandler)
        result = m_postHandler(shownRow, changed, m_editNew);
    if (!result.refusal.isEmpty()) {
        showWarning(this, QStringLiteral("D I K K A T"), result.refusal);
        m_posting = false;
        return false;
    }
    const int row = m_editRow;
    const bool isNew = m_editNew;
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

bool DataGrid::editing() const {
    return m_editRow >= 0 && (m_editNew ? m_typed : !m_edits.isEmpty());
}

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

void DataGrid::setGroupColumn(int column) {
    m_groupColumn = column >= 0 && column < m_columns.size() ? column : -1;
    if (m_groupColumn >= 0)
        m_model->fetchAll();
    installModel();
}

int DataGrid::groupColumn() const {
    return m_groupColumn;
}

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
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    switch (format) {
    case GridColumn::Format::Text:
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        return value.toString();
    case GridColumn::Format::Number: {
        QString s = turkish.toString(value.toDouble(), 'f', 2);
        const QChar point = turkish.decimalPoint().front();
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
        QDate day = value.toDate();
        if (!day.isValid())
            day = value.toDateTime().date();
        if (!day.isValid())
            day = QDate::fromString(value.toString().left(10), Qt::ISODate);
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

void DataGrid::updateFooter() {
    m_footer.clear();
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
        m_footer << figure;
        if (c < m_footerLabels.size())
            m_footerLabels.at(c)->setText(footerText(c));
    }
}

} // namespace molvet
