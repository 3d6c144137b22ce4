#include "numbers.h"

#include <QLocale>

#include <cmath>

namespace molvet {

namespace {
const QLocale &turkish() {
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}
} // namespace

qint64 cents(double amount) { return std::llround(amount * 100.0); }

QString formatAmount(double value) { return turkish().toString(value, 'f', 2); }

QString FloatToStr(double value) {
    QLocale general = turkish();
    general.setNumberOptions(QLocale::OmitGroupSeparator);
    return general.toString(value, 'g', 15);
}

} // namespace molvet
