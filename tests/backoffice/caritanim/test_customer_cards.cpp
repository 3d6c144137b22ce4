// The customer cards: the save rules in their order, the delete rule, the account numbers of new cards
// (unique across terminals), the balances from the movements and the monthly charges.
#include "support/fixtures.h"

#include "app/db/db.h"
#include "app/db/table_editor.h"
#include "backoffice/caritanim/customer_cards.h"

#include <QSet>
#include <QSqlRecord>
#include <QThread>

#include <memory>
#include <vector>

using namespace molvet;

namespace {

// Checks the customer card rules directly on the sample database, without the window. card() and
// movement() write with plain SQL and so bypass the save rules, which lets a test start from
// states the rules would change or refuse. editor() builds a table editor whose hook runs those
// rules before each write; a refusal arrives as an EditRefused exception. Deleting, balances and
// monthly charges are called as functions of customer_cards, and stored() reads the row back to
// show what was really written.
class CustomerCardsTest : public test::SampleDbTest {
protected:
    // Columns, marks and values grow together, so each value stays under its own column: with a
    // Grup added, the statement has (HESNO,HESADI,Grup) and (?,?,?). The column names go into the
    // SQL text itself, only the values are bound. Returns the new row's id.
    qint64 card(const QString &hesno, const QString &name, const QVariantMap &more = {}) {
        QStringList columns{QStringLiteral("HESNO"), QStringLiteral("HESADI")};
        QStringList marks{QStringLiteral("?"), QStringLiteral("?")};
        QVariantList values{hesno, name};
        for (auto it = more.cbegin(); it != more.cend(); ++it) {
            columns << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        return db()
            .scalar(QStringLiteral("INSERT INTO Q_Customer (%1) VALUES (%2) RETURNING CARIHESAP_ID")
                        .arg(columns.join(u','), marks.join(u',')),
                    values)
            .toLongLong();
    }
    // Movements belong to a card through HESNO alone; the name is a filler.
    void movement(const QString &hesno, const QDate &day, double borc, double alacak, const QString &islem = {}) {
        db().exec(QStringLiteral("INSERT INTO Q_Customer_details (HESNO, HESADI, Tarih, Saat, Borc, Alacak, Islem) "
                                 "VALUES (?, 'x', ?, '10:00:00', ?, ?, ?)"),
                  {hesno, day, borc, alacak, islem});
    }
    // The cards' editor with the window's hook, as the cards grid writes.
    std::unique_ptr<TableEditor> editor(Db &on) {
        auto e = std::make_unique<TableEditor>(
            on, QStringLiteral("Q_Customer"), QStringLiteral("CARIHESAP_ID"),
            QList<EditField>{{QStringLiteral("HESADI"), QStringLiteral("Hesap Adı"), EditField::Kind::Text, 80},
                             {QStringLiteral("Grup"), QStringLiteral("Grup"), EditField::Kind::Text, 15},
                             {QStringLiteral("Telefon"), QStringLiteral("Telefon"), EditField::Kind::Text, 20},
                             {QStringLiteral("ustlimit"), QStringLiteral("Kredi Limiti"), EditField::Kind::Number},
                             {QStringLiteral("aktif"), QStringLiteral("Aktif"), EditField::Kind::Flag}},
            TableEditor::Options{});
        // The hook gets the values by reference, so a rule can fill in or replace a column before
        // the row is written. It also holds a reference to the database, which must therefore
        // outlive the editor.
        e->setBeforeWrite([&on](QVariantMap &values, const std::optional<QVariant> &key) {
            customer_cards::beforePost(on, values, key);
        });
        return e;
    }
    // An id without a row gives an empty record with invalid values, not an error.
    QSqlRecord stored(qint64 id) {
        return db().rows(QStringLiteral("SELECT * FROM Q_Customer WHERE CARIHESAP_ID = ?"), {id}).value(0);
    }
};

} // namespace

// The save rules in their order, for new cards and stored ones: the limit 0 or empty becomes -1, an
// empty aktif becomes 1, then an empty name, then an empty group refuses the row and nothing is written.
TEST_F(CustomerCardsTest, SaveRulesInTheirOrder) {
    // Written past the rules, so its limit really is 0 in the table. The case that changes only
    // Telefon can then show that the rules look at the stored limit too.
    const qint64 kept = card(QStringLiteral("120.050"), QStringLiteral("Kayıtlı"),
                             {{QStringLiteral("Grup"), QStringLiteral("Firma")},
                              {QStringLiteral("ustlimit"), 0.0},
                              {QStringLiteral("aktif"), 1}});
    // An empty refusal means the row must be written; limit and aktif are compared only then, so
    // the zeros in the refused cases carry no meaning.
    struct Case {
        const char *what;
        bool isNew;
        QVariantMap values;
        QString refusal;
        double limit; // stored afterwards (when written)
        int aktif;
    };
    // Limits are given as text, as typed into a cell. An aktif of 0 is a value and stays, only a
    // missing one becomes 1; a group of one blank counts as empty.
    const QList<Case> cases = {
        {"new, limit and aktif empty", true, {{"HESADI", "Yeni A"}, {"Grup", "Firma"}}, {}, -1, 1},
        {"new, limit 0, aktif off",
         true,
         {{"HESADI", "Yeni B"}, {"Grup", "Firma"}, {"ustlimit", "0"}, {"aktif", 0}},
         {},
         -1,
         0},
        {"new, limit kept", true, {{"HESADI", "Yeni C"}, {"Grup", "Firma"}, {"ustlimit", "250.5"}}, {}, 250.5, 1},
        {"new, name empty", true, {{"HESADI", ""}, {"Grup", "Firma"}}, customer_cards::NameEmpty, 0, 0},
        {"new, both empty: the name first", true, {{"Telefon", "1"}}, customer_cards::NameEmpty, 0, 0},
        {"new, group empty", true, {{"HESADI", "Yeni D"}, {"Grup", " "}}, customer_cards::GroupEmpty, 0, 0},
        {"stored, other column changed: its limit 0 becomes -1", false, {{"Telefon", "0212"}}, {}, -1, 1},
        {"stored, name emptied", false, {{"HESADI", ""}}, customer_cards::NameEmpty, 0, 0},
        {"stored, group emptied", false, {{"Grup", ""}}, customer_cards::GroupEmpty, 0, 0},
    };
    auto e = editor(db());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int before = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Customer")).toInt();
        QString refusal;
        // Updates are read back from the kept card; an insert replaces the id with that of its new
        // row.
        qint64 id = kept;
        try {
            if (c.isNew)
                id = e->insert(c.values).toLongLong();
            else
                e->update(kept, c.values);
        } catch (const EditRefused &r) {
            refusal = r.message();
        }
        EXPECT_EQ(refusal, c.refusal);
        // A refused insert must leave the row count alone and a refused update the kept card's
        // name and group, so both are checked for either kind.
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Customer")).toInt(), before);
            EXPECT_EQ(stored(kept).value("HESADI").toString(), QStringLiteral("Kayıtlı"));
            EXPECT_EQ(stored(kept).value("Grup").toString(), QStringLiteral("Firma"));
            continue;
        }
        const QSqlRecord r = stored(id);
        EXPECT_DOUBLE_EQ(r.value("ustlimit").toDouble(), c.limit);
        EXPECT_EQ(r.value("aktif").toInt(), c.aktif);
    }
}

// A new card gets an account number no other card has ("120." and the next number), also when several
// terminals add cards at once; a typed number another card has is refused.
TEST_F(CustomerCardsTest, NewCardsGetUniqueAccountNumbers) {
    // The highest number in the "120." series decides: 7 gives 120.008. The account with a phone
    // number for its HESNO has no part in it.
    card(QStringLiteral("120.007"), QStringLiteral("Eski"));
    card(QStringLiteral("0555 111"), QStringLiteral("Telefonlu"));
    auto e = editor(db());
    const qint64 id = e->insert({{"HESADI", "Yeni"}, {"Grup", "Firma"}}).toLongLong();
    EXPECT_EQ(stored(id).value("HESNO").toString(), QStringLiteral("120.008"));

    QString refusal;
    try {
        // The blank in front does not make it another number: it is still refused as taken.
        e->insert({{"HESADI", "Kopya"}, {"Grup", "Firma"}, {"HESNO", " 120.007"}});
    } catch (const EditRefused &r) {
        refusal = r.message();
    }
    EXPECT_EQ(refusal, customer_cards::NumberTaken);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Customer WHERE HESADI = 'Kopya'")).toInt(), 0);

    constexpr int Terminals = 4;
    constexpr int Each = 6;
    std::vector<std::unique_ptr<QThread>> threads;
    // Sized before the threads start, so each thread writes only its own element, the vector never
    // moves and no lock is needed.
    std::vector<QString> failures(Terminals);
    for (int t = 0; t < Terminals; ++t) {
        // The loop variable is captured by value, since it has moved on by the time the thread
        // reads it; the rest is shared by reference and lives until the threads are joined.
        threads.emplace_back(QThread::create([&, t] {
            const QString name = QStringLiteral("cards_%1").arg(t);
            {
                // Each thread opens a connection of its own, because a Qt database connection may
                // be used only in the thread that created it. The editor is declared after it and
                // so goes first.
                Db other(database.openAnother(name));
                auto mine = editor(other);
                try {
                    for (int n = 0; n < Each; ++n)
                        mine->insert({{"HESADI", QStringLiteral("T%1-%2").arg(t).arg(n)}, {"Grup", "Firma"}});
                } catch (const std::exception &ex) {
                    // An exception must not leave the thread function, as that would end the whole
                    // program; its text is kept for the main thread to report.
                    failures[t] = QString::fromUtf8(ex.what());
                }
            }
            // Stands after the inner block, so that the editor and the connection object are gone
            // when the name is removed; Qt warns about a connection still in use.
            QSqlDatabase::removeDatabase(name);
        }));
        threads.back()->start();
    }
    // All threads are joined before the failures are read, and a QThread must not be destroyed
    // while it runs.
    for (auto &th : threads)
        th->wait();
    for (const QString &f : failures)
        EXPECT_TRUE(f.isEmpty()) << f.toStdString();
    // Equal numbers fall together in the set, so it reaches 4 * 6 = 24 only if no two cards share
    // one.
    QSet<QString> numbers;
    for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT HESNO FROM Q_Customer WHERE HESADI LIKE 'T%-%'")))
        numbers << r.value(0).toString();
    EXPECT_EQ(numbers.size(), Terminals * Each);
}

// A card is deleted only with a balance of 0 (to the cent) and no movements; its bank accounts go with it.
TEST_F(CustomerCardsTest, DeleteRule) {
    struct Case {
        const char *what;
        QVariant bakiye;
        bool moved;
        bool deleted;
    };
    // The limit is half a cent: 0.004 rounds to 0.00 and the card goes, while -0.01 is a whole
    // cent and keeps it. In the last case 10 debit and 10 credit cancel out, but the movement
    // alone is enough to refuse.
    const QList<Case> cases = {
        {"balance 0", 0.0, false, true},
        {"balance empty", QVariant(), false, true},
        {"balance under a cent", 0.004, false, true},
        {"balance", 12.5, false, false},
        {"negative balance", -0.01, false, false},
        {"movements, balance 0", 0.0, true, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has an account number of its own, so the bank account or movement of one
        // cannot affect the next.
        const QString hesno = QStringLiteral("130.%1").arg(++n);
        const qint64 id = card(hesno, QStringLiteral("Silinecek %1").arg(n));
        // An empty balance is bound as a null of type double, which stores NULL and not 0.
        db().exec(QStringLiteral("UPDATE Q_Customer SET Bakiye = ? WHERE CARIHESAP_ID = ?"),
                  {c.bakiye.isValid() ? c.bakiye : QVariant(QMetaType::fromType<double>()), id});
        db().exec(QStringLiteral("INSERT INTO Q_Customer_banka (HESNO, banka) VALUES (?, 'Banka')"), {hesno});
        if (c.moved)
            movement(hesno, QDate(2026, 1, 5), 10, 10);
        // Returns nothing when the card was deleted and the text for the user when it was not.
        const std::optional<QString> refusal = customer_cards::removeCard(db(), id);
        EXPECT_EQ(refusal.has_value(), !c.deleted);
        if (refusal) {
            EXPECT_EQ(*refusal, customer_cards::HasMovements);
        }
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Customer WHERE CARIHESAP_ID = ?"), {id}).toInt(),
                  c.deleted ? 0 : 1);
        // Bank accounts follow the card both ways: gone with it, and untouched when the delete is
        // refused.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Customer_banka WHERE HESNO = ?"), {hesno}).toInt(),
                  c.deleted ? 0 : 1);
    }
}

// "b.a.Güncelle" in one statement: cards with movements take the sums, cards without keep theirs.
TEST_F(CustomerCardsTest, BalancesFromTheMovements) {
    // The starting figures are deliberately off, so the test tells replacing from adding: adding
    // to the old Borc of 1 would give 121.25.
    const qint64 moved =
        card(QStringLiteral("140.1"), QStringLiteral("Hareketli"),
             {{QStringLiteral("Borc"), 1.0}, {QStringLiteral("Alacak"), 2.0}, {QStringLiteral("Bakiye"), -1.0}});
    // With no movements the sums would be empty; the card must keep its 70, 20 and 50 and not fall
    // to zero.
    const qint64 quiet =
        card(QStringLiteral("140.2"), QStringLiteral("Hareketsiz"),
             {{QStringLiteral("Borc"), 70.0}, {QStringLiteral("Alacak"), 20.0}, {QStringLiteral("Bakiye"), 50.0}});
    movement(QStringLiteral("140.1"), QDate(2026, 3, 1), 100.25, 0);
    movement(QStringLiteral("140.1"), QDate(2026, 4, 1), 20, 45.5);
    // The counter is read before and after, so only the statements of the update itself are
    // counted.
    const quint64 before = db().counts().executed;
    customer_cards::updateBalances(db());
    EXPECT_EQ(db().counts().executed - before, 1u);
    const QSqlRecord m = stored(moved), q = stored(quiet);
    // 100.25 + 20 = 120.25 debit, less 45.5 credit, leaves a balance of 74.75.
    EXPECT_DOUBLE_EQ(m.value("Borc").toDouble(), 120.25);
    EXPECT_DOUBLE_EQ(m.value("Alacak").toDouble(), 45.5);
    EXPECT_DOUBLE_EQ(m.value("Bakiye").toDouble(), 74.75);
    EXPECT_DOUBLE_EQ(q.value("Borc").toDouble(), 70);
    EXPECT_DOUBLE_EQ(q.value("Bakiye").toDouble(), 50);
}

// Monthly charges for December 2026: active cards with "B" get a debit, with "A" a credit; an empty kind
// and an inactive card get nothing. A second run leaves one set; last December's charges and this
// month's other movements stay.
TEST_F(CustomerCardsTest, MonthlyChargesOneSetPerMonth) {
    auto add = [this](const char *hesno, const char *name, int aktif, const char *kind, double maas) {
        card(QString::fromLatin1(hesno), QString::fromUtf8(name),
             {{QStringLiteral("Grup"), QStringLiteral("Aidat")},
              {QStringLiteral("aktif"), aktif},
              {QStringLiteral("borclandirma"), QString::fromLatin1(kind)},
              {QStringLiteral("maas"), maas}});
    };
    add("150.1", "Kart A", 1, "B", 100);
    add("150.2", "Kart B", 1, "A", 50);
    add("150.3", "Kart C", 1, "", 70);
    add("150.4", "Kart D", 0, "B", 30);
    // Each of these two shares one mark with the new charges: the first has the month's name but
    // last year's date, the second this month's date but no name. A clean-up going by just one
    // mark would delete one of them.
    movement(QStringLiteral("150.1"), QDate(2025, 12, 10), 100, 0, QStringLiteral("Aralık"));
    movement(QStringLiteral("150.1"), QDate(2026, 12, 3), 42, 0);

    const QDate today = test::pinnedNow().date();
    EXPECT_EQ(customer_cards::monthName(today.month()), QStringLiteral("Aralık"));
    EXPECT_EQ(customer_cards::postMonthlyCharges(db(), today), 2);
    // The second run replaces the first one's two rows and again returns the number posted, not 0
    // and not 4.
    EXPECT_EQ(customer_cards::postMonthlyCharges(db(), today), 2);

    // The date bound keeps out last December's row, which has the same Islem; KAYIT_NO puts the
    // rows in the order of writing.
    const QList<QSqlRecord> rows =
        db().rows(QStringLiteral("SELECT HESNO, HESADI, Grup, Saat, Tarih, Detay, Q_odemetipi, Borc, Alacak, Islem "
                                 "FROM Q_Customer_details WHERE Islem = 'Aralık' AND Tarih >= ? ORDER BY KAYIT_NO"),
                  {QDate(2026, 12, 1)});
    ASSERT_EQ(rows.size(), 2);
    const QStringList expected[] = {
        {"150.1", "Kart A", "Aidat", "12:00:00", "2026-12-16", "Aralık..Borclandırma", "Borc", "100", "0", "Aralık"},
        {"150.2", "Kart B", "Aidat", "12:00:00", "2026-12-16", "Aralık..Alacaklandırma", "Alacak", "0", "50", "Aralık"},
    };
    for (int r = 0; r < 2; ++r) {
        QStringList got;
        for (int i = 0; i < rows.at(r).count(); ++i) {
            const QVariant v = rows.at(r).value(i);
            // Column 4 is the date and is compared in ISO form; 7 and 8 are the amounts, formatted
            // from doubles so that 100 reads "100" however the driver returns it.
            got << (i == 4             ? v.toDate().toString(Qt::ISODate)
                    : i == 7 || i == 8 ? QString::number(v.toDouble())
                                       : v.toString());
        }
        EXPECT_EQ(got, expected[r]);
    }
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Customer_details WHERE Tarih = ?"), {QDate(2025, 12, 10)})
            .toInt(),
        1);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Customer_details WHERE Tarih = ?"), {QDate(2026, 12, 3)})
            .toInt(),
        1);
    // The card balances are left to "b.a.Güncelle".
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT Borc FROM Q_Customer WHERE HESNO = '150.1'")).toDouble(), 0);
}
