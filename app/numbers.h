#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <optional>

namespace molvet {

struct EditField;

// Numbers as the program shows and prints them (Turkish locale). For display only: a formatted text is
// never read back into a number.

// "#,##0.00": 1.234,50
QString formatAmount(double value);
// The general number format: at most 15 significant digits, no thousands separator, no trailing
// zeros (100 gives "100", 12.5 gives "12,5").
QString FloatToStr(double value);
// Whether a value is held as a number (an integer or a floating type), not as a text or a day.
bool isNumberValue(const QVariant &value);

// An amount to the cent, for comparing money (never compare raw doubles with ==).
qint64 cents(double amount);

// A keypad entry read as a number: "." is the decimal separator and "," is taken as one too; an optional
// sign, digits, at most one separator. Anything else (empty, "1.2.3", "1e5") is not a number.
std::optional<double> parseEntry(const QString &text);

// Amounts typed anywhere (prices, payments, collections, expenses, transfers): a keypad entry as
// parseEntry reads it, at most AmountWholeDigits digits before the decimal separator and AmountDecimals
// after (leading zeros and trailing decimal zeros do not count), and not negative unless the field
// asks for a sign. A double keeps every cent of such an amount.
inline constexpr int AmountWholeDigits = 12;
inline constexpr int AmountDecimals = 2;

enum class AmountFault {
    None,
    NotANumber, // empty, "abc", "1e15", "1.2.3"
    Negative,   // "-50" where no sign is asked for
    TooLong,    // more than 12 digits before the separator or 2 after
};

struct AmountEntry {
    double value = 0;
    AmountFault fault = AmountFault::NotANumber;
    bool ok() const { return fault == AmountFault::None; }
};

// A typed amount checked by the rule above.
AmountEntry readAmount(const QString &text, bool signAllowed = false);
// An amount held as a number (a stored value posted again) checked by the same rule; not finite is
// NotANumber.
AmountEntry checkAmount(double value, bool signAllowed = false);

// The refusal of an amount, naming its field: "'Tutar' geçerli bir sayı değil", "'Tutar' eksi olamaz",
// "'Tutar' en fazla 12 basamak ve 2 ondalık basamak olabilir"; empty for AmountFault::None.
QString amountRefusal(const QString &field, AmountFault fault);
// The refusal's words without the field: "eksi olamaz".
QString amountFaultText(AmountFault fault);

// A grid's money column (DOUBLE PRECISION) checked by the amount rule: an empty text or null is 0, a
// refusal names the caption ("'Fiyat1' eksi olamaz"). Declared here, defined with the rule; the
// caller includes app/db/table_editor.h.
EditField amountField(const QString &name, const QString &caption);

} // namespace molvet
