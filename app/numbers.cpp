#include "numbers.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace molvet {

namespace {
const QLocale &turkish() {
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}
} // namespace

qint64 cents(double amount) {
    return std::llround(amount * 100.0);
}

QString formatAmount(double value) {
    return turkish().toString(value, 'f', 2);
}

QString FloatToStr(double value) {
    QLocale general = turkish();
    general.setNumberOptions(QLocale::OmitGroupSeparator);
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
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace molvet
