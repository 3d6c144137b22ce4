// Terminal programs at once on a few shared tables of the sample restaurant, each a random mix of adds,
// sends, returns, transfers, bill prints, discounts, service, customers and rooms on the table, and
// closes of every kind; afterwards the money on the database must add up to the cent: every closed
// bill's payments against its goods and adjustments, every unit once on a table or in a bill, the cash
// boxes, the accounts and the used credit against their movements, and every open header against its
// lines.
#include "support/fixtures.h"
#include "support/terminal_programs.h"

#include "app/db/db.h"
#include "tableservice/anamenu/account_balances.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

using namespace molvet;

namespace {

// The load: terminal programs per database, rounds per program, and how long the programs may run
// (the rounds left when the time is up are not run).
constexpr int PostgresTerminals = 8;
constexpr int SqliteTerminals = 4;
constexpr int Rounds = 300;
constexpr qint64 RunMs = 20000;
// The seed of the first program; the others take the following ones.
constexpr quint32 Seed = 20261216;

const QString Hall = QStringLiteral("SALON");
const QString CustomerCode = QStringLiteral("120.001");

qint64 toCents(const QVariant &v) {
    return qRound64(v.toDouble() * 100);
}
QString money(qint64 c) {
    return QString::number(static_cast<double>(c) / 100, 'f', 2);
}

struct MoneyTerminals : test::SampleDbTest {
    void SetUp() override {
        test::SampleDbTest::SetUp();
        // A guest in room 101 takes room charges; the named customer has room for credit.
        db().exec(QStringLiteral("INSERT INTO folioex (rezno, odano, musteriadi, topalacak) "
                                 "VALUES (1, '101', 'Oda Misafiri', 0)"));
        db().exec(QStringLiteral("UPDATE Q_Customer SET ustlimit = 5000 WHERE HESNO = ?"), {CustomerCode});
    }

    // Runs the programs at once; every one must end without a database error. Returns their output.
    QStringList runTerminals(int terminals, const QString &adjustments) {
        const QString go = QDir(database.dir()).filePath(QStringLiteral("go"));
        const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + RunMs;
        const QString target = test::probeTarget(database, db());
        QList<QStringList> arguments;
        for (int i = 0; i < terminals; ++i)
            arguments << QStringList{target,
                                     Terminal,
                                     QString::number(i + 1),
                                     QString::number(Rounds),
                                     QString::number(Seed + i),
                                     QString::number(deadline),
                                     go,
                                     adjustments};
        QStringList printed;
        for (const QByteArray &out : test::runTerminalPrograms(QStringLiteral(MOLVET_MONEY_PROBE), arguments, go,
                                                               RunMs + 20000, database.dir()))
            printed << QString::fromUtf8(out);
        return printed;
    }

    // The kind of close of every bill a program closed, for the report of a bill that does not add up.
    QHash<qint64, QString> m_closeKind;

    QList<QSqlRecord> rows(const QString &sql, const QVariantList &values = {}) { return db().rows(sql, values); }
    qint64 centsOf(const QString &sql, const QVariantList &values = {}) { return toCents(db().scalar(sql, values)); }

    void run(const QString &adjustments) {
        const int terminals = database.isPostgres() ? PostgresTerminals : SqliteTerminals;
        double addedUnits = 0, addedValue = 0, returnedUnits = 0, returnedValue = 0;
        std::map<std::string, std::pair<int, int>> stats;
        for (const QString &printed : runTerminals(terminals, adjustments)) {
            for (const QString &line : printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QStringList f = line.split(QLatin1Char(' '));
                if (f.first() == QLatin1String("U") && f.size() == 5) {
                    addedUnits += f.at(1).toDouble();
                    addedValue += f.at(2).toDouble();
                    returnedUnits += f.at(3).toDouble();
                    returnedValue += f.at(4).toDouble();
                } else if (f.first() == QLatin1String("C") && f.size() >= 3) {
                    m_closeKind[f.at(1).toLongLong()] = f.mid(2).join(QLatin1Char(' '));
                } else if (f.first() == QLatin1String("S") && f.size() >= 4) {
                    auto &s = stats[f.mid(1, f.size() - 3).join(QLatin1Char(' ')).toStdString()];
                    s.first += f.at(f.size() - 2).toInt();
                    s.second += f.at(f.size() - 1).toInt();
                }
            }
        }
        std::cout << terminals << " terminals; operation: done / refused\n";
        for (const auto &[what, s] : stats)
            std::cout << "  " << what << ": " << s.first << " / " << s.second << '\n';

        expectEveryUnitOnceOnATableOrInABill(addedUnits, addedValue, returnedUnits, returnedValue);
        expectEveryBillPaidForItsGoods();
        expectEveryBillOnceOnOneTable();
        expectCashBoxesHoldTheirBills();
        expectAccountsHoldTheirMovements();
        expectHeadersHoldTheirLines();
    }

    // A unit leaves a table only into a bill: the units and the value on the tables and in the sale rows
    // (Q_Items_mov with urun = 1, one per order line closed, Adet × Fiyat the line's quantity at its unit
    // price) together are what the terminals added less what they returned. The lines keep total =
    // adet × bfiyat throughout: no price change, portion or line on the house is part of the mix.
    void expectEveryUnitOnceOnATableOrInABill(double addedUnits, double addedValue, double returnedUnits,
                                              double returnedValue) {
        const double onTables =
            db().scalar(QStringLiteral("SELECT COALESCE(SUM(adet), 0) FROM Q_master_detay")).toDouble();
        const qint64 onTablesValue = centsOf(QStringLiteral("SELECT COALESCE(SUM(total), 0) FROM Q_master_detay"));
        const double sold =
            db().scalar(QStringLiteral("SELECT COALESCE(SUM(Adet), 0) FROM Q_Items_mov WHERE urun = 1")).toDouble();
        const qint64 soldValue =
            centsOf(QStringLiteral("SELECT COALESCE(SUM(Adet * Fiyat), 0) FROM Q_Items_mov WHERE urun = 1"));
        EXPECT_EQ(onTables + sold, addedUnits - returnedUnits)
            << "on tables " << onTables << ", in bills " << sold << ", added " << addedUnits << ", returned "
            << returnedUnits;
        EXPECT_EQ(onTablesValue + soldValue, qRound64((addedValue - returnedValue) * 100))
            << "on tables " << money(onTablesValue).toStdString() << ", in bills " << money(soldValue).toStdString();
    }

    // The identity of a closed bill B. Its journal rows (Q_adisyon, adisyon = B, islem a payment type,
    // "IKRAM" or "ODENMEZ"; the number's placeholder and "Transfer" rows left out) carry what was paid
    // (tutar, one row per payment line, or one row for the one-touch, quick, split and room-charge
    // closes) and, on one of them, the bill's discount (ind) and service (servis). Its goods are the sale
    // rows of Q_Items_mov with adsno = B and urun = 1, each a closed line's quantity (Adet) at its unit
    // price (Fiyat). A paid bill then holds
    //     Σ tutar = Σ Adet × Fiyat − Σ ind + Σ servis
    // to the cent (the amount due is the lines less the discount plus the service; covers are not in the
    // mix: the journal rows of the payment window do not carry them). A complimentary or unpaid bill
    // takes no money (Σ tutar = 0) and books its goods as "IKRAM" / "ODENMEZ". Goods under a number
    // without a closing journal row are goods booked with no bill.
    void expectEveryBillPaidForItsGoods() {
        struct Bill {
            qint64 paid = 0, goods = 0, discount = 0, service = 0;
            QStringList types;
            bool journal = false, free = false;
        };
        std::map<qint64, Bill> bills;
        for (const QSqlRecord &r : rows(QStringLiteral(
                 "SELECT adisyon, islem, COALESCE(tutar, 0) AS tutar, COALESCE(ind, 0) AS ind, "
                 "COALESCE(servis, 0) AS servis FROM Q_adisyon WHERE islem IS NOT NULL AND islem <> 'Transfer'"))) {
            Bill &b = bills[qRound64(r.value(0).toDouble())];
            b.journal = true;
            b.paid += toCents(r.value(2));
            b.discount += toCents(r.value(3));
            b.service += toCents(r.value(4));
            b.types << r.value(1).toString();
            b.free = b.free || r.value(1).toString() == QLatin1String("IKRAM") ||
                     r.value(1).toString() == QLatin1String("ODENMEZ");
        }
        for (const QSqlRecord &r : rows(QStringLiteral("SELECT adsno, SUM(Adet * Fiyat) FROM Q_Items_mov "
                                                       "WHERE urun = 1 GROUP BY adsno")))
            bills[qRound64(r.value(0).toDouble())].goods += toCents(r.value(1));

        int paidBills = 0, freeBills = 0, wrong = 0;
        qint64 unpaidGoods = 0, paidForNothing = 0;
        std::map<std::string, int> wrongByKind;
        std::string detail;
        for (const auto &[number, b] : bills) {
            QString what;
            if (!b.journal) {
                what = QStringLiteral("goods %1 booked with no closing journal row").arg(money(b.goods));
            } else if (b.free) {
                ++freeBills;
                if (b.paid != 0 || b.types.size() != 1)
                    what = QStringLiteral("complimentary/unpaid with payments %1").arg(money(b.paid));
            } else {
                ++paidBills;
                const qint64 due = b.goods - b.discount + b.service;
                if (b.paid != due) {
                    what = QStringLiteral("paid %1, goods %2 - discount %3 + service %4 = %5")
                               .arg(money(b.paid), money(b.goods), money(b.discount), money(b.service), money(due));
                    (due > b.paid ? unpaidGoods : paidForNothing) += std::abs(due - b.paid);
                }
            }
            if (what.isEmpty())
                continue;
            ++wrong;
            ++wrongByKind[m_closeKind.value(number, QStringLiteral("?")).toStdString()];
            detail += QStringLiteral("  bill %1 (%2) [%3]: %4\n")
                          .arg(number)
                          .arg(m_closeKind.value(number, QStringLiteral("?")), b.types.join(QLatin1Char(',')), what)
                          .toStdString();
        }
        std::cout << paidBills << " paid and " << freeBills << " complimentary/unpaid bills closed\n";
        std::string byKind;
        for (const auto &[kind, n] : wrongByKind)
            byKind += "  " + kind + ": " + std::to_string(n) + '\n';
        EXPECT_EQ(wrong, 0) << wrong << " of " << bills.size() << " bills do not add up (goods not paid "
                            << money(unpaidGoods).toStdString() << ", paid beyond the goods "
                            << money(paidForNothing).toStdString() << "), by close:\n"
                            << byKind << detail;
        EXPECT_GT(paidBills, 0);
    }

    // A bill number is closed once, on one table: its journal rows (and its cash-book rows) name one
    // table, no open table holds a closed number, and no two open tables hold the same number.
    void expectEveryBillOnceOnOneTable() {
        for (const QSqlRecord &r :
             rows(QStringLiteral("SELECT adisyon, COUNT(DISTINCT hall_name || '/' || masa) FROM Q_adisyon "
                                 "WHERE islem IS NOT NULL AND islem <> 'Transfer' GROUP BY adisyon "
                                 "HAVING COUNT(DISTINCT hall_name || '/' || masa) <> 1")))
            ADD_FAILURE() << "bill " << r.value(0).toLongLong() << " closed on " << r.value(1).toInt() << " tables";
        for (const QSqlRecord &r : rows(QStringLiteral(
                 "SELECT h.hall_name, h.Masa, h.Adsno FROM Q_master_table h WHERE h.Adsno > 0 AND EXISTS "
                 "(SELECT 1 FROM Q_adisyon a WHERE a.adisyon = h.Adsno AND a.islem IS NOT NULL AND "
                 "a.islem <> 'Transfer')")))
            ADD_FAILURE() << r.value(0).toString().toStdString() << ' ' << r.value(1).toString().toStdString()
                          << " still holds the closed bill " << r.value(2).toLongLong();
        for (const QSqlRecord &r : rows(QStringLiteral("SELECT Adsno, COUNT(*) FROM Q_master_table WHERE Adsno > 0 "
                                                       "GROUP BY Adsno HAVING COUNT(*) > 1")))
            ADD_FAILURE() << "bill " << r.value(0).toLongLong() << " open on " << r.value(1).toInt() << " tables";
        // No line is on a table and in a closed bill: a line on a table carries its table's number.
        for (const QSqlRecord &r : rows(QStringLiteral(
                 "SELECT d.hall_name, d.Masa, d.ReceteAdi, d.Adsno FROM Q_master_detay d JOIN Q_master_table h "
                 "ON h.hall_name = d.hall_name AND h.Masa = d.Masa WHERE d.Adsno > 0 AND d.Adsno <> h.Adsno "
                 "AND EXISTS (SELECT 1 FROM Q_Items_mov m WHERE m.adsno = d.Adsno AND m.urun = 1)")))
            ADD_FAILURE() << r.value(0).toString().toStdString() << ' ' << r.value(1).toString().toStdString() << ' '
                          << r.value(2).toString().toStdString() << " on the table and in the closed bill "
                          << r.value(3).toLongLong();
    }

    // Every payment of a bill in money is in its cashier's box: per box and payment type the cash-book
    // rows (Q_Kasa_Detay, Alacak) equal the journal rows of that cashier and type; complimentary, unpaid
    // and room-charge closes take nothing into a box. The same per bill and type.
    void expectCashBoxesHoldTheirBills() {
        const QString journal = QStringLiteral(
            "SELECT kasiyer AS box, islem AS type, adisyon AS bill, tutar FROM Q_adisyon WHERE islem IS NOT NULL "
            "AND islem NOT IN ('Transfer', 'IKRAM', 'ODENMEZ') AND NOT EXISTS (SELECT 1 FROM folioextra f "
            "WHERE f.detay = CAST(CAST(Q_adisyon.adisyon AS INTEGER) AS VARCHAR(20)))");
        const QString book = QStringLiteral(
            "SELECT HESADI AS box, Q_odemetipi AS type, ADEGIS AS bill, Alacak AS tutar FROM Q_Kasa_Detay");
        for (const char *key : {"box, type", "bill, type"}) {
            const QString k = QString::fromLatin1(key);
            for (const QSqlRecord &r :
                 rows(QStringLiteral("SELECT %1, SUM(j), SUM(c) FROM (SELECT %1, tutar AS j, 0 AS c FROM (%2) a "
                                     "UNION ALL SELECT %1, 0, tutar FROM (%3) b) u GROUP BY %1 "
                                     "HAVING ROUND(CAST(SUM(j) - SUM(c) AS NUMERIC), 2) <> 0")
                          .arg(k, journal, book)))
                ADD_FAILURE() << k.toStdString() << ' ' << r.value(0).toString().toStdString() << ' '
                              << r.value(1).toString().toStdString() << ": journal "
                              << money(toCents(r.value(2))).toStdString() << ", cash book "
                              << money(toCents(r.value(3))).toStdString();
        }
        // The room charges are on the guest's folio instead.
        EXPECT_EQ(centsOf(QStringLiteral("SELECT COALESCE(SUM(borc), 0) FROM folioextra")),
                  centsOf(QStringLiteral("SELECT COALESCE(SUM(a.tutar), 0) FROM Q_adisyon a WHERE EXISTS (SELECT 1 "
                                         "FROM folioextra f WHERE f.detay = CAST(CAST(a.adisyon AS INTEGER) AS "
                                         "VARCHAR(20)))")));
    }

    // The accounts: the hall's own account takes every bill's payments as debit (Borc, ads = the bill);
    // the named customer's credit is its debit less its credit (Borc − Alacak), equal to the KREDI journal
    // rows of its bills and to its used credit (usedkredi); its card's Borc, Alacak and Bakiye, once
    // recomputed as the main window recomputes them, equal its movements.
    void expectAccountsHoldTheirMovements() {
        for (const QSqlRecord &r :
             rows(QStringLiteral(
                      "SELECT a.adisyon, SUM(a.tutar), (SELECT COALESCE(SUM(d.Borc), 0) FROM Q_Customer_details d "
                      "WHERE d.HESNO = ? AND d.ads = a.adisyon) FROM Q_adisyon a WHERE a.islem IS NOT NULL AND "
                      "a.islem <> 'Transfer' GROUP BY a.adisyon"),
                  {Hall}))
            if (toCents(r.value(1)) != toCents(r.value(2)))
                ADD_FAILURE() << "bill " << r.value(0).toLongLong() << ": journal "
                              << money(toCents(r.value(1))).toStdString() << ", hall account "
                              << money(toCents(r.value(2))).toStdString();
        const qint64 credit = centsOf(
            QStringLiteral("SELECT COALESCE(SUM(tutar), 0) FROM Q_adisyon WHERE islem = 'KREDI' AND carikod = ?"),
            {CustomerCode});
        const qint64 movements =
            centsOf(QStringLiteral("SELECT COALESCE(SUM(Borc), 0) - COALESCE(SUM(Alacak), 0) FROM Q_Customer_details "
                                   "WHERE HESNO = ?"),
                    {CustomerCode});
        const qint64 used = centsOf(QStringLiteral("SELECT usedkredi FROM Q_Customer WHERE HESNO = ?"), {CustomerCode});
        EXPECT_EQ(movements, credit);
        EXPECT_EQ(used, credit);
        recomputeAccountBalances(db());
        for (const QSqlRecord &r : rows(QStringLiteral(
                 "SELECT c.HESNO, c.Borc, c.Alacak, c.Bakiye, (SELECT COALESCE(SUM(d.Borc), 0) FROM "
                 "Q_Customer_details d WHERE d.HESNO = c.HESNO), (SELECT COALESCE(SUM(d.Alacak), 0) FROM "
                 "Q_Customer_details d WHERE d.HESNO = c.HESNO) FROM Q_Customer c"))) {
            SCOPED_TRACE(r.value(0).toString().toStdString());
            EXPECT_EQ(toCents(r.value(1)), toCents(r.value(4)));
            EXPECT_EQ(toCents(r.value(2)), toCents(r.value(5)));
            EXPECT_EQ(toCents(r.value(3)), toCents(r.value(4)) - toCents(r.value(5)));
        }
        EXPECT_EQ(centsOf(QStringLiteral("SELECT Bakiye FROM Q_Customer WHERE HESNO = ?"), {CustomerCode}), credit);
    }

    // Every header holds its lines: total their sum, the discount its percentage of it plus the amount,
    // and the amount due the total less the discount plus the service percentage of it, the service by
    // hand and the cover charge (no hall service, no customer discount in the sample).
    void expectHeadersHoldTheirLines() {
        for (const QSqlRecord &r : rows(QStringLiteral(
                 "SELECT h.hall_name, h.Masa, h.total, h.subtotal, h.indtotal, h.indpercent, h.manindyuz, "
                 "h.servpercent, h.manser, h.kuv_tut, (SELECT COALESCE(SUM(d.total), 0) FROM Q_master_detay d "
                 "WHERE d.hall_name = h.hall_name AND d.Masa = h.Masa) AS lines FROM Q_master_table h"))) {
            SCOPED_TRACE((r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString()).toStdString());
            const double lines = r.value(10).toDouble();
            const double discount = lines / 100 * r.value(5).toDouble() + r.value(6).toDouble();
            const double due =
                lines - discount + lines / 100 * r.value(7).toDouble() + r.value(8).toDouble() + r.value(9).toDouble();
            // What happened last on a table that does not add up.
            std::string last;
            if (toCents(r.value(2)) != qRound64(lines * 100) || toCents(r.value(3)) != qRound64(due * 100))
                for (const QSqlRecord &a :
                     rows(QStringLiteral("SELECT S_ID, sebep, URUN_ADI, ADET, total, adisyon, deta FROM Q_bugs "
                                         "WHERE hall_name = ? AND masa = ? ORDER BY S_ID DESC LIMIT 8"),
                          {r.value(0), r.value(1)}))
                    last += QStringLiteral("\n  %1 %2 %3 x%4 total %5 bill %6 %7")
                                .arg(a.value(0).toString(), a.value(1).toString(), a.value(2).toString(),
                                     a.value(3).toString(), a.value(4).toString(), a.value(5).toString(),
                                     a.value(6).toString())
                                .toStdString();
            EXPECT_EQ(toCents(r.value(2)), qRound64(lines * 100)) << "total; the last audit rows:" << last;
            EXPECT_EQ(toCents(r.value(4)), qRound64(discount * 100)) << "discount";
            EXPECT_EQ(toCents(r.value(3)), qRound64(due * 100)) << "amount due";
        }
    }
};

// Eight terminal programs on PostgreSQL (four on the SQLite file) on four tables of SALON, each a
// seeded random mix of every operation of the till, discounts given by amount; the money adds up
// afterwards.
TEST_F(MoneyTerminals, MixedLoadOnSharedTablesKeepsTheMoneyRight) {
    run(QStringLiteral("amounts"));
}

// The same with discounts by percentage and a service percentage on the tables, and discounts on split
// parts: the amount due then follows every line added, returned or moved.
TEST_F(MoneyTerminals, MixedLoadWithPercentagesKeepsTheMoneyRight) {
    run(QStringLiteral("percentages"));
}

} // namespace
