/*
 * Holds the rules for saving, numbering, deleting and charging customer cards, with no state of
 * its own: everything passes through the Db and the map of columns about to be written. On a save,
 * beforePost reads the stored card, lets applySaveRules fill defaults or refuse, and then settles
 * the account number under a table lock. That lock has to last until the row is written, so the
 * hook belongs inside the write's transaction. Deleting and monthly charging open transactions of
 * their own and lock the rows they decide on before changing anything.
 */
#include "customer_cards.h"

#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/db/table_editor.h"
#include "tableservice/carisec/customer_picker.h"

#include <QSqlRecord>

#include <cmath>

namespace molvet::customer_cards {

namespace {

// The entry of a column in values, whatever the letter case of its name; values.end() when absent.
QVariantMap::iterator entry(QVariantMap &values, const QString &column) {
    // A plain find would compare letter case, and callers, editors and the database may spell one
    // column differently.
    for (auto it = values.begin(); it != values.end(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it;
    return values.end();
}

// The value the card will have: the one about to be written, else the stored one.
QVariant effective(QVariantMap &values, const QVariantMap &stored, const QString &column) {
    const auto it = entry(values, column);
    // A column present in values wins even when it is null, so clearing a stored name counts as
    // empty and is refused instead of falling back to the old name.
    if (it != values.end())
        return it.value();
    for (auto s = stored.cbegin(); s != stored.cend(); ++s)
        if (s.key().compare(column, Qt::CaseInsensitive) == 0)
            return s.value();
    return {};
}

bool blank(const QVariant &v) {
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty();
}

// Writes under the spelling already in the map; a plain insert of "HESNO" beside "hesno" would
// leave two entries for one column.
void set(QVariantMap &values, const QString &column, const QVariant &value) {
    const auto it = entry(values, column);
    if (it != values.end())
        it.value() = value;
    else
        values.insert(column, value);
}

double cents(double v) {
    return std::round(v * 100.0) / 100.0;
}

QVariantMap recordMap(const QSqlRecord &r) {
    QVariantMap out;
    for (int i = 0; i < r.count(); ++i)
        out.insert(r.fieldName(i), r.value(i));
    return out;
}

} // namespace

// The name is also stored as Islem by postMonthlyCharges and is how a later run finds its earlier
// charges, so a changed spelling would leave the old ones standing. A month outside 1 to 12 gives
// an empty string.
QString monthName(int month) {
    static const char *const names[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                        "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

QString applySaveRules(QVariantMap &values, const QVariantMap &stored) {
    const QVariant limit = effective(values, stored, QStringLiteral("ustlimit"));
    // Text that is not a number reads as 0 and becomes -1 too, as does 0.004, which rounds to 0.
    if (blank(limit) || cents(limit.toDouble()) == 0)
        set(values, QStringLiteral("ustlimit"), -1.0);
    if (blank(effective(values, stored, QStringLiteral("aktif"))))
        set(values, QStringLiteral("aktif"), 1);
    // The defaults above are already in values when a refusal is returned, so a refused map may
    // differ from what was typed.
    if (blank(effective(values, stored, QStringLiteral("HESADI"))))
        return NameEmpty;
    if (blank(effective(values, stored, QStringLiteral("Grup"))))
        return GroupEmpty;
    return {};
}

// With "120.007" and "120.012" stored the result is "120.013"; with no such card it is "120.001".
// Three digits are a minimum width, so 999 is followed by "120.1000".
QString newAccountNumber(Db &db) {
    qint64 highest = 0;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT HESNO FROM Q_Customer WHERE HESNO LIKE '120.%'"))) {
        bool ok = false;
        // Takes what follows "120."; a rest that is not a whole number, as in "120.01.005", is
        // skipped. The comparison is numeric because as text "120.999" would sort after
        // "120.1000".
        const qint64 n = r.value(0).toString().mid(4).toLongLong(&ok);
        if (ok && n > highest)
            highest = n;
    }
    for (qint64 n = highest + 1;; ++n) {
        const QString number = QStringLiteral("120.%1").arg(n, 3, 10, QLatin1Char('0'));
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Customer WHERE HESNO = ?"), {number}).toInt() == 0)
            return number;
    }
}

void beforePost(Db &db, QVariantMap &values, const std::optional<QVariant> &key) {
    // Stays empty for a new card, and also when the key no longer finds a row; the rules then
    // judge values alone.
    QVariantMap stored;
    if (key) {
        const QList<QSqlRecord> rows = db.rows(
            QStringLiteral("SELECT HESNO, HESADI, Grup, ustlimit, aktif FROM Q_Customer WHERE CARIHESAP_ID = ?"),
            {*key});
        if (!rows.isEmpty())
            stored = recordMap(rows.first());
    }
    const QString refusal = applySaveRules(values, stored);
    if (!refusal.isEmpty())
        throw EditRefused(refusal);

    // Looked up after applySaveRules, which may have added entries to the map.
    const auto typed = entry(values, QStringLiteral("HESNO"));
    const bool numberGiven = typed != values.end() && !blank(typed.value());
    // An edit that brings no account number needs neither the table lock nor the check for
    // duplicates.
    if (key && !numberGiven)
        return;
    // Account numbers are given out and checked one terminal at a time.
    db.dialect().lockTable(db, QStringLiteral("Q_Customer"));
    if (!numberGiven) {
        set(values, QStringLiteral("HESNO"), newAccountNumber(db));
        return;
    }
    const QString number = typed.value().toString().trimmed();
    // The trimmed number is written back, so the text checked below is the text stored.
    typed.value() = number;
    // The card's own row must not count as a duplicate. A new card has no id yet and uses -1,
    // because comparing with NULL would match no row and let every duplicate through.
    const QVariant own = key ? *key : QVariant(qint64(-1));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Customer WHERE HESNO = ? AND CARIHESAP_ID <> ?"),
                  {number, own})
            .toInt() > 0)
        throw EditRefused(NumberTaken);
}

// An empty result means either that the card was deleted or that it was already gone.
std::optional<QString> removeCard(Db &db, qint64 id) {
    std::optional<QString> refusal;
    db.transaction([&] {
        const QList<QSqlRecord> rows = db.rows(
            QStringLiteral("SELECT HESNO, Bakiye FROM Q_Customer WHERE CARIHESAP_ID = ?") + db.dialect().lockRows(),
            {id});
        if (rows.isEmpty())
            return;
        const QString hesno = rows.first().value(0).toString();
        // A residue such as 0.004 does not block the deletion, 0.01 does.
        const bool balance = cents(rows.first().value(1).toDouble()) != 0;
        const bool moved =
            !hesno.isEmpty() &&
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Customer_details WHERE HESNO = ?"), {hesno}).toInt() > 0;
        if (balance || moved) {
            refusal = HasMovements;
            return;
        }
        // A number another card shares (from before numbers were unique) keeps its bank accounts.
        if (!hesno.isEmpty() &&
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Customer WHERE HESNO = ?"), {hesno}).toInt() == 1)
            db.exec(QStringLiteral("DELETE FROM Q_Customer_banka WHERE HESNO = ?"), {hesno});
        // Deleted last: the count above expects this card to be still there, so that 1 means
        // nobody else has the number.
        db.exec(QStringLiteral("DELETE FROM Q_Customer WHERE CARIHESAP_ID = ?"), {id});
    });
    return refusal;
}

int updateBalances(Db &db) {
    return CustomerPicker(db).updateBalances();
}

// Writes movements only; the Borc, Alacak and Bakiye columns of the cards are not touched here.
int postMonthlyCharges(Db &db, const QDate &today) {
    const QString month = monthName(today.month());
    const QDate first(today.year(), today.month(), 1);
    // Going through the next month gives the right length: for February 2024, 1 March less one day
    // is 29 February.
    const QDate last = first.addMonths(1).addDays(-1);
    int written = 0;
    db.transaction([&] {
        // The active cards stay locked until the charges are written, so a second run on another
        // terminal waits and then replaces this run's charges instead of adding its own beside them.
        const QList<QSqlRecord> cards =
            db.rows(QStringLiteral("SELECT HESNO, HESADI, Grup, maas, borclandirma FROM Q_Customer WHERE aktif = 1 "
                                   "ORDER BY CARIHESAP_ID") +
                        db.dialect().lockRows(),
                    {});
        // The date range is needed beside the name, since the same month of another year carries
        // the same Islem.
        db.exec(QStringLiteral("DELETE FROM Q_Customer_details WHERE Islem = ? AND Tarih BETWEEN ? AND ?"),
                {month, first, last});
        for (const QSqlRecord &c : cards) {
            const QString kind = c.value(4).toString().trimmed();
            const bool credit = kind == QLatin1String("A");
            if (!credit && kind != QLatin1String("B"))
                continue;
            // An empty maas reads as 0, and the movement is still written and counted.
            const double amount = c.value(3).toDouble();
            db.exec(QStringLiteral("INSERT INTO Q_Customer_details (HESNO, HESADI, Grup, Saat, Tarih, Detay, "
                                   "Q_odemetipi, Borc, Alacak, Islem) VALUES (?, ?, ?, '12:00:00', ?, ?, ?, ?, ?, ?)"),
                    {c.value(0).toString(), c.value(1).toString(), c.value(2).toString(), today,
                     month + (credit ? QStringLiteral("..Alacaklandırma") : QStringLiteral("..Borclandırma")),
                     credit ? QStringLiteral("Alacak") : QStringLiteral("Borc"), credit ? 0.0 : amount,
                     credit ? amount : 0.0, month});
            ++written;
        }
    });
    return written;
}

QString accountNumber(Db &db, const QVariant &id) {
    return db.scalar(QStringLiteral("SELECT HESNO FROM Q_Customer WHERE CARIHESAP_ID = ?"), {id}).toString();
}

QStringList groups(Db &db) {
    QStringList out;
    for (const QString &sql : {QStringLiteral("SELECT DISTINCT CARGRUP FROM Q_Cust_Grp"),
                               QStringLiteral("SELECT DISTINCT Grup FROM Q_Customer")})
        for (const QSqlRecord &r : db.rows(sql)) {
            const QString g = r.value(0).toString().trimmed();
            // Names are compared after trimming but with letter case, so "VIP " and "VIP" merge
            // while "Vip" stays a separate group.
            if (!g.isEmpty() && !out.contains(g))
                out << g;
        }
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
    return out;
}

// COALESCE turns the sum of a group whose amounts are all NULL into 0. Cards with a NULL Grup form
// one group with an empty name.
QList<GroupTotals> groupTotals(Db &db) {
    QList<GroupTotals> out;
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT Grup, COALESCE(SUM(Borc), 0), COALESCE(SUM(Alacak), 0), "
                                "COALESCE(SUM(Bakiye), 0) FROM Q_Customer GROUP BY Grup ORDER BY Grup")))
        out << GroupTotals{r.value(0).toString(), r.value(1).toDouble(), r.value(2).toDouble(), r.value(3).toDouble()};
    return out;
}

} // namespace molvet::customer_cards
