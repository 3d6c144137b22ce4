#pragma once

// Foreign cash exchanged for local cash at the day's selling rate, booked in the cashier's cash box:
// one exchange row and two cash-book rows (the foreign cash taken in, the local cash paid out), in one
// transaction. The table being paid is not touched.

#include "platform/task_text.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace molvet {

class Db;

namespace exchange {

// The refusals of "Kaydet", in the order they are checked.
extern const TaskText TypeEmpty;     // "Döviz Tipi Boş Olamaz"
extern const TaskText RateEmpty;     // "Döviz Miktarı Boş Olamaz" (the day has no rate for the code)
extern const TaskText QuantityEmpty; // "Miktar Boş Olamaz"
extern const TaskText TotalEmpty;    // "Toplam Boş Olamaz"
extern const TaskText NotANumber;    // the rate or the quantity is not a number above 0

// The code of the currency paid out, and the payment type it is booked as.
inline const QString LocalCode = QStringLiteral("TL");
inline const QString LocalCash = QStringLiteral("NAKIT");
inline const QString DetailSuffix = QStringLiteral("  Döviz Bozdurma");

} // namespace exchange

// What the page "Döviz Bozdurma" holds when "Kaydet" is pressed: the texts as entered.
struct ExchangeEntry {
    QString code;     // dvz
    QString rate;     // fiy
    QString quantity; // mik
    QString total;    // topla
    QDate day;        // the payment window's tarih
    QString cashier;  // cash_ed
};

enum class ExchangeStop { None, TypeEmpty, RateEmpty, QuantityEmpty, TotalEmpty, NotANumber };

// The refusal's text of a stop (None has none).
const TaskText &exchangeStopText(ExchangeStop stop);

class Exchange {
public:
    explicit Exchange(Db &db) : m_db(db) {}

    // The currency codes offered (kurtanim), in their stored order.
    QStringList currencies();
    // The selling rate of the code on the day (kur.tlsat); none when the day has no rate for it.
    std::optional<double> dayRate(const QDate &day, const QString &code);
    // The value in local currency as the page shows it: rate × quantity in the general number format,
    // "0" when either is not a number.
    static QString value(const QString &rate, const QString &quantity);

    // "Kaydet": the checks in order, then the three rows in one transaction. The amounts are computed
    // from the rate and the quantity as numbers, never read back from the value shown.
    ExchangeStop book(const ExchangeEntry &entry);

private:
    Db &m_db;
};

} // namespace molvet
