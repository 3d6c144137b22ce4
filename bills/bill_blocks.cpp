/*
 * Formats the parts that bill print-outs have in common, reading a BillData and leaving it
 * unchanged. Block functions append to the caller's LineBuffer, so the order of calls is the order
 * on paper, and the optional ones check their own conditions and add nothing when these fail. The
 * remaining functions return finished text or compare amounts.
 */
#include "bill_blocks.h"

#include "app/numbers.h"
#include "printing/text.h"

namespace molvet::bills {

using printing::fold;
using printing::NumberFormat;
using printing::numberText;
using printing::rightAligned;

// Taken from bill.now and not from the clock, so the date and time on one bill belong to the same
// moment even when printing runs past midnight.
QString dateText(const BillData &bill) {
    return bill.now.date().toString(QStringLiteral("dd.MM.yyyy"));
}

QString timeText(const BillData &bill) {
    return bill.now.time().toString(QStringLiteral("HH:mm:ss"));
}

QString dateTimeText(const BillData &bill) {
    return dateText(bill) + QLatin1Char(' ') + timeText(bill);
}

QString billNoText(const BillData &bill) {
    return numberText(bill.billNo, NumberFormat::General);
}

void hallCaption(LineBuffer &lines, const BillData &bill, const QString &open, const QStringList &close) {
    // caption1 decides for the whole block: without it, a filled caption2 and the control lines
    // are dropped too.
    if (bill.hall.caption1.isEmpty())
        return;
    lines << open << fold(bill.hall.caption1);
    if (!bill.hall.caption2.isEmpty())
        lines << fold(bill.hall.caption2);
    for (const QString &line : close)
        lines << line;
}

bool customerBlock(LineBuffer &lines, const BillData &bill, const CustomerLabels &labels) {
    if (!bill.customer.exists)
        return false;
    lines << labels.account + fold(bill.customer.HESADI);
    if (bill.hall.cariadres) {
        lines << labels.address + bill.customer.Telefon;
        // Pieces of 33 characters from the 1st, 34th, ... 232nd character: at most eight.
        const QStringList pieces = printing::plusLines(bill.customer.Adres, 33);
        for (qsizetype i = 0; i < pieces.size() && i < 8; ++i)
            lines << pieces[i];
    }
    // True also when cariadres is off and only the account line was added.
    return true;
}

void itemLines(LineBuffer &lines, const BillData &bill, const printing::ItemLayout &layout,
               const QList<ItemValue> &values) {
    for (const BillItem &item : bill.items) {
        QString line = printing::cutPadded(fold(item.ReceteAdi), layout.name.cut, layout.name.width, layout.name.fill);
        // Columns and values pair up by index and the shorter list ends the line: three columns
        // with two values print two numbers.
        for (qsizetype i = 0; i < layout.numbers.size() && i < values.size(); ++i) {
            // Whatever is neither Quantity nor UnitPrice prints Tutar, so a new ItemValue needs
            // its own branch here.
            const double value = values[i] == ItemValue::Quantity    ? item.Miktar
                                 : values[i] == ItemValue::UnitPrice ? item.bfiyat
                                                                     : item.Tutar;
            const printing::NumberColumn &column = layout.numbers[i];
            line += column.before + rightAligned(numberText(value, column.format), column.width);
        }
        lines << line;
    }
}

// Adds the amounts unrounded; a bill without items gives 0.
double itemsTotal(const BillData &bill) {
    double sum = 0;
    for (const BillItem &item : bill.items)
        sum += item.Tutar;
    return sum;
}

QString percentLine(const QString &label, double percent, double amount, int width) {
    // Five places hold a percentage up to 99.99; 100.00 takes six characters.
    return label + rightAligned(numberText(percent, NumberFormat::Fixed2), 5) + QStringLiteral(" :  ") +
           rightAligned(numberText(amount, NumberFormat::Grouped2), width);
}

QString generalLine(const QString &label, double value, int width) {
    return label + QLatin1Char(' ') + rightAligned(numberText(value, NumberFormat::General), width);
}

void currencyLines(LineBuffer &lines, const BillData &bill) {
    struct Label {
        const char *code;
        const char *label;
    };
    static const Label labels[] = {{"EUR", "  Eur       : "}, {"USD", "  Usd       : "}, {"GBP", "  Gbp       : "}};
    // The lines follow the order of labels, whatever the order of the rates. The check on tlsat
    // also keeps the division from meeting zero: a subtotal of 350 at a rate of 35 prints 10.
    for (const Label &l : labels)
        for (const CurrencyRate &rate : bill.rates)
            if (rate.kisa == QLatin1String(l.code) && rate.tlsat > 0)
                lines << QLatin1String(l.label) + QLatin1Char(' ') +
                             rightAligned(numberText(bill.masahar.subtotal / rate.tlsat, NumberFormat::GroupedUpTo2),
                                          18);
}

void vatLines(LineBuffer &lines, const BillData &bill) {
    if (!bill.hall.malifis)
        return;
    for (const VatLine &vat : bill.vat)
        lines << vat.fatura + QStringLiteral(" = ") + numberText(vat.NETFIYAT, NumberFormat::General);
}

void transferBlock(LineBuffer &lines, const BillData &bill, bool transfer) {
    if (!transfer || !bill.terminal.ibmaktar)
        return;
    lines << QString() << QStringLiteral("GENIUS MASA TRANSFER") << QString()
          << QStringLiteral("MASA  :") + bill.transferTable << QString();
}

bool differs(double a, double b) {
    // Compares whole cents because sums of doubles carry tiny errors: 0.1 + 0.2 is not equal to
    // 0.3 as a double, but both are 30 cents.
    return cents(a) != cents(b);
}

bool positive(double amount) {
    return cents(amount) > 0;
}

} // namespace molvet::bills
