#pragma once
// The central bank's daily rates document: one element Currency per currency, its code in the
// attribute CurrencyCode, the unit, the Turkish name and the four rates as child elements.
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace molvet {

// One currency of the document, its fields as the document gives them (the grid shows them so).
struct RateRow {
    QString CurrencyCode;
    QString Unit;
    QString Isim;
    QString ForexBuying;
    QString ForexSelling;
    QString BanknoteBuying;
    QString BanknoteSelling;

    // The buying and selling rates of one unit of the currency ("100" JPY: the rate ÷ 100), read with
    // "." as the decimal separator whatever the locale; none unless the code, the unit and both rates
    // are there and above 0, so that no 0 rate is ever stored.
    struct PerUnit {
        double tlal = 0;
        double tlsat = 0;
    };
    std::optional<PerUnit> perUnit() const;
};

struct RatesDocument {
    // The currencies other than "XDR", in the document's order (those before an error too).
    QList<RateRow> rows;
    // The whole document was read to the end of its root without an error, with at least one currency.
    bool valid = false;
    // Why it is not valid, in Turkish with the line and column.
    QString error;

    // Reads the raw bytes: the encoding the XML declaration names holds.
    static RatesDocument read(const QByteArray &bytes);
};

} // namespace molvet
