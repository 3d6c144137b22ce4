/*
 * Folds, fills, cuts and splits texts to fixed character widths, returning new strings. Folding
 * swaps letters one for one, so a text keeps its length and widths hold before and after it.
 * hyphenTitle hands over to centred unless a left run is given.
 */
#include "text.h"

#include <algorithm>

namespace molvet {

QString TransliterateTurkish(const QString &text) {
    // From and To pair up by position; the terminating zero of From ends the search.
    static constexpr char16_t From[] = u"ÇÖÜĞİŞçöüğış";
    static constexpr char16_t To[] = u"COUGIScougis";
    QString out = text;
    for (QChar &c : out) {
        for (size_t i = 0; From[i] != 0; ++i) {
            if (c == From[i]) {
                c = To[i];
                break;
            }
        }
    }
    return out;
}

QString hyphenTitle(const QString &title, int leftHyphens) {
    if (leftHyphens < 0)
        return printing::centred(title, RuleWidth, u'-');
    const int pad = RuleWidth - static_cast<int>(title.size());
    if (pad <= 0)
        return title;
    // A 40-character title leaves a pad of 7: leftHyphens 10 is held to 7, and the right run
    // becomes empty instead of negative.
    const int left = std::min(leftHyphens, pad);
    return QString(left, u'-') + title + QString(pad - left, u'-');
}

namespace printing {

QString padded(const QString &text, int width, QChar fill) {
    return text.leftJustified(width, fill);
}

QString cutPadded(const QString &text, int cut, int width, QChar fill) {
    return text.left(cut).leftJustified(width, fill);
}

QString rightAligned(const QString &text, int width) {
    return text.rightJustified(width, u' ');
}

QString centred(const QString &text, int width, QChar fill) {
    const int pad = width - static_cast<int>(text.size());
    if (pad <= 0)
        return text;
    return QString(pad / 2, fill) + text + QString(pad - pad / 2, fill);
}

QString rule(int width) {
    return QString(std::max(width, 0), u'-');
}

QStringList pieces(const QString &text, int width) {
    QStringList out;
    // A width of 0 would keep at from advancing and the loop below from ending.
    if (width <= 0)
        return out;
    for (qsizetype at = 0; at < text.size(); at += width)
        out << text.mid(at, width);
    return out;
}

QStringList plusLines(const QString &text, int width) {
    QStringList out;
    for (const QString &piece : pieces(fold(text), width))
        out << QStringLiteral("+ ") + piece;
    return out;
}

} // namespace printing
} // namespace molvet
