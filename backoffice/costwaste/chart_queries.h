#pragma once

#include "platform/grid_column.h"

#include <QDate>
#include <QList>
#include <QString>

namespace molvet {

class Db;

// One category of a chart: its name, the amount and the number of rows counted for it.
struct ChartRow {
    QString category;
    double tut = 0;
    int sayac = 0;
};

// One row of the bill totals per month (Q_ADSAY) or per day of the week (Q_ADSGUN3).
struct AverageRow {
    QString Gun;
    int yil = 0;
    double indirim = 0;
    double servis = 0;
    double tutar = 0;
    int adstop = 0;
};

// The grids beside the charts: the columns of the sales per group (oku) and per product (o1), of the
// payment types (o2) and of the averages per month (monthFirst) or per day of the week; and their rows,
// one value per column.
const QList<GridColumn> &groupColumns();
const QList<GridColumn> &productColumns();
const QList<GridColumn> &paymentColumns();
const QList<GridColumn> &averageColumns(bool monthFirst);
// The first column holds the category.
QList<QVariantList> chartGridRows(const QList<ChartRow> &rows, const QList<GridColumn> &columns);
QList<QVariantList> averageGridRows(const QList<AverageRow> &rows, const QList<GridColumn> &columns);

// The charts window's datasets. A period is two days, both included whole (dorek and sel); an empty
// day gives no rows, as does a start after the end.
class ChartQueries {
public:
    explicit ChartQueries(Db &db) : m_db(db) {}

    // Sales ('Satış') of the products' own rows (urun 1): tut = Σ Fiyat × Cikan, sayac = rows,
    // per product group (oku) or per product name (o1), in name order.
    QList<ChartRow> oku(const QDate &dorek, const QDate &sel);
    QList<ChartRow> o1(const QDate &dorek, const QDate &sel);
    // The bill journal's rows: tut = Σ tutar, sayac = rows, per payment type (islem), in name order.
    QList<ChartRow> o2(const QDate &dorek, const QDate &sel);
    // Every row of Q_ADSAY (by year and month) and of Q_ADSGUN3 (by year and day of the week).
    QList<AverageRow> ayorta();
    QList<AverageRow> gunorta();

private:
    QList<ChartRow> sales(const QString &column, const QDate &dorek, const QDate &sel);
    QList<AverageRow> averages(const QString &sql);

    Db &m_db;
};

} // namespace molvet
