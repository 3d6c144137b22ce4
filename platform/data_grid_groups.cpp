/*
 * Rearranges the rows of another table model into groups, each followed by a sum line, holding
 * only row numbers and sums of its own. build makes the entries, and the other methods look one up
 * and pass the call on to the source at its row. The source's signals lead back to rebuild, which
 * keeps the entries in step.
 */
#include "data_grid_parts.h"

#include <QFont>

namespace molvet {

using namespace gridvalues;

void GridGroups::setSource(QAbstractItemModel *source, int groupColumn, const GridModel *rows,
                           const GridFilter *filter) {
    beginResetModel();
    // The old connections go first; otherwise setting the same source twice would rebuild twice
    // for each signal.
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
    // A changed value often leaves the grouping as it was, so this signal alone lets rebuild do
    // without a reset.
    connect(source, &QAbstractItemModel::dataChanged, this, [this] { rebuild(false); });
}

int GridGroups::fromShown(int shown) const {
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).row == shown)
            return i;
    return -1;
}

QVariant GridGroups::data(const QModelIndex &index, int role) const {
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

Qt::ItemFlags GridGroups::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Entry &e = m_entries.at(index.row());
    return e.row >= 0 ? m_source->index(e.row, index.column()).flags() : Qt::ItemIsEnabled;
}

bool GridGroups::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || m_entries.at(index.row()).row < 0)
        return false;
    // No signal is sent from here: the source's own dataChanged comes back through rebuild.
    return m_source->setData(m_source->index(m_entries.at(index.row()).row, index.column()), value, role);
}

bool GridGroups::isLine(int shown) const {
    // With a filter the shown rows are the filter's and must be mapped to the model's; without one
    // the numbers agree.
    const int model = m_filter ? m_filter->mapToSource(m_filter->index(shown, 0)).row() : shown;
    return m_rows->isLine(model);
}

// For the keys A, B, A in shown rows 0 to 2 the entries are 0, 2, sum, 1, sum. Keys are matched
// with sameValue, so 1 and "1" share a group and nulls gather in one. The new-row line stays out
// of groups and sums and is added last with group -1.
void GridGroups::build(QList<Entry> &entries, QList<QVariantList> &sums) const {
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
        // Every column is summed, text that is no number adding 0; data shows only the Sum
        // columns.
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

void GridGroups::rebuild(bool reset) {
    QList<Entry> entries;
    QList<QVariantList> sums;
    build(entries, sums);
    // An edit in the grouped column can move a row to another group, which needs a reset.
    // Otherwise the lines stay put and one dataChanged covers them all, as a sum line may have
    // changed along with the edited row.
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

} // namespace molvet
