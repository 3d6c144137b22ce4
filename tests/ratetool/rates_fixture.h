#pragma once
// Rates documents as the central bank publishes them, for the tests of the reader, the store and the
// program.
#include <QByteArray>
#include <QList>
#include <QString>

namespace molvet::test {

struct DocCurrency {
    QByteArray code;
    QByteArray unit;
    QByteArray name; // in the document's encoding
    QByteArray forexBuying;
    QByteArray forexSelling;
};

// A whole document with this prolog's encoding; the names are written as given.
inline QByteArray ratesDocument(const QList<DocCurrency> &currencies, const QByteArray &encoding = "ISO-8859-9") {
    QByteArray doc = "<?xml version=\"1.0\" encoding=\"" + encoding +
                     "\"?>\r\n"
                     "<?xml-stylesheet type=\"text/xsl\" href=\"isokur.xsl\"?>\r\n"
                     "<Tarih_Date Tarih=\"16.12.2026\" Date=\"12/16/2026\" Bulten_No=\"2026/240\" >\r\n";
    for (const DocCurrency &c : currencies) {
        doc += "\t<Currency CrossOrder=\"0\" Kod=\"" + c.code + "\" CurrencyCode=\"" + c.code +
               "\">\r\n"
               "\t\t\t<Unit>" +
               c.unit +
               "</Unit>\r\n"
               "\t\t\t<Isim>" +
               c.name +
               "</Isim>\r\n"
               "\t\t\t<CurrencyName>" +
               c.code +
               "</CurrencyName>\r\n"
               "\t\t\t<ForexBuying>" +
               c.forexBuying +
               "</ForexBuying>\r\n"
               "\t\t\t<ForexSelling>" +
               c.forexSelling +
               "</ForexSelling>\r\n"
               "\t\t\t<BanknoteBuying>" +
               c.forexBuying +
               "</BanknoteBuying>\r\n"
               "\t\t\t<BanknoteSelling></BanknoteSelling>\r\n"
               "\t\t\t<CrossRateUSD/>\r\n"
               "\t\t\t<CrossRateOther/>\r\n"
               "\t</Currency>\r\n";
    }
    return doc + "</Tarih_Date>";
}

// The day's document: Turkish names in ISO-8859-9 bytes, USD, EUR, GBP, JPY per 100, XDR and a
// currency without a selling rate.
inline QList<DocCurrency> dayCurrencies() {
    return {
        {"USD", "1", "ABD DOLARI", "34.3132", "34.3750"},
        {"EUR", "1", "EURO", "36.6243", "36.6903"},
        {"GBP", "1",
         "\xddNG\xddL\xddZ STERL\xdd"
         "N\xdd",
         "43.5710", "43.7982"},
        {"JPY", "100", "JAPON YEN\xdd", "22.3456", "22.4932"},
        {"XDR", "1",
         "\xd6ZEL \xc7"
         "EK\xddM HAKKI (SDR)",
         "45.5581", "0"},
        {"KWD", "1", "KUVEYT D\xddNARI", "111.4521", ""},
    };
}

} // namespace molvet::test
