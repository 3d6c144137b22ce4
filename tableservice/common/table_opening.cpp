/*
 * Provides the database access and the calculations behind opening a table, and adds new tables to
 * a hall. Statements go through m_db and address a table by hall name and table number together.
 * The calculations are free functions that touch no database: decideOpening takes the terminal's
 * waiter code and the hall settings, while timedElapsed turns two clock texts into the minutes
 * that timedPrice and timedPreview charge for. NewTable checks and inserts within one transaction
 * and treats a lost race as an existing table.
 */
#include "table_opening.h"

#include "app/data/hall_settings.h"
#include "app/data/terminal_row.h"
#include "app/db/db.h"
#include "app/printer.h"

#include <QTime>

#include <cmath>

namespace molvet {

// An invalid or null cell value yields an empty string.
QString tableNumberFromCell(const QVariant &cellData) {
    return cellData.toString().trimmed();
}

// ---------------------------------------------------------------------------------------------
// Reads and writes of the table opening.

bool TableOpening::hasLines(const QString &hall, const QString &table) {
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"),
                       {hall, table})
               .toLongLong() > 0;
}

// The order lines are summed only for a table with a service percentage above 0; otherwise the
// result is 0 without a query.
double TableOpening::serviceLineTotals(const TableHeader &h) {
    if (!(h.servpercent > 0))
        return 0;
    // SUM over no lines is NULL, which reads as 0 here.
    return m_db
        .scalar(QStringLiteral("SELECT SUM(total) FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"),
                {h.hall_name, h.Masa})
        .toDouble();
}

// Trimming makes a code of blanks count as no code, so decideOpening then asks for one.
QString TableOpening::fixedWaiterCode(const QString &terminalKey) {
    return readTerminal(m_db, terminalKey).garsonkodu.trimmed();
}

// The trim serves the blank test only; the query compares the code exactly as passed in.
QString TableOpening::waiterWithCode(const QString &code) {
    if (code.trimmed().isEmpty())
        return {};
    // The first user with the code, as the code dialog finds it.
    return m_db.scalar(QStringLiteral("SELECT username FROM Q_userkontrol WHERE pwd = ? ORDER BY auto_no"), {code})
        .toString();
}

// Amount and covers are set in one statement, so neither can be stored without the other.
void TableOpening::writeCovers(const QString &hall, const QString &table, double coverCharge, double covers) {
    m_db.exec(QStringLiteral("UPDATE Q_master_table SET kuv_tut = ?, pax = ? WHERE hall_name = ? AND Masa = ?"),
              {coverCharge, covers, hall, table});
}

void TableOpening::writeNote(const QString &hall, const QString &table, const QString &note) {
    m_db.exec(QStringLiteral("UPDATE Q_master_table SET HESADI = ? WHERE hall_name = ? AND Masa = ?"),
              {note, hall, table});
}

std::optional<TableOpening::TimedItem> TableOpening::firstTimedItem() {
    // Q_oyun has no key: its first row is the first the database returns.
    const QList<QSqlRecord> found =
        m_db.rows(QStringLiteral("SELECT oyun, sure, fiyat, ekfiyat, herbirsure FROM Q_oyun"));
    if (found.isEmpty())
        return std::nullopt;
    const QSqlRecord &r = found.first();
    // NULL columns read as empty text or 0; a herbirsure of 0 makes timedPrice keep the base
    // price.
    TimedItem item;
    item.oyun = r.value(QStringLiteral("oyun")).toString();
    item.sure = r.value(QStringLiteral("sure")).toDouble();
    item.fiyat = r.value(QStringLiteral("fiyat")).toDouble();
    item.ekfiyat = r.value(QStringLiteral("ekfiyat")).toDouble();
    item.herbirsure = r.value(QStringLiteral("herbirsure")).toDouble();
    return item;
}

// Returns the start text of the first line in list order whose name matches exactly, including
// case. No value means the product has no line, which differs from a line with an empty time.
std::optional<QString> timedLineStart(const QList<QSqlRecord> &lines, const QString &product) {
    for (const QSqlRecord &line : lines)
        if (line.value(QStringLiteral("ReceteAdi")).toString() == product)
            return line.value(QStringLiteral("sip_time")).toString();
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Computations.

FreeTableOpening decideOpening(const HallSettings &hall, const QString &fixedWaiterCode) {
    FreeTableOpening opening;
    opening.fixedWaiterCode = fixedWaiterCode;
    opening.askWaiterCode = fixedWaiterCode.isEmpty();
    // Covers are asked here only when the waiter is already fixed. With an empty code askCovers
    // stays false, even if the hall has kuversor set.
    opening.askCovers = !opening.askWaiterCode && hall.kuversor;
    opening.coverPrice = hall.kuverfiyat;
    return opening;
}

// With covers asked, a price of 2.5 and 4 covers give a charge of 10 for 4. Otherwise the price is
// charged once for 1 cover, whatever covers holds.
CoverCharge coverCharge(bool asksCovers, double coverPrice, double covers) {
    if (asksCovers)
        return {coverPrice * covers, covers};
    return {coverPrice, 1};
}

namespace {

// The formats are tried in order and the first valid one wins; "9:05" fits only the last and gets
// 0 seconds. Blank or other text gives no value.
std::optional<QTime> readTime(const QString &text) {
    const QString t = text.trimmed();
    for (const char *format : {"H:mm:ss", "HH:mm:ss", "H:mm"}) {
        const QTime time = QTime::fromString(t, QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

// Integer division drops started minutes: 119 seconds count as 1.
int wholeMinutes(int seconds) {
    return seconds / 60;
}

} // namespace

TimedElapsed timedElapsed(const QString &startTime, const QString &nowTime) {
    TimedElapsed e;
    const std::optional<QTime> start = readTime(startTime);
    const std::optional<QTime> now = readTime(nowTime);
    if (!start || !now)
        return e;
    e.readable = true;
    // The times carry no date, so secsTo is negative when the clock reads earlier than the start;
    // abs keeps the gap positive.
    const int seconds = std::abs(start->secsTo(*now));
    e.elapsedText = QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
    e.minutes = wholeMinutes(seconds);
    // Night rule, compared as texts as the times are stored.
    const bool nowAfterMidnight = nowTime > QLatin1String("00:00:00") && nowTime < QLatin1String("04:00:00");
    // Text comparison follows clock order only for zero-padded HH:mm:ss texts. The bounds are
    // exclusive, so a start at exactly 19:00:00 does not count as evening.
    const bool startedInEvening = startTime > QLatin1String("19:00:00") && startTime < QLatin1String("23:59:59");
    // The minutes are replaced by the part up to 23:59:00 plus the part since midnight, each
    // rounded down by itself. From 22:30:00 to 01:15:00 that is 89 + 75 = 164.
    if (nowAfterMidnight && startedInEvening)
        e.minutes = wholeMinutes(start->secsTo(QTime(23, 59, 0))) + wholeMinutes(QTime(0, 0).secsTo(*now));
    return e;
}

// Time beyond sure is charged in proportion, not by started blocks. With sure 60, fiyat 100,
// ekfiyat 20 and herbirsure 15, 90 minutes cost 100 + 20 * 30 / 15 = 140, while exactly 60 minutes
// cost 100.
double timedPrice(const TableOpening::TimedItem &item, int elapsedMinutes) {
    // A block of no minutes would price the time infinitely: the base price holds then.
    if (item.sure < elapsedMinutes && item.herbirsure > 0)
        return item.fiyat + item.ekfiyat * (elapsedMinutes - item.sure) / item.herbirsure;
    return item.fiyat;
}

double timedPreview(const TableOpening::TimedItem &item, int elapsedMinutes) {
    const double price = timedPrice(item, elapsedMinutes);
    // An infinite or NaN price is shown as 0 and never reaches the rounding.
    return std::isfinite(price) ? double(RoundHalfUp(price)) : 0;
}

// ---------------------------------------------------------------------------------------------
// A new table.

bool NewTable::exists(const QString &hall, const QString &number) {
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_table WHERE hall_name = ? AND Masa = ?"),
                       {hall, number})
               .toLongLong() > 0;
}

// Blank input and "0" are turned down before any database access. The lambda reports through the
// captured outcome, because its early return only ends the transaction body.
NewTable::Outcome NewTable::create(const QString &hall, const QString &typed) {
    const QString number = typed.trimmed();
    if (number.isEmpty() || number == QLatin1String("0"))
        return Outcome::Empty;
    Outcome outcome = Outcome::Created;
    try {
        m_db.transaction([&] {
            if (exists(hall, number)) {
                outcome = Outcome::Exists;
                return;
            }
            const int highest =
                m_db.scalar(QStringLiteral("SELECT MAX(sira) FROM Q_master_table WHERE hall_name = ?"), {hall})
                    .toInt(); // NULL (no tables) reads as 0
            // The new table gets the number after the hall's highest: 8 after 7, and 1 in a hall
            // without tables.
            const int sira = highest != 0 ? highest + 1 : 1;
            m_db.exec(QStringLiteral("INSERT INTO Q_master_table (hall_name, Masa, sira) VALUES (?, ?, ?)"),
                      {hall, number, sira});
        });
    } catch (const DbError &) {
        // Another terminal added the same number between the check and the insert: the unique index
        // refused this one.
        if (exists(hall, number))
            return Outcome::Exists;
        // The number is still absent, so the insert failed for some other reason and the original
        // error goes on to the caller.
        throw;
    }
    return outcome;
}

QStringList NewTable::journalTableNumbers() {
    QStringList numbers;
    // A journal row without a table (a reserved bill number) offers nothing to pick.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT DISTINCT masa FROM Q_adisyon ORDER BY masa")))
        if (const QString masa = r.value(0).toString().trimmed(); !masa.isEmpty())
            numbers << masa;
    // The list keeps the database's order by masa; numbers made only of blanks are left out too,
    // since the test follows the trim.
    return numbers;
}

} // namespace molvet
