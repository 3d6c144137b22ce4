/*
 * Books foreign cash taken in against local cash paid out, and supplies the currency codes, day
 * rates and products for the entry. Booking checks the typed texts in a fixed order and returns
 * the first obstacle as a value, which exchangeStopText turns into the notice to show. Nothing is
 * written until every check has passed.
 */
#include "exchange.h"

#include "app/db/db.h"
#include "app/numbers.h"
#include "platform/clock.h"

#include <QSqlRecord>
#include <QVariant>

namespace molvet {

namespace exchange {

namespace {
TaskText notice(const char *instruction) {
    TaskText t;
    t.instruction = QString::fromUtf8(instruction);
    t.icon = TaskIcon::Information;
    return t;
}
} // namespace

const TaskText TypeEmpty = notice("Döviz Tipi Boş Olamaz");
const TaskText RateEmpty = notice("Döviz Miktarı Boş Olamaz");
const TaskText QuantityEmpty = notice("Miktar Boş Olamaz");
const TaskText TotalEmpty = notice("Toplam Boş Olamaz");
const TaskText NotANumber = notice("Kur ve Miktar Sıfırdan Büyük Bir Sayı Olmalıdır");

} // namespace exchange

const TaskText &exchangeStopText(ExchangeStop stop) {
    // Static, because the function returns a reference that must outlive the call; it is the
    // answer for None.
    static const TaskText none;
    switch (stop) {
    case ExchangeStop::TypeEmpty:
        return exchange::TypeEmpty;
    case ExchangeStop::RateEmpty:
        return exchange::RateEmpty;
    case ExchangeStop::QuantityEmpty:
        return exchange::QuantityEmpty;
    case ExchangeStop::TotalEmpty:
        return exchange::TotalEmpty;
    case ExchangeStop::NotANumber:
        return exchange::NotANumber;
    case ExchangeStop::None:
        break;
    }
    return none;
}

QStringList Exchange::currencies() {
    QStringList codes;
    // kurtanim has no key of its own; the rows come as stored.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT kisa FROM kurtanim")))
        codes << r.value(0).toString();
    return codes;
}

// When a day has several rates for a code, the row with the highest auto_no comes first. A missing
// or null rate gives no value, which keeps it apart from a stored 0.
std::optional<double> Exchange::dayRate(const QDate &day, const QString &code) {
    const QVariant rate = m_db.scalar(
        QStringLiteral("SELECT tlsat FROM kur WHERE kurdate = ? AND kisa = ? ORDER BY auto_no DESC"), {day, code});
    if (!rate.isValid() || rate.isNull())
        return std::nullopt;
    return rate.toDouble();
}

// An entry that cannot be parsed gives "0" instead of an error; a rate of 32.5 and a quantity of
// 100 give 3250.
QString Exchange::value(const QString &rate, const QString &quantity) {
    const std::optional<double> r = parseEntry(rate.trimmed());
    const std::optional<double> q = parseEntry(quantity.trimmed());
    if (!r || !q)
        return QStringLiteral("0");
    return FloatToStr(*r * *q);
}

ExchangeStop Exchange::book(const ExchangeEntry &e) {
    if (e.code.trimmed().isEmpty())
        return ExchangeStop::TypeEmpty;
    if (e.rate.trimmed().isEmpty())
        return ExchangeStop::RateEmpty;
    if (e.quantity.trimmed().isEmpty())
        return ExchangeStop::QuantityEmpty;
    if (e.total.trimmed().isEmpty())
        return ExchangeStop::TotalEmpty;
    const std::optional<double> rate = parseEntry(e.rate.trimmed());
    const std::optional<double> quantity = parseEntry(e.quantity.trimmed());
    if (!rate || !quantity || *rate <= 0 || *quantity <= 0)
        return ExchangeStop::NotANumber;
    // Computed again from the parsed numbers: the typed total only has to be filled in, and its
    // value is not used.
    const double total = *rate * *quantity;
    const QString code = e.code.trimmed();
    const QString detail = code + exchange::DetailSuffix;
    // Read once, so both cash book rows carry the same time.
    const QString now = Clock::timeText();
    // The three rows belong together, hence one transaction. For 100 units at 32.5 the exchange
    // row holds the total 3250, one cash book row has Alacak 100 under the currency code, and the
    // other Borc 3250 under the local cash type.
    m_db.transaction([&] {
        m_db.exec(QStringLiteral("INSERT INTO exchanget (kisa, kisacevir, toplam, kur, miktar, istar, emp) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {code, exchange::LocalCode, total, *rate, *quantity, e.day, e.cashier});
        const QString cashBook =
            QStringLiteral("INSERT INTO Q_Kasa_Detay (HESADI, Saat, Tarih, Detay, Q_odemetipi, Borc, Alacak, AHESAP, "
                           "AADI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The foreign cash taken in, then the local cash paid out.
        m_db.exec(cashBook, {e.cashier, now, e.day, detail, code, 0.0, *quantity, e.cashier, e.cashier});
        m_db.exec(cashBook, {e.cashier, now, e.day, detail, exchange::LocalCash, total, 0.0, e.cashier, e.cashier});
    });
    return ExchangeStop::None;
}

} // namespace molvet
