#include "rates_store.h"

#include "app/db/db.h"
#include "app/db/dialect.h"

namespace molvet {

int RatesStore::store(const QDate &today, const QList<RateRow> &rows) {
    // The unique index makes the store one upsert per currency. A database whose rows did not allow the
    // index (two rows of a day and code from an earlier version) is updated, else inserted into, with
    // the table's writers serialised, so that the store still makes no new duplicate.
    const QString index = QString::fromLatin1(UniqueIndex);
    const bool unique = m_db.dialect().catalogue(m_db, {index}).indexes.contains(index);
    int stored = 0;
    m_db.transaction([&] {
        if (!unique)
            m_db.dialect().lockTable(m_db, QStringLiteral("kur"));
        for (const RateRow &row : rows) {
            const std::optional<RateRow::PerUnit> rate = row.perUnit();
            if (!rate)
                continue;
            const QString code = row.CurrencyCode.trimmed();
            if (unique) {
                m_db.exec(QStringLiteral("INSERT INTO kur (kurdate, kisa, ad, tlal, tlsat) VALUES (?, ?, ?, ?, ?) "
                                         "ON CONFLICT (kurdate, kisa) DO UPDATE SET tlsat = excluded.tlsat"),
                          {today, code, code, rate->tlal, rate->tlsat});
            } else if (m_db.exec(QStringLiteral("UPDATE kur SET tlsat = ? WHERE kurdate = ? AND kisa = ?"),
                                 {rate->tlsat, today, code})
                           .numRowsAffected() == 0) {
                m_db.exec(QStringLiteral("INSERT INTO kur (kurdate, kisa, ad, tlal, tlsat) VALUES (?, ?, ?, ?, ?)"),
                          {today, code, code, rate->tlal, rate->tlsat});
            }
            ++stored;
        }
    });
    return stored;
}

} // namespace molvet
