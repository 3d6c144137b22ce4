/*
 * Reads and locks the header row of a table, and keeps operations off a table that another
 * terminal is closing. The locking functions fetch the row with the dialect's lock clause, and
 * lockHeader() and readHeader() then test the closing mark of that same row and throw while it is
 * fresh. They have to run inside the caller's transaction and before its first write, since the
 * lock lasts only as long as the transaction. The panel's text lookup works on a header already
 * read and does not touch the database.
 */
#include "table_header.h"

#include "app/data/columns.h"
#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/numbers.h"
#include "platform/clock.h"

#include <QHash>

#include <cmath>

namespace molvet {

using namespace record;

TableHeader TableHeader::from(const QSqlRecord &r) {
    TableHeader h;
    // No columns means no such table. A record with only some of the columns counts as existing,
    // which lockHeader() makes use of.
    h.exists = !r.isEmpty();
    if (!h.exists)
        return h;
    h.Q_ID = number(r, "Q_ID");
    h.hall_name = text(r, "hall_name");
    h.Masa = text(r, "Masa");
    h.masaadi = text(r, "masaadi");
    h.RNK = text(r, "RNK");
    h.sira = int(number(r, "sira"));
    h.waiter = text(r, "waiter");
    h.waipwd = text(r, "waipwd");
    h.pax = number(r, "pax");
    h.kuv_tut = number(r, "kuv_tut");
    h.harici_kuv_tut = number(r, "harici_kuv_tut");
    // Kept empty for NULL, so that an unset mark differs from a stored 0.
    if (const std::optional<double> mark = maybeNumber(r, "adisyaz"))
        h.adisyaz = int(*mark);
    h.Adsno = number(r, "Adsno");
    h.HESADI = text(r, "HESADI");
    h.total = number(r, "total");
    h.subtotal = number(r, "subtotal");
    h.servpercent = number(r, "servpercent");
    h.servtotal = number(r, "servtotal");
    h.manser = number(r, "manser");
    h.indpercent = number(r, "indpercent");
    h.indtotal = number(r, "indtotal");
    h.manindyuz = number(r, "manindyuz");
    h.on_odeme = number(r, "on_odeme");
    h.payfor = number(r, "payfor");
    h.gelissaat = text(r, "gelissaat");
    h.today = day(r, "today");
    h.ILAVESIP = flag(r, "ILAVESIP");
    h.ma_baslik = flag(r, "ma_baslik");
    h.kapanis_pc = text(r, "kapanis_pc");
    // Text that is not an ISO date and time gives an invalid value, which closingElsewhere()
    // treats as no mark at all.
    h.kapanis_zamani = QDateTime::fromString(text(r, "kapanis_zamani"), Qt::ISODateWithMs);
    // The same columns are looked at a second time because the plain figures cannot tell a stored
    // 0 from an empty one. A stored 0 leaves these false.
    h.empty.subtotal = !maybeNumber(r, "subtotal");
    h.empty.indtotal = !maybeNumber(r, "indtotal");
    h.empty.servtotal = !maybeNumber(r, "servtotal");
    return h;
}

// The age is compared without its sign and the limit is included: a mark of 12:00:00 holds at
// 12:01:10 (70000 ms) and at 11:59:30 (30000 ms), but no longer at 12:01:11.
bool TableHeader::closingElsewhere(const QString &closingTerminal, const QDateTime &now) const {
    if (kapanis_pc.isEmpty() || kapanis_pc == closingTerminal || !kapanis_zamani.isValid())
        return false;
    // A mark from the future (terminals whose clocks differ) holds as long as one from the past.
    return std::abs(kapanis_zamani.msecsTo(now)) <= ClosingMarkLifetimeMs;
}

// As a DbError it needs no handler of its own: uncaught, it ends in the message box of
// Application::notify().
TableClosingError::TableClosingError() : DbError(QStringLiteral("Q_master_table"), TableClosingText) {}

namespace {
// The clock is read after the row has arrived, so time spent waiting for the lock counts towards
// the mark's age.
void refuseWhileClosing(const TableHeader &header, const QString &closingTerminal) {
    if (header.closingElsewhere(closingTerminal, Clock::now()))
        throw TableClosingError();
}
} // namespace

void lockHeader(Db &db, const TableRef &table) {
    // Unlike lockCustomer(), this query runs without a lock clause too, as the closing mark has to
    // be read on every database. The result holds two columns only and is no use as a full header.
    // A missing table locks nothing and passes.
    const TableHeader mark = TableHeader::from(firstRow(db.rows(
        QStringLiteral("SELECT kapanis_pc, kapanis_zamani FROM Q_master_table WHERE hall_name = ? AND Masa = ?") +
            db.dialect().lockRows(),
        {table.hall, table.table})));
    // The empty terminal name matches no mark, so a fresh mark set by this very terminal refuses
    // the operation as well.
    refuseWhileClosing(mark, {});
}

TableHeader readHeader(Db &db, const TableRef &table, RowLock lock, const QString &closingTerminal) {
    const QString sql = QStringLiteral("SELECT * FROM Q_master_table WHERE hall_name = ? AND Masa = ?") +
                        (lock == RowLock::ForUpdate ? db.dialect().lockRows() : QString());
    TableHeader header = TableHeader::from(firstRow(db.rows(sql, {table.hall, table.table})));
    // Only a locked read is refused; a plain read still returns a table that is being closed, so
    // it can be displayed. The check needs the lock, or another terminal could set its mark
    // between the check and the write.
    if (lock == RowLock::ForUpdate)
        refuseWhileClosing(header, closingTerminal);
    return header;
}

// The closing mark is not tested here, even under the lock; the returned header carries it for
// closingElsewhere().
TableHeader readHeaderOfBill(Db &db, double Adsno, RowLock lock) {
    // A header may hold 0 as its bill number, so the second condition makes a search for 0 find
    // nothing instead of the first such table.
    const QString sql = QStringLiteral("SELECT * FROM Q_master_table WHERE Adsno = ? AND Adsno <> 0 ORDER BY Q_ID") +
                        (lock == RowLock::ForUpdate ? db.dialect().lockRows() : QString());
    return TableHeader::from(firstRow(db.rows(sql, {Adsno})));
}

namespace {
// An empty amount shows as blank, while a real 0 is formatted as a number.
QString amountText(double value, bool empty = false) {
    return empty ? QString() : formatAmount(value);
}
} // namespace

// Each column name maps to a small function without captures, so the shared map keeps no header
// and works for any that is passed in. A new grid column needs an entry here, or it shows as
// blank.
QString headerFieldText(const TableHeader &h, const QString &column) {
    if (!h.exists)
        return QString();
    using Text = QString (*)(const TableHeader &);
    // Built once: the panel asks for every row of its header grid at each line shown.
    static const QHash<QString, Text> fields = {
        {QStringLiteral("subtotal"), [](const TableHeader &t) { return amountText(t.subtotal, t.empty.subtotal); }},
        {QStringLiteral("total"), [](const TableHeader &t) { return amountText(t.total); }},
        {QStringLiteral("servtotal"), [](const TableHeader &t) { return amountText(t.servtotal, t.empty.servtotal); }},
        {QStringLiteral("indtotal"), [](const TableHeader &t) { return amountText(t.indtotal, t.empty.indtotal); }},
        {QStringLiteral("manser"), [](const TableHeader &t) { return amountText(t.manser); }},
        {QStringLiteral("kuv_tut"), [](const TableHeader &t) { return amountText(t.kuv_tut); }},
        {QStringLiteral("pax"), [](const TableHeader &t) { return FloatToStr(t.pax); }},
        {QStringLiteral("Adsno"), [](const TableHeader &t) { return FloatToStr(t.Adsno); }},
        {QStringLiteral("servpercent"), [](const TableHeader &t) { return FloatToStr(t.servpercent); }},
        {QStringLiteral("indpercent"), [](const TableHeader &t) { return FloatToStr(t.indpercent); }},
        {QStringLiteral("manindyuz"), [](const TableHeader &t) { return FloatToStr(t.manindyuz); }},
        {QStringLiteral("today"), [](const TableHeader &t) { return t.today.toString(QStringLiteral("dd.MM.yyyy")); }},
        {QStringLiteral("hall_name"), [](const TableHeader &t) { return t.hall_name; }},
        {QStringLiteral("Masa"), [](const TableHeader &t) { return t.Masa; }},
        {QStringLiteral("masaadi"), [](const TableHeader &t) { return t.masaadi; }},
        {QStringLiteral("HESADI"), [](const TableHeader &t) { return t.HESADI; }},
        {QStringLiteral("waiter"), [](const TableHeader &t) { return t.waiter; }},
        {QStringLiteral("gelissaat"), [](const TableHeader &t) { return t.gelissaat; }},
    };
    // The lookup is case-sensitive: "Adsno" is found, "adsno" is not and gives an empty text.
    // constFind() adds no entry for an unknown name.
    const auto field = fields.constFind(column);
    return field == fields.constEnd() ? QString() : (*field)(h);
}

} // namespace molvet
