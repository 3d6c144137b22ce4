/*
 * Reads the data behind the charts and shapes it for the grids beside them. A query method turns
 * database records into ChartRow or AverageRow values; chartGridRows and averageGridRows then pair
 * those values with field names and arrange them by a column list. The field names in the lists,
 * the aliases in the SQL and the names used in the row builders have to agree. Nothing is cached
 * except the column lists, which are built once and handed out by reference.
 */
#include "chart_queries.h"

#include "app/db/db.h"
#include "app/db/record.h"

namespace molvet {

namespace {

// A day of a period; an empty field binds NULL, which no day lies between.
QVariant periodDay(const QDate &day) {
    // The NULL keeps the type QDate, so the parameter is still bound as a date. BETWEEN with a
    // NULL bound is not true for any row, hence an empty result.
    return day.isValid() ? QVariant(day) : QVariant(QMetaType::fromType<QDate>());
}

// The category is read by position because its column name differs from query to query; the amount
// and the count are read by their aliases tut and sayac.
QList<ChartRow> chartRows(const QList<QSqlRecord> &rows) {
    QList<ChartRow> out;
    for (const QSqlRecord &r : rows)
        out << ChartRow{r.value(0).toString(), record::number(r, "tut"), r.value(QStringLiteral("sayac")).toInt()};
    return out;
}

} // namespace

// The category must stay the first column, since chartGridRows files it under the first column's
// field. The same holds for the product and payment lists.
const QList<GridColumn> &groupColumns() {
    using Format = GridColumn::Format;
    static const QList<GridColumn> columns = {
        gridColumn(QStringLiteral("Grup")),
        gridColumn(QStringLiteral("sayac"), QStringLiteral("Adet"), Format::Integer),
        gridColumn(QStringLiteral("tut"), QStringLiteral("Tutar"), Format::Number)};
    return columns;
}

const QList<GridColumn> &productColumns() {
    using Format = GridColumn::Format;
    static const QList<GridColumn> columns = {
        gridColumn(QStringLiteral("StokAdi"), QStringLiteral("Ürün Adı")),
        gridColumn(QStringLiteral("sayac"), QStringLiteral("Adet"), Format::Integer),
        gridColumn(QStringLiteral("tut"), QStringLiteral("Tutar"), Format::Number)};
    return columns;
}

const QList<GridColumn> &paymentColumns() {
    using Format = GridColumn::Format;
    static const QList<GridColumn> columns = {
        gridColumn(QStringLiteral("islem"), QStringLiteral("Ödeme Tipi")),
        gridColumn(QStringLiteral("sayac"), {}, Format::Integer),
        gridColumn(QStringLiteral("tut"), QStringLiteral("Tutar"), Format::Money)};
    return columns;
}

const QList<GridColumn> &averageColumns(bool monthFirst) {
    using Format = GridColumn::Format;
    const QList<GridColumn> sums = {gridColumn(QStringLiteral("indirim"), {}, Format::Money),
                                    gridColumn(QStringLiteral("servis"), {}, Format::Money),
                                    gridColumn(QStringLiteral("tutar"), {}, Format::Money)};
    // Both lists are static and filled on the first call, whichever order is asked for. The field
    // Gun holds the month's name here, hence the heading "Ay", and the day of the week in the
    // other list.
    static const QList<GridColumn> byMonth =
        QList<GridColumn>{gridColumn(QStringLiteral("yil"), QStringLiteral("Yıl")),
                          gridColumn(QStringLiteral("Gun"), QStringLiteral("Ay"))} +
        sums +
        QList<GridColumn>{gridColumn(QStringLiteral("adstop"), QStringLiteral("Adisyon Toplam"), Format::Integer)};
    static const QList<GridColumn> byDay =
        QList<GridColumn>{gridColumn(QStringLiteral("Gun")), gridColumn(QStringLiteral("yil"))} + sums +
        QList<GridColumn>{gridColumn(QStringLiteral("adstop"), {}, Format::Integer)};
    return monthFirst ? byMonth : byDay;
}

// One function serves the three chart lists by taking the category's field name from the first
// column. With groupColumns, a row of category "X", tut 29.5 and sayac 3 becomes X, 3, 29.5,
// because the columns put the count before the amount.
QList<QVariantList> chartGridRows(const QList<ChartRow> &rows, const QList<GridColumn> &columns) {
    QList<QVariantList> out;
    for (const ChartRow &r : rows)
        out << gridRow(
            {{columns.value(0).field, r.category}, {QStringLiteral("sayac"), r.sayac}, {QStringLiteral("tut"), r.tut}},
            columns);
    return out;
}

QList<QVariantList> averageGridRows(const QList<AverageRow> &rows, const QList<GridColumn> &columns) {
    QList<QVariantList> out;
    for (const AverageRow &r : rows)
        out << gridRow({{QStringLiteral("Gun"), r.Gun},
                        {QStringLiteral("yil"), r.yil},
                        {QStringLiteral("indirim"), r.indirim},
                        {QStringLiteral("servis"), r.servis},
                        {QStringLiteral("tutar"), r.tutar},
                        {QStringLiteral("adstop"), r.adstop}},
                       columns);
    return out;
}

// The column name is put into the text in three places because a placeholder can only stand for a
// value; the days and the movement type are bound. Two rows of a group, 2 at 10 and 1 at 15, give
// tut 35 and sayac 2: sayac counts rows, not pieces sold.
QList<ChartRow> ChartQueries::sales(const QString &column, const QDate &dorek, const QDate &sel) {
    // column is one of two fixed names, never a value.
    return chartRows(
        m_db.rows(QStringLiteral("SELECT %1, CAST(SUM(Fiyat * Cikan) AS DOUBLE PRECISION) AS tut, COUNT(*) AS sayac "
                                 "FROM Q_Items_mov WHERE tarih BETWEEN ? AND ? AND Islem = ? AND urun = 1 "
                                 "GROUP BY %1 ORDER BY %1")
                      .arg(column),
                  {periodDay(dorek), periodDay(sel), QStringLiteral("Satış")}));
}

QList<ChartRow> ChartQueries::oku(const QDate &dorek, const QDate &sel) {
    return sales(QStringLiteral("Grup"), dorek, sel);
}

QList<ChartRow> ChartQueries::o1(const QDate &dorek, const QDate &sel) {
    return sales(QStringLiteral("StokAdi"), dorek, sel);
}

// Unlike sales, this has no filter beyond the period, so every journal row in it counts towards
// its islem.
QList<ChartRow> ChartQueries::o2(const QDate &dorek, const QDate &sel) {
    return chartRows(m_db.rows(QStringLiteral("SELECT islem, CAST(SUM(tutar) AS DOUBLE PRECISION) AS tut, "
                                              "COUNT(*) AS sayac FROM Q_adisyon WHERE tarih BETWEEN ? AND ? "
                                              "GROUP BY islem ORDER BY islem"),
                               {periodDay(dorek), periodDay(sel)}));
}

// The query passed in must select all six fields under these names, as they are read by name.
QList<AverageRow> ChartQueries::averages(const QString &sql) {
    QList<AverageRow> out;
    for (const QSqlRecord &r : m_db.rows(sql))
        out << AverageRow{record::text(r, "Gun"),       r.value(QStringLiteral("yil")).toInt(),
                          record::number(r, "indirim"), record::number(r, "servis"),
                          record::number(r, "tutar"),   r.value(QStringLiteral("adstop")).toInt()};
    return out;
}

QList<AverageRow> ChartQueries::ayorta() {
    // Sorted by ay, which is not read into the row: sorting by the text in Gun would put the
    // months in alphabetical order.
    return averages(QStringLiteral("SELECT Gun, yil, indirim, servis, tutar, adstop FROM Q_ADSAY ORDER BY yil, ay"));
}

QList<AverageRow> ChartQueries::gunorta() {
    // gunno does the same for the days of the week.
    return averages(
        QStringLiteral("SELECT Gun, yil, indirim, servis, tutar, adstop FROM Q_ADSGUN3 ORDER BY yil, gunno"));
}

} // namespace molvet
