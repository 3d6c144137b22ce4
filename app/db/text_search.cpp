/*
 * Builds the SQL for prefix search without regard to case: the column is folded inside the
 * statement and the typed text in the program, so both sides of the LIKE meet in the same form.
 */
#include "text_search.h"

#include "dialect.h"

namespace molvet {

namespace {

QString sqlText(QChar c) {
    return QStringLiteral("'") + c + QStringLiteral("'");
}

} // namespace

QString foldedColumn(const Dialect &dialect, const QString &column) {
    QString expr = column;
    // Each pass wraps the expression built so far, so lower() ends up outermost, after the
    // capitals in the table are already replaced.
    for (const auto &[capital, small] : turkishCapitalFolds())
        expr = QStringLiteral("replace(") + expr + QStringLiteral(", ") + sqlText(capital) + QStringLiteral(", ") +
               sqlText(small) + QStringLiteral(")");
    // SQLite's lower() folds only A-Z; PostgreSQL's does so under the "C" collation, whatever the
    // database's locale.
    return dialect.isSqlite() ? QStringLiteral("lower(") + expr + QStringLiteral(")")
                              : QStringLiteral("lower(") + expr + QStringLiteral(" COLLATE \"C\")");
}

SqlCondition prefixMatch(const Dialect &dialect, const QString &column, const QString &typed) {
    QString pattern;
    for (QChar c : foldForSearch(typed)) {
        // Typed 5%_a becomes the pattern 5\%\_a%, where only the last % is a wildcard; empty text
        // gives % alone.
        if (c == QChar('\\') || c == QChar('%') || c == QChar('_'))
            pattern += QChar('\\');
        pattern += c;
    }
    pattern += QChar('%');
    return {foldedColumn(dialect, column) + QStringLiteral(" LIKE ? ESCAPE '\\'"), {pattern}};
}

} // namespace molvet
