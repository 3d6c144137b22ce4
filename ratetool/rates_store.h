#pragma once
// The day's rates into `kur`, the one table Ratelki writes.
#include "ratetool/rates_document.h"

#include <QDate>
#include <QList>

namespace molvet {

class Db;

class RatesStore {
public:
    explicit RatesStore(Db &db) : m_db(db) {}

    // In one transaction, per currency that has rates (RateRow::perUnit): the day's row of the code
    // gets the new selling rate only (its buying rate and name stay); a code without a row of the day
    // gets one with both rates and its code as the name. Rows of other days are not touched. Runs at
    // once never make two rows of a day and code. Returns the number of currencies stored; a database
    // error rolls everything back and is thrown.
    int store(const QDate &today, const QList<RateRow> &rows);

    static constexpr const char *UniqueIndex = "ux_kur_kurdate_kisa";

private:
    Db &m_db;
};

} // namespace molvet
