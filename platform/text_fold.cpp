#include "text_fold.h"

namespace molvet {

namespace {

// I goes to the dotless ı and İ to i: the Turkish pairs.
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

} // namespace

std::span<const std::pair<QChar, QChar>> turkishCapitalFolds() {
    return TurkishCapitals;
}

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

bool startsWithFolded(const QString &text, const QString &typed) {
    return foldForSearch(text).startsWith(foldForSearch(typed));
}

} // namespace molvet
