#include "data_grid.h"

#include <algorithm>

#include <QAbstractTableModel>
#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace molvet {

namespace {

bool isEmptyValue(const QVariant &v) {
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

// The rows read so far of the grid's source; the view asks for the next page when it scrolls to the end.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QObject *parent) : QAbstractTableModel(parent) {}

    void setColumns(const QList<GridColumn> &columns) {
        beginResetModel();
        m_columns = columns;
        endResetModel();
    }
    void setSource(std::shared_ptr<GridSource> source) {
        beginResetModel();
        m_source = std::move(source);
        m_rows.clear();
        m_total = m_source ? m_source->rowCount() : 0;
        m_totals = m_source ? m_source->totals() : QVariantList();
        endResetModel();
        if (canFetchMore({}))
            fetchMore({});
    }
    void setPageSize(int rows) { m_page = qMax(1, rows); }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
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
        const QVariantList &r = m_rows.at(row);
        return column < r.size() ? r.at(column) : QVariant();
    }
    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid())
            return {};
        const QVariant v = value(index.row(), index.column());
        const GridColumn::Format format = m_columns.at(index.column()).format;
        switch (role) {
        case Qt::DisplayRole:
            return DataGrid::formatValue(v, format);
        case Qt::EditRole:
            return v;
        case Qt::TextAlignmentRole:
            return format == GridColumn::Format::Text || format == GridColumn::Format::Date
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
        if (index.isValid() && m_columns.at(index.column()).editable)
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override {
        if (!index.isValid() || role != Qt::EditRole || !m_columns.at(index.column()).editable)
            return false;
        QVariantList &r = m_rows[index.row()];
        while (r.size() <= index.column())
            r << QVariant();
        r[index.column()] = value;
        Q_EMIT dataChanged(index, index);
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
        if (page.isEmpty()) {
            // The result ended sooner than it said: it has no more rows.
            m_total = first;
            return;
        }
        beginInsertRows(parent, first, first + int(page.size()) - 1);
        m_rows.append(std::move(page));
        endInsertRows();
        if (m_rows.size() < first + count)
            m_total = int(m_rows.size());
    }

    QList<GridColumn> m_columns;
    std::shared_ptr<GridSource> m_source;
    QVariantList m_totals;
    QList<QVariantList> m_rows;
    int m_total = 0;
    int m_page = 256;
};

// The filter row's boxes: every non-empty one must occur in its column's shown text.
class GridFilter : public QSortFilterProxyModel {
public:
    explicit GridFilter(QObject *parent) : QSortFilterProxyModel(parent) {}

    void setTexts(const QStringList &texts) {
        m_texts = texts;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override {
        for (int c = 0; c < m_texts.size(); ++c) {
            if (m_texts.at(c).isEmpty())
                continue;
            const QString shown = sourceModel()->index(row, c, parent).data(Qt::DisplayRole).toString();
            if (!shown.contains(m_texts.at(c), Qt::CaseInsensitive))
                return false;
        }
        return true;
    }

private:
    QStringList m_texts;
};

DataGrid::DataGrid(QWidget *parent) : QWidget(parent) {
    m_model = new GridModel(this);
    // The filter model is put between the rows and the view only while a filter is set: it follows
    // every page read at a cost that grows with the rows read so far.
    m_filter = new GridFilter(this);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("view"));
    m_view->setModel(m_model);
    m_view->setSortingEnabled(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_view->verticalHeader()->hide();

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
    button(m_delete, "navDelete", QStringLiteral("−"));
    navLayout->addStretch();
    m_delete->setEnabled(false);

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
        if (currentRow() + 1 >= rowCount() && m_model->canFetchMore({}))
            m_model->fetchMore({});
        setCurrentRow(qMin(rowCount() - 1, currentRow() + 1));
    });
    connect(m_last, &QToolButton::clicked, this, [this] {
        fetchAll();
        setCurrentRow(rowCount() - 1);
    });
    connect(m_delete, &QToolButton::clicked, this, [this] {
        if (currentRow() >= 0)
            Q_EMIT deleteRequested(currentRow());
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &) {
        updateFooter();
        const QModelIndex shown = m_filterOn ? m_filter->mapFromSource(from) : from;
        Q_EMIT cellEdited(shown.row(), from.column(), m_model->value(from.row(), from.column()));
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { updateFooter(); });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeStrips(); });
    connect(m_view->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { placeStrips(); });
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeStrips(); });
}

DataGrid::~DataGrid() = default;

void DataGrid::setColumns(const QList<GridColumn> &columns) {
    m_columns = columns;
    m_model->setColumns(columns);
    rebuildStrips();
    applyFilter();
}

int DataGrid::column(const QString &field) const {
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void DataGrid::setSource(std::shared_ptr<GridSource> source) {
    m_model->setSource(std::move(source));
    // A source that cannot give its totals is read whole, so that the footer is right.
    if (m_model->source() && !m_model->complete() && m_model->totals().isEmpty())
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
    return shown()->rowCount();
}
QAbstractItemModel *DataGrid::shown() const {
    return m_filterOn ? static_cast<QAbstractItemModel *>(m_filter) : m_model;
}

int DataGrid::loadedRows() const {
    return m_model->rowCount();
}
int DataGrid::totalRows() const {
    return m_model->total();
}

void DataGrid::fetchAll() {
    m_model->fetchAll();
}

QVariant DataGrid::value(int row, int column) const {
    const QModelIndex source =
        m_filterOn ? m_filter->mapToSource(m_filter->index(row, column)) : m_model->index(row, column);
    return source.isValid() ? m_model->value(source.row(), column) : QVariant();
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
    return current.isValid() ? current.row() : -1;
}

void DataGrid::setCurrentRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    const int col = qMax(0, m_view->currentIndex().column());
    m_view->setCurrentIndex(shown()->index(row, col));
}

void DataGrid::setDeleteAllowed(bool allowed) {
    m_delete->setEnabled(allowed);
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
    m_filter->setTexts(texts);
    if (any != m_filterOn) {
        m_filterOn = any;
        m_filter->setSourceModel(any ? m_model : nullptr);
        QItemSelectionModel *old = m_view->selectionModel();
        m_view->setModel(shown());
        delete old;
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
