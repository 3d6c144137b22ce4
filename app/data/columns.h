#pragma once

// Reading the columns of the shared rows: what the mappers of app/data have in common beyond
// app/db/record.h.

#include "app/db/record.h"

#include <QDate>
#include <QSqlRecord>
#include <QVariant>

#include <optional>

namespace molvet::record {

// A day column; an invalid date when it is NULL.
inline QDate day(const QSqlRecord &row, const char *column) {
    return dayValue(row.value(QString::fromLatin1(column))).toDate();
}

// A number whose NULL means something of its own: empty when the column is NULL or holds no number.
inline std::optional<double> maybeNumber(const QSqlRecord &row, const char *column) {
    const QVariant v = row.value(QString::fromLatin1(column));
    if (v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

} // namespace molvet::record
