// The official bills: the full bill on one or two sheets, the incremental bill that prints on the same
// form only what the form does not carry yet, byte for byte against print-outs worked out by hand.
#include "bills/bill_fixture.h"

#include "app/context.h"
#include "app/db/db.h"
#include "bills/bill_context.h"
#include "bills/bill_texts.h"
#include "bills/official/official_bill.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace molvet;
using namespace molvet::bills;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);
const QString Table = QStringLiteral("5");

struct OfficialBillTest : test::SampleDbTest {
    Context ctx;
    test::RecordingPrompts prompts;
    test::CountingPause pause;

    void SetUp() override {
        SampleDbTest::SetUp();
        ctx.pos_ed = Salon;
        ctx.masano = Table;
        ctx.cash_ed = QString::fromUtf8(SampleRestaurant::CashierName);
        db().exec(QStringLiteral("INSERT INTO Q_Customer (HESNO, HESADI) VALUES ('120.1', ?)"),
                  {QStringLiteral("Günay Ticaret")});
        // Four lines, two of them the same soup at one price, and a return; 10 % discount, 5 % service.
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
        QFile::remove(officialPrinter());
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
    int headerMarked() {
        return db()
            .scalar(QStringLiteral("SELECT ma_baslik FROM Q_master_table WHERE hall_name = ? AND Masa = ?"),
                    {Salon, Table})
            .toInt();
    }
    OfficialBillPrinter makePrinter() {
        return OfficialBillPrinter(db(), billRequest(ctx), prompts, pause, database.dir());
    }
    QString officialPrinter() const { return printer(QStringLiteral("resmi")); }
    QByteArray printed() const {
        QFile f(officialPrinter());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray spool(const QString &name) const {
        QFile f(QDir(database.dir()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(OfficialBillTest, FullBillMatchesItsGolden) {
    EXPECT_TRUE(makePrinter().printFull());
    const QByteArray expected = test::golden(QStringLiteral("official_full.txt"));
    EXPECT_EQ(test::firstDifference(printed(), expected), "");
    EXPECT_EQ(test::firstDifference(spool(spool::OfficialBillFull), expected), "");
    // A pause after every line; no page break, so no new sheet.
    EXPECT_EQ(pause.count, expected.count("\r\n"));
    EXPECT_TRUE(prompts.sheets.isEmpty());
    EXPECT_EQ(marked("Q_master_detay"), 0);
}

// The first print carries the header and every line and return; the second, after two more lines and
// with the bill printed, feeds past them and prints the two new lines and the totals.
TEST_F(OfficialBillTest, IncrementalBillPrintsOnlyWhatTheFormLacks) {
    OfficialBillPrinter official = makePrinter();
    EXPECT_TRUE(official.printIncremental());
    EXPECT_EQ(test::firstDifference(printed(), test::golden(QStringLiteral("official_incremental_1.txt"))), "");
    EXPECT_EQ(test::firstDifference(spool(spool::OfficialBillIncremental), printed()), "");
    EXPECT_EQ(headerMarked(), 1);
    EXPECT_EQ(marked("Q_master_detay"), 4);
    EXPECT_EQ(marked("Q_master_detay_MA"), 1);

    addLine(QStringLiteral("Türk Kahvesi"), 2, 30);
    addLine(QStringLiteral("Su"), 1, 10);
    setHeader(430, 43, 406.35, 1);
    EXPECT_TRUE(official.printIncremental());
    EXPECT_EQ(test::firstDifference(printed(), test::golden(QStringLiteral("official_incremental_2.txt"))), "");
    EXPECT_EQ(marked("Q_master_detay"), 6);
    // The incremental bill leaves the bill mark as it was.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT adisyaz FROM Q_master_table WHERE hall_name = ? AND Masa = ?"),
                          {Salon, Table})
                  .toInt(),
              1);
    EXPECT_TRUE(prompts.told.isEmpty());
}

// A print-out that did not reach the printer marks nothing: the next print prints the same lines.
TEST_F(OfficialBillTest, AFailedIncrementalPrintPrintsTheSameLinesNextTime) {
    db().exec(QStringLiteral("UPDATE Q_Admin SET which_portad = ? WHERE hall_name = ?"),
              {QDir(database.dir()).filePath(QStringLiteral("yok/resmi.txt")), Salon});
    EXPECT_FALSE(makePrinter().printIncremental());
    EXPECT_EQ(headerMarked(), 0);
    EXPECT_EQ(marked("Q_master_detay") + marked("Q_master_detay_MA"), 0);

    db().exec(QStringLiteral("UPDATE Q_Admin SET which_portad = ? WHERE hall_name = ?"), {officialPrinter(), Salon});
    EXPECT_TRUE(makePrinter().printIncremental());
    EXPECT_EQ(test::firstDifference(printed(), test::golden(QStringLiteral("official_incremental_1.txt"))), "");
}

// Kitchen lines still waiting (here in the table's second department): neither bill prints or marks.
TEST_F(OfficialBillTest, WaitingKitchenLinesRefuseBothBills) {
    db().exec(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, department, adet, gndr, iade) "
                             "VALUES (?, ?, 'Çay', 'BAR', 1, 'gonder', 0)"),
              {Salon, Table});
    OfficialBillPrinter official = makePrinter();
    EXPECT_FALSE(official.printIncremental());
    EXPECT_FALSE(official.printFull());
    EXPECT_EQ(prompts.told, (QStringList{WaitingToSend.instruction, WaitingToSend.instruction}));
    EXPECT_FALSE(QFile::exists(officialPrinter()));
    EXPECT_EQ(headerMarked(), 0);
    EXPECT_EQ(marked("Q_master_detay"), 0);
}

// Only the lines the print-out carried are marked: one added by another terminal meanwhile waits.
TEST_F(OfficialBillTest, ALineAddedWhileComposingStaysForTheNextPrint) {
    IncrementalOfficialReader reader(db(), ctx.currentTable(), ctx.cash_ed);
    const IncrementalOfficialBill bill = reader.read();
    addLine(QStringLiteral("Su"), 1, 10);
    reader.markOnForm(bill);
    const IncrementalOfficialBill next = reader.read();
    ASSERT_EQ(next.lines.size(), 1);
    EXPECT_EQ(next.lines[0].name, "Su");
    EXPECT_EQ(next.linesOnForm, 4);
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
        BillData bill;
        bill.table = {Salon, Table};
        bill.now = test::pinnedNow();
        bill.ind_ed = c.adjustments > 0 ? 5 : 0;
        bill.servis_ed = c.adjustments > 1 ? 10 : 0;
        bill.masahar.total = bill.masahar.subtotal = 100;
        for (int i = 0; i < c.items; ++i)
            bill.items.append({QStringLiteral("Urun %1").arg(i), 5, 1, 5});
        const QStringList lines = composeFullOfficialBill(bill).lines();
        const qsizetype marker = lines.indexOf(PageBreakMarker);
        EXPECT_EQ(marker >= 0, c.breaks);
        // Six header lines (no customer) before the items; the second sheet's header is nine lines.
        if (c.breaks) {
            EXPECT_EQ(marker, 6 + c.items);
        }
        const qsizetype afterItems = c.breaks ? marker + 9 : 6 + c.items;
        int blanks = 0;
        while (afterItems + blanks < lines.size() && lines[afterItems + blanks].isEmpty())
            ++blanks;
        EXPECT_EQ(blanks, c.blanksBeforeTotals);
        EXPECT_EQ(lines.value(afterItems + blanks), escpos::printMode(0x0A));
    }
}

// Through the printer: the new sheet is asked once, after the marker reached the printer.
TEST_F(OfficialBillTest, TwoSheetsAskForTheNewSheetOnce) {
    db().exec(QStringLiteral("DELETE FROM Q_master_detay"));
    for (int i = 0; i < 19; ++i)
        addLine(QStringLiteral("Urun %1").arg(i), 1, 10);
    ctx.panel = {};
    EXPECT_TRUE(makePrinter().printFull());
    EXPECT_EQ(prompts.sheets, QStringList{NewSheet.instruction});
    EXPECT_TRUE(printed().contains("\r\n0x030\r\n"));
}

// Both bills on a request built by hand, with no context: the same print-outs as from the window's
// context; a request without a table prints nothing.
TEST_F(OfficialBillTest, ARequestAlonePrintsBothBills) {
    BillRequest request;
    request.table = {Salon, Table};
    request.cashier = QString::fromUtf8(SampleRestaurant::CashierName);
    request.customer = QStringLiteral("Günay Ticaret");
    request.discount = 36;
    request.service = 5;
    EXPECT_TRUE(OfficialBillPrinter(db(), request, prompts, pause, database.dir()).printFull());
    EXPECT_EQ(test::firstDifference(printed(), test::golden(QStringLiteral("official_full.txt"))), "");
    QFile::remove(officialPrinter());
    EXPECT_TRUE(OfficialBillPrinter(db(), request, prompts, pause, database.dir()).printIncremental());
    EXPECT_EQ(test::firstDifference(printed(), test::golden(QStringLiteral("official_incremental_1.txt"))), "");
    EXPECT_EQ(headerMarked(), 1);

    QFile::remove(officialPrinter());
    request.table.table.clear();
    EXPECT_FALSE(OfficialBillPrinter(db(), request, prompts, pause, database.dir()).printFull());
    EXPECT_FALSE(OfficialBillPrinter(db(), request, prompts, pause, database.dir()).printIncremental());
    EXPECT_FALSE(QFile::exists(officialPrinter()));
}

} // namespace
