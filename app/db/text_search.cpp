#include "text_search.h"

#include "dialect.h"

#include <utility>

namespace molvet {

namespace {

// The capitals whose small letter is not the ASCII one, with that letter. I goes to the dotless ı and
// İ to i: the Turkish pairs.
const std::pair<QChar, QChar> TurkishCapitals[] = {
    {QChar(0x0130), QChar('i')},    // İ
    {QChar('I'), QChar(0x0131)},    // I -> ı
    {QChar(0x00C7), QChar(0x00E7)}, // Ç
    {QChar(0x011E), QChar(0x011F)}, // Ğ
    {QChar(0x00D6), QChar(0x00F6)}, // Ö
    {QChar(0x015E), QChar(0x015F)}, // Ş
    {QChar(0x00DC), QChar(0x00FC)}, // Ü
    {QChar(0x00C2), QChar(0x00E2)}, // Â
    {QChar(0x00CE), QChar(0x00EE)}, // Î
    {QChar(0x00DB), QChar(0x00FB)}, // Û
};

QString sqlText(QChar c) {
    return QStringLiteral("'") + c + QStringLiteral("'");
}

} // namespace

QString foldForSearch(const QString &text) {
    QString out = text;
    for (QChar &c : out) {
        bool turkish = false;
        for (const auto &[capital, small] : TurkishCapitals)
            if (c == capital) {
                c = small;
                turkish = true;
                break;
            }
        if (!turkish && c >= QChar('A') && c <= QChar('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return out;
}

QString foldedColumn(const Dialect &dialect, const QString &column) {
    QString expr = column;
    for (const auto &[capital, small] : TurkishCapitals)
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
        if (c == QChar('\\') || c == QChar('%') || c == QChar('_'))
            pattern += QChar('\\');
        pattern += c;
    }
    pattern += QChar('%');
    return {foldedColumn(dialect, column) + QStringLiteral(" LIKE ? ESCAPE '\\'"), {pattern}};
}

} // namespace molvet
