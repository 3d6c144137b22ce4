#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace molvet {

// The text blocks every print-out is laid out with: folding of the name texts, padding, alignment,
// centring, rules and titles. All widths count characters, as the text printers print them.

// Folds the Turkish letters Ç Ö Ü Ğ İ Ş ç ö ü ğ ı ş to C O U G I S c o u g i s; every other
// character stays as it is. Applied to the name texts taken from the database or the screen.
QString TransliterateTurkish(const QString &text);

constexpr int RuleWidth = 47;
// 47 hyphens.
inline const QString RuleLine = QString(RuleWidth, u'-');
// A title between hyphens, RuleWidth wide in all. The title carries its own blanks
// ("  S I P A R I S  "). Without leftHyphens the title is centred (the odd hyphen goes right);
// leftHyphens fixes the left run where a layout has it off centre. A title of RuleWidth or more
// characters comes back as it is.
QString hyphenTitle(const QString &title, int leftHyphens = -1);

namespace printing {

// A name text as it is printed (TransliterateTurkish).
inline QString fold(const QString &text) {
    return TransliterateTurkish(text);
}

// text filled with fill on the right up to width; a longer text is not cut.
QString padded(const QString &text, int width, QChar fill = u' ');
// The first cut characters of text, filled with fill on the right up to width.
QString cutPadded(const QString &text, int cut, int width, QChar fill = u' ');
// text filled with blanks on the left up to width; a longer text is not cut.
QString rightAligned(const QString &text, int width);
// text in the middle of width characters of fill; when the fill does not split evenly the odd
// character goes to the right. A text of width or more characters comes back as it is.
QString centred(const QString &text, int width, QChar fill = u' ');
// A separator line of width hyphens.
QString rule(int width);

// text in consecutive pieces of width characters, the last one shorter; none for an empty text.
QStringList pieces(const QString &text, int width);
// The folded text in pieces of width, each after "+ ": the note lines of the tickets and the
// address lines of the customer block.
QStringList plusLines(const QString &text, int width);

} // namespace printing
} // namespace molvet
