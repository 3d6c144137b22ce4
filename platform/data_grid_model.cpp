/*
 * Holds the rows read so far from a GridSource and turns their raw values into what a view shows
 * and edits. setSource starts a result and reads its first page; later pages come through
 * fetchMore and readRows. The new-row line is kept apart in m_newLine and counts as a row only
 * while complete() holds, so row counts depend on m_rows, m_total and m_insertLine together.
 * Changes to these must stay between the matching begin and end calls.
 */
#include "data_grid_parts.h"

#include <QImage>
#include <QPixmap>
#include <QScopedValueRollback>

namespace molvet {

namespace gridvalues {

bool isEmptyValue(const QVariant &v) {
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// A null is the same only as another null, so it does not match 0. The text comparison is what
// lets 1 match "1".
bool sameValue(const QVariant &a, const QVariant &b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b || a.toString() == b.toString();
}

// Text counts as set only when it is 1 or True, with blanks and letter case ignored, so the text
// "2" is unset while the number 2 is set. A null converts to 0 and is unset.
bool flagSet(const QVariant &v) {
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t == QLatin1String("1") || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    }
    return v.toDouble() != 0;
}

QString shownText(const GridColumn &column, const QVariant &v) {
    // The number of dots is fixed, so the shown text does not tell how long the value is.
    if (column.masked)
        return isEmptyValue(v) ? QString() : QString(6, QChar(0x2022));
    if (!column.choices.isEmpty()) {
        // A value that matches no choice falls through and is shown by the column's format.
        for (const GridChoice &choice : column.choices)
            if (sameValue(choice.value, v))
                return choice.text;
    }
    return DataGrid::formatValue(v, column.format);
}

} // namespace gridvalues

using namespace gridvalues;

void GridModel::setColumns(const QList<GridColumn> &columns) {
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void GridModel::setSource(std::shared_ptr<GridSource> source) {
    beginResetModel();
    m_source = std::move(source);
    m_rows.clear();
    m_newLine.clear();
    m_total = m_source ? m_source->rowCount() : 0;
    m_totals = m_source ? m_source->totals() : QVariantList();
    endResetModel();
    // The first page is read only after the reset has ended, because readRows announces its rows
    // as inserts, which may not be nested in a reset. An empty result has nothing to fetch and is
    // complete at once.
    if (canFetchMore({}))
        fetchMore({});
}

void GridModel::setInsertLine(bool on) {
    if (on == m_insertLine)
        return;
    // While rows are still unread the line is not shown, so switching it needs no signals;
    // readRows adds it with the last page.
    const bool shown = complete();
    if (shown)
        on ? beginInsertRows({}, int(m_rows.size()), int(m_rows.size()))
           : beginRemoveRows({}, int(m_rows.size()), int(m_rows.size()));
    m_insertLine = on;
    m_newLine.clear();
    if (shown)
        on ? endInsertRows() : endRemoveRows();
}

void GridModel::setRowValues(int row, const QVariantList &values) {
    (isLine(row) ? m_newLine : m_rows[row]) = values;
    Q_EMIT dataChanged(index(row, 0), index(row, qMax(0, int(m_columns.size()) - 1)));
}

void GridModel::appendFromLine(const QVariantList &values) {
    // The row is inserted before the line, which moves down with what it held; only then is the line
    // emptied, as a change of its own, so that every model and view over this one sees it.
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.append(values);
    // The total grows along with the rows; otherwise it would no longer match what has been read.
    ++m_total;
    endInsertRows();
    const bool held = !m_newLine.isEmpty();
    m_newLine.clear();
    if (held && hasLine())
        Q_EMIT dataChanged(index(row + 1, 0), index(row + 1, qMax(0, int(m_columns.size()) - 1)));
}

QVariant GridModel::data(const QModelIndex &index, int role) const {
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
            // The picture is decoded anew at each request. Bytes that give no image show nothing,
            // and others are fitted into 48 by 48 with their proportions kept: 960 by 480 becomes
            // 48 by 24.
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

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || !m_columns.at(index.column()).editable)
        return f;
    switch (m_columns.at(index.column()).format) {
    case GridColumn::Format::Flag:
        // A flag is changed by its check box, which arrives in setData as CheckStateRole, so it
        // gets no editor.
        return f | Qt::ItemIsUserCheckable;
    case GridColumn::Format::Picture:
        return f; // a picture is edited by its window
    default:
        return f | Qt::ItemIsEditable;
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || !m_columns.at(index.column()).editable)
        return false;
    QVariant stored = value;
    if (role == Qt::CheckStateRole) {
        if (m_columns.at(index.column()).format != GridColumn::Format::Flag)
            return false;
        // Qt::Checked is 2 but the row stores 1; a partly checked state is stored as 0.
        stored = value.toInt() == Qt::Checked ? 1 : 0;
    } else if (role != Qt::EditRole) {
        return false;
    }
    if (beforeEdit && !beforeEdit(index.row()))
        return false;
    // The edit may have posted another row: the line may have become a row and moved down.
    const int row = index.row() < rowCount() ? index.row() : rowCount() - 1;
    QVariantList &r = isLine(row) ? m_newLine : m_rows[row];
    // A row may hold fewer values than there are columns, and the empty line holds none, so it is
    // filled with nulls up to the column being written.
    while (r.size() < m_columns.size())
        r << QVariant();
    r[index.column()] = stored;
    Q_EMIT dataChanged(this->index(row, index.column()), this->index(row, index.column()));
    return true;
}

void GridModel::readRows(const QModelIndex &parent, int count) {
    if (m_reading)
        return;
    const QScopedValueRollback<bool> reading(m_reading, true);
    const int first = int(m_rows.size());
    // The last page is cut to what is left: with 256 of 300 rows read, a request for 256 becomes
    // 44.
    count = qMin(count, m_total - first);
    if (count <= 0)
        return;
    QList<QVariantList> page = m_source->rows(first, count);
    if (page.size() > count)
        page.resize(count);
    // A result that ended sooner than it said has no more rows.
    const int total = page.size() < count ? first + int(page.size()) : m_total;
    const int before = rowCount();
    // The line appears in the same insert as the last page, because complete() turns true there.
    // With 256 rows read and the last 44 arriving, after is 301 and rows 256 to 300 are inserted.
    // If only 40 arrive, the total drops to 296 and after is 297.
    const int after = first + int(page.size()) + (m_insertLine && first + page.size() >= total ? 1 : 0);
    if (after > before)
        beginInsertRows(parent, before, after - 1);
    m_rows.append(std::move(page));
    // This is set even when nothing was inserted, so that canFetchMore turns false after an empty
    // page and the asking ends.
    m_total = total;
    if (after > before)
        endInsertRows();
}

} // namespace molvet
