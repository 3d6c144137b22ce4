/*
 * Turns the bytes of the rates document into rows of text in one forward pass, and a row into
 * numbers only on request. read() keeps a currency whose rates are missing or odd, since it judges
 * no value; perUnit() does the parsing and refuses such a row. After an XML error the complete
 * rows read so far stay in the result, so callers must go by valid and not by rows.
 */
#include "rates_document.h"

#include <QLocale>
#include <QXmlStreamReader>

namespace molvet {

namespace {

const QLatin1String Excluded("XDR");

// A point is the decimal separator and nothing else: "34,31" is no rate.
double rate(const QString &text, bool *ok) {
    QLocale c = QLocale::c();
    // Without this option the C locale takes a comma as a group separator, and "1,234" would read
    // as 1234.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    return c.toDouble(text.trimmed(), ok);
}

} // namespace

std::optional<RateRow::PerUnit> RateRow::perUnit() const {
    bool unitOk = false, buyOk = false, sellOk = false;
    const double unit = rate(Unit, &unitOk);
    const double buying = rate(ForexBuying, &buyOk);
    const double selling = rate(ForexSelling, &sellOk);
    // Written as !(x > 0) because the text "nan" parses as a number, and x <= 0 would let it
    // through.
    if (CurrencyCode.trimmed().isEmpty() || !unitOk || !buyOk || !sellOk || !(unit > 0) || !(buying > 0) ||
        !(selling > 0))
        return std::nullopt;
    return PerUnit{buying / unit, selling / unit};
}

RatesDocument RatesDocument::read(const QByteArray &bytes) {
    RatesDocument doc;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Currency"))
            continue;
        RateRow row;
        row.CurrencyCode = xml.attributes().value(QLatin1String("CurrencyCode")).toString().trimmed();
        QString *const fields[] = {&row.Unit,         &row.Isim,           &row.ForexBuying,
                                   &row.ForexSelling, &row.BanknoteBuying, &row.BanknoteSelling};
        const QLatin1String names[] = {QLatin1String("Unit"),           QLatin1String("Isim"),
                                       QLatin1String("ForexBuying"),    QLatin1String("ForexSelling"),
                                       QLatin1String("BanknoteBuying"), QLatin1String("BanknoteSelling")};
        // Ends at the end tag of Currency, so each child must be consumed whole, by
        // readElementText or skipCurrentElement; a child left open would end the loop at its own
        // end tag.
        while (xml.readNextStartElement()) {
            bool known = false;
            for (int i = 0; i < 6; ++i) {
                if (xml.name() == names[i]) {
                    *fields[i] = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                    known = true;
                    break;
                }
            }
            if (!known)
                xml.skipCurrentElement();
        }
        // The row may be half filled here, so it is dropped.
        if (xml.hasError())
            break;
        if (row.CurrencyCode != Excluded)
            doc.rows << row;
    }
    if (xml.hasError()) {
        doc.error = QStringLiteral("Kur belgesi okunamadı: satır %1, sütun %2 (%3)")
                        .arg(xml.lineNumber())
                        .arg(xml.columnNumber())
                        .arg(xml.errorString());
    } else if (doc.rows.isEmpty()) {
        doc.error = QStringLiteral("Belgede döviz kuru bulunamadı: satır %1, sütun %2")
                        .arg(xml.lineNumber())
                        .arg(xml.columnNumber());
    } else {
        doc.valid = true;
    }
    return doc;
}

} // namespace molvet
