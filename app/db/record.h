#pragma once

#include "app/db/db.h"
#include "platform/grid_column.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

// Reading a row's columns by name: a null or missing column reads as 0, false or the empty text.
namespace molvet::record {

inline double number(const QSqlRecord &row, const char *column) {
    return row.value(QString::fromLatin1(column)).toDouble();
}

inline bool flag(const QSqlRecord &row, const char *column) {
    return row.value(QString::fromLatin1(column)).toInt() != 0;
}

inline QString text(const QSqlRecord &row, const char *column) {
    return row.value(QString::fromLatin1(column)).toString();
}

// The first row of a result; an empty record when there is none.
inline QSqlRecord firstRow(const QList<QSqlRecord> &rows) {
    return rows.isEmpty() ? QSqlRecord() : rows.first();
}

// A day column read back as a QDate from either database: PostgreSQL hands over a date (or a timestamp,
// whose day it is), SQLite the text it stores ("yyyy-MM-dd", followed by the time for a timestamp).
// A null stays null; a text that holds no day is kept as it is, so that it shows as stored.
inline QVariant dayValue(const QVariant &value) {
    if (!value.isValid() || value.isNull() || value.typeId() == QMetaType::QDate)
        return value;
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QDate day = QDate::fromString(value.toString().left(10), Qt::ISODate);
    return day.isValid() ? QVariant(day) : value;
}

// A value of a dataset's column in the one type both databases give it: a Date column's a day, a Money
// or Number column's a double, an Integer column's a whole number. A null stays null.
inline QVariant columnValue(const QVariant &value, GridColumn::Format format) {
    if (!value.isValid() || value.isNull())
        return value;
    switch (format) {
    case GridColumn::Format::Date:
        return dayValue(value);
    case GridColumn::Format::Money:
    case GridColumn::Format::Number:
        return value.typeId() == QMetaType::Double ? value : QVariant(value.toDouble());
    case GridColumn::Format::Integer:
        return value.typeId() == QMetaType::LongLong ? value : QVariant(value.toLongLong());
    default:
        return value;
    }
}

// The rows of a result as a dataset's columns hold them: one value per column, read by its field
// (letter case aside) as columnValue gives it. A column whose field the result lacks is a statement
// that does not fit its declaration: DbError, naming the field.
inline QList<QVariantList> datasetRows(const QList<QSqlRecord> &result, const QList<GridColumn> &columns) {
    QList<QVariantList> rows;
    if (result.isEmpty())
        return rows;
    QList<int> at;
    at.reserve(columns.size());
    for (const GridColumn &c : columns) {
        const int i = result.first().indexOf(c.field);
        if (i < 0)
            throw DbError(c.field, QStringLiteral("Sonuçta '%1' alanı yok").arg(c.field));
        at << i;
    }
    rows.reserve(result.size());
    for (const QSqlRecord &r : result) {
        QVariantList row;
        row.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c)
            row << columnValue(r.value(at.at(c)), columns.at(c).format);
        rows << std::move(row);
    }
    return rows;
}

// A dataset's rows: its statement (with a tail of conditions and order the caller adds) over bound values.
inline QList<QVariantList> datasetRows(Db &db, const Dataset &dataset, const QString &tail = {},
                                       const QVariantList &values = {}) {
    return datasetRows(db.rows(dataset.sql + tail, values), dataset.columns);
}

// The first column of a statement's rows as texts, in the rows' order (a picking list of names).
inline QStringList firstColumn(Db &db, const QString &sql, const QVariantList &values = {}) {
    QStringList texts;
    for (const QSqlRecord &r : db.rows(sql, values))
        texts << r.value(0).toString();
    return texts;
}

} // namespace molvet::record
