#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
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

} // namespace molvet::record
