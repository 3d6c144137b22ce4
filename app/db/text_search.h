#pragma once

#include "platform/text_fold.h"

#include <QString>
#include <QVariantList>

namespace molvet {

class Dialect;

// A condition of a WHERE clause with the values it binds, in their order.
struct SqlCondition {
    QString sql;
    QVariantList values;
};

// The SQL expression of `column` folded as foldForSearch (platform/text_fold.h) folds a text, alike on
// SQLite and PostgreSQL whatever the server's locale.
QString foldedColumn(const Dialect &dialect, const QString &column);

// `column` begins with `typed`, case folded as above; a "%", "_" or "\" in `typed` is taken literally.
// The typed text is bound, never spliced into the statement.
SqlCondition prefixMatch(const Dialect &dialect, const QString &column, const QString &typed);

} // namespace molvet
