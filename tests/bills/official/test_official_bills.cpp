// The official bills: the full bill on one or two sheets, the incremental bill that prints on the same
// form only what the form does not carry yet, byte for byte against print-outs worked out by hand.
#include "support/fixtures.h"

#include "app/context.h"
#include "app/db/db.h"
#include "bills/official/official_bill.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);
const QString Table = QStringLiteral("5");

QByteArray bytesOf(const LineBuffer &lines) {
    QByteArray out;
    for (const QString &line : lines.lines())
        out += encodeForPrinter(line) + "\r\n";
    return out;
}

QByteArray golden(const char *name) {
    QFile f(QStringLiteral(MOLVET_GOLDEN_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Equal bytes, or the first differing offset with the text around it on both sides.
::testing::AssertionResult sameBytes(const QByteArray &expected, const QByteArray &actual) {
    if (expected == actual)
        return ::testing::AssertionSuccess();
    qsizetype at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    const auto around = [at](const QByteArray &b) {
        return b.mid(std::max<qsizetype>(0, at - 40), 80).toPercentEncoding(" ,.:-/%!").toStdString();
    };
    return ::testing::AssertionFailure() << "first difference at byte " << at << " (sizes " << expected.size() << ", "
                                         << actual.size() << ")\n expected: " << around(expected)
                                         << "\n actual:   " << around(actual);
}

struct OfficialBillTest : test::SampleDbTest {
    Context ctx;

    void SetUp() override {
        SampleDbTest::SetUp();
        ctx.pos_ed = Salon;
        ctx.masano = Table;
        ctx.cash_ed = QString::fromUtf8(SampleRestaurant::CashierName);
        db().exec(QStringLiteral("INSERT INTO Q_Customer (HESNO, HESADI) VALUES ('120.1', ?)"),
                  {QStringLiteral("Günay Ticaret")});
        // Four lines, two of them the same soup at one price; a discount of 10 % and a service of 5 %.
        addLine(QStringLiteral("Mercimek Çorbası"), 2, 45);
        addLine(QStringLiteral("Izgara Köfte Porsiyon Büyük"), 1, 180);
        addLine(QStringLiteral("Ayran"), 3, 15);
        addLine(QStringLiteral("Mercimek Çorbası"), 1, 45);
        db().exec(QStringLiteral("INSERT INTO Q_master_detay_MA (hall_name, Masa, ReceteAdi, adet, total) "
                                 "VALUES (?, ?, 'Ayran', 1, 15)"),
                  {Salon, Table});
        setHeader(360, 36, 340.2, 0);
        db().exec(
            QStringLiteral("UPDATE Q_master_table SET waiter = ?, pax = 2, gelissaat = '12:05:00', HESADI = ?, "
                           "masaadi = 'Pencere', indpercent = 10, servpercent = 5 WHERE hall_name = ? AND Masa = ?"),
            {QStringLiteral("Çağrı Öztürk"), QStringLiteral("Günay Ticaret"), Salon, Table});
        // The context as the panel refresh leaves it.
        ctx.panel.cari_ed = QStringLiteral("Günay Ticaret");
        ctx.panel.ind_ed = 36;
        ctx.panel.servis_ed = 5;
    }

    void addLine(const QString &name, double quantity, double price) {
        db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi, adet, bfiyat, total) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {Salon, Table, name, quantity, price, quantity * price});
    }
    void setHeader(double total, double indtotal, double subtotal, int adisyaz) {
        db().exec(QStringLiteral("UPDATE Q_master_table SET total = ?, indtotal = ?, subtotal = ?, adisyaz = ? "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {total, indtotal, subtotal, adisyaz, Salon, Table});
    }
    int marked(const char *table) {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ma_yaz = 1").arg(QLatin1String(table)))
            .toInt();
    }
};

TEST_F(OfficialBillTest, FullBillMatchesItsGolden) {
    OfficialBills bills(db(), ctx);
    EXPECT_TRUE(sameBytes(golden("official_full.txt"), bytesOf(composeFullOfficialBill(bills.readFull()))));
}

// The first print carries the header and every line and return; the second, after two more lines and
// with the bill printed, feeds past them and prints the two new lines and the totals.
TEST_F(OfficialBillTest, IncrementalBillPrintsOnlyWhatTheFormLacks) {
    OfficialBills bills(db(), ctx);
    const IncrementalOfficialBill first = bills.readIncremental();
    EXPECT_TRUE(sameBytes(golden("official_incremental_1.txt"), bytesOf(composeIncrementalOfficialBill(first))));
    bills.markOnForm(first);
    EXPECT_EQ(marked("Q_master_detay"), 4);
    EXPECT_EQ(marked("Q_master_detay_MA"), 1);

    addLine(QStringLiteral("Türk Kahvesi"), 2, 30);
    addLine(QStringLiteral("Su"), 1, 10);
    setHeader(430, 43, 406.35, 1);
    const IncrementalOfficialBill second = bills.readIncremental();
    EXPECT_TRUE(sameBytes(golden("official_incremental_2.txt"), bytesOf(composeIncrementalOfficialBill(second))));
    bills.markOnForm(second);

    // Nothing is left to print: a third print only feeds the form.
    const IncrementalOfficialBill third = bills.readIncremental();
    EXPECT_TRUE(third.headerOnForm);
    EXPECT_TRUE(third.lines.isEmpty());
    EXPECT_TRUE(third.returns.isEmpty());
    EXPECT_EQ(third.linesOnForm, 6);
    EXPECT_EQ(third.returnsOnForm, 1);
}

// Only the lines the print-out carried are marked: one added by another terminal meanwhile waits.
TEST_F(OfficialBillTest, ALineAddedWhileComposingStaysForTheNextPrint) {
    OfficialBills bills(db(), ctx);
    const IncrementalOfficialBill bill = bills.readIncremental();
    addLine(QStringLiteral("Su"), 1, 10);
    bills.markOnForm(bill);
    const IncrementalOfficialBill next = bills.readIncremental();
    ASSERT_EQ(next.lines.size(), 1);
    EXPECT_EQ(next.lines[0].name, "Su");
}

// The full bill's sheet: the count starts at 6 (less one per adjustment) and breaks at 25 after the
// last item line; otherwise empty lines fill it up to 25.
TEST_F(OfficialBillTest, FullBillBreaksToASecondSheetFrom25) {
    struct Case {
        int items;
        int adjustments;
        bool breaks;
        int blanksBeforeTotals;
    };
    for (const Case &c : {Case{19, 0, true, 12}, Case{18, 0, false, 1}, Case{21, 2, true, 12}, Case{19, 2, false, 2}}) {
        SCOPED_TRACE(testing::Message() << c.items << " items, " << c.adjustments << " adjustments");
        FullOfficialBill bill;
        bill.hall = Salon;
        bill.table = Table;
        bill.at = test::pinnedNow();
        bill.adjustments = c.adjustments;
        bill.totals.total = bill.totals.subtotal = 100;
        for (int i = 0; i < c.items; ++i)
            bill.items.append({double(i), QStringLiteral("Urun %1").arg(i), 1, 5});
        const QStringList lines = composeFullOfficialBill(bill).lines();
        const qsizetype marker = lines.indexOf(PageBreakMarker);
        EXPECT_EQ(marker >= 0, c.breaks);
        // Header: six lines before the items (no customer).
        const qsizetype afterItems = c.breaks ? marker + 9 : 6 + c.items;
        if (c.breaks) {
            EXPECT_EQ(marker, 6 + c.items);
        }
        int blanks = 0;
        while (afterItems + blanks < lines.size() && lines[afterItems + blanks].isEmpty())
            ++blanks;
        EXPECT_EQ(blanks, c.blanksBeforeTotals);
        EXPECT_EQ(lines.value(afterItems + blanks), escpos::printMode(0x0A));
    }
}

} // namespace
