// Kitchen sending, the food ticket and the course call, against a real database and printer files in a
// temporary folder. The ticket layouts are compared byte for byte with the files under golden/.
#include "support/dialogs.h"
#include "support/fixtures.h"

#include "app/context.h"
#include "app/db/db.h"
#include "app/sifresor/sifresor_frm.h"
#include "platform/clock.h"
#include "platform/dialog_answers.h"
#include "printing/text.h"
#include "tableservice/anamenu/anamenu_frm.h"
#include "tableservice/common/kitchen.h"
#include "tableservice/mars/mars_frm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace molvet;

namespace {

// SetUp() puts these three into ctx, and queue() and line() write the hall and table into their
// rows, so whatever the helpers insert belongs to the one table that the tests send for.
const QString Garden = QString::fromUtf8(SampleRestaurant::Garden);
const QString Table = QStringLiteral("22");
const QString Terminal = QStringLiteral("TERM-1");
// The waiter stored on the table itself. The order lines mostly carry other names ("Ali Garson",
// "Veli Garson"), so a ticket's header shows whether its waiter was read from the order line or
// from the table.
const QString TableWaiter = QStringLiteral("Şükrü Öğün");
// 90 characters: 42 + 42 + 6 on the order ticket, 33 + 33 + 24 on the food ticket.
const QString Note90 =
    QStringLiteral("Çok acılı olsun, yanında közlenmiş domates ve biber; ekmek yerine lavaş getirin lütfen! :)");

// Reads raw bytes without text translation, so the \r\n of the tickets survives on every platform.
// A file that does not exist and an empty one both give an empty array, so callers cannot tell the
// two apart.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray golden(const QString &name) {
    // The test's source folder by absolute path (__FILE__ may be relative under a compiler cache).
    const QString dir = QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR)).filePath(QStringLiteral("golden"));
    const QByteArray bytes = readAll(QDir(dir).filePath(name));
    // Both sides of a comparison come from readAll(): a missing golden file and a missing ticket
    // would be equal as two empty arrays. This check makes such a test fail instead. It does not
    // stop the test, so the comparison is still reported.
    EXPECT_FALSE(bytes.isEmpty()) << "golden file " << name.toStdString();
    return bytes;
}

// Each test gets its own database and temporary folder. The "printers" are files in that folder,
// named by the PRNT_PATH of the department's row, so what was printed is read back as a file.
class Kitchen : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp() keeps the test body from running, so no test writes to a
        // folder that could not be made.
        ASSERT_TRUE(dir.isValid());
        SampleRestaurant::load(db(), dir.path(), Terminal);
        // The tickets carry the date and the time of the send, and the golden files are compared
        // byte for byte, so the clock has to stand still. The tests look for this date as
        // 15.03.2024.
        Clock::pin(QDateTime(QDate(2024, 3, 15), QTime(19, 45, 30)));
        ctx.pos_ed = Garden;
        ctx.masano = Table;
        ctx.lblpcadi = Terminal;
        db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, pax = 3 WHERE hall_name = ? AND Masa = ?"),
                  {TableWaiter, Garden, Table});
        // The recorded dialogs are reached through static functions and so outlive one test. They
        // are cleared here and again in TearDown(), since tests look at lastShown() or expect that
        // nothing was shown.
        DialogAnswers::clear();
    }
    void TearDown() override {
        Clock::unpin();
        DialogAnswers::clear();
    }

    Db &db() { return tdb.db(); }
    // Works out the path the sample gives the department and does not look in the database. After
    // setPrinter() it still names the original file, which is how a test puts a printer back.
    QString printer(const QString &department) const { return SampleRestaurant::printerPath(dir.path(), department); }
    // Matches on the department alone, without the hall, so a department's rows in all halls get
    // the new path.
    void setPrinter(const QString &department, const QString &path) {
        db().exec(QStringLiteral("UPDATE Q_Admin_Details SET PRNT_PATH = ? WHERE DEPARTMENT = ?"), {path, department});
    }

    // A queue row of the table; id 0 takes the database's own.
    void queue(const QString &name, const QString &department, double adet, double sil, int articel,
               const QString &note = {}, int iade = 0, const QString &category = QStringLiteral("Yiyecek"),
               qint64 id = 0) {
        // The column list and the values must grow together: 11 columns with 11 placeholders, and
        // QT_ID adds a twelfth to both.
        QString columns = QStringLiteral("hall_name, masa, sil, ReceteAdi, category, department, adet, ozellik, "
                                         "articel_id, gndr, iade");
        // gndr is 'gonder' on every row this writes. sil is the link to the order line that line()
        // writes; a queue row may also have a sil for which no order line exists.
        QVariantList values = {
            Garden, Table, sil, name, category, department, adet, note, articel, QStringLiteral("gonder"), iade};
        if (id) {
            columns += QStringLiteral(", QT_ID");
            values << id;
        }
        db().exec(QStringLiteral("INSERT INTO Q_master_delete (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?%2)")
                      .arg(columns, id ? QStringLiteral(", ?") : QString()),
                  values);
    }
    // The order line behind queue rows of this sil.
    void line(double sil, const QString &name, const QString &waiter) {
        // yaz starts at 0, which unsentLines() counts as not sent. The quantity is 1 whatever the
        // queue row says, so a ticket with "2 x Cay" shows that quantities come from the queue.
        db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, sil, ReceteAdi, adet, waiter, yaz) "
                                 "VALUES (?, ?, ?, ?, 1, ?, 0)"),
                  {Garden, Table, sil, name, waiter});
    }
    // Reads the queue of every table, not just of the tested one, so a test also sees rows that
    // the send had to leave alone. Ordered by QT_ID, the names come in the order in which they
    // were inserted.
    QStringList queued() {
        QStringList names;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT ReceteAdi FROM Q_master_delete ORDER BY QT_ID")))
            names << r.value(0).toString();
        return names;
    }
    // A NULL yaz is not counted, because NULL <> 1 is not true in SQL. A test that has such lines
    // must ask for IS NULL as well.
    int unsentLines() {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE yaz <> 1")).toInt();
    }

    test::TestDatabase tdb;
    QTemporaryDir dir;
    // The tests hand ctx.currentTable() to KitchenSend and CourseCall, so these run without any
    // window.
    Context ctx;
};

// ---------------------------------------------------------------------------------------------
// The send plan: what a queue prints, without a database or printers.

// A queue in print order (articel_id, then QT_ID): the departments follow the first row queued (by QT_ID);
// an order row prints only when marked and not a return; a row without a department or a return flag
// (NULL) prints nowhere; returns come by QT_ID without their line link and ticket order.
TEST(SendPlan, SplitsTheQueueIntoOrdersAndReturnsPerDepartment) {
    using Queued = kitchen::SendPlan::Queued;
    const auto queued = [](qint64 id, const char *name, const char *department, bool toSend, std::optional<int> iade,
                           int order) {
        Queued q;
        q.row.QT_ID = id;
        q.row.ReceteAdi = QString::fromUtf8(name);
        q.row.department = QString::fromUtf8(department);
        // Never 0 for the ids used here, just as order starts at 1: the check further down that
        // returns have sil and articel_id 0 therefore proves that the plan cleared them.
        q.row.sil = 70 + id;
        q.row.articel_id = order;
        // An empty name stands for a NULL department: the row's department is then an empty string
        // and this flag tells that there was none.
        q.hasDepartment = department[0] != 0;
        q.toSend = toSend;
        q.iade = iade;
        return q;
    };
    // The rows stand in print order, by the last argument and then by id: Köfte (2) and Ayran (7)
    // share order 2, so Köfte comes first. The ids are shuffled against that order, so a mix-up of
    // the two orders changes the results below.
    const kitchen::SendPlan plan({
        queued(5, "Çay", "Bar", true, 0, 1),
        queued(2, "Köfte", "Mutfak", true, 0, 2),
        queued(7, "Ayran", "Bar", true, 1, 2),
        queued(4, "Kola", "Bar", true, 1, 3),
        queued(9, "Pilav", "Mutfak", false, 0, 3),
        queued(3, "Salata", "Mutfak", true, 0, 4),
        queued(8, "Su", "", true, 0, 5),
        queued(6, "Soda", "Bar", true, std::nullopt, 6),
    });
    const auto names = [](const QList<KitchenRow> &rows) {
        QStringList out;
        for (const KitchenRow &r : rows)
            out << r.ReceteAdi;
        return out.join(QLatin1Char(','));
    };

    // By lowest id: Mutfak has 2, Bar has 4 and the row without a department has 8. Çay of the bar
    // stands first in the list but has id 5, so list order would give Bar first.
    EXPECT_EQ(plan.departments(), (QStringList{"Mutfak", "Bar", ""}));
    // Pilav is missing because it is not marked to be sent.
    EXPECT_EQ(names(plan.ordersOf(QStringLiteral("Mutfak"))), QStringLiteral("Köfte,Salata"));
    // Ayran and Kola are returns, and Soda has no return flag at all, which is not the same as a
    // flag of 0.
    EXPECT_EQ(names(plan.ordersOf(QStringLiteral("Bar"))), QStringLiteral("Çay"));
    EXPECT_TRUE(plan.ordersOf(QString()).isEmpty());
    // Kola has id 4 and Ayran id 7, so Kola leads, although Ayran has the lower ticket order (2
    // against 3).
    EXPECT_EQ(names(plan.returnsOf(QStringLiteral("Bar"))), QStringLiteral("Kola,Ayran"));
    EXPECT_TRUE(plan.returnsOf(QStringLiteral("Mutfak")).isEmpty());
    for (const KitchenRow &r : plan.returnsOf(QStringLiteral("Bar")))
        EXPECT_TRUE(r.sil == 0 && r.articel_id == 0) << r.ReceteAdi.toStdString();
    // The ids of the returns of all departments together, in the order of QT_ID.
    EXPECT_EQ(plan.returns(), (QList<qint64>{4, 7}));

    // With the order rows printed, only what is still queued names a department.
    EXPECT_EQ(plan.departments({2, 3, 5, 9}), (QStringList{"Bar", ""}));
    // The argument holds the ids that are done. With 2, 3, 5 and 9 gone, rows 4, 6 and 7 still
    // name Bar and 8 the empty department, while Mutfak drops out; with all eight gone nothing is
    // left.
    EXPECT_EQ(plan.departments({2, 3, 4, 5, 6, 7, 8, 9}), QStringList{});
    EXPECT_TRUE(kitchen::SendPlan({}).departments().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Layouts.

TEST_F(Kitchen, OrderTicketIsPrintedAsDesigned) {
    // Three rows of one ticket order after one of an earlier order: the rows print by articel_id,
    // each run under its own rule; the waiter is that of the first printed row's order line.
    line(101, QStringLiteral("Izgara Köfte"), QStringLiteral("Ali Garson"));
    line(104, QStringLiteral("Mercimek Çorbası"), TableWaiter);
    queue(QStringLiteral("Izgara Köfte"), QStringLiteral("MUTFAK"), 2, 101, 2, Note90);
    // Links 102 and 103 have no order line, which must not keep their rows off the ticket. The
    // name has 49 characters, more than the 42 of a note line, so the golden file also settles how
    // a long name is set.
    queue(QStringLiteral("Ekstra Kaşar Peyniri ve Közlenmiş Biber Garnitürü"), QStringLiteral("MUTFAK"), 2, 102, 2);
    queue(QStringLiteral("Tavuk Şiş"), QStringLiteral("MUTFAK"), 1, 103, 2, QStringLiteral("Az pişmiş, soğansız"));
    queue(QStringLiteral("Mercimek Çorbası"), QStringLiteral("MUTFAK"), 0.5, 104, 1);

    // The flag means "printing off", so false prints. The last constructor argument is the folder
    // for the spool files, here the same temporary folder that holds the printer files.
    const KitchenSend::Result result = KitchenSend(db(), ctx.currentTable(), dir.path()).send(false);

    EXPECT_EQ(readAll(printer("MUTFAK")), golden("order_ticket.txt"));
    // Each ticket is written twice with the same bytes, once to the spool file and once to the
    // printer.
    EXPECT_EQ(readAll(dir.filePath("siparis.txt")), golden("order_ticket.txt"));
    ASSERT_EQ(result.tickets.size(), 1);
    EXPECT_TRUE(result.failedDepartments.isEmpty());
    EXPECT_FALSE(result.returnsStage);
    // A printed row is deleted from the queue and its order line is marked with yaz = 1; these are
    // two separate writes, and other tests show them come apart.
    EXPECT_TRUE(queued().isEmpty());
    EXPECT_EQ(unsentLines(), 0);
}

TEST_F(Kitchen, ReturnsPrintAsCancellationTicketsAfterAnotherDepartmentsOrders) {
    // The kitchen is queued first and has only orders; the returns of the bar still print. The
    // returns' department matches its printer row without regard to case.
    line(1, QStringLiteral("Sütlaç"), QStringLiteral("Ali Garson"));
    queue(QStringLiteral("Sütlaç"), QStringLiteral("MUTFAK"), 1, 1, 3);
    // "Bar" against the printer row's "BAR": the ticket has to arrive in printer("BAR") below.
    // None of the three returns has an order line behind its sil.
    queue(QStringLiteral("Ayran"), QStringLiteral("Bar"), 1, 2, 4, {}, 1, QStringLiteral("İçecek"));
    queue(QStringLiteral("Türk Kahvesi"), QStringLiteral("Bar"), 2, 3, 4, {}, 1, QStringLiteral("İçecek"));
    queue(QStringLiteral("Maden Suyu Sade Büyük Şişe Soğuk Servis Edilir"), QStringLiteral("Bar"), 12, 4, 4, {}, 1,
          QStringLiteral("İçecek"));

    const KitchenSend::Result result = KitchenSend(db(), ctx.currentTable(), dir.path()).send(false);

    ASSERT_EQ(result.tickets.size(), 2);
    // Orders go out before returns. The spool name tells the two kinds apart: siparis.txt for
    // orders and iade.txt for returns.
    EXPECT_EQ(result.tickets[0].spoolName, QStringLiteral("siparis.txt"));
    EXPECT_EQ(result.tickets[1].spoolName, QStringLiteral("iade.txt"));
    // The printed text is folded to plain letters, so Sütlaç has to be looked for as Sutlac.
    EXPECT_TRUE(readAll(printer("MUTFAK")).contains("1 x Sutlac"));
    EXPECT_EQ(readAll(printer("BAR")), golden("cancellation_ticket.txt"));
    EXPECT_EQ(readAll(dir.filePath("iade.txt")), golden("cancellation_ticket.txt"));
    // Tells that the queue held returns, not that they reached a printer: it is also true in the
    // test where the bar's printer cannot be written.
    EXPECT_TRUE(result.returnsStage);
    EXPECT_TRUE(queued().isEmpty());
}

TEST_F(Kitchen, FoodTicketListsTheQueuedFoodAndChangesNothing) {
    const QString foodPrinter = dir.filePath("abiyer.prn");
    // A drink by its category, although it has the lowest id and a printer row; the food ticket
    // goes by category, not by department.
    queue(QStringLiteral("Çay"), QStringLiteral("BAR"), 1, 1, 4, {}, 0, QStringLiteral("İçecek"), 40);
    queue(QStringLiteral("Izgara Köfte"), QStringLiteral("MUTFAK"), 2, 2, 2, Note90, 0, QStringLiteral("Yiyecek"), 41);
    queue(QStringLiteral("Sütlaç"), QStringLiteral("MUTFAK"), 1, 3, 3, {}, 0, QStringLiteral("Yiyecek"), 42);
    queue(QStringLiteral("Karışık Izgara Porsiyon Ekstra Büyük Boy"), QStringLiteral("MUTFAK"), 1.5, 4, 2, {}, 0,
          QStringLiteral("Yiyecek"), 43);
    // Food of a department without a printer row in the hall is not on the food ticket.
    queue(QStringLiteral("Pasta"), QStringLiteral("PASTANE"), 1, 5, 5, {}, 0, QStringLiteral("Yiyecek"), 44);
    queue(QStringLiteral("Künefe"), QStringLiteral("MUTFAK"), 1, 6, 3, {}, 1, QStringLiteral("Yiyecek"), 45);

    KitchenSend send(db(), ctx.currentTable(), dir.path());
    // An empty path means that there is no food printer: no ticket is made and that is no error.
    EXPECT_FALSE(send.printFoodTicket(QString()).has_value());
    const std::optional<KitchenTicket> ticket = send.printFoodTicket(foodPrinter);
    ASSERT_TRUE(ticket.has_value());
    EXPECT_EQ(readAll(foodPrinter), golden("food_ticket.txt"));
    EXPECT_EQ(readAll(dir.filePath("abiyer.txt")), golden("food_ticket.txt"));
    // All six rows are still there. The food ticket just reads the queue, so it has to be printed
    // before send() empties it.
    EXPECT_EQ(queued().size(), 6);

    // After the send only the row without a printer is left, and there is no food ticket to print.
    send.send(false);
    // The same KitchenSend object is used again below, so printFoodTicket() has to read the queue
    // anew at each call. Pasta is food, but its department has no printer row, so there is nothing
    // to list.
    EXPECT_EQ(queued(), QStringList{QStringLiteral("Pasta")});
    // Without this the ticket of the first call would still lie there and the last check could not
    // show that no new one was written.
    QFile::remove(foodPrinter);
    EXPECT_FALSE(send.printFoodTicket(foodPrinter).has_value());
    EXPECT_FALSE(QFile::exists(foodPrinter));
}

// ---------------------------------------------------------------------------------------------
// What the send keeps and deletes.

TEST_F(Kitchen, AnUnwritablePrinterKeepsItsDepartmentsRowsForTheNextSend) {
    line(1, QStringLiteral("Izgara Köfte"), QStringLiteral("Ali Garson"));
    line(2, QStringLiteral("Çay"), QStringLiteral("Veli Garson"));
    queue(QStringLiteral("Izgara Köfte"), QStringLiteral("MUTFAK"), 1, 1, 2);
    queue(QStringLiteral("Çay"), QStringLiteral("BAR"), 2, 2, 4, {}, 0, QStringLiteral("İçecek"));
    queue(QStringLiteral("Ayran"), QStringLiteral("BAR"), 1, 3, 4, {}, 1, QStringLiteral("İçecek"));
    // A department without a printer row in the hall is never printed; its row stays.
    queue(QStringLiteral("Pasta"), QStringLiteral("PASTANE"), 1, 4, 5);
    // The folder "yok" is not created anywhere, so opening a file in it fails. The tests use this
    // path for a printer that is out of reach.
    setPrinter(QStringLiteral("BAR"), dir.filePath("yok/bar.txt"));

    KitchenSend::Result result = KitchenSend(db(), ctx.currentTable(), dir.path()).send(false);
    // PASTANE is not named although its row stays too: an order without a printer row waits
    // silently, while a return without one is reported, as a later test shows.
    EXPECT_EQ(result.failedDepartments, QStringList{QStringLiteral("BAR")});
    const QByteArray kitchenTicket = readAll(printer("MUTFAK"));
    EXPECT_TRUE(kitchenTicket.contains("15.03.2024 / Ali Garson\r\n"));
    EXPECT_TRUE(kitchenTicket.contains("1 x Izgara Kofte\r\n"));
    // Rows are kept or deleted by department: the kitchen's row is gone, and both the order and
    // the return of the bar wait for the next send.
    EXPECT_EQ(queued(), (QStringList{QStringLiteral("Çay"), QStringLiteral("Ayran"), QStringLiteral("Pasta")}));
    // The order line of the tea counts as sent although its ticket did not print. What is still to
    // be printed is therefore held by the queue rows alone, and deleting them early would lose the
    // ticket.
    EXPECT_EQ(unsentLines(), 0);
    EXPECT_TRUE(result.returnsStage);

    // The printer is back: the next send prints what waited, each ticket headed by its own waiter.
    setPrinter(QStringLiteral("BAR"), printer("BAR"));
    result = KitchenSend(db(), ctx.currentTable(), dir.path()).send(false);
    EXPECT_TRUE(result.failedDepartments.isEmpty());
    // One order ticket and one return ticket, both of the bar. The kitchen's row was deleted by
    // the first send, so it does not print twice.
    ASSERT_EQ(result.tickets.size(), 2);
    EXPECT_EQ(result.tickets[0].department, QStringLiteral("BAR"));
    // The waiter is found although the line already has yaz = 1 from the first send; looking among
    // unsent lines alone would leave this header without a name.
    EXPECT_TRUE(result.tickets[0].lines.lines().contains(QStringLiteral("15.03.2024 / Veli Garson")));
    EXPECT_TRUE(result.tickets[0].lines.lines().contains(QStringLiteral("2 x Cay")));
    EXPECT_EQ(result.tickets[1].spoolName, QStringLiteral("iade.txt"));
    EXPECT_TRUE(readAll(printer("BAR")).contains("Ayran"));
    EXPECT_EQ(queued(), QStringList{QStringLiteral("Pasta")});
}

TEST_F(Kitchen, PrintingOffEmptiesTheQueueWithoutTickets) {
    line(1, QStringLiteral("Izgara Köfte"), QStringLiteral("Ali Garson"));
    queue(QStringLiteral("Izgara Köfte"), QStringLiteral("MUTFAK"), 1, 1, 2);
    queue(QStringLiteral("Ayran"), QStringLiteral("BAR"), 1, 2, 4, {}, 1, QStringLiteral("İçecek"));
    queue(QStringLiteral("Pasta"), QStringLiteral("PASTANE"), 1, 3, 5);

    // With printing off every row of the table leaves the queue, including the return and the
    // pastry row that a printing send would keep for want of a printer. The order lines are marked
    // all the same.
    const KitchenSend::Result result = KitchenSend(db(), ctx.currentTable(), dir.path()).send(true);
    EXPECT_TRUE(result.tickets.isEmpty());
    EXPECT_TRUE(queued().isEmpty());
    EXPECT_EQ(unsentLines(), 0);
    EXPECT_FALSE(QFile::exists(printer("MUTFAK")));
    EXPECT_FALSE(QFile::exists(printer("BAR")));
    EXPECT_FALSE(QFile::exists(dir.filePath("siparis.txt")));
}

TEST_F(Kitchen, AnotherTablesQueueIsLeftAlone) {
    queue(QStringLiteral("Izgara Köfte"), QStringLiteral("MUTFAK"), 1, 1, 2);
    // Same hall and same department, so the table number alone separates this row from those being
    // sent.
    db().exec(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, department, adet, gndr) "
                             "VALUES (?, '23', 'Sütlaç', 'MUTFAK', 1, 'gonder')"),
              {Garden});
    KitchenSend(db(), ctx.currentTable(), dir.path()).send(false);
    EXPECT_EQ(queued(), QStringList{QStringLiteral("Sütlaç")});
    EXPECT_FALSE(readAll(printer("MUTFAK")).contains("Sutlac"));
}

// In one send each department's ticket is headed by the waiter of its own first row's order line (the
// first line of that link, also when the link has lines on other tables), and a link without a line
// heads its ticket with no waiter.
TEST_F(Kitchen, EachTicketOfASendHasTheWaiterOfItsFirstRow) {
    // Link 5 gets two lines: this one first, then one of Veli Garson on table 99. The header must
    // take the first, so a later line with the same link may not overwrite it.
    line(5, QStringLiteral("Izgara Köfte"), QStringLiteral("Ali Garson"));
    db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, sil, ReceteAdi, adet, waiter, yaz) "
                             "VALUES (?, '99', 5, 'Köfte', 1, 'Veli Garson', 0)"),
              {Garden});
    // A link may have a fraction. If 6.5 were cut or rounded to a whole number, the bar's ticket
    // would find no line and lose its waiter.
    line(6.5, QStringLiteral("Çay"), QStringLiteral("Veli Garson"));
    queue(QStringLiteral("Izgara Köfte"), QStringLiteral("MUTFAK"), 1, 5, 2);
    queue(QStringLiteral("Çay"), QStringLiteral("BAR"), 1, 6.5, 4, {}, 0, QStringLiteral("İçecek"));
    // No order line has link 7. The printer row added below is needed as well, since without one
    // this row would just stay queued and there would be no third ticket to look at.
    queue(QStringLiteral("Tatlı"), QStringLiteral("TATLI"), 1, 7, 5);
    db().exec(QStringLiteral("INSERT INTO Q_Admin_Details (hall_name, DEPARTMENT, PRNT_PATH) VALUES (?, 'TATLI', ?)"),
              {Garden, dir.filePath(QStringLiteral("tatli.txt"))});

    const KitchenSend::Result result = KitchenSend(db(), ctx.currentTable(), dir.path()).send(false);
    ASSERT_EQ(result.tickets.size(), 3);
    // In the order in which the departments were queued. contains() compares whole lines, so
    // "15.03.2024 / " matches only if nothing follows the slash and the space.
    const struct {
        const char *department;
        const char *dateWaiter;
    } expected[] = {
        {"MUTFAK", "15.03.2024 / Ali Garson"}, {"BAR", "15.03.2024 / Veli Garson"}, {"TATLI", "15.03.2024 / "}};
    for (qsizetype i = 0; i < result.tickets.size(); ++i) {
        EXPECT_EQ(result.tickets[i].department, QString::fromLatin1(expected[i].department));
        EXPECT_TRUE(result.tickets[i].lines.lines().contains(QString::fromLatin1(expected[i].dateWaiter)))
            << expected[i].department << ": " << result.tickets[i].lines.lines().join(QLatin1Char('|')).toStdString();
    }
}

// A send costs the same statements for 5 queued lines as for 50 (orders of two departments and a
// return), and nothing is prepared again once it has run.
TEST_F(Kitchen, SendRunsAFixedNumberOfStatementsWhateverTheQueueHolds) {
    const auto send = [&](int rows) {
        // For 5 rows this gives orders 0 and 2 to MUTFAK, 1 and 3 to BAR, and row 4 as a return of
        // BAR. For 50 the last row is again the return, so each run makes three tickets and
        // differs in the number of rows alone.
        for (int i = 0; i < rows; ++i) {
            line(1000 + i, QStringLiteral("Izgara Köfte"), QStringLiteral("Ali Garson"));
            if (i == rows - 1)
                queue(QStringLiteral("Ayran"), QStringLiteral("BAR"), 1, 1000 + i, 4, {}, 1);
            else
                queue(QStringLiteral("Izgara Köfte"), i % 2 ? QStringLiteral("BAR") : QStringLiteral("MUTFAK"), 1,
                      1000 + i, 2);
        }
        // Taken after the inserts, so the test's own preparations are not counted. The queued()
        // check below does fall between the two readings, but it is one read for any number of
        // rows and leaves the comparison intact.
        const Db::Counts before = db().counts();
        const KitchenSend::Result result = KitchenSend(db(), ctx.currentTable(), dir.path()).send(false);
        EXPECT_EQ(result.tickets.size(), 3);
        EXPECT_TRUE(queued().isEmpty());
        return Db::Counts{db().counts().executed - before.executed, db().counts().prepared - before.prepared};
    };
    // A first run whose counts are not looked at. It lets the statements be prepared once, so that
    // the two measured runs can be expected to prepare none.
    send(5);
    const Db::Counts small = send(5), large = send(50);
    EXPECT_EQ(small.executed, large.executed);
    // The queue, the printers, the waiters of the order tickets (one read for all) and the table's (for
    // the returns); the transaction, the mark and one delete; and the header's lock, which reads whether
    // a close holds the table.
    EXPECT_LE(large.executed, 10u);
    EXPECT_EQ(small.prepared, 0u);
    EXPECT_EQ(large.prepared, 0u);
    EXPECT_EQ(unsentLines(), 0);
}

// A send of a few new lines on a long table writes those lines only (a trigger counts the rows an
// update touches), with printing on and off; every line of the table ends up sent.
TEST_F(Kitchen, SendWritesOnlyTheLinesNotSentYet) {
    db().exec("CREATE TABLE touched (n INTEGER)");
    // SQLite triggers run per row and hold their statements themselves. PostgreSQL needs a
    // function, and FOR EACH ROW must be spelled out, as its default is one call per statement,
    // which would count 1 for any number of rows.
    if (db().isSqlite()) {
        db().exec("CREATE TRIGGER count_touched AFTER UPDATE ON Q_master_detay BEGIN INSERT INTO touched VALUES (1); "
                  "END");
    } else {
        db().exec("CREATE FUNCTION count_touched() RETURNS trigger LANGUAGE plpgsql AS "
                  "$$ BEGIN INSERT INTO touched VALUES (1); RETURN NEW; END $$");
        db().exec("CREATE TRIGGER count_touched AFTER UPDATE ON Q_master_detay FOR EACH ROW EXECUTE FUNCTION "
                  "count_touched()");
    }
    for (int i = 0; i < 30; ++i)
        line(1000 + i, QStringLiteral("Izgara Köfte"), QStringLiteral("Ali Garson"));
    // From here on these 30 lines count as sent, so an update that touches them again shows up in
    // the trigger's count.
    db().exec("UPDATE Q_master_detay SET yaz = 1");
    db().exec("UPDATE Q_master_detay SET yaz = NULL WHERE sil = 1000"); // as an outside program may leave it
    // The order of the two passes matters: the first one turns the line with the NULL mark into a
    // sent one, so the second no longer finds it.
    for (const bool printingOff : {false, true}) {
        SCOPED_TRACE(printingOff ? "printing off" : "printing on");
        // The trigger was already in place for the two updates above and recorded 31 rows; these
        // and the rows of the previous pass must not be counted here.
        db().exec("DELETE FROM touched");
        for (int i = 0; i < 3; ++i) {
            const double sil = (printingOff ? 3000 : 2000) + i;
            line(sil, QStringLiteral("Ayran"), QStringLiteral("Ali Garson"));
            queue(QStringLiteral("Ayran"), QStringLiteral("BAR"), 1, sil, 4);
        }
        KitchenSend(db(), ctx.currentTable(), dir.path()).send(printingOff);
        // With printing on, the three new lines and the one with NULL give 4; with printing off,
        // the three new lines alone give 3. An update of the whole table would give more than 30.
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM touched").toInt(), printingOff ? 3 : 4);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_master_detay WHERE yaz IS NULL OR yaz <> 1").toInt(), 0);
        EXPECT_TRUE(queued().isEmpty());
    }
}

TEST_F(Kitchen, ASpoolFileThatCannotBeWrittenStopsTheSendAndKeepsTheQueue) {
    line(1, QStringLiteral("Izgara Köfte"), QStringLiteral("Ali Garson"));
    queue(QStringLiteral("Izgara Köfte"), QStringLiteral("MUTFAK"), 1, 1, 2);
    queue(QStringLiteral("Ayran"), QStringLiteral("BAR"), 1, 2, 4, {}, 1, QStringLiteral("İçecek"));
    // The missing folder is the spool folder here, not a printer's path. A printer that fails is
    // noted in the result and the send goes on, but a spool file that fails ends the send with an
    // exception.
    EXPECT_THROW(KitchenSend(db(), ctx.currentTable(), dir.filePath("yok")).send(false), SpoolFileError);
    // The kitchen's printer could have been written, so its missing file shows that the spool copy
    // is made before the printer is tried.
    EXPECT_FALSE(QFile::exists(printer("MUTFAK")));
    EXPECT_EQ(queued(), (QStringList{QStringLiteral("Izgara Köfte"), QStringLiteral("Ayran")}));
}

// Returns no printer row of the hall takes stay queued and are named like a printer that failed;
// every ticket of one send carries the send's one time.
TEST_F(Kitchen, ReturnsWithoutAPrinterWaitAndEveryTicketHasTheSendsTime) {
    // failed is what the result must report and left what must remain queued. They go together:
    // the return that found no printer row is both named and kept.
    struct Case {
        const char *what;
        const char *returnDepartment;
        QStringList failed;
        QStringList left;
    };
    const Case cases[] = {
        {"printer row", "Bar", {}, {}},
        {"no printer row", "PASTANE", {QStringLiteral("PASTANE")}, {QStringLiteral("Pasta")}},
    };
    // Differs from the pinned 19:45:30, so a ticket that asked the clock instead of taking the
    // passed time would show it.
    const QDateTime at(QDate(2024, 3, 15), QTime(23, 59, 58));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears whatever the case before may have left, so that left describes this case alone.
        db().exec(QStringLiteral("DELETE FROM Q_master_delete"));
        line(1, QStringLiteral("Izgara Köfte"), QStringLiteral("Ali Garson"));
        queue(QStringLiteral("Izgara Köfte"), QStringLiteral("MUTFAK"), 1, 1, 2);
        // A return that can print in both cases, so the second one also shows that a return
        // without a printer does not hold up the others.
        queue(QStringLiteral("Çay"), QStringLiteral("BAR"), 1, 1, 4, {}, 1, QStringLiteral("İçecek"));
        queue(QStringLiteral("Pasta"), QString::fromLatin1(c.returnDepartment), 1, 2, 5, {}, 1);

        const KitchenSend::Result result = KitchenSend(db(), ctx.currentTable(), dir.path()).send(false, at);
        EXPECT_EQ(result.failedDepartments, c.failed);
        EXPECT_EQ(queued(), c.left);
        EXPECT_TRUE(result.returnsStage);
        ASSERT_FALSE(result.tickets.isEmpty());
        for (const KitchenTicket &ticket : result.tickets)
            EXPECT_TRUE(ticket.lines.lines().first().endsWith(QStringLiteral("/ 23:59:58")))
                << ticket.spoolName.toStdString();
    }
}

// A held item finds its printer by the product's code, and stays until its ticket has been written.
TEST_F(Kitchen, CourseCallPrintsByTheProductsCodeAndKeepsWhatCannotPrint) {
    // A drink of the same name as the meatballs, on the bar's printer.
    db().exec(QStringLiteral("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, URUN) VALUES ('9101', 'Izgara Köfte', ?, 1)"),
              {QStringLiteral("İçecekler")});
    struct Case {
        const char *what;
        const char *held;
        const char *lineCode; // the order line held with it; empty: none on the table
        const char *barPath;  // the bar's printer; empty: as the sample has it
        const char *department;
        bool printed;
    };
    // Code 2001 leads to the kitchen and 9101 to the drink added above, so the same dish name
    // prints on two printers depending on its code. Without an order line the name is looked up
    // with its portion removed: "Izgara Köfte 1.5" is found as "Izgara Köfte".
    const Case cases[] = {
        {"portion, by the line's code", "Izgara Köfte D", "2001", "", "MUTFAK", true},
        {"the line's code wins over the name", "Izgara Köfte", "9101", "", "BAR", true},
        {"line moved away: by the name without the portion", "Izgara Köfte 1.5", "", "", "MUTFAK", true},
        {"printer cannot be written", "Çay", "4001", "yok/bar.txt", "BAR", false},
        {"no such product", "Yok Böyle", "", "", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(QStringLiteral("DELETE FROM Q_mars"));
        db().exec(QStringLiteral("DELETE FROM Q_master_detay"));
        // The printer files are shared by all cases; with an old ticket left behind, the text
        // check below could pass on the output of an earlier case.
        QFile::remove(printer("MUTFAK"));
        QFile::remove(printer("BAR"));
        // Set in every pass, since the case with yok/bar.txt changes the row and the next one
        // needs it back.
        setPrinter(QStringLiteral("BAR"), *c.barPath ? dir.filePath(QString::fromLatin1(c.barPath)) : printer("BAR"));
        const QString held = QString::fromUtf8(c.held);
        if (*c.lineCode)
            db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, adet) "
                                     "VALUES (?, ?, ?, ?, 1)"),
                      {Garden, Table, QString::fromLatin1(c.lineCode), held});
        // The quantity 2 differs from the 1 on the order line, so "2 x" on the ticket shows that
        // the held item's own quantity is printed.
        db().exec(QStringLiteral("INSERT INTO Q_mars (hall_name, Masa, MADI, adet) VALUES (?, ?, ?, 2)"),
                  {Garden, Table, held});

        CourseCall call(db(), ctx.currentTable(), dir.path());
        const KitchenTicket ticket = call.call(call.heldItems().first());
        // The ticket names its department even when the printer failed; the name is empty when no
        // product was found, and the item then stays held too.
        EXPECT_EQ(ticket.department, QString::fromLatin1(c.department));
        EXPECT_EQ(ticket.result == PrintResult::Printed, c.printed);
        EXPECT_EQ(call.heldItems().size(), c.printed ? 0 : 1);
        if (c.printed) {
            // The name is printed with its portion, as in "2 x Izgara Kofte D", though the portion
            // is left out when looking up by name.
            EXPECT_TRUE(readAll(printer(ticket.department)).contains("2 x " + printing::fold(held).toLatin1()));
        }
        // The message names the printer's department, or the item if no department was found. It
        // is built from the ticket and the name, so it can be checked for the printed cases too.
        EXPECT_TRUE(kitchen::courseCallFailed(ticket, held).contains(*c.department ? ticket.department : held));
    }
}

// ---------------------------------------------------------------------------------------------
// The main window and the course-call window.

class KitchenWindow : public Kitchen {
protected:
    // The base comes first, since the windows are built on its database and the folder has to
    // exist before it becomes the current one.
    void SetUp() override {
        Kitchen::SetUp();
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path()); // the spool files of the main window
        test::buildFloor(db(), Terminal, main, windows);
        // w and mars are borrowed pointers, valid until TearDown() drops the windows.
        w = main.get();
        mars = windows.mars_frm;
        mars->setSpoolDir(dir.path());
        // The main window works with a context of its own, so the values that the base put into
        // ctx have to be set here again.
        w->context().lblpcadi = Terminal;
        w->context().pos_ed = Garden;
        w->context().masano = Table;
    }
    void TearDown() override {
        // The set is emptied first, so that it holds no pointer to a window once main is gone. The
        // current folder is then left before the temporary one is deleted, because some systems
        // refuse to remove a folder that is in use as the current one.
        windows = WindowSet();
        main.reset();
        QDir::setCurrent(previous);
        Kitchen::TearDown();
    }
    std::unique_ptr<Tanamenu_frm> main;
    WindowSet windows;
    Tanamenu_frm *w = nullptr;
    Tmars_frm *mars = nullptr;
    QString previous;
};

TEST_F(KitchenWindow, GonderTellsAboutAPrinterThatCouldNotBeWritten) {
    line(1, QStringLiteral("Izgara Köfte"), QStringLiteral("Ali Garson"));
    queue(QStringLiteral("Izgara Köfte"), QStringLiteral("MUTFAK"), 1, 1, 2);
    // Shares link 1 with the meatballs, so one order line serves the tickets of two departments.
    queue(QStringLiteral("Çay"), QStringLiteral("BAR"), 1, 1, 4, {}, 0, QStringLiteral("İçecek"));
    setPrinter(QStringLiteral("BAR"), dir.filePath("yok/bar.txt"));

    // A disabled button ignores mouse clicks, and the rows were put into the database behind the
    // window's back, so nothing has enabled it.
    test::child<QPushButton>(w, "btnGonder")->setEnabled(true);
    QTest::mouseClick(test::child<QPushButton>(w, "btnGonder"), Qt::LeftButton);

    EXPECT_EQ(DialogAnswers::lastShown().kind, QStringLiteral("notice"));
    EXPECT_TRUE(DialogAnswers::lastShown().text.contains(QStringLiteral("BAR")));
    EXPECT_EQ(queued(), QStringList{QStringLiteral("Çay")});
    EXPECT_TRUE(readAll(printer("MUTFAK")).contains("1 x Izgara Kofte"));
    // This window was given no spool folder; the file lands here because SetUp() made dir the
    // current folder.
    EXPECT_TRUE(QFile::exists(dir.filePath("siparis.txt")));
    // The text box shows the bar's ticket although it was not printed, so the staff can still read
    // what did not come out.
    EXPECT_TRUE(test::child<QPlainTextEdit>(w, "mmo1")->toPlainText().contains(QStringLiteral("1 x Cay")));
}

TEST_F(KitchenWindow, PrintingOffStillPrintsTheFoodTicketFirst) {
    const QString foodPrinter = dir.filePath("abiyer.prn");
    // abiyer in the terminal's row is the path of its food printer.
    db().exec(QStringLiteral("UPDATE Q_admin_c SET abiyer = ? WHERE clnum = ?"), {foodPrinter, Terminal});
    line(1, QStringLiteral("Izgara Köfte"), QStringLiteral("Ali Garson"));
    queue(QStringLiteral("Izgara Köfte"), QStringLiteral("MUTFAK"), 1, 1, 2);
    queue(QStringLiteral("Çay"), QStringLiteral("BAR"), 1, 1, 4, {}, 0, QStringLiteral("İçecek"));

    // The box corresponds to the true flag of send(): the queue is emptied without kitchen
    // tickets. The food ticket is made before that, as afterwards there would be nothing left to
    // list.
    test::child<QCheckBox>(w, "yazdirma")->setChecked(true);
    w->btnGonderClick();

    const QByteArray food = readAll(foodPrinter);
    EXPECT_TRUE(food.contains("Izgara Kofte......................."));
    // The tea is a drink by its category and so not on the food ticket.
    EXPECT_FALSE(food.contains("Cay"));
    EXPECT_FALSE(QFile::exists(printer("MUTFAK")));
    EXPECT_FALSE(QFile::exists(printer("BAR")));
    EXPECT_TRUE(queued().isEmpty());
    EXPECT_EQ(unsentLines(), 0);
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
}

TEST_F(KitchenWindow, CourseCallPrintsTheSelectedItemAndKeepsTheOther) {
    for (const auto &[name, adet] : {std::pair{"Ayran", 1}, std::pair{"Künefe", 2}})
        db().exec(QStringLiteral("INSERT INTO Q_mars (hall_name, Masa, MADI, adet) VALUES (?, ?, ?, ?)"),
                  {Garden, Table, QString::fromUtf8(name), adet});

    bool shown = false;
    // Has to be set up before btn18Click(), which does not return until the modal window has
    // closed; the callback runs while that call is still waiting.
    const auto watch = test::whenModalShown([&](QWidget *modal) {
        shown = modal == mars;
        ASSERT_EQ(test::child<QTableWidget>(mars, "DBAdvGrid1")->rowCount(), 2);
        EXPECT_EQ(test::child<QTableWidget>(mars, "DBAdvGrid1")->item(1, 1)->text(), QStringLiteral("Künefe"));
        // Picks the second row on purpose: a call that took the first item whatever the selection
        // would print Ayran at the bar. Column 1 holds the name, because the hidden columns count
        // too.
        test::child<QTableWidget>(mars, "DBAdvGrid1")->setCurrentCell(1, 1);
        test::child<QPushButton>(mars, "btn1")->click();
    });
    w->btn18Click();

    EXPECT_TRUE(shown);
    // After a successful call the window closes by itself; the callback just presses the button.
    EXPECT_FALSE(mars->isVisible());
    EXPECT_EQ(readAll(printer("MUTFAK")), golden("course_call.txt"));
    EXPECT_EQ(readAll(dir.filePath("marsla.txt")), golden("course_call.txt"));
    EXPECT_FALSE(QFile::exists(printer("BAR")));
    const QList<QSqlRecord> left = db().rows(QStringLiteral("SELECT MADI FROM Q_mars"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().value(0).toString(), QStringLiteral("Ayran"));
}

// The grid shows the held item's name and quantity under their captions; its id, hall and table are kept
// but not shown.
TEST_F(KitchenWindow, CourseCallShowsTheItemsUnderTheirCaptions) {
    db().exec(QStringLiteral("INSERT INTO Q_mars (hall_name, Masa, MADI, adet) VALUES (?, ?, 'Ayran', 2)"),
              {Garden, Table});
    // Opened directly, without the main window's button, and still filled: the window reads the
    // held items itself when it is shown.
    mars->show();
    auto *grid = test::child<QTableWidget>(mars, "DBAdvGrid1");
    QStringList shown, values;
    // Walks all columns and skips the hidden ones, so the two lists below also fail when an id,
    // hall or table column becomes visible.
    for (int c = 0; c < grid->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) {
            shown << grid->horizontalHeaderItem(c)->text();
            values << grid->item(0, c)->text();
        }
    mars->close();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Ürün Adı"), QStringLiteral("Adet")}));
    EXPECT_EQ(values, (QStringList{QStringLiteral("Ayran"), QStringLiteral("2")}));
}

TEST_F(KitchenWindow, CourseCallTellsAboutAPrinterThatCouldNotBeWrittenAndKeepsTheItem) {
    setPrinter(QStringLiteral("MUTFAK"), dir.filePath("yok/mutfak.txt"));
    db().exec(QStringLiteral("INSERT INTO Q_mars (hall_name, Masa, MADI, adet) VALUES (?, ?, ?, 1)"),
              {Garden, Table, QStringLiteral("Künefe")});
    // The item has no order line, so its printer is found by name; the notice then appears while
    // the course-call window is being handled.
    const auto modal2 = test::whenModalShown([&](QWidget *) { test::child<QPushButton>(mars, "btn1")->click(); });
    w->btn18Click();
    EXPECT_EQ(DialogAnswers::lastShown().kind, QStringLiteral("notice"));
    EXPECT_TRUE(DialogAnswers::lastShown().text.contains(QStringLiteral("MUTFAK")));
    // The item stays held, so the course can be called again once the printer works.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_mars")).toInt(), 1);
}

TEST_F(KitchenWindow, AFoodTicketThatCannotBeWrittenIsSaid) {
    db().exec(QStringLiteral("UPDATE Q_admin_c SET abiyer = ? WHERE clnum = ?"),
              {dir.filePath("yok/abiyer.prn"), Terminal});
    line(1, QStringLiteral("Izgara Köfte"), QStringLiteral("Ali Garson"));
    queue(QStringLiteral("Izgara Köfte"), QStringLiteral("MUTFAK"), 1, 1, 2);
    w->btnGonderClick();
    ASSERT_FALSE(DialogAnswers::shown().isEmpty());
    // The first dialog, because the food ticket is tried before the kitchen tickets.
    EXPECT_EQ(DialogAnswers::shown().first().kind, QStringLiteral("notice"));
    EXPECT_TRUE(DialogAnswers::shown().first().text.startsWith(QStringLiteral("Yiyecek fişi")));
    // A food ticket that fails does not stop the send: the kitchen still gets its order.
    EXPECT_TRUE(readAll(printer("MUTFAK")).contains("1 x Izgara Kofte"));
}

TEST_F(KitchenWindow, CourseCallNeedsATableAndTheHallsSwitch) {
    db().exec(QStringLiteral("INSERT INTO Q_mars (hall_name, Masa, MADI, adet) VALUES (?, ?, 'Ayran', 1)"),
              {Garden, Table});
    bool opened = false;
    // Watches for a window that must not come.
    test::ModalWatch probe;
    // Arms a new watch for each attempt. Should the window open after all, the callback notes it
    // and closes it, since btn18Click() would otherwise wait for it without end.
    auto watch = [&] {
        probe = test::whenModalShown(
            [&](QWidget *modal) {
                opened = true;
                modal->close();
            },
            200);
    };
    db().exec(QStringLiteral("UPDATE Q_Admin SET ask_mrs = 0 WHERE hall_name = ?"), {Garden});
    watch();
    w->btn18Click();
    // Keeps the event loop running for a moment, so that a callback still waiting gets its turn
    // before the flag is read.
    QTest::qWait(300);
    EXPECT_FALSE(opened);
    probe.cancel();

    // Puts the switch back on before the table is cleared, so that the missing table is the one
    // reason left for the window to stay away.
    db().exec(QStringLiteral("UPDATE Q_Admin SET ask_mrs = 1 WHERE hall_name = ?"), {Garden});
    w->context().masano.clear();
    watch();
    w->btn18Click();
    QTest::qWait(300);
    EXPECT_FALSE(opened);
    probe.cancel();

    // An empty window closes on "Marş" without printing.
    w->context().masano = QStringLiteral("23");
    const auto modal4 = test::whenModalShown([&](QWidget *) { test::child<QPushButton>(mars, "btn1")->click(); });
    w->btn18Click();
    EXPECT_FALSE(QFile::exists(dir.filePath("marsla.txt")));
    // The item held on table 22 is untouched: the window lists the current table's items, and
    // table 23 has none.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_mars")).toInt(), 1);
}

} // namespace
