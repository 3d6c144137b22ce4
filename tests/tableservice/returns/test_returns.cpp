// Returns from the main window's "iade" to the rows written and the cancellation ticket the kitchen
// send prints; the waste booking and the daily stock; and a return racing an add on another
// connection to the same table.
#include "support/code_dialog.h"
#include "support/fixtures.h"

#include "app/context.h"
#include "app/db/db.h"
#include "app/db/record.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "tableservice/common/kitchen.h"
#include "tableservice/ekle/order_entry.h"
#include "tableservice/returns/returns.h"
#include "tableservice/transfer/transfer_context.h"
#include "tableservice/transfer/transfers.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

using namespace molvet;
using molvet::record::firstRow;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);
const QString Table = QStringLiteral("3");
const QString Ali = QStringLiteral("Ali Garson");
const QString Cashier = QString::fromUtf8(SampleRestaurant::CashierName);
const QString Admin = QStringLiteral("Mehmet Müdür");
constexpr int Yes = return_prompts::AnswerYes;
constexpr int No = return_prompts::AnswerNo;

// Gives an empty array for a file that cannot be opened, so a printer file that was never written
// reads as an empty ticket. A comparison of two such results needs its own check that one of them
// holds something.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Drives returns through the main window: rows are written first, dialog answers are queued next,
// and then the button is pressed. The database and the printer file are read afterwards to see
// what the return did.
struct ReturnFloor : test::FloorTest {
    void SetUp() override {
        test::FloorTest::SetUp();
        // The answerer is built on the dialog in windows, so it can only be made after the base
        // SetUp. TearDown releases it first, in the reverse order.
        answerer = std::make_unique<test::CodeDialogAnswerer>(windows.sifresor_frm);
        main->prepareFromLogin(Cashier, Terminal, Salon);
        main->show();
        context().masano = Table;
        // A ticket left in the BAR file would make the checks on its contents see an earlier
        // print.
        QFile::remove(printer(QStringLiteral("BAR")));
    }
    void TearDown() override {
        answerer.reset();
        test::FloorTest::TearDown();
    }

    // Three sent "Ayran" at 40 on table 3 (cost 30), the header holding them; the line shown and selected.
    void sentLine(double adet = 3) {
        // The amounts scale with adet: the default 3 gives a cost of 30 and a total of 120, so one
        // piece returned must leave 2, 20 and 80. The number 7 in sil is the link that a queue row
        // must share to count as the order of this line.
        db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, sil, ReceteKodu, ReceteAdi, categori, "
                                 "department, mal, bfiyat, adet, total, yaz, waiter) "
                                 "VALUES (?, ?, 7, '4003', 'Ayran', 'İçecek', 'BAR', ?, 40, ?, ?, 1, ?)"),
                  {Salon, Table, 10 * adet, adet, 40 * adet, Ali});
        // The header gets the same amount as its only line, since a return is refused when the
        // header holds too little. This is an UPDATE, so the header row of the table has to exist
        // in the sample data already.
        db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, total = ?, subtotal = ?, adisyaz = 0, "
                                 "gelissaat = '12:00:00', pax = 2 WHERE hall_name = ? AND Masa = ?"),
                  {Ali, 40 * adet, 40 * adet, Salon, Table});
        // The grid is refreshed only after both rows are written; before that, row 0 would not
        // show the new line and the selection would not point at it.
        main->masa_yenile();
        auto *grid = test::child<QTableView>(main.get(), QStringLiteral("cxGrid1"));
        grid->setCurrentIndex(grid->model()->index(0, 0));
    }
    // The column name is put into the SQL text because a column cannot be bound as a value, so
    // pass only literal names. NULL or text that is no number comes back as 0.
    double header(const char *column) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM Q_master_table WHERE hall_name = ? AND Masa = ?")
                        .arg(QLatin1String(column)),
                    {Salon, Table})
            .toDouble();
    }
    // NULL reads as 0 here, so an expected 0 cannot tell an empty column from a stored zero.
    double value(const QString &sql) { return db().scalar(sql).toDouble(); }

    std::unique_ptr<test::CodeDialogAnswerer> answerer;
};

// The line's, the header's and the journal rows after returns of part, all and too much of a sent
// line, and the refusal of a line still waiting to be sent.
TEST_F(ReturnFloor, ReturnsOfASentLineAndTheirRefusals) {
    // One row of the table below: what to change before the return, what the user types and
    // answers, and the state expected afterwards. A new case needs no code of its own unless it
    // checks a new column.
    struct Case {
        const char *what;
        // Runs after the standard line has been written, so it can change the line's header or add
        // a queue row for it. It may be empty.
        std::function<void(Db &)> setUp;
        QStringList codeEntries; // typed into the code dialog
        QList<int> answers;      // the task dialogs' answers, in order
        QString refusal;         // the instruction told, when refused
        double lineAdet;         // -1: the line is gone
        double lineTotal, lineMal;
        double headerTotal;
        // The stock, audit, ticket and official bill checks are all derived from this one number.
        // With 2 returned, the stock must go from 5 to 7 and the logged amount must be 80.
        double returned; // quantity queued, filed for the official bill and logged (0: nothing)
        QString auditWaiter;
        bool cancelled;
    };
    // The first No declines the waste booking. A second answer appears only where the last piece
    // leaves an unbilled table empty, and it decides whether that table is cancelled. Refused
    // returns have just the acknowledgement of the message.
    const Case cases[] = {
        {"1 of 3", {}, {"1"}, {No}, {}, 2, 80, 20, 80, 1, Cashier, false},
        {"3 of 3, the table kept", {}, {"3"}, {No, No}, {}, -1, 0, 0, 0, 3, Cashier, false},
        {"3 of 3, the table cancelled", {}, {"3"}, {No, Yes}, {}, -1, 0, 0, 0, 3, Cashier, true},
        {"4 of 3", {}, {"4"}, {AnswerTamam}, return_prompts::TooMuch.instruction, 3, 120, 30, 120, 0, {}, false},
        {"unsent line",
         [](Db &db) {
             // This row carries the same sil as the line and iade 0, which marks an order still
             // waiting rather than a return. The refusal must also leave it unprinted, so the BAR
             // file is expected to hold no Ayran.
             db.exec(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, sil, ReceteAdi, department, adet, "
                                    "gndr, iade) VALUES (?, ?, 7, 'Ayran', 'BAR', 3, 'gonder', 0)"),
                     {Salon, Table});
         },
         {},
         {AnswerTamam},
         return_prompts::Unsent.instruction,
         3,
         120,
         30,
         120,
         0,
         {},
         false},
        // A code with the right is asked, then the quantity in the same dialog; the audit names that user.
        {"asked code",
         [](Db &db) { db.exec(QStringLiteral("UPDATE Q_Admin SET ask_back = 1 WHERE hall_name = ?"), {Salon}); },
         {QString::fromLatin1(SampleRestaurant::AdminCode), "2"},
         {No},
         {},
         1,
         40,
         10,
         40,
         2,
         Admin,
         false},
        // A printed bill: the mark goes back to 0 and no cancellation is offered though nothing is left.
        {"3 of 3 on a printed bill",
         [](Db &db) {
             // Both the bill number and the printed mark are set. The return resets adisyaz, while
             // the bill number is what keeps the cancellation question away, hence a single answer
             // for a table that ends up empty.
             db.exec(
                 QStringLiteral("UPDATE Q_master_table SET Adsno = 12, adisyaz = 1 WHERE hall_name = ? AND Masa = ?"),
                 {Salon, Table});
         },
         {"3"},
         {No},
         {},
         -1,
         0,
         0,
         0,
         3,
         Cashier,
         false},
    };
    // The cases share one database and one window, so everything a case may have changed is put
    // back at the top of the loop. An ASSERT that fails leaves the whole test, and the remaining
    // cases do not run.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The checks below count rows or read the first one, so rows of an earlier case would be
        // taken for this one's.
        for (const char *t :
             {"Q_master_detay", "Q_master_delete", "Q_master_detay_MA", "Q_bugs", "Q_mars", "Q_disc_kdr"})
            db().exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        // Undoes the case that turns the code question on; otherwise later cases would be asked
        // for a code they have no entry for.
        db().exec(QStringLiteral("UPDATE Q_Admin SET ask_back = 0"));
        // Undoes the printed bill case, whose number would suppress the cancellation question.
        db().exec(QStringLiteral("UPDATE Q_master_table SET Adsno = 0"));
        // A known starting stock, so the expected value is simply 5 plus the returned quantity.
        db().exec(QStringLiteral("UPDATE Q_ITEMS SET BGNSAT = 5 WHERE KODU = '4003'"));
        // This row and the next exist only to see whether they survive: a cancellation must remove
        // both and a kept table must retain both.
        db().exec(QStringLiteral("INSERT INTO Q_mars (hall_name, Masa, MADI, adet) VALUES (?, ?, 'Ayran', 1)"),
                  {Salon, Table});
        db().exec(QStringLiteral("INSERT INTO Q_disc_kdr (waiter, hall_name, masa) VALUES (?, ?, ?)"),
                  {Admin, Salon, Table});
        // Comes before the setup of the case, because it writes adisyaz = 0 and would wipe out the
        // printed mark set there.
        sentLine();
        if (c.setUp)
            c.setUp(db());
        // The expected audit name is the cashier where no code is asked, so a stale operator in
        // the context must not reach the audit row.
        context().islemyapan = Admin; // left by an earlier check
        // Codes and answers have to be in place before the click, because the dialogs open and are
        // answered while the click is still being handled.
        answerer->codes.assign(c.codeEntries.begin(), c.codeEntries.end());
        // Also resets the list of dialogs shown, which the refusal check counts.
        DialogAnswers::clear();
        for (int a : c.answers)
            DialogAnswers::push(a);

        test::child<QPushButton>(main.get(), QStringLiteral("btnIade"))->click();

        // An answer left over means that fewer questions were asked than the case expects.
        EXPECT_FALSE(DialogAnswers::hasPending());
        if (!c.refusal.isEmpty()) {
            // Exactly one dialog: a refusal stops the return before the waste or cancellation
            // question. The count is asserted first because the next line reads the last dialog.
            ASSERT_EQ(DialogAnswers::shown().size(), 1);
            EXPECT_EQ(DialogAnswers::lastShown().instruction, c.refusal);
        }
        // A fully returned line is deleted rather than left with quantity 0, so the lookup may
        // find no row, which firstRow reports as an empty record.
        const QSqlRecord line = firstRow(
            db().rows(QStringLiteral("SELECT adet, total, mal FROM Q_master_detay WHERE ReceteKodu = '4003'")));
        if (c.lineAdet < 0) {
            EXPECT_TRUE(line.isEmpty());
        } else {
            ASSERT_FALSE(line.isEmpty());
            EXPECT_DOUBLE_EQ(line.value(0).toDouble(), c.lineAdet);
            EXPECT_DOUBLE_EQ(line.value(1).toDouble(), c.lineTotal);
            EXPECT_DOUBLE_EQ(line.value(2).toDouble(), c.lineMal);
        }
        // Neither discount nor service is involved, so both header amounts must equal what is left
        // on the line: 120 - 40 = 80 after one piece.
        EXPECT_DOUBLE_EQ(header("total"), c.headerTotal);
        EXPECT_DOUBLE_EQ(header("subtotal"), c.headerTotal);
        // The kitchen send at the end printed the cancellation ticket and emptied the queue.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_master_delete WHERE iade = 1")), 0);
        // Also checks the opposite: a refused return must print nothing at all.
        EXPECT_EQ(readAll(printer(QStringLiteral("BAR"))).contains("Ayran"), c.returned > 0);
        // Removed inside the loop so that the next case is judged by its own ticket.
        QFile::remove(printer(QStringLiteral("BAR")));
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '4003'")), 5 + c.returned);
        if (c.returned > 0) {
            // Expected after each return, though only the printed bill case starts from 1 and can
            // show the change.
            EXPECT_DOUBLE_EQ(header("adisyaz"), 0);
            // A cancelled table is left out because its rows in Q_master_detay_MA are removed with
            // it; the count further down expects 0 there.
            if (!c.cancelled) {
                const QSqlRecord ma = firstRow(db().rows(QStringLiteral(
                    "SELECT hall_name, Masa, ReceteKodu, ReceteAdi, adet, total FROM Q_master_detay_MA")));
                ASSERT_FALSE(ma.isEmpty());
                EXPECT_EQ(ma.value(3).toString(), "Ayran");
                EXPECT_DOUBLE_EQ(ma.value(4).toDouble(), c.returned);
                EXPECT_DOUBLE_EQ(ma.value(5).toDouble(), 40 * c.returned);
            }
            // Filtered by reason, since a cancelled table writes a second audit row beside the one
            // for the return.
            const QSqlRecord audit = firstRow(
                db().rows(QStringLiteral("SELECT garson, username, URUN_ADI, ADET, total, deta, GUN, hall_name, masa "
                                         "FROM Q_bugs WHERE sebep = 'Iade'")));
            ASSERT_FALSE(audit.isEmpty());
            // garson names whoever authorised the return and username the cashier at the terminal.
            // They differ only in the asked code case, where the admin's code was entered.
            EXPECT_EQ(audit.value(0).toString(), c.auditWaiter);
            EXPECT_EQ(audit.value(1).toString(), Cashier);
            EXPECT_EQ(audit.value(2).toString(), "Ayran");
            EXPECT_DOUBLE_EQ(audit.value(3).toDouble(), c.returned);
            EXPECT_DOUBLE_EQ(audit.value(4).toDouble(), 40 * c.returned);
            // The amount is the one before the return, 120 in each case whatever the quantity. The
            // two spaces at the end separate it from a return note, which is absent here.
            EXPECT_EQ(audit.value(5).toString(), QStringLiteral("Önceki Tutar: 120  "));
            EXPECT_EQ(audit.value(6).toDate(), test::pinnedNow().date());
        } else {
            // A refusal must leave no trace, neither for the official bill nor in the audit.
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay_MA")), 0);
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_bugs")), 0);
        }
        // The cancelled table keeps nothing of its guests; a kept one keeps its waiter and held items.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Masa Iptal--Iade'")),
                  c.cancelled ? 1 : 0);
        // Clearing a table empties the waiter, so an empty string is expected for the cancelled
        // one.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT waiter FROM Q_master_table WHERE hall_name = ? AND Masa = ?"),
                              {Salon, Table})
                      .toString(),
                  c.cancelled ? QString() : Ali);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_mars")), c.cancelled ? 0 : 1);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_disc_kdr")), c.cancelled ? 0 : 1);
        // One row per return and not per piece: returning 3 at once still gives a single row.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay_MA")),
                  c.returned > 0 && !c.cancelled ? 1 : 0);
        if (c.cancelled) {
            // Two guests were written with the line, so 0 shows that the cancellation reset them.
            EXPECT_DOUBLE_EQ(header("pax"), 0);
        }
    }
}

// A line of one is returned without a question; the kitchen send prints the cancellation ticket.
TEST_F(ReturnFloor, CancellationTicketOfAReturnIsPrinted) {
    // Two pieces let one test take both paths: the first return asks for a quantity, the second
    // finds a single piece and does not.
    sentLine(2);
    answerer->codes = {"1"};
    // One answer is enough, because a piece remains on the table and no cancellation is offered.
    DialogAnswers::push(No);
    main->btnIadeClick();
    // Drops the first ticket, so that the comparison at the end sees only the print of the second
    // return.
    QFile::remove(printer(QStringLiteral("BAR")));
    // The single mode shown also proves that no permission code was asked before the quantity.
    ASSERT_EQ(answerer->shownModes, QList<int>({CodeMode::ReturnQuantity}));

    // The line now holds one: returned again, no quantity is asked.
    answerer->shownModes.clear();
    // Two answers this time: the waste question first, then the cancellation offered because the
    // last piece is gone.
    DialogAnswers::push(No);
    DialogAnswers::push(No); // the table is kept
    main->btnIadeClick();
    EXPECT_TRUE(answerer->shownModes.isEmpty());
    EXPECT_FALSE(DialogAnswers::hasPending());
    // The source folder as the build names it (a file name inside the object may be relative).
    const QString golden =
        QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR)).filePath(QStringLiteral("golden/return_ticket.txt"));
    const QByteArray expected = readAll(golden);
    // Without this, a missing golden file and a missing ticket would both read as empty and
    // compare equal.
    ASSERT_FALSE(expected.isEmpty());
    // Compared byte for byte, so encoding, spacing and line ends of the ticket count as well.
    EXPECT_EQ(readAll(printer(QStringLiteral("BAR"))), expected);
}

// The return note is asked only where the terminal asks for it, the waste question only where it offers it.
TEST_F(ReturnFloor, NoteAndWasteQuestionsFollowTheTerminal) {
    // Both switches are set opposite to each other, so one return shows one question appearing and
    // the other staying away. There is no WHERE, so the setting holds for each terminal row.
    db().exec(QStringLiteral("UPDATE Q_admin_c SET iadenot = 1, zayi = 0"));
    // A single piece keeps the quantity dialog out of the way; no code is queued for it.
    sentLine(1);
    // The return empties the table, and the bill number prevents the cancellation question. That
    // leaves the note as the only dialog to expect.
    db().exec(QStringLiteral("UPDATE Q_master_table SET Adsno = 3 WHERE hall_name = ? AND Masa = ?"), {Salon, Table});
    DialogAnswers::pushText(QStringLiteral("Kırık bardak"));
    main->btnIadeClick();
    ASSERT_EQ(DialogAnswers::shown().size(), 1);
    EXPECT_EQ(DialogAnswers::lastShown().content, return_prompts::Note.content);
    // The note follows the previous amount after two spaces; 40 is the single piece at its price.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT deta FROM Q_bugs WHERE sebep = 'Iade'")).toString(),
              QStringLiteral("Önceki Tutar: 40  Kırık bardak"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_Items_zayi")), 0);
}

// Calls Returns directly on the sample database, with no window or dialogs. This way each outcome
// can be compared as a value and a second connection can join in.
struct ReturnLogic : test::SampleDbTest {
    TableRef table{Salon, Table};

    // Adds to the header instead of overwriting it, so several lines keep it equal to their sum: 3
    // at 320 and then 2 at 25 raise it by 960 and 50. The id comes from MAX(QD_ID), which holds as
    // long as the row just inserted has the highest one.
    double addLine(const QString &code, const QString &name, double adet, double price) {
        db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, sil, ReceteKodu, ReceteAdi, categori, "
                                 "department, mal, bfiyat, adet, total, yaz) "
                                 "VALUES (?, ?, 1, ?, ?, 'Yiyecek', 'MUTFAK', 0, ?, ?, ?, 1)"),
                  {Salon, Table, code, name, price, adet, price * adet});
        db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, total = total + ?, subtotal = subtotal + ? "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {Ali, price * adet, price * adet, Salon, Table});
        return db().scalar(QStringLiteral("SELECT MAX(QD_ID) FROM Q_master_detay")).toDouble();
    }
    // The same person stands for the authoriser and the cashier, as when no code is asked. The day
    // is the pinned one, so date checks do not depend on when the test runs.
    Returns::Request request(double qdId, double quantity, bool waste = false) {
        Returns::Request r;
        r.QD_ID = qdId;
        r.quantity = quantity;
        r.waste = waste;
        r.auditWaiter = r.cashier = Cashier;
        r.day = test::pinnedNow().date();
        return r;
    }
    double value(const QString &sql, const QVariantList &values = {}) { return db().scalar(sql, values).toDouble(); }
};

// Two portions booked as waste: the product's waste row and one movement per recipe ingredient; the
// daily stock comes back only to a product that keeps one.
TEST_F(ReturnLogic, WasteAndDailyStock) {
    // Only the Köfte is given a daily stock. The Çay stays at 0, which is how a product that keeps
    // none is recognised below.
    db().exec(QStringLiteral("UPDATE Q_ITEMS SET BGNSAT = 5 WHERE KODU = '2001'"));
    // An unusual value on the ingredient's own product row, so it can be recognised in the
    // movement as read from there.
    db().exec(QStringLiteral("UPDATE Q_ITEMS SET BIRIMAGR = 1000 WHERE KODU = '1001'"));
    // Köfte's recipe: minced meat (a product of its own, for its group and unit) and bread.
    db().exec(QStringLiteral("INSERT INTO Q_ITEMS_DETAY (ReceteKodu, StokKodu, StokAdi, Miktar, Fiyati, AMBMIKTAR, "
                             "afiyat) VALUES ('2001', '1001', 'Kıyma', 0.2, 50, 'KG', 40), "
                             "('2001', '9001', 'Ekmek', 1, 5, 'AD', 4)"));
    const double kofte = addLine(QStringLiteral("2001"), QStringLiteral("Izgara Köfte"), 3, 320);
    const double cay = addLine(QStringLiteral("4001"), QStringLiteral("Çay"), 2, 25);
    Returns returns(db(), table);

    // Two of three pieces with waste, then one Çay without; the second return must add nothing to
    // the waste tables.
    ASSERT_EQ(returns.giveBack(request(kofte, 2, true)).result, Returns::Outcome::Result::Returned);
    ASSERT_EQ(returns.giveBack(request(cay, 1)).result, Returns::Outcome::Result::Returned);

    // 5 + 2 = 7 for the stocked product, while the Çay must stay at 0 and not rise to 1.
    EXPECT_EQ(value(QStringLiteral("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '2001'")), 7);
    EXPECT_EQ(value(QStringLiteral("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '4001'")), 0);
    const QList<QSqlRecord> waste = db().rows(QStringLiteral("SELECT Islem, StokKodu, StokAdi, Grup, department, Adet, "
                                                             "Fiyat, Tutar, urun, waiter, Maliyet FROM Q_Items_zayi"));
    ASSERT_EQ(waste.size(), 1);
    EXPECT_EQ(waste[0].value(0).toString(), "Zayi");
    EXPECT_EQ(waste[0].value(1).toString(), "2001");
    EXPECT_EQ(waste[0].value(3).toString(), "Ana Yemekler");
    EXPECT_EQ(waste[0].value(4).toString(), "MUTFAK");
    EXPECT_EQ(waste[0].value(5).toDouble(), 2);
    // The sales value of the wasted portions, 2 x 320.
    EXPECT_EQ(waste[0].value(7).toDouble(), 640);
    EXPECT_EQ(waste[0].value(8).toInt(), 1);
    EXPECT_EQ(waste[0].value(9).toString(), Ali);
    // 140 for each of the two portions. It is not the sum of the ingredient movements, whose costs
    // of 8 and 80 come to 88.
    EXPECT_EQ(waste[0].value(10).toDouble(), 280);
    // Ordered by name so that the index of each ingredient is fixed: Ekmek before Kıyma.
    const QList<QSqlRecord> moves = db().rows(QStringLiteral(
        "SELECT StokKodu, Grup, Olcu, Birim, BIRIMMIK, Adet, Fiyat, Tutar, Zayi, Maliyet FROM Q_Items_mov "
        "WHERE Islem = 'Zayi' ORDER BY StokAdi"));
    ASSERT_EQ(moves.size(), 2);
    // Ekmek first (name order); it has no product row of its own.
    EXPECT_EQ(moves[0].value(0).toString(), "9001");
    EXPECT_EQ(moves[0].value(5).toDouble(), 2);
    // afiyat is a cost per portion and is multiplied by the portions alone: 4 x 2 = 8 here and 40
    // x 2 = 80 for the meat.
    EXPECT_EQ(moves[0].value(9).toDouble(), 8);
    EXPECT_EQ(moves[1].value(0).toString(), "1001");
    // The group comes from the ingredient's own product row, not from the dish, whose group is Ana
    // Yemekler.
    EXPECT_EQ(moves[1].value(1).toString(), "Çorbalar");
    EXPECT_EQ(moves[1].value(2).toString(), "KG");
    EXPECT_EQ(moves[1].value(3).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(moves[1].value(4).toDouble(), 0.2);
    // Recipe quantity times portions, 0.2 x 2; the waste column repeats the same amount.
    EXPECT_DOUBLE_EQ(moves[1].value(5).toDouble(), 0.4);
    // Fiyati is the price of the recipe's share as well, so the amount is 50 x 2 portions and not
    // 50 x 0.4.
    EXPECT_EQ(moves[1].value(7).toDouble(), 100);
    EXPECT_DOUBLE_EQ(moves[1].value(8).toDouble(), 0.4);
    EXPECT_EQ(moves[1].value(9).toDouble(), 80);
}

// The cancel of an emptied table, without a context: it refuses a table that holds an amount again,
// and on an empty one hands back the header it read and the audit values it wrote, which carry the
// caller's discount and service and name the operator given.
TEST_F(ReturnLogic, CancelOfAnEmptiedTableReturnsWhatTheCallerKeeps) {
    const double cay = addLine(QStringLiteral("4001"), QStringLiteral("Çay"), 1, 25);
    Returns returns(db(), table);
    // Stands for the audit values a caller already holds. Discount and service must survive the
    // cancel, while the item text is stale and must come back empty.
    AuditLogValues log;
    log.LogDiscount = 5;
    log.LogService = 2;
    log.LogItem = QStringLiteral("left from before");

    // The table still holds 25, so the cancel must refuse and write no audit row.
    EXPECT_FALSE(returns.cancelTable(Admin, log).cancelled);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_bugs")), 0);

    ASSERT_EQ(returns.giveBack(request(cay, 1)).result, Returns::Outcome::Result::Returned);
    // The return has just logged itself. Its row is removed so that the single row read below is
    // the one of the cancel.
    db().exec(QStringLiteral("DELETE FROM Q_bugs"));
    // The header handed back was read by the cancel, so the caller still knows the table after its
    // row has been cleared.
    const Returns::Cancel cancel = returns.cancelTable(Admin, log);
    ASSERT_TRUE(cancel.cancelled);
    EXPECT_TRUE(cancel.header.exists);
    EXPECT_EQ(cancel.header.Masa, Table);
    EXPECT_EQ(cancel.log.LogReason, QStringLiteral("Masa Iptal--Iade"));
    EXPECT_TRUE(cancel.log.LogItem.isEmpty());
    EXPECT_DOUBLE_EQ(cancel.log.LogDiscount, 5);
    EXPECT_EQ(cancel.logDay, test::pinnedNow().date());
    const QSqlRecord audit = firstRow(db().rows(
        QStringLiteral("SELECT garson, username, sebep, deta, indirim, servis, hall_name, masa, GUN FROM Q_bugs")));
    ASSERT_FALSE(audit.isEmpty());
    // Both names are the operator passed in; unlike a return, the cancel gets no separate cashier.
    EXPECT_EQ(audit.value(0).toString(), Admin);
    EXPECT_EQ(audit.value(1).toString(), Admin);
    EXPECT_EQ(audit.value(2).toString(), QStringLiteral("Masa Iptal--Iade"));
    // Ads is 0 because the table never got a bill number.
    EXPECT_EQ(audit.value(3).toString(), QStringLiteral("Ads: 0  Pos ") + Salon + QStringLiteral(" Masa: ") + Table);
    EXPECT_DOUBLE_EQ(audit.value(4).toDouble(), 5);
    EXPECT_DOUBLE_EQ(audit.value(5).toDouble(), 2);
    EXPECT_EQ(audit.value(6).toString(), Salon);
    EXPECT_EQ(audit.value(7).toString(), Table);
    EXPECT_EQ(audit.value(8).toDate(), test::pinnedNow().date());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay")), 0);
}

// Three unsent Köfte on table 3; all or two of them moved to table 4 (the moved part keeps the line's
// link); then the kitchen send of some tables. A line is refused as unsent only while its own table's
// queue still holds its order.
TEST_F(ReturnLogic, UnsentCheckLooksAtTheLinesOwnTable) {
    const TableRef other{Salon, QStringLiteral("4")};
    // at is the table whose line is checked, and sent lists the tables whose queue goes to the
    // kitchen beforehand. After a part move both lines carry the same link, so the link alone
    // cannot tell which of them is still waiting.
    const struct Case {
        const char *what;
        bool whole;
        std::vector<TableRef> sent;
        TableRef at;
        bool refused;
    } cases[] = {
        {"part moved, nothing sent, the rest", false, {}, table, true},
        {"part moved, nothing sent, the moved part", false, {}, other, true},
        {"part moved, source sent, the rest", false, {table}, table, false},
        {"part moved, source sent, the moved part", false, {table}, other, true},
        {"part moved, target sent, the rest", false, {other}, table, true},
        {"part moved, target sent, the moved part", false, {other}, other, false},
        {"part moved, both sent, the rest", false, {table, other}, table, false},
        {"whole line moved, nothing sent", true, {}, other, true},
        {"whole line moved, source sent", true, {table}, other, true},
        {"whole line moved, target sent", true, {other}, other, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *t : {"Q_master_detay", "Q_master_delete", "Q_bugs"})
            db().exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        // The target is reset along with the source, because the previous case moved an amount
        // there.
        db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, total = 960, subtotal = 960 "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {Ali, Salon, Table});
        db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, total = 0, subtotal = 0 "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {Ali, other.hall, other.table});
        // yaz is 0 and sil is 9, matching the queue row written next: together they form an order
        // entered but not yet sent.
        db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, sil, ReceteKodu, ReceteAdi, categori, "
                                 "department, mal, bfiyat, adet, total, yaz, waiter) "
                                 "VALUES (?, ?, 9, '2001', 'Izgara Köfte', 'Yiyecek', 'MUTFAK', 0, 320, 3, 960, 0, ?)"),
                  {Salon, Table, Ali});
        db().exec(
            QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, sil, ReceteKodu, ReceteAdi, department, "
                           "adet, total, gndr, iade) "
                           "VALUES (?, ?, 9, '2001', 'Izgara Köfte', 'MUTFAK', 3, 960, 'gonder', 0)"),
            {Salon, Table});
        const qint64 id = db().scalar(QStringLiteral("SELECT MAX(QD_ID) FROM Q_master_detay")).toLongLong();
        Context ctx;
        // No quantity moves the whole line; 2 leaves one piece behind on the source. The move must
        // also carry the matching part of the queue, which the expectations on the target rely on.
        ASSERT_TRUE(Transfers(db(), transferRequest(ctx))
                        .moveItem(table, id, other, c.whole ? std::nullopt : std::optional<double>(2), std::nullopt)
                        .done());
        // Runs after the move, so each send finds only what the queue holds for that table by
        // then.
        for (const TableRef &t : c.sent)
            KitchenSend(db(), t, database.dir()).send(true);

        Returns returns(db(), c.at);
        // Looked up by table rather than by the id from above, so it does not matter which id the
        // moved part has. Each table checked holds exactly one line in these cases.
        const QVariant qd =
            db().scalar(QStringLiteral("SELECT QD_ID FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"),
                        {c.at.hall, c.at.table});
        ASSERT_TRUE(qd.isValid() && !qd.isNull());
        const std::optional<ReturnLine> l = returns.line(qd.toDouble());
        ASSERT_TRUE(l.has_value());
        // Confirms that the move kept the link; with another number the waiting check would pass
        // or fail for the wrong reason.
        EXPECT_EQ(l->sil, 9);
        EXPECT_EQ(returns.waitingToSend(l->sil), c.refused);
    }
}

// The check is made again under the locks: a line another terminal changed since it was read.
TEST_F(ReturnLogic, ALineChangedMeanwhileIsNotReturned) {
    const double id = addLine(QStringLiteral("4001"), QStringLiteral("Çay"), 2, 25);
    Returns returns(db(), table);
    // Asks for 3 of 2, as if the line had shrunk after the user chose the quantity.
    EXPECT_EQ(returns.giveBack(request(id, 3)).result, Returns::Outcome::Result::TooMuch);
    // The id after the highest one belongs to no line, which stands for a line removed meanwhile.
    EXPECT_EQ(returns.giveBack(request(id + 1, 1)).result, Returns::Outcome::Result::LineGone);
    // A header of 20 cannot give up a piece worth 25 without going negative, so the return has to
    // be refused.
    db().exec(QStringLiteral("UPDATE Q_master_table SET total = 20"));
    EXPECT_EQ(returns.giveBack(request(id, 1)).result, Returns::Outcome::Result::HeaderBelowLine);
    // All three refusals must have left the queue, the audit and the line untouched.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_master_delete")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_bugs")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT adet FROM Q_master_detay")), 2);
}

// One connection returns a sent line piece by piece while another adds to the same table: no line
// is lost and the header holds the sum of the lines.
TEST_F(ReturnLogic, ReturnsAndAddsOnTwoConnectionsLoseNothing) {
    // The sent line starts with five pieces more than the rounds, so it is never used up and each
    // return can succeed.
    constexpr int kRounds = 40;
    const QString masa = QStringLiteral("1");
    db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, sil, ReceteKodu, ReceteAdi, department, "
                             "mal, bfiyat, adet, total, yaz) VALUES (?, ?, 1, '4001', 'Çay', 'BAR', 0, 25, ?, ?, 1)"),
              {Salon, masa, kRounds + 5, 25 * (kRounds + 5)});
    db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, total = ?, subtotal = ? "
                             "WHERE hall_name = ? AND Masa = ?"),
              {Ali, 25 * (kRounds + 5), 25 * (kRounds + 5), Salon, masa});
    // Read without a condition, so this relies on the inserted line being the only one in the
    // table.
    const double sentId = db().scalar(QStringLiteral("SELECT QD_ID FROM Q_master_detay")).toDouble();

    // A start gate: each thread counts itself in once its connection is open and waits for the
    // other, so that the two loops really overlap.
    std::atomic<int> ready{0};
    // Sized before the threads start. Each thread writes only its own slot and the test reads them
    // after both have ended, so no lock is needed.
    std::vector<QString> errors(2);
    std::vector<int> returned(2, 0);
    // index is captured by value because the parameter is gone by the time the thread runs; the
    // rest is captured by reference and outlives the threads.
    auto terminal = [&](int index) {
        return QThread::create([&, index] {
            const QString name = QStringLiteral("returns_%1").arg(index);
            {
                // Opened inside the thread, since a Qt database connection may be used only by the
                // thread that created it. The inner block closes it before removeDatabase, which
                // must not run while the connection is in use.
                Db other(database.openAnother(name));
                Context c;
                c.pos_ed = Salon;
                c.masano = masa;
                ++ready;
                while (ready.load() < 2)
                    QThread::yieldCurrentThread();
                try {
                    if (index == 0) {
                        OrderEntry entry(other, {c.adi_ed});
                        LineRequest r;
                        r.grup = QStringLiteral("Çorbalar");
                        r.urun = QStringLiteral("Mercimek Çorbası");
                        r.price = 90;
                        r.waiter = Ali;
                        r.opening = {Ali, Ali, QStringLiteral("12:00:00")};
                        // Each add is expected to make a line of its own, though the item is the
                        // same, so a lost one shows in the row count.
                        for (int i = 0; i < kRounds; ++i)
                            entry.add(c.currentTable(), r);
                    } else {
                        Returns returns(other, c.currentTable());
                        // One piece at a time, each call checking the line afresh. A refusal is
                        // not retried, it only leaves the count short.
                        for (int i = 0; i < kRounds; ++i)
                            if (returns.giveBack(request(sentId, 1)).result == Returns::Outcome::Result::Returned)
                                ++returned[index];
                    }
                } catch (const DbError &e) {
                    // An exception must not leave the thread function, so the message is kept for
                    // the main thread to check.
                    errors[index] = e.message();
                }
            }
            QSqlDatabase::removeDatabase(name);
        });
    };
    std::unique_ptr<QThread> adder(terminal(0));
    std::unique_ptr<QThread> returner(terminal(1));
    adder->start();
    returner->start();
    // A time limit, so that a deadlock between the two connections fails the test instead of
    // hanging it.
    ASSERT_TRUE(adder->wait(90000));
    ASSERT_TRUE(returner->wait(90000));
    EXPECT_TRUE(errors[0].isEmpty()) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].isEmpty()) << errors[1].toStdString();
    EXPECT_EQ(returned[1], kRounds);

    const QVariantList key{Salon, masa};
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE ReceteKodu = '1001'")), kRounds);
    // 45 pieces less 40 returned.
    EXPECT_EQ(value(QStringLiteral("SELECT adet FROM Q_master_detay WHERE QD_ID = ?"), {sentId}), 5);
    // Nothing is sent to the kitchen here, so the queued return rows are all still there to be
    // summed.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(adet) FROM Q_master_delete WHERE iade = 1")), kRounds);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay_MA")), kRounds);
    const double lines =
        value(QStringLiteral("SELECT SUM(total) FROM Q_master_detay WHERE hall_name = ? AND Masa = ?"), key);
    // 40 soups at 90 and 5 teas at 25 make 3725.
    EXPECT_EQ(lines, 90 * kRounds + 25 * 5);
    // Both sides change the header on each round. Had one written back an amount read before the
    // other's change, the header would differ from the sum of the lines.
    EXPECT_EQ(value(QStringLiteral("SELECT subtotal FROM Q_master_table WHERE hall_name = ? AND Masa = ?"), key),
              lines);
    EXPECT_EQ(value(QStringLiteral("SELECT total FROM Q_master_table WHERE hall_name = ? AND Masa = ?"), key), lines);
}

} // namespace
