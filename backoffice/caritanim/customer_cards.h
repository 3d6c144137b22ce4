#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace molvet {

class Db;

// The customer cards (Q_Customer) as the customer cards window keeps them: the rules a card is saved
// and deleted by, its account number, the balances recomputed from the movements, and the monthly charges.
namespace customer_cards {

// The caption of the refusals.
inline const QString RefusalTitle = QStringLiteral("D I K K A T ...");
inline const QString NameEmpty = QStringLiteral("Hesap Adı Boş Olamaz !!!");
inline const QString GroupEmpty = QStringLiteral("Cari Grubu Boş Olamaz !!!");
inline const QString HasMovements = QStringLiteral("Cari Kaydın Hareketi \r\nBulundu Silemezsiniz!!!");
// A typed account number that another card has.
inline const QString NumberTaken = QStringLiteral("Bu Hesap No Başka Bir Cari Karta Ait !!!");
inline const QString MonthlyQuestion =
    QStringLiteral("Aylık Borçlandırma işlemi aktif olan tüm Cari Kartlara\r\nuygulanacaktır\r\nEminmisiniz ?");

// The Turkish name of a month (1 to 12), as the monthly views name it too.
QString monthName(int month);

// The save rules of a card, in order: a credit limit (ustlimit) that is empty or 0 becomes -1 (no
// limit); an empty aktif becomes 1; an empty HESADI, then an empty Grup refuses the row (the text
// returned; empty when the row may be written). values are the columns about to be written (a new
// card: the values typed; a stored card: the columns changed), stored the card as stored (empty for a
// new card); a rule decides on the value the card will have and adds a column to values only when it
// changes it.
QString applySaveRules(QVariantMap &values, const QVariantMap &stored);

// The write hook of the cards' editors, run inside the write's transaction: reads the stored card
// (key set) and applies the save rules; a new card gets an account number no other card has (the
// cards locked meanwhile, so two terminals never give the same one), a typed account number that
// another card has is refused. Throws EditRefused with the refusal's text.
void beforePost(Db &db, QVariantMap &values, const std::optional<QVariant> &key);

// An account number that no card has: "120." followed by one more than the highest three-digit (or
// longer) number of that form. Call it where the cards are locked (beforePost does).
QString newAccountNumber(Db &db);

// Deletes the card CARIHESAP_ID = id with its bank accounts, in one transaction under the card's row
// lock, unless its Bakiye is not 0 (to the cent; an empty one counts as 0) or the account has
// movements: then nothing is deleted and HasMovements is returned. A card that is gone: nothing.
std::optional<QString> removeCard(Db &db, qint64 id);

// "b.a.Güncelle": in one statement, every card whose account number has movements takes their sums as
// Borc, Alacak and Bakiye (Borc - Alacak); cards without movements keep theirs. Returns the cards updated.
int updateBalances(Db &db);

// "Aylık Borçlandırma" for the month of today, in one transaction: the month's charges of an earlier run
// this month (Islem = the month's name, Tarih in this month of this year) are deleted, then every active
// card (aktif 1, in the table's order) with borclandirma "B" gets a debit of its maas, with "A" a credit
// ("..Borclandırma" / "..Alacaklandırma", SAAT "12:00:00", Tarih today, Islem the month's name); cards
// with any other value get nothing. Returns the movements written.
int postMonthlyCharges(Db &db, const QDate &today);

// The account number (HESNO) of the card CARIHESAP_ID = id; empty when there is none.
QString accountNumber(Db &db, const QVariant &id);

// The groups a card can take: the rows of Q_Cust_Grp and the groups the cards already carry, sorted.
QStringList groups(Db &db);

// The cards' sums per group, for the chart.
struct GroupTotals {
    QString group;
    double borc = 0;
    double alacak = 0;
    double bakiye = 0;
};
QList<GroupTotals> groupTotals(Db &db);

} // namespace customer_cards

} // namespace molvet
