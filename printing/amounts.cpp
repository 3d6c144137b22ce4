/*
 * Writes numbers in Turkish notation and sets them, with names and labels, into the columns of
 * printed text lines. numberText turns a value into text by its format, and the line builders
 * below it align that text to a column width or join it to a folded name.
 */
#include "amounts.h"

#include "app/numbers.h"
#include "text.h"

#include <QLocale>

#include <cmath>

namespace molvet::printing {

namespace {

QLocale turkish(bool grouped) {
    QLocale locale(QLocale::Turkish, QLocale::Turkey);
    // QLocale groups thousands by default: 1234.5 with two decimals is "1.234,50" grouped and
    // "1234,50" with this option.
    if (!grouped)
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// Two decimals without the trailing zeros, and without the comma when none is left.
QString upToTwoDecimals(double value, bool grouped) {
    const QLocale locale = turkish(grouped);
    QString text = locale.toString(value, 'f', 2);
    const qsizetype comma = text.lastIndexOf(locale.decimalPoint());
    if (comma < 0)
        return text;
    qsizetype end = text.size();
    // Stops at the comma, so zeros of the whole part survive: "12,50" becomes "12,5", and "100,00"
    // is stripped to "100," and then loses the comma as well.
    while (end > comma + 1 && text[end - 1] == u'0')
        --end;
    if (end == comma + 1)
        end = comma;
    text.truncate(end);
    return text;
}

} // namespace

QString numberText(double value, NumberFormat format) {
    switch (format) {
    case NumberFormat::Grouped2:
        return formatAmount(value);
    case NumberFormat::GroupedUpTo2:
        return upToTwoDecimals(value, true);
    case NumberFormat::FixedUpTo2:
        return upToTwoDecimals(value, false);
    case NumberFormat::GroupedWhole: {
        // Rounded half away from zero; no digit at all for 0.
        const auto whole = static_cast<qint64>(std::llround(value));
        // The rounded value is tested, so 0.4 gives an empty text too, while 0.5 gives "1".
        return whole == 0 ? QString() : turkish(true).toString(whole);
    }
    case NumberFormat::Fixed2:
        return turkish(false).toString(value, 'f', 2);
    case NumberFormat::General:
        break;
    }
    return FloatToStr(value);
}

QString itemLine(const ItemLayout &layout, const QString &name, std::initializer_list<double> values) {
    QString line = cutPadded(fold(name), layout.name.cut, layout.name.width, layout.name.fill);
    const double *value = values.begin();
    for (const NumberColumn &column : layout.numbers) {
        // Values are matched to columns by position. Columns left without a value are dropped from
        // the line, and values beyond the last column are ignored.
        if (value == values.end())
            break;
        line += column.before + rightAligned(numberText(*value++, column.format), column.width);
    }
    return line;
}

QString countLine(double quantity, const QString &name, int cut) {
    const QString folded = fold(name);
    // A negative cut keeps the whole name; otherwise the cut counts characters of the folded name.
    return numberText(quantity, NumberFormat::General) + QStringLiteral(" x ") + (cut < 0 ? folded : folded.left(cut));
}

QString amountLine(const QString &label, double value, NumberFormat format, int width) {
    // The width is that of the number's column alone; the label comes on top of it.
    return label + rightAligned(numberText(value, format), width);
}

QString columnHeader(const QString &text, int width, const QString &heading, int headingWidth) {
    return padded(text, width) + QLatin1Char(' ') + rightAligned(heading, headingWidth);
}

} // namespace molvet::printing
