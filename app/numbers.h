#pragma once

#include <QString>
#include <QtGlobal>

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

} // namespace molvet
