#include "name_grid.h"

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <utility>

namespace molvet {

namespace {

// Widths measured once per distinct text (`known`): the lines of a table share their products, prices,
// times and waiters, and shaping a text is what measuring it costs.
template <typename Measure> int knownWidth(QHash<QString, int> &known, const QString &text, Measure measure) {
    auto it = known.constFind(text);
    if (it == known.cend())
        it = known.insert(text, measure());
    return *it;
}

// The width of a name with its padding, measured once per distinct name.
int nameWidth(const QFontMetrics &fm, int padding, const QString &name, QHash<QString, int> &names) {
    return knownWidth(names, name, [&] { return fm.horizontalAdvance(name) + padding; });
}

// A cell whose size comes from its text alone: a text, no font, icon, check box or size of its own.
bool textOnly(const QModelIndex &index, const QVariant &text) {
    if (text.metaType().id() != QMetaType::QString)
        return false;
    for (const int role : {Qt::FontRole, Qt::DecorationRole, Qt::CheckStateRole, Qt::SizeHintRole})
        if (index.data(role).isValid())
            return false;
    return true;
}

} // namespace

NameGrid::NameGrid(Rows rows, QList<int> giveWay, QWidget *parent)
    : QTableView(parent), m_rows(rows), m_giveWay(std::move(giveWay)) {
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(NarrowColumn / 2);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void NameGrid::forgetWidths() {
    m_appended = {};
    m_each = {};
}

void NameGrid::rowChanged(int r) {
    if (r < m_each.rows.size())
        m_each.rows[r].clear();
}

// The width the cell at (row, column) asks for, the grid line included.
int NameGrid::cellWidth(int row, int column) const {
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = model()->index(row, column, rootIndex());
    const int hint = itemDelegateForIndex(index)->sizeHint(option, index).width();
    return showGrid() ? hint + 1 : hint;
}

// The width the cells of `column` in rows [from, to) ask for, the grid line included, as
// sizeHintForColumn measures a whole column. Cells that differ only in their text ask for the width of
// their text, measured once and kept in `byText` (which belongs to this column and this grid's font and
// style).
int NameGrid::rowsWidth(int column, int from, int to, TextWidths &byText) const {
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int hint = 0;
    for (int r = from; r < to; ++r) {
        if (isRowHidden(r))
            continue;
        const QModelIndex index = model()->index(r, column, rootIndex());
        const QAbstractItemDelegate *delegate = itemDelegateForIndex(index);
        const auto measure = [&] { return delegate->sizeHint(option, index).width(); };
        const QVariant text = index.data(Qt::DisplayRole);
        hint = std::max(hint, delegate == itemDelegate() && textOnly(index, text)
                                  ? knownWidth(byText, text.toString(), measure)
                                  : measure());
    }
    return showGrid() ? hint + 1 : hint;
}

// The room the style gives a cell's text on either side of a product name, and a little air.
int NameGrid::namePadding() const {
    return 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 6;
}

// What the cells ask for, per column, measured whole: for the name, the width of its longest text with
// its padding (all rows, not only those in view); for the others, the width their cells ask for
// (sizeHintForColumn; 0 for a column hidden, unless hiddenMeasured names it).
QList<int> NameGrid::measuredContents(const QList<int> &hiddenMeasured) const {
    const QAbstractItemModel *cells = model();
    QList<int> widths(cells->columnCount(), 0);
    if (widths.isEmpty())
        return widths;
    const QFontMetrics fm(font());
    const int padding = namePadding();
    TextWidths names;
    for (int r = 0; r < cells->rowCount(); ++r)
        widths[0] = std::max(widths[0], nameWidth(fm, padding, cells->index(r, 0).data().toString(), names));
    for (int c = 1; c < widths.size(); ++c)
        if (!isColumnHidden(c) || hiddenMeasured.contains(c))
            widths[c] = sizeHintForColumn(c);
    return widths;
}

// The same, kept from one fitting to the next: rows measured before are not measured again (rows
// appended since are, and their widths raise the kept ones). Every column is measured, hidden or not, so
// that a column shown again has its width. When the font or style changed, the grid is measured whole
// again; where the view measures a column over part of its rows only (more rows than its header's resize
// precision), it is measured as the view measures it.
QList<int> NameGrid::appendedRowsContents(const QList<int> &hiddenMeasured) {
    const QAbstractItemModel *cells = model();
    const int rows = cells->rowCount(), columns = cells->columnCount();
    const int precision = horizontalHeader()->resizeContentsPrecision();
    MeasuredRows &kept = m_appended;
    if (precision > 0 && rows > precision) {
        kept = {};
        return measuredContents(hiddenMeasured);
    }
    if (kept.rows <= 0 || kept.rows > rows || kept.widths.size() != columns || kept.font != font() ||
        kept.style != style()) {
        kept = {};
        kept.font = font();
        kept.style = style();
        kept.widths = QList<int>(columns, 0);
        kept.texts = QList<TextWidths>(columns);
    }
    if (kept.rows < rows || kept.rows == 0) {
        const QFontMetrics fm(font());
        const int padding = namePadding();
        for (int r = kept.rows; r < rows; ++r)
            kept.widths[0] =
                std::max(kept.widths[0], nameWidth(fm, padding, cells->index(r, 0).data().toString(), kept.texts[0]));
        for (int c = 1; c < columns; ++c)
            kept.widths[c] = std::max(kept.widths[c], rowsWidth(c, kept.rows, rows, kept.texts[c]));
        kept.rows = rows;
    }
    return kept.widths;
}

// measuredContents from the widths of the rows kept: the name's width with its padding, the other cells'
// as sizeHintForColumn measures them (every row, while there are no more rows than the header's resize
// precision; otherwise the grid is measured as the view measures it).
QList<int> NameGrid::eachRowContents(const QList<int> &leftOut) {
    const QAbstractItemModel *cells = model();
    const int rows = cells->rowCount(), columns = cells->columnCount();
    if (columns == 0)
        return {};
    const int precision = horizontalHeader()->resizeContentsPrecision();
    MeasuredEachRow &kept = m_each;
    if (precision <= 0 || rows > precision) {
        kept = {};
        return measuredContents(leftOut);
    }
    if (kept.font != font()) {
        kept = {};
        kept.font = font();
    }
    kept.rows.resize(rows);
    const QFontMetrics fm(font());
    const int padding = namePadding();
    // A column without rows asks for its grid line alone, as sizeHintForColumn gives it.
    QList<int> widths(columns, showGrid() ? 1 : 0);
    widths[0] = 0;
    for (int r = 0; r < rows; ++r) {
        QList<int> &row = kept.rows[r];
        if (row.size() != columns) {
            row = QList<int>(columns, 0);
            row[0] = fm.horizontalAdvance(cells->index(r, 0).data().toString()) + padding;
            for (int c = 1; c < columns; ++c)
                row[c] = cellWidth(r, c);
        }
        for (int c = 0; c < columns; ++c)
            widths[c] = std::max(widths[c], row[c]);
    }
    for (int c = 1; c < columns; ++c)
        if (isColumnHidden(c) && !leftOut.contains(c))
            widths[c] = 0;
    return widths;
}

// The captions' widths are measured again only when the header's font, style, minimum or captions
// changed.
void NameGrid::keepCaptions() {
    const QHeaderView *header = horizontalHeader();
    header->ensurePolished();
    const QAbstractItemModel *cells = model();
    QStringList captions;
    for (int c = 0; c < cells->columnCount(); ++c)
        captions << cells->headerData(c, Qt::Horizontal).toString();
    CaptionWidths &kept = m_captions;
    if (captions != kept.captions || header->font() != kept.font || header->style() != kept.style ||
        header->minimumSectionSize() != kept.minimum) {
        kept.captions = captions;
        kept.font = header->font();
        kept.style = header->style();
        kept.minimum = header->minimumSectionSize();
        kept.widths = QList<int>(captions.size(), -1);
    }
}

// The width the header asks for section c while the section is shown (sectionSizeHint). A section
// hidden when it is first asked for is shown while it is measured.
int NameGrid::captionWidth(int c) {
    QList<int> &widths = m_captions.widths;
    if (widths.value(c, -1) < 0) {
        const bool hidden = isColumnHidden(c);
        if (hidden)
            setColumnHidden(c, false);
        widths[c] = horizontalHeader()->sectionSizeHint(c);
        if (hidden)
            setColumnHidden(c, true);
    }
    return widths[c];
}

// The columns left out by the last fitting count as shown while the grid is fitted, and a column is
// shown or hidden only where the fitting changes that (a section shown or hidden lays the grid out anew).
void NameGrid::fit() {
    const QAbstractItemModel *cells = model();
    QHeaderView *header = horizontalHeader();
    const int available = viewport()->width();
    if (!cells || available <= 0)
        return;
    keepCaptions();
    const auto hidden = [&](int c) { return isColumnHidden(c) && !m_leftOut.contains(c); };
    QList<int> nowLeftOut;
    const QList<int> contents =
        m_rows == Rows::AppendedRows ? appendedRowsContents(m_leftOut) : eachRowContents(m_leftOut);
    const int name = std::max(captionWidth(0), contents.value(0));
    QList<int> widths(cells->columnCount(), 0);
    int others = 0;
    for (int c = 1; c < cells->columnCount(); ++c) {
        if (hidden(c))
            continue;
        widths[c] = std::max({captionWidth(c), contents.value(c), header->minimumSectionSize()});
        others += widths[c];
    }
    // What the name and the others need beyond the grid's width comes off the others, in order.
    int excess = name + others - available;
    for (int c : m_giveWay) {
        if (excess <= 0)
            break;
        if (c <= 0 || c >= widths.size() || hidden(c))
            continue;
        const int narrowest = std::max({NarrowColumn, header->minimumSectionSize(), captionWidth(c)});
        const int cut = std::min(excess, std::max(0, widths[c] - narrowest));
        widths[c] -= cut;
        excess -= cut;
    }
    // Even at their captions' widths the others do not leave the name its room: they are left out, in
    // the same order, until it has it.
    for (int c : m_giveWay) {
        if (excess <= 0)
            break;
        if (c <= 0 || c >= widths.size() || hidden(c))
            continue;
        excess -= widths[c];
        nowLeftOut.append(c);
    }
    for (int c : m_leftOut)
        if (!nowLeftOut.contains(c))
            setColumnHidden(c, false);
    for (int c : nowLeftOut)
        setColumnHidden(c, true);
    m_leftOut = nowLeftOut;
    int given = 0;
    for (int c = 1; c < cells->columnCount(); ++c)
        if (!isColumnHidden(c)) {
            header->resizeSection(c, widths[c]);
            given += header->sectionSize(c);
        }
    // The name gets what is left, which is its own width or more unless every other column is down to its
    // narrowest.
    header->resizeSection(0, std::max(header->minimumSectionSize(), available - given));
}

} // namespace molvet
