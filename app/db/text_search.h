#pragma once

#include <QString>
#include <QVariantList>

namespace molvet {

class Dialect;

// A condition of a WHERE clause with the values it binds, in their order.
struct SqlCondition {
    QString sql;
    QVariantList values;
};

// Searches by name or code compare texts folded one way on both databases: the Turkish capitals to
// their own small letters (İ to i, I to ı, Ç Ğ Ö Ş Ü Â Î Û to ç ğ ö ş ü â î û), then A-Z to a-z. Other
// letters stay as they are, so SQLite and PostgreSQL agree whatever the server's locale.
QString foldForSearch(const QString &text);

// The SQL expression of `column` folded as foldForSearch folds a text.
QString foldedColumn(const Dialect &dialect, const QString &column);

// `column` begins with `typed`, case folded as above; a "%", "_" or "\" in `typed` is taken literally.
// The typed text is bound, never spliced into the statement.
SqlCondition prefixMatch(const Dialect &dialect, const QString &column, const QString &typed);

} // namespace molvet
