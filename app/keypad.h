#pragma once

#include <QString>

namespace molvet {

// The entry rule of every on-screen keypad. The entry is kept as text; "0" is the empty entry,
// which the "0" key leaves alone, "." extends and any other key replaces; a key's caption is
// appended only while the entry is shorter than the keypad's limit.
namespace keypad {

constexpr int LoginLimit = 80;
constexpr int NumericPadLimit = 10;
constexpr int CodeDialogLimit = 18;
constexpr int QuantityLimit = 5;
constexpr int NewTableLimit = 5;

QString press(const QString &entry, const QString &key, int limit);
// The backspace key: drops the last character; an entry that becomes empty is "0".
QString back(const QString &entry);
// The clear key.
inline QString clear() {
    return QStringLiteral("0");
}

} // namespace keypad
} // namespace molvet
