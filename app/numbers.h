#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace molvet {

// Numbers as the program shows and prints them (Turkish locale). For display only: a formatted text is
// never read back into a number.

// "#,##0.00": 1.234,50
QString formatAmount(double value);
// The general number format: at most 15 significant digits, no thousands separator, no trailing
// zeros (100 gives "100", 12.5 gives "12,5").
QString FloatToStr(double value);

// An amount to the cent, for comparing money (never compare raw doubles with ==).
qint64 cents(double amount);

// A keypad entry read as a number: "." is the decimal separator and "," is taken as one too; an optional
// sign, digits, at most one separator. Anything else (empty, "1.2.3", "1e5") is not a number.
std::optional<double> parseEntry(const QString &text);

} // namespace molvet
