// A table paid in parts: the split list's moves, every table a posted part writes, the receipt's bytes
// against the hand-made files under golden/, the check handed to the outside database, a part refused
// because the table changed under it, and terminals splitting one table at once.
#include "support/fixtures.h"

#include "app/db/db.h"
#include "app/numbers.h"
#include "payment/hesapbol/split_bill.h"
#include "payment/hesapbol/split_context.h"
#include "platform/clock.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

inline void PrintTo(const QStringList &texts, std::ostream *os) {
    *os << "\n  " << texts.join("\n  ").toStdString();
}

using namespace molvet;

namespace {

const QDate Day(2026, 12, 16);

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray golden(const char *name) {
    const QByteArray bytes = readAll(QDir(QStringLiteral(MOLVET_SPLIT_GOLDEN_DIR)).filePath(QString::fromLatin1(name)));
    EXPECT_FALSE(bytes.isEmpty()) << "golden file " << name;
    return bytes;
}

// A value as the expected rows write it: numbers in the shortest form, days ISO.
QString cell(const QVariant &v) {
    return isNumberValue(v) ? QString::number(v.toDouble(), 'g', 12) : v.toString();
}

QStringList dump(Db &db, const QString &sql) {
    QStringList rows;
    for (const QSqlRecord &r : db.rows(sql)) {
        QStringList cells;
        for (int i = 0; i < r.count(); ++i)
            cells << cell(r.value(i));
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

void createCheckTables(Db &out) {
    out.exec("CREATE TABLE CHECK_HEADER (ID INTEGER, TABLE_NUM INTEGER, FK_POS INTEGER, FK_USER INTEGER, "
             "FK_OPENING_USER INTEGER, FK_CLOSING_USER INTEGER, TRANS_DATE DATE, GROSS_TOTAL REAL, "
             "BILL_NUMBER VARCHAR(20), DISCOUNT_PERCENT REAL, FK_TRANSACTION_HEADER INTEGER)");
    out.exec("CREATE TABLE CHECK_LINE (ID INTEGER, LINE_NO INTEGER, FK_CHECK_HEADER INTEGER, FK_CHECK_LINE INTEGER, "
             "ITEM_TYPE INTEGER, VAT_PERCENT REAL, FK_DEPARTMENT_VAT VARCHAR(20), AMOUNT REAL, FK_UNIT INTEGER, "
             "FK_PAYMENT_TYPE INTEGER, UNIT_PRICE REAL, ORG_UNIT_PRICE REAL, FK_STOCK_CARD VARCHAR(100), "
             "STOCK_CODE VARCHAR(20), DESCRIPTION VARCHAR(200), BARCODE VARCHAR(50), CREATE_DATE DATE, "
             "MODIFY_DATE DATE, FK_USER_CREATE INTEGER, FK_USER_MODIFY INTEGER, FK_STORE_LU INTEGER, "
             "FK_STORE_LS INTEGER, UPDATESEQ INTEGER, CURRENCY_UNIT_PRICE REAL, MULDIV REAL, DISCOUNT_TOTAL REAL)");
}

TableLine line(double id, const char *name, double adet, double bfiyat, double mal) {
    return {id,
            QString::fromUtf8(name),
            QStringLiteral("2001"),
            QStringLiteral("MUTFAK"),
            QStringLiteral("Veli"),
            adet,
            bfiyat,
            mal,
            adet * bfiyat};
}

// Moving lines into the split list: the quantity's limits, the amount and the cost of the part moved.
TEST(SplitListTest, MovesAPartOfALineAtItsUnitPriceAndItsShareOfTheCost) {
    struct Case {
        const char *what;
        TableLine from;
        double q;
        SplitList::Move move;
        double adet, toplam, mal;
    } cases[] = {
        {"2 of 5", line(1, "Köfte", 5, 10, 25), 2, SplitList::Move::Added, 2, 20, 10},
        {"all 5", line(1, "Köfte", 5, 10, 25), 5, SplitList::Move::Added, 5, 50, 25},
        {"a weighed part", line(1, "Peynir", 0.75, 200, 60), 0.25, SplitList::Move::Added, 0.25, 50, 20},
        // A line of one moves whole at its total, whatever was asked.
        {"one unit", {1, "Çay", "4001", "BAR", "Veli", 1, 25, 4, 22.5}, 7, SplitList::Move::Added, 1, 22.5, 4},
        {"zero", line(1, "Köfte", 5, 10, 25), 0, SplitList::Move::Refused, 0, 0, 0},
        {"negative", line(1, "Köfte", 5, 10, 25), -1, SplitList::Move::Refused, 0, 0, 0},
        {"more than the line", line(1, "Köfte", 5, 10, 25), 5.5, SplitList::Move::Refused, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SplitList list;
        EXPECT_EQ(list.add(c.from, c.q), c.move);
        if (c.move != SplitList::Move::Added) {
            EXPECT_TRUE(list.lines().isEmpty());
            continue;
        }
        ASSERT_EQ(list.lines().size(), 1);
        const SplitLine &s = list.lines().first();
        EXPECT_DOUBLE_EQ(s.adet, c.adet);
        EXPECT_DOUBLE_EQ(s.toplam, c.toplam);
        EXPECT_DOUBLE_EQ(s.mal, c.mal);
        EXPECT_EQ(s.waiter, c.from.waiter);
        EXPECT_DOUBLE_EQ(list.amountToPay(), c.toplam);
    }
}

// A line moves once per split; removing it lets it move again; the discount comes off the sum.
TEST(SplitListTest, ALineMovesOnceAndTheDiscountComesOffTheSum) {
    SplitList list;
    ASSERT_EQ(list.add(line(1, "Köfte", 5, 10, 25), 2), SplitList::Move::Added);
    ASSERT_EQ(list.add(line(2, "Şiş", 1, 30, 12), 1), SplitList::Move::Added);
    EXPECT_EQ(list.add(line(1, "Köfte", 5, 10, 25), 1), SplitList::Move::AlreadyAdded);
    EXPECT_DOUBLE_EQ(list.sum(), 50);
    list.setDiscount(50);
    EXPECT_EQ(cents(list.amountToPay()), 0);
    list.remove(0);
    EXPECT_EQ(list.add(line(1, "Köfte", 5, 10, 25), 1), SplitList::Move::Added);
    EXPECT_DOUBLE_EQ(list.amountToPay(), 40 - 50);
    list.clearDiscount();
    EXPECT_DOUBLE_EQ(list.amountToPay(), 40);
}

// Table SALON 5 billed under bill 1: 5 × Izgara Köfte at 10 (cost 25, waiter Veli) and one Çay at 25.
class SplitBillTest : public test::SampleDbTest {
protected:
    void SetUp() override {
        SampleDbTest::SetUp();
        ASSERT_EQ(db().allocateBillNumber(), 1);
        db().exec("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, department, mal, bfiyat, adet, "
                  "total, waiter, Adsno) VALUES ('SALON', '5', '2001', 'Izgara Köfte', 'MUTFAK', 25, 10, 5, 50, "
                  "'Veli Garson', 1)");
        db().exec("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, department, mal, bfiyat, adet, "
                  "total, waiter, Adsno) VALUES ('SALON', '5', '4001', 'Çay', 'BAR', 4, 25, 1, 25, 'Ali Garson', 1)");
        db().exec("UPDATE Q_master_table SET waiter = 'Ali Garson', Adsno = 1, adisyaz = 1, pax = 2, total = 75, "
                  "subtotal = 75 WHERE hall_name = 'SALON' AND Masa = '5'");
        // The köfte's recipe, listed by ingredient name.
        db().exec("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, BIRIMAGR) VALUES ('9001', 'Kıyma', 'Et', 2), "
                  "('9002', 'Baharat', 'Kuru', 3)");
        db().exec("INSERT INTO Q_ITEMS_DETAY (ReceteKodu, StokKodu, StokAdi, Miktar, Tutar, AMBMIKTAR) VALUES "
                  "('2001', '9001', 'Kıyma', 0.15, 6, 'KG'), ('2001', '9002', 'Baharat', 0.01, 0.5, 'KG')");
        ctx.pos_ed = "SALON";
        ctx.masano = "5";
        ctx.adi_ed = 1;
        ctx.cash_ed = QString::fromUtf8(SampleRestaurant::CashierName);
        ctx.lblpcadi = Terminal;
        ctx.tarih = Day;
    }

    // The split list of these moves (line index, quantity) over the table as it stands.
    QList<SplitLine> moved(const QList<QPair<int, double>> &moves) {
        const QList<TableLine> lines = split().tableLines();
        SplitList list;
        for (const auto &[index, q] : moves)
            EXPECT_EQ(list.add(lines.at(index), q), SplitList::Move::Added);
        return list.lines();
    }
    SplitBill split(Db *outside = nullptr) { return SplitBill(db(), splitRequest(ctx), outside, database.dir()); }
    static double sum(const QList<SplitLine> &lines) {
        double s = 0;
        for (const SplitLine &l : lines)
            s += l.toplam;
        return s;
    }
    QStringList table(const char *sql) { return dump(db(), QString::fromLatin1(sql)); }
    QStringList orderLines() {
        return table("SELECT ReceteKodu, adet, total, mal FROM Q_master_detay WHERE hall_name = 'SALON' AND "
                     "Masa = '5' ORDER BY QD_ID");
    }
    QStringList header() {
        return table("SELECT waiter, Adsno, adisyaz, total, subtotal FROM Q_master_table WHERE hall_name = 'SALON' "
                     "AND Masa = '5'");
    }
    QStringList journal() {
        return table("SELECT adisyon, islem, tarih, saat, kasiyer, garson, tutar, ind, servis, pax, kuver, detay, "
                     "hall_name, masa FROM Q_adisyon ORDER BY adisyon");
    }
    QString billPrinter() const { return printer("adisyon1"); }

    Context ctx;
};

// A part's stock rows: the sale rows with the line's name as the bill showed it (its portion), the
// ingredient rows without; a part of one line more writes its stock rows in the same statement (one
// statement more: that line's own update on the table).
TEST_F(SplitBillTest, StockRowsKeepTheLinesNameAndTheirStatementsStayFixed) {
    db().exec("UPDATE Q_master_detay SET ReceteAdi = 'Izgara Köfte 1.5' WHERE ReceteKodu = '2001'");
    QList<quint64> statements;
    for (const QList<QPair<int, double>> &moves :
         {QList<QPair<int, double>>{{0, 1}}, {{0, 1}}, {{0, 1}, {1, 1}}}) { // the first to warm the connection
        const QList<SplitLine> lines = moved(moves);
        const quint64 before = db().counts().executed;
        ASSERT_TRUE(split().post(lines, "NAKIT", sum(lines), 0, Day).posted());
        statements << db().counts().executed - before;
    }
    EXPECT_EQ(statements[2], statements[1] + 1);
    EXPECT_EQ(table("SELECT StokKodu, ReceteAdi FROM Q_Items_mov WHERE adsno = 4 ORDER BY S_ID"),
              (QStringList{"2001|Izgara Köfte 1.5", "9002|", "9001|", "4001|Çay"}));
}

// The part of 2 köfte paid in cash: every table afterwards, and the receipt byte for byte.
TEST_F(SplitBillTest, TwoOfFiveUnitsPostedAsABillOfTheirOwn) {
    db().exec("UPDATE Q_Admin SET caption1 = 'Şişçi Ömer', caption2 = 'Afiyet olsun' WHERE hall_name = 'SALON'");
    const QList<SplitLine> lines = moved({{0, 2}, {1, 1}});
    ASSERT_DOUBLE_EQ(sum(lines), 45);
    const QList<SplitLine> part = {lines.first()};

    const SplitPostResult r = split().post(part, "NAKIT", 20, 0, Day);
    ASSERT_EQ(r.stop, SplitPostStop::None);
    split().printReceipt(r);
    EXPECT_EQ(r.billNumber, 2);

    // The table's own bill keeps its placeholder row; the part has its journal row under the new number.
    EXPECT_EQ(journal(), (QStringList{"1||||||0|0|0|0|0|||",
                                      "2|NAKIT|2026-12-16|12:30:00|Ayşe Kasiyer|Ali Garson|20|0|0|1|1|0|SALON|5"}));
    EXPECT_EQ(table("SELECT HESADI, Tarih, Saat, Detay, Q_odemetipi, Alacak, AADI, ADEGIS, subeonay FROM Q_Kasa_Detay"),
              (QStringList{"Ayşe Kasiyer|2026-12-16|12:30:00|2.Adisyon|NAKIT|20|SALON|2|0"}));
    EXPECT_EQ(table("SELECT HESNO, HESADI, Grup, ads, Detay, Q_odemetipi, Borc, Alacak, Garson, Salon, indirim, Pax, "
                    "Tarih FROM Q_Customer_details"),
              (QStringList{"SALON|SALON|Kasa|2|Pos Ödeme|NAKIT|20|20|Ali Garson|SALON|0|1|2026-12-16"}));
    EXPECT_EQ(table("SELECT sebep, URUN_ADI, deta, hall_name, masa FROM Q_bugs"),
              (QStringList{"HESAP BÖLME|P.O.S.: SALON MasaNo:5|Toplam:20|SALON|5"}));
    // The sale row of the moved quantity (its own waiter as the note) and the recipe by ingredient name.
    EXPECT_EQ(table("SELECT Islem, adsno, StokKodu, StokAdi, Grup, department, Olcu, Birim, BIRIMMIK, Adet, Cikan, "
                    "Fiyat, Tutar, Kdv, HESNO, HESADI, hesgrup, urun, Maliyet, ack, subeonay FROM Q_Items_mov "
                    "ORDER BY S_ID"),
              (QStringList{"Satış|2|2001|Izgara Köfte|Ana Yemekler|MUTFAK|0|0|0|2|2|10|20|10|SALON|SALON|Kasa|1|10|"
                           "Veli Garson|0",
                           "Satış|2|9002|Baharat|Kuru|MUTFAK|KG|3|0.01|2|0.02|0.5|1|0|SALON|SALON|Kasa|0|0.5||0",
                           "Satış|2|9001|Kıyma|Et|MUTFAK|KG|2|0.15|2|0.3|6|12|0|SALON|SALON|Kasa|0|6||0"}));
    // 3 köfte left at 30 with three fifths of the cost; the rest to be billed again, its totals recomputed.
    EXPECT_EQ(orderLines(), (QStringList{"2001|3|30|15", "4001|1|25|4"}));
    EXPECT_EQ(header(), (QStringList{"Ali Garson|1|0|55|55"}));

    EXPECT_EQ(readAll(billPrinter()), golden("split_caption.txt"));
    EXPECT_EQ(readAll(QDir(database.dir()).filePath("hesbol.txt")), golden("split_caption.txt"));
}

// Two parts get two new numbers; splitting off every line leaves the table open, empty and not printed.
TEST_F(SplitBillTest, EveryPartHasItsOwnNumberAndTheTableStaysOpen) {
    ASSERT_TRUE(split().post(moved({{1, 1}}), "KREDI KARTI", 25, 0, Day).posted());
    const QList<SplitLine> rest = moved({{0, 5}});
    const SplitPostResult last = split().post(rest, "NAKIT", 45, 5, Day);
    ASSERT_TRUE(last.posted());
    EXPECT_EQ(last.billNumber, 3);
    EXPECT_EQ(table("SELECT adisyon, islem, tutar, ind FROM Q_adisyon ORDER BY adisyon"),
              (QStringList{"1||0|0", "2|KREDI KARTI|25|0", "3|NAKIT|45|5"}));
    // The stock rows carry the list's amounts, not reduced by the discount.
    EXPECT_EQ(table("SELECT adsno, StokKodu, Adet, Tutar FROM Q_Items_mov WHERE urun = 1 ORDER BY S_ID"),
              (QStringList{"2|4001|1|25", "3|2001|5|50"}));
    EXPECT_TRUE(orderLines().isEmpty());
    EXPECT_EQ(table("SELECT Adsno, adisyaz FROM Q_master_table WHERE hall_name = 'SALON' AND Masa = '5'"),
              (QStringList{"1|0"}));
    // The last part's discount (5) is no debt of the empty table: it owes nothing.
    EXPECT_EQ(table("SELECT total, subtotal, indtotal FROM Q_master_table WHERE hall_name = 'SALON' AND Masa = '5'"),
              (QStringList{"0|0|0"}));
}

// Nothing to pay or no type chosen: refused before anything is written.
TEST_F(SplitBillTest, NoTypeOrNothingToPayWritesNothing) {
    const QList<SplitLine> lines = moved({{0, 2}});
    EXPECT_EQ(split().post(lines, "", 20, 0, Day).stop, SplitPostStop::NoPaymentType);
    EXPECT_EQ(split().post(lines, "NAKIT", 20 - 20, 20, Day).stop, SplitPostStop::AmountZero);
    EXPECT_EQ(split().post(lines, "NAKIT", 0.004, 19.996, Day).stop, SplitPostStop::AmountZero);
    EXPECT_EQ(journal().size(), 1);
    EXPECT_EQ(orderLines(), (QStringList{"2001|5|50|25", "4001|1|25|4"}));
    EXPECT_FALSE(QFile::exists(billPrinter()));
}

// Another terminal changed the table while the list was made: a moved line gone, or short of the quantity
// moved, refuses the whole part; nothing is written, no number is used, nothing is printed.
TEST_F(SplitBillTest, ALineGoneOrShortRefusesTheWholePart) {
    struct Case {
        const char *what;
        QList<QPair<int, double>> moves;
        const char *change;
    } cases[] = {
        {"line gone", {{0, 2}, {1, 1}}, "DELETE FROM Q_master_detay WHERE ReceteKodu = '4001'"},
        {"now short", {{0, 2}}, "UPDATE Q_master_detay SET adet = 1, total = 10 WHERE ReceteKodu = '2001'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QList<SplitLine> lines = moved(c.moves);
        db().exec(QString::fromLatin1(c.change));
        const QStringList before = orderLines();
        EXPECT_EQ(split().post(lines, "NAKIT", sum(lines), 0, Day).stop, SplitPostStop::LinesChanged);
        EXPECT_EQ(orderLines(), before);
        EXPECT_EQ(header(), (QStringList{"Ali Garson|1|1|75|75"}));
        for (const char *t : {"Q_Kasa_Detay", "Q_Customer_details", "Q_bugs", "Q_Items_mov"})
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t))).toInt(), 0)
                << t;
        EXPECT_EQ(journal().size(), 1);
        EXPECT_FALSE(QFile::exists(billPrinter()));
    }
    // No number was used up by the refused parts.
    EXPECT_EQ(db().allocateBillNumber(), 2);
}

// The discount's audit row, with the sum and the amount to pay.
TEST_F(SplitBillTest, DiscountAuditRow) {
    ctx.islemyapan = "Mehmet Müdür";
    split().discountAudit(45, 40);
    EXPECT_EQ(
        table("SELECT GUN, ZAMAN, garson, username, sebep, deta, servis, ADET, hall_name, masa, total, adisyon, "
              "item_trans, bill_trans FROM Q_bugs"),
        (QStringList{"2026-12-16|12:30:00|Mehmet Müdür|Mehmet Müdür|Indirim Tut.|Indirim Tut.|40|40|SALON|5|45|0||"}));
}

// The opening checks in their order.
TEST_F(SplitBillTest, OpeningChecks) {
    struct Case {
        const char *what;
        const char *change;
        SplitOpenStop stop;
    } cases[] = {
        {"open", "UPDATE Q_master_table SET pax = 2", SplitOpenStop::None},
        {"negative line", "UPDATE Q_master_detay SET total = -1 WHERE ReceteKodu = '4001'",
         SplitOpenStop::PriceMissing},
        {"wristband hall", "UPDATE Q_Admin SET aqua = 1", SplitOpenStop::Wristband},
        {"negative subtotal", "UPDATE Q_master_table SET subtotal = -5", SplitOpenStop::NegativeTotal},
        {"register", "INSERT INTO Q_Yazarkasa (KASA) VALUES ('X')", SplitOpenStop::RegisterActive},
    };
    // Each change stays: the later checks come earlier in the order.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(QString::fromLatin1(c.change));
        EXPECT_EQ(split().openingCheck().stop, c.stop);
    }
    db().exec("DELETE FROM Q_Yazarkasa");
    db().exec("UPDATE Q_master_table SET subtotal = 5");
    db().exec("UPDATE Q_Admin SET aqua = 0");
    ctx.masano.clear();
    EXPECT_EQ(split().openingCheck().stop, SplitOpenStop::NoTable);
}

// The payment types offered: POS set, neither credit type, by SIRA; "GENIUS" is offered.
TEST_F(SplitBillTest, PaymentTypesOffered) {
    db().exec("INSERT INTO Q_odemetipi (odemetipi, SIRA, POS) VALUES ('GENIUS', 0, 1), ('OTEL_KREDI', 6, 1), "
              "('ESKI', 7, 0)");
    EXPECT_EQ(SplitBill::paymentTypes(db()), (QStringList{"GENIUS", "NAKIT", "KREDI KARTI", "YEMEK CEKI"}));
}

// The outside back-office database, stood in by an SQLite file with the check tables.
class SplitHandOffTest : public SplitBillTest {
protected:
    void SetUp() override {
        SplitBillTest::SetUp();
        QSqlDatabase link = QSqlDatabase::addDatabase("QSQLITE", connection);
        link.setDatabaseName(database.dir() + "/genius.db");
        ASSERT_TRUE(link.open());
        outside = std::make_unique<Db>(link);
        createCheckTables(*outside);
        // A check the outside system has not taken over: its table number is not used again.
        outside->exec("INSERT INTO CHECK_HEADER (ID, TABLE_NUM) VALUES (900, 3)");
        db().exec("UPDATE Q_IBM_ENT SET FK_POS = 7, FK_USER = 42, kasano = 20");
        db().exec("UPDATE Q_ITEMS SET BIRIM = '1', BARKOD = '869', TANIMI = '55', KALITE = 'K1' WHERE KODU = '4001'");
        db().exec("INSERT INTO Q_odemetipi (odemetipi, SIRA, POS) VALUES ('GENIUS', 5, 1)");
        // A long name, cut on the receipt, and a line given away (price 0).
        db().exec("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, department, bfiyat, adet, "
                  "total, waiter) VALUES ('SALON', '5', '2003', 'Karışık Izgara Tabağı Bol Közlenmiş Biberli', "
                  "'MUTFAK', 0, 1, 0, 'Ali Garson')");
        db().exec("UPDATE Q_Admin SET caption1 = '' WHERE hall_name = 'SALON'");
    }
    void TearDown() override {
        outside.reset();
        QSqlDatabase::removeDatabase(connection);
        SplitBillTest::TearDown();
    }
    QStringList outsideRows(const char *sql) { return dump(*outside, QString::fromLatin1(sql)); }

    QString connection = QStringLiteral("split-outside");
    std::unique_ptr<Db> outside;
};

TEST_F(SplitHandOffTest, GeniusOnATerminalThatHandsChecksOver) {
    db().exec("UPDATE Q_admin_c SET ibmaktar = 1");
    const QList<SplitLine> lines = moved({{0, 2}, {1, 1}, {2, 1}});
    const SplitPostResult r = split(outside.get()).post(lines, "GENIUS", 45, 0, Day);
    ASSERT_EQ(r.stop, SplitPostStop::None);
    split(outside.get()).printReceipt(r);
    EXPECT_EQ(r.transferTable, 4);
    EXPECT_EQ(outsideRows("SELECT ID, TABLE_NUM, FK_POS, FK_USER, FK_OPENING_USER, FK_CLOSING_USER, TRANS_DATE, "
                          "GROSS_TOTAL, BILL_NUMBER, DISCOUNT_PERCENT FROM CHECK_HEADER ORDER BY TABLE_NUM"),
              (QStringList{"900|3||||||||", "2|4|7|42|42|42|2026-12-16|45|0|0"}));
    // The counter is raised for every split line; the line without a price writes no check line.
    EXPECT_EQ(outsideRows("SELECT ID, LINE_NO, FK_CHECK_HEADER, VAT_PERCENT, FK_DEPARTMENT_VAT, AMOUNT, UNIT_PRICE, "
                          "ORG_UNIT_PRICE, FK_STOCK_CARD, STOCK_CODE, DESCRIPTION, BARCODE, MULDIV, DISCOUNT_TOTAL "
                          "FROM CHECK_LINE ORDER BY ID"),
              (QStringList{"21|21|2|10||2000|10|10||2001|Izgara Köfte||1000|0",
                           "22|22|2|20|K1|1|25|25|55|4001|Çay|869|1|0"}));
    EXPECT_EQ(table("SELECT masa, kasano FROM Q_IBM_ENT"), (QStringList{"4|23"}));
    EXPECT_EQ(table("SELECT DISTINCT Islem FROM Q_Items_mov"), (QStringList{"GENIUS"}));
    EXPECT_EQ(table("SELECT Q_odemetipi, Alacak FROM Q_Kasa_Detay"), (QStringList{"GENIUS|45"}));
    EXPECT_EQ(readAll(billPrinter()), golden("split_transfer.txt"));
}

// "GENIUS" on a terminal that does not hand checks over: no outside rows, the kind still "GENIUS", no
// transfer block on the receipt.
TEST_F(SplitHandOffTest, GeniusWithoutTheHandOff) {
    const SplitPostResult r = split(outside.get()).post(moved({{1, 1}}), "GENIUS", 25, 0, Day);
    ASSERT_TRUE(r.posted());
    split(outside.get()).printReceipt(r);
    EXPECT_EQ(r.transferTable, 0);
    EXPECT_EQ(outside->scalar("SELECT COUNT(*) FROM CHECK_HEADER").toInt(), 1);
    EXPECT_EQ(outside->scalar("SELECT COUNT(*) FROM CHECK_LINE").toInt(), 0);
    EXPECT_EQ(table("SELECT DISTINCT Islem FROM Q_Items_mov"), (QStringList{"GENIUS"}));
    EXPECT_FALSE(readAll(billPrinter()).contains("TRANSFER"));
}

// The outside database refusing the check: nothing is posted on either side.
TEST_F(SplitHandOffTest, ARefusedHandOffPostsNothing) {
    db().exec("UPDATE Q_admin_c SET ibmaktar = 1");
    outside->exec("DROP TABLE CHECK_LINE");
    EXPECT_EQ(split(outside.get()).post(moved({{0, 2}}), "GENIUS", 20, 0, Day).stop, SplitPostStop::HandOffFailed);
    EXPECT_EQ(outside->scalar("SELECT COUNT(*) FROM CHECK_HEADER").toInt(), 1);
    EXPECT_EQ(journal().size(), 1);
    EXPECT_EQ(table("SELECT masa, kasano FROM Q_IBM_ENT"), (QStringList{"|20"}));
    EXPECT_EQ(orderLines().first(), "2001|5|50|25");
    EXPECT_FALSE(QFile::exists(billPrinter()));
}

// Two terminals (connections of their own) splitting single units off one line at once, each from the line
// as it last read it: every unit is paid exactly once, under numbers never handed out twice.
TEST_F(SplitBillTest, TwoTerminalsSplittingOneTableLoseNoUnit) {
    constexpr int kUnits = 20;
    db().exec("UPDATE Q_master_detay SET adet = ?, total = ?, mal = ? WHERE ReceteKodu = '2001'",
              {kUnits, kUnits * 10, kUnits * 5});
    constexpr int kTerminals = 2;
    std::vector<int> paid(kTerminals, 0);
    std::vector<QStringList> errors(kTerminals);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < kTerminals; ++i) {
        threads.emplace_back(QThread::create([&, i] {
            const QString name = QStringLiteral("split_terminal_%1").arg(i);
            {
                Db terminal(database.openAnother(name));
                SplitBill s(terminal, splitRequest(ctx), nullptr, database.dir() + QStringLiteral("/t%1").arg(i));
                QDir().mkpath(database.dir() + QStringLiteral("/t%1").arg(i));
                for (int n = 0; n < 4 * kUnits; ++n) {
                    try {
                        const QList<TableLine> lines = s.tableLines();
                        if (lines.isEmpty() || lines.first().ReceteKodu != QLatin1String("2001"))
                            break;
                        SplitList list;
                        list.add(lines.first(), 1);
                        const SplitPostResult r = s.post(list.lines(), "NAKIT", 10, 0, Day);
                        s.printReceipt(r);
                        if (r.posted())
                            ++paid[i];
                        else if (r.stop != SplitPostStop::LinesChanged)
                            errors[i] << QStringLiteral("stopped %1").arg(static_cast<int>(r.stop));
                    } catch (const DbError &e) {
                        errors[i] << e.message();
                    }
                }
            }
            QSqlDatabase::removeDatabase(name);
        }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        ASSERT_TRUE(thread->wait(120000));
    for (const QStringList &e : errors)
        EXPECT_TRUE(e.isEmpty()) << e.join("; ").toStdString();

    EXPECT_EQ(paid[0] + paid[1], kUnits);
    EXPECT_EQ(orderLines(), (QStringList{"4001|1|25|4"}));
    EXPECT_EQ(db().scalar("SELECT SUM(Cikan) FROM Q_Items_mov WHERE StokKodu = '2001'").toInt(), kUnits);
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT adisyon) FROM Q_adisyon").toInt(), kUnits + 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_adisyon").toInt(), kUnits + 1);
    EXPECT_EQ(cents(db().scalar("SELECT SUM(Alacak) FROM Q_Kasa_Detay").toDouble()), kUnits * 1000);
    EXPECT_EQ(header(), (QStringList{"Ali Garson|1|0|25|25"}));
}

// The split bill on a request built by hand, with no context: the opening's header, and the posting's
// header after the part, audit values and day come back for the caller; the audit rows name the request's
// operator and bill; a refused part gives back only the header it locked.
TEST_F(SplitBillTest, ResultCarriesWhatTheCallerKeeps) {
    SplitRequest request;
    request.table = {"SALON", "5"};
    request.bill = 1;
    request.cashier = QString::fromUtf8(SampleRestaurant::CashierName);
    request.operatorName = "Mehmet Müdür";
    request.terminal = Terminal;
    request.log.LogService = 7.5;
    SplitBill bill(db(), request, nullptr, database.dir());

    const SplitOpening opening = bill.openingCheck();
    EXPECT_EQ(opening.stop, SplitOpenStop::None);
    ASSERT_TRUE(opening.header);
    EXPECT_DOUBLE_EQ(opening.header->subtotal, 75);

    SplitList list;
    ASSERT_EQ(list.add(bill.tableLines().at(0), 2), SplitList::Move::Added);
    const SplitPostResult r = bill.post(list.lines(), "NAKIT", 20, 0, Day);
    ASSERT_TRUE(r.posted());
    ASSERT_TRUE(r.header);
    EXPECT_DOUBLE_EQ(r.header->subtotal, 55);
    ASSERT_TRUE(r.log);
    EXPECT_EQ(r.log->LogReason, splitbill::LogReason);
    EXPECT_EQ(r.log->LogDetail, "Toplam:20");
    EXPECT_DOUBLE_EQ(r.log->LogService, 7.5);
    EXPECT_EQ(r.logDay, Clock::today());
    ASSERT_TRUE(r.receipt);
    EXPECT_EQ(r.receipt->amount, 20);
    EXPECT_EQ(table("SELECT username, adisyon, total, servis FROM Q_bugs"), (QStringList{"Mehmet Müdür|1|75|7.5"}));
    // Nothing printed until the caller prints the receipt.
    EXPECT_FALSE(QFile::exists(billPrinter()));
    bill.printReceipt(r);
    EXPECT_TRUE(QFile::exists(billPrinter()));

    db().exec("UPDATE Q_master_detay SET adet = 1 WHERE ReceteKodu = '2001'");
    const SplitPostResult refused = bill.post(list.lines(), "NAKIT", 20, 0, Day);
    EXPECT_EQ(refused.stop, SplitPostStop::LinesChanged);
    ASSERT_TRUE(refused.header);
    EXPECT_DOUBLE_EQ(refused.header->subtotal, 55);
    EXPECT_FALSE(refused.log);
    EXPECT_FALSE(refused.receipt);
}

} // namespace
