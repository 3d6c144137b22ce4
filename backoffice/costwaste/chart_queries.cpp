#include "chart_queries.h"

#include "app/db/db.h"
#include "app/db/record.h"

namespace molvet {

namespace {

// A day of a period; an empty field binds NULL, which no day lies between.
QVariant periodDay(const QDate &day) {
    return day.isValid() ? QVariant(day) : QVariant(QMetaType::fromType<QDate>());
}

QList<ChartRow> chartRows(const QList<QSqlRecord> &rows) {
    QList<ChartRow> out;
    for (const QSqlRecord &r : rows)
        out << ChartRow{r.value(0).toString(), record::number(r, "tut"), r.value(QStringLiteral("sayac")).toInt()};
    return out;
}

} // namespace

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

QList<ChartRow> ChartQueries::o2(const QDate &dorek, const QDate &sel) {
    return chartRows(m_db.rows(QStringLiteral("SELECT islem, CAST(SUM(tutar) AS DOUBLE PRECISION) AS tut, "
                                              "COUNT(*) AS sayac FROM Q_adisyon WHERE tarih BETWEEN ? AND ? "
                                              "GROUP BY islem ORDER BY islem"),
                               {periodDay(dorek), periodDay(sel)}));
}

QList<AverageRow> ChartQueries::averages(const QString &sql) {
    QList<AverageRow> out;
    for (const QSqlRecord &r : m_db.rows(sql))
        out << AverageRow{record::text(r, "Gun"),       r.value(QStringLiteral("yil")).toInt(),
                          record::number(r, "indirim"), record::number(r, "servis"),
                          record::number(r, "tutar"),   r.value(QStringLiteral("adstop")).toInt()};
    return out;
}

QList<AverageRow> ChartQueries::ayorta() {
    return averages(QStringLiteral("SELECT Gun, yil, indirim, servis, tutar, adstop FROM Q_ADSAY ORDER BY yil, ay"));
}

QList<AverageRow> ChartQueries::gunorta() {
    return averages(
        QStringLiteral("SELECT Gun, yil, indirim, servis, tutar, adstop FROM Q_ADSGUN3 ORDER BY yil, gunno"));
}

} // namespace molvet
