// The nine bill formats, the closing receipt and the closing footer, byte for byte against the golden
// files of golden/ (see golden/README), and the sheet paging of formats 2 and 4.
#include "bill_fixture.h"

#include "app/db/db.h"
#include "bills/bill_data.h"
#include "bills/bill_formats.h"
#include "bills/bill_texts.h"
#include "bills/sheet_paging.h"
#include "platform/clock.h"
#include "tableservice/anamenu/main_screen.h"
#include "tableservice/common/table_opening_context.h"

using namespace molvet;
using namespace molvet::test;

namespace {

class BillFormats : public BillTest {
protected:
    int adisyaz(const QString &table = GoldenBill::Table) {
        return db()
            .scalar(QStringLiteral("SELECT adisyaz FROM Q_master_table WHERE hall_name = ? AND Masa = ?"),
                    {GoldenBill::Hall, table})
            .toInt();
    }
    // The printer file and the spool file of a print-out both hold the golden bytes.
    void expectGolden(const QString &spool, const QString &printerFile, const QString &goldenName) {
        const QByteArray expected = golden(goldenName);
        ASSERT_FALSE(expected.isEmpty()) << goldenName.toStdString();
        EXPECT_EQ(firstDifference(fileBytes(printerFile), expected), "") << goldenName.toStdString() << " (printer)";
        EXPECT_EQ(firstDifference(fileBytes(spool), expected), "") << goldenName.toStdString() << " (spool)";
    }
    static int lineCount(const QByteArray &bytes) { return static_cast<int>(bytes.count("\r\n")); }
};

// Each format on its spool file; formats 1 and 9 printed for the payment window's transfer mark,
// which they set back to 1. Only format 7 pauses (before the spool file and before the close).
TEST_F(BillFormats, EachFormatPrintsItsGoldenBill) {
    struct Case {
        int format;
        const char *spool;
        int tag;
        int pauses;
    };
    const Case cases[] = {{1, "c350.txt", 99, 0},      {2, "vads.txt", 1, -1},      {3, "moladisyon.txt", 1, 0},
                          {4, "epson.txt", 1, -1},     {5, "moladisyon.txt", 1, 0}, {6, "moladisyon.txt", 1, 0},
                          {7, "moladisyon.txt", 1, 2}, {8, "moladisyon.txt", 1, 0}, {9, "c3501.txt", 99, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        db().exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = 0"));
        pause = {};
        int tag = c.tag;
        const bills::BillPrintResult printed = makePrinter().print(c.format, tag);
        // The formats with the currency lines give today back; the context keeps it as its tarih.
        EXPECT_EQ(printed.today,
                  c.format == 2 || c.format == 4 || c.format == 5 ? std::nullopt : std::optional(Clock::today()));
        ASSERT_TRUE(bills::keepBillPrint(context, printed));
        const QString name = QStringLiteral("format%1.txt").arg(c.format);
        expectGolden(QString::fromLatin1(c.spool), QFileInfo(billPrinter()).fileName(), name);
        EXPECT_EQ(tag, 1);
        EXPECT_EQ(adisyaz(), 1);
        // The sheet printers pause after every line.
        EXPECT_EQ(pause.count, c.pauses < 0 ? lineCount(golden(name)) : c.pauses);
        EXPECT_TRUE(prompts.told.isEmpty());
        EXPECT_TRUE(prompts.sheets.isEmpty());
    }
    EXPECT_EQ(context.tarih, Clock::today());
}

// Format 7 pauses once before its spool file is saved and once after its last line, before the close.
TEST_F(BillFormats, Format7PausesBeforeTheSpoolFileAndAfterTheLastLine) {
    struct Watch : bills::Pause {
        std::function<void()> onWait;
        void wait(double) override { onWait(); }
    } watch;
    QList<QPair<qsizetype, qsizetype>> seen; // spool file and printer file sizes at each pause
    watch.onWait = [&] {
        seen.append({fileBytes(QStringLiteral("moladisyon.txt")).size(),
                     fileBytes(QFileInfo(billPrinter()).fileName()).size()});
    };
    ASSERT_TRUE(bills::BillPrinter(db(), bills::billRequest(context), prompts, watch, database.dir()).print(7).printed);
    const qsizetype size = golden(QStringLiteral("format7.txt")).size();
    EXPECT_EQ(seen, (QList<QPair<qsizetype, qsizetype>>{{0, 0}, {size, size}}));
}

// A bill over the page limit of a sheet printer: the page-break block after the last item, one
// new-sheet notice after the marker line, a pause after every line.
TEST_F(BillFormats, LongBillsBreakToASecondSheet) {
    GoldenBill::buildLong(db(), context, Terminal, QStringLiteral("23"), 20);
    for (const int format : {2, 4}) {
        SCOPED_TRACE(format);
        prompts.sheets.clear();
        pause = {};
        ASSERT_TRUE(makePrinter().print(format).printed);
        const QString name = QStringLiteral("format%1_two_sheets.txt").arg(format);
        expectGolden(bills::BillPrinter::spoolName(format), QFileInfo(billPrinter()).fileName(), name);
        EXPECT_EQ(prompts.sheets, QStringList{bills::NewSheet.instruction});
        EXPECT_EQ(pause.count, lineCount(golden(name)));
        EXPECT_NEAR(pause.totalDays, lineCount(golden(name)) * 3e-6, 1e-12);
    }
    EXPECT_EQ(adisyaz(QStringLiteral("23")), 1);
}

// The panel's cover-charge figure stays 0 whatever the table's cover charge (neither the panel refresh
// nor the table click fills it), so a cover charge never shortens the sheet: format 2 with a discount,
// a service and a cover charge breaks from 18 item lines (6 - 2 + 18 = 22), not from 19.
TEST_F(BillFormats, ACoverChargeDoesNotShortenTheSheet) {
    setFormat(2);
    const QString table = QStringLiteral("23");
    for (const int items : {17, 18}) {
        SCOPED_TRACE(items);
        db().exec(QStringLiteral("DELETE FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"),
                  {GoldenBill::Hall, table});
        GoldenBill::buildLong(db(), context, Terminal, table, items);
        db().exec(QStringLiteral("UPDATE Q_master_table SET indpercent = 10, indtotal = 15, servpercent = 5, "
                                 "kuv_tut = 30 WHERE hall_name = ? AND Masa = ?"),
                  {GoldenBill::Hall, table});
        const TableHeader header = readHeader(db(), {GoldenBill::Hall, table});
        loadPanelContext(context, header);
        loadOccupied(context, header, TableOpening(db()).serviceLineTotals(header));
        EXPECT_EQ(context.kuvtut_ed, 0);
        prompts.sheets.clear();
        ASSERT_TRUE(makePrinter().print(2).printed);
        const QByteArray spooled = fileBytes(bills::BillPrinter::spoolName(2));
        EXPECT_EQ(spooled.contains(PageBreakMarker.toLatin1()), items == 18);
        EXPECT_EQ(prompts.sheets.size(), items == 18 ? 1 : 0);
    }
}

// A 30-line bill in each paged format, paused on the test clock (260 ms a line): the notice comes
// once, and the print-out is the same whether it was confirmed or not.
TEST_F(BillFormats, ThirtyLineBillsPauseOnTheClockAndAskForANewSheet) {
    GoldenBill::buildLong(db(), context, Terminal, QStringLiteral("24"), 30);
    bills::BusyWaitPause busyWait;
    for (const int format : {2, 4}) {
        QByteArray confirmed;
        for (const bool confirm : {true, false}) {
            SCOPED_TRACE(QStringLiteral("format %1 confirmed %2").arg(format).arg(confirm).toStdString());
            prompts = {};
            prompts.confirmSheets = confirm;
            Clock::pin(pinnedNow()); // the waits move the pinned time of day too
            const qint64 before = Clock::monotonicMs();
            ASSERT_TRUE(bills::BillPrinter(db(), bills::billRequest(context), prompts, busyWait, database.dir())
                            .print(format)
                            .printed);
            const QByteArray bytes = fileBytes(QFileInfo(billPrinter()).fileName());
            EXPECT_EQ(Clock::monotonicMs() - before, 260 * lineCount(bytes));
            EXPECT_EQ(prompts.sheets.size(), 1);
            EXPECT_TRUE(prompts.told.isEmpty()); // one failed notice is not yet an error
            EXPECT_EQ(bytes.count("\r\n0x030\r\n"), 1);
            EXPECT_TRUE(bytes.contains("Urun 30"));
            if (confirm)
                confirmed = bytes;
            else
                EXPECT_EQ(bytes, confirmed);
        }
    }
}

// The write loop: the notice only after a line that is exactly the marker; the eighth failed notice
// shows the print-out's error notice once, and printing goes on.
TEST_F(BillFormats, TheEighthFailedNewSheetNoticeShowsTheErrorNotice) {
    LineBuffer lines;
    lines << QStringLiteral("0x0300") << QStringLiteral(" 0x030");
    for (int i = 0; i < 9; ++i)
        lines << PageBreakMarker << QStringLiteral("line %1").arg(i);
    prompts.confirmSheets = false;
    const QString target = QDir(database.dir()).filePath(QStringLiteral("sheet.prn"));
    EXPECT_EQ(bills::writeSheet(lines, QStringLiteral("sheet.txt"), target, prompts, pause, bills::SheetError,
                                database.dir()),
              PrintResult::Printed);
    EXPECT_EQ(prompts.sheets.size(), 9);
    EXPECT_EQ(prompts.told, QStringList{bills::SheetError.instruction});
    EXPECT_EQ(pause.count, lines.count());
    EXPECT_TRUE(fileBytes(QStringLiteral("sheet.prn")).endsWith("line 8\r\n"));
}

// The line count: base 6, one less per adjustment of the panel, one more per item; a page break at
// the limit, then 13; blank lines up to the totals.
TEST(SheetCount, BreaksAndBlankLines) {
    struct Case {
        bills::PagingRule rule;
        int adjustments;
        int items;
        bool breaks;
        int blanks;
    };
    const Case cases[] = {
        {bills::Format2Paging, 0, 15, false, 4},      {bills::Format2Paging, 0, 16, true, 12},
        {bills::Format2Paging, 3, 18, false, 4},      {bills::Format2Paging, 3, 19, true, 12},
        {bills::Format4Paging, 0, 12, false, 3},      {bills::Format4Paging, 0, 13, true, 8},
        {bills::OfficialBillPaging, 0, 18, false, 1}, {bills::OfficialBillPaging, 0, 19, true, 12},
        {bills::InvoicePaging, 0, 16, false, 2},      {bills::InvoicePaging, 0, 17, true, 13},
    };
    for (const Case &c : cases) {
        bills::SheetCount count(c.rule, c.adjustments > 0 ? 10 : 0, c.adjustments > 1 ? 5 : 0,
                                c.adjustments > 2 ? 1 : 0);
        for (int i = 0; i < c.items; ++i)
            count.addItem();
        SCOPED_TRACE(count.count());
        EXPECT_EQ(count.breaks(), c.breaks);
        if (count.breaks())
            count.broken();
        EXPECT_EQ(count.blanksBeforeTotals(), c.blanks);
    }
}

// Rates: only today's rows above 0 give a line, in the order EUR, USD, GBP; no rate, no line.
TEST_F(BillFormats, MissingAndZeroRatesPrintNoLine) {
    db().exec(QStringLiteral("DELETE FROM kur"));
    db().exec(QStringLiteral("INSERT INTO kur (kurdate, kisa, tlsat) VALUES (?, 'GBP', 43.2), (?, 'EUR', 0), "
                             "(?, 'USD', 34)"),
              {Clock::today(), Clock::today(), Clock::today().addDays(-1)});
    bills::BillReader reader(db());
    const QList<bills::CurrencyRate> rates = reader.todaysRates(Clock::today());
    ASSERT_EQ(rates.size(), 1);
    EXPECT_EQ(rates[0].kisa, QStringLiteral("GBP"));

    db().exec(QStringLiteral("DELETE FROM kur"));
    for (const int format : {1, 3, 9}) {
        const QStringList lines = bills::composeBill(format, reader.read(bills::billRequest(context)), false).lines();
        EXPECT_FALSE(lines.filter(QStringLiteral("  Eur       : ")).size() +
                     lines.filter(QStringLiteral("  Usd")).size() + lines.filter(QStringLiteral("  Gbp")).size())
            << format;
    }
}

// A bill whose printer cannot be written still counts as printed; one line on standard error names
// the printer and the bill.
TEST_F(BillFormats, AnUnreachablePrinterMarksTheBillAndSaysSoOnStandardError) {
    const QString unreachable = QDir(database.dir()).filePath(QStringLiteral("no/such/dir/lp0"));
    db().exec(QStringLiteral("UPDATE Q_Admin SET which_port = ? WHERE hall_name = ?"), {unreachable, GoldenBill::Hall});
    testing::internal::CaptureStderr();
    const bool printed = makePrinter().print(3).printed;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(printed);
    EXPECT_EQ(adisyaz(), 1);
    EXPECT_TRUE(prompts.told.isEmpty());
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(unreachable.toStdString()), std::string::npos) << err;
    EXPECT_NE(err.find("1236"), std::string::npos) << err;
    EXPECT_EQ(firstDifference(fileBytes(QStringLiteral("moladisyon.txt")), golden(QStringLiteral("format3.txt"))), "");
}

// The transfer mark on a terminal without ibmaktar: no block, the mark set back all the same; format 9
// leaves the service out on a terminal that does not show it.
TEST_F(BillFormats, TerminalSwitchesLeaveTheTransferBlockAndTheServiceOut) {
    db().exec(QStringLiteral("UPDATE Q_admin_c SET ibmaktar = 0, servisgoster = 0"));
    for (const int format : {1, 9}) {
        int tag = bills::TransferTag;
        ASSERT_TRUE(makePrinter().print(format, tag).printed);
        EXPECT_EQ(tag, 1);
        const QByteArray bytes = fileBytes(bills::BillPrinter::spoolName(format));
        EXPECT_FALSE(bytes.contains("GENIUS MASA TRANSFER")) << format;
        EXPECT_FALSE(bytes.contains("TAX %")) << format;
    }
}

// Without a customer account, format 1 prints the table's own note as it stands, between its rules;
// the other formats print no customer line.
TEST_F(BillFormats, WithoutAnAccountFormat1PrintsTheTablesNote) {
    context.panel.cari_ed.clear();
    db().exec(QStringLiteral("UPDATE Q_master_table SET HESADI = ? WHERE hall_name = ? AND Masa = ?"),
              {QStringLiteral("Oda 12 Şükrü"), GoldenBill::Hall, GoldenBill::Table});
    const bills::BillData bill = bills::BillReader(db()).read(bills::billRequest(context));
    const QStringList one = bills::composeBill(1, bill, false).lines();
    const qsizetype at = one.indexOf(QStringLiteral("Oda 12 Şükrü"));
    ASSERT_GT(at, 0);
    EXPECT_EQ(one[at - 1], QStringLiteral("--------------- A D i S Y O N -----------------"));
    EXPECT_EQ(one[at + 1], QString(47, u'-'));
    for (const int format : {2, 3, 9})
        EXPECT_TRUE(bills::composeBill(format, bill, false).lines().filter(QStringLiteral("Deniz")).isEmpty())
            << format;
}

// The closing receipt on the bill printer and the closing footer on the official-bill printer, with
// the context's payment text; neither changes the table.
TEST_F(BillFormats, ClosingReceiptAndFooter) {
    EXPECT_EQ(makePrinter().closingReceipt(), PrintResult::Printed);
    expectGolden(QStringLiteral("cghsk.txt"), QFileInfo(billPrinter()).fileName(),
                 QStringLiteral("closing_receipt.txt"));
    EXPECT_EQ(makePrinter().closingFooter(), PrintResult::Printed);
    expectGolden(QStringLiteral("ba.txt"), QFileInfo(officialPrinter()).fileName(),
                 QStringLiteral("closing_footer.txt"));
    EXPECT_EQ(adisyaz(), 0);
}

// The print-outs on a request built by hand, with no context: the same bytes, the payment text of the
// closing receipt set on the printer, the day of the currency lines given back.
TEST_F(BillFormats, ARequestAlonePrintsTheSameBytes) {
    bills::BillRequest request;
    request.table = {GoldenBill::Hall, GoldenBill::Table};
    request.bill = GoldenBill::BillNo;
    request.cashier = QString::fromUtf8(SampleRestaurant::CashierName);
    request.terminal = Terminal;
    request.customer = QStringLiteral("Deniz Yılmaz");
    request.discount = 116.5;
    request.service = 5;
    request.paymentText = QStringLiteral("earlier");
    bills::BillPrinter printer(db(), request, prompts, pause, database.dir());
    int tag = bills::TransferTag;
    const bills::BillPrintResult r = printer.print(1, tag);
    EXPECT_TRUE(r.printed);
    EXPECT_EQ(r.today, Clock::today());
    expectGolden(QStringLiteral("c350.txt"), QFileInfo(billPrinter()).fileName(), QStringLiteral("format1.txt"));
    printer.setPaymentText(QStringLiteral("NAKIT 1079,93"));
    EXPECT_EQ(printer.closingReceipt(), PrintResult::Printed);
    expectGolden(QStringLiteral("cghsk.txt"), QFileInfo(billPrinter()).fileName(),
                 QStringLiteral("closing_receipt.txt"));
}

} // namespace
