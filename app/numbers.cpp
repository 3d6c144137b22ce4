/*
 * Turns numbers into Turkish text and checks amounts of money. Typed text passes parseEntry() for
 * its form and then readAmount() for its digits and sign, while a value already held as a number
 * goes to checkAmount(); both answer with an AmountEntry. amountField() puts the two behind one
 * converter for a grid column and turns a fault into an EditRefused with the words of
 * amountFaultText().
 */
#include "numbers.h"

#include "app/db/table_editor.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace molvet {

namespace {
const QLocale &turkish() {
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}
} // namespace

// Rounds rather than truncates: 0.29 * 100.0 is slightly under 29 in binary and would be cut to
// 28.
qint64 cents(double amount) {
    return std::llround(amount * 100.0);
}

QString formatAmount(double value) {
    return turkish().toString(value, 'f', 2);
}

bool isNumberValue(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString FloatToStr(double value) {
    // A whole count, the usual case, is its digits.
    if (!std::signbit(value) && value < 1e15 && value == std::floor(value))
        return QString::number(qint64(value));
    static const QLocale general = [] {
        QLocale l = turkish();
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return general.toString(value, 'g', 15);
}

std::optional<double> parseEntry(const QString &text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    QString plain = text;
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // A long enough run of digits fits the pattern but exceeds the range of a double.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

AmountEntry readAmount(const QString &text, bool signAllowed) {
    const std::optional<double> value = parseEntry(text);
    if (!value)
        return {0, AmountFault::NotANumber};
    // Digits are counted in the text, as a double no longer shows how many were typed. "007,50" is
    // left with "7" and "5" and passes; "1,005" keeps three decimals and is TooLong.
    QString digits = text;
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')))
        digits.remove(0, 1);
    digits.replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype separator = digits.indexOf(QLatin1Char('.'));
    QString whole = separator < 0 ? digits : digits.left(separator);
    QString fraction = separator < 0 ? QString() : digits.mid(separator + 1);
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (whole.size() > AmountWholeDigits || fraction.size() > AmountDecimals)
        return {*value, AmountFault::TooLong};
    // Length is tested first, so "-1,234" is reported as TooLong. "-0" passes, because minus zero
    // is not less than 0.
    if (*value < 0 && !signAllowed)
        return {*value, AmountFault::Negative};
    return {*value, AmountFault::None};
}

AmountEntry checkAmount(double value, bool signAllowed) {
    if (!std::isfinite(value))
        return {0, AmountFault::NotANumber};
    static const double limit = std::pow(10.0, AmountWholeDigits);
    const double scaled = value * 100.0;
    // The tolerance absorbs binary residue, as in 0.29, which does not scale to exactly 29; 1.005
    // scales to about 100.5 and is refused.
    if (std::fabs(value) >= limit || std::fabs(scaled - std::round(scaled)) > 1e-6 * std::max(1.0, std::fabs(scaled)))
        return {value, AmountFault::TooLong};
    if (value < 0 && !signAllowed)
        return {value, AmountFault::Negative};
    return {value, AmountFault::None};
}

QString amountFaultText(AmountFault fault) {
    switch (fault) {
    case AmountFault::None:
        return {};
    case AmountFault::NotANumber:
        return QStringLiteral("geçerli bir sayı değil");
    case AmountFault::Negative:
        return QStringLiteral("eksi olamaz");
    case AmountFault::TooLong:
        return QStringLiteral("en fazla %1 basamak ve %2 ondalık basamak olabilir")
            .arg(AmountWholeDigits)
            .arg(AmountDecimals);
    }
    return {};
}

QString amountRefusal(const QString &field, AmountFault fault) {
    return fault == AmountFault::None ? QString() : QStringLiteral("'%1' %2").arg(field, amountFaultText(fault));
}

EditField amountField(const QString &name, const QString &caption) {
    EditField field{name, caption, EditField::Kind::Number};
    // The caption is captured by value because the converter is used after this function has
    // returned.
    field.convert = [caption](const QVariant &value) -> QVariant {
        if (value.isNull())
            return 0.0;
        AmountEntry entry;
        if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                return 0.0;
            entry = readAmount(text);
        } else {
            bool ok = false;
            const double d = value.toDouble(&ok);
            if (ok)
                entry = checkAmount(d);
        }
        if (!entry.ok())
            throw EditRefused(
                QStringLiteral("'%1': '%2' %3").arg(caption, value.toString(), amountFaultText(entry.fault)));
        return entry.value;
    };
    return field;
}

} // namespace molvet
