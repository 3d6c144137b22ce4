/*
 * Works out the next text of an on-screen entry from the current text and one key, keeping no
 * state.
 */
#include "keypad.h"

namespace molvet::keypad {

QString press(const QString &entry, const QString &key, int limit) {
    QString text = entry.isEmpty() ? QStringLiteral("0") : entry;
    // A comma already ends the entry, so a point after it would be a second separator.
    if (text.endsWith(QLatin1Char(',')) && key == QLatin1String("."))
        return text;
    if (text == QLatin1String("0")) {
        if (key == QLatin1String("0"))
            return text;
        if (key != QLatin1String("."))
            text.clear();
    }
    if (text.size() < limit)
        text += key;
    return text;
}

QString back(const QString &entry) {
    if (entry == QLatin1String("0"))
        return entry;
    QString text = entry.chopped(entry.isEmpty() ? 0 : 1);
    return text.isEmpty() ? QStringLiteral("0") : text;
}

} // namespace molvet::keypad
