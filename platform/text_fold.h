#pragma once

#include <QChar>
#include <QString>

#include <span>
#include <utility>

namespace molvet {

// Searches by name or code compare texts folded one way everywhere (in memory and, through
// app/db/text_search.h, in SQL on both databases): the Turkish capitals to their own small letters (İ to
// i, I to ı, Ç Ğ Ö Ş Ü Â Î Û to ç ğ ö ş ü â î û), then A-Z to a-z. Other letters stay as they are, so
// the result does not hang on any locale.
QString foldForSearch(const QString &text);

// The capitals whose small letter is not the ASCII one, each with that letter, in the order
// foldForSearch applies them.
std::span<const std::pair<QChar, QChar>> turkishCapitalFolds();

// Whether text begins with typed, both folded as above. Every character of typed is taken as itself
// ("%" and "_" too).
bool startsWithFolded(const QString &text, const QString &typed);

} // namespace molvet
