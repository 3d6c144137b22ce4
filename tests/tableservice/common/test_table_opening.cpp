#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/keypad_typing.h"

#include "app/context.h"
#include "app/db/db.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "platform/clock.h"
#include "platform/dialog_answers.h"
#include "platform/task_dialog.h"
#include "tableservice/anamenu/anamenu_frm.h"
#include "tableservice/anamenu/table_map_view.h"
#include "tableservice/common/table_opening.h"
#include "tableservice/yenimasa/yenimasa_frm.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);

// ---------------------------------------------------------------------------------------------
// The database side.

// The sample restaurant, with readers of the table headers.
template <class Fixture> struct SampleFixture : Fixture {
    // The base class is a template parameter, so its members are found only through this->. Both
    // references are bound while the fixture is constructed, after the base that holds the
    // database.
    Db &db = this->database.db();
    test::TestDatabase &t = this->database;

    // The stored header row, column by column.
    QSqlRecord header(const QString &table, const QString &hall = Salon) {
        // Hall and table number together name a table, since the same number may exist in several
        // halls. A missing row gives an empty record, whose values convert to 0 and to an empty
        // string, so a test that must tell the two apart checks isEmpty() first.
        const QList<QSqlRecord> rows =
            db.rows(QStringLiteral("SELECT * FROM Q_master_table WHERE hall_name = ? AND Masa = ?"), {hall, table});
        return rows.isEmpty() ? QSqlRecord() : rows.first();
    }
    // Reads from SALON only, and a NULL column comes back as 0.
    double headerNumber(const QString &table, const char *column) {
        return header(table).value(QString::fromLatin1(column)).toDouble();
    }
    int tableCount(const QString &hall) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_table WHERE hall_name = ?"), {hall}).toInt();
    }
};

using TableOpeningDb = SampleFixture<test::SampleDbTest>;

// Two terminals open the same free table at the same moment, each with its own cover charge and covers:
// the header keeps one terminal's pair, never a mix, and stays one row.
TEST_F(TableOpeningDb, TwoTerminalsOpeningOneTableLeaveOneConsistentHeader) {
    // Serves as a starting gate: each thread counts itself in once its connection is open and
    // spins until both have arrived, so that the two write loops overlap.
    std::atomic<int> ready{0};
    std::atomic<int> failures{0};
    auto terminal = [&](const QString &name, double charge, double covers) {
        // The name, charge and covers are copied because they are parameters of the outer lambda
        // and are gone when the thread starts. The counters are taken by reference and outlive the
        // threads' work, which the test waits for.
        return QThread::create([&, name, charge, covers] {
            {
                // A Qt database connection may be used only in the thread that created it, so it
                // is opened here and not by the test. The enclosing block destroys the connection
                // and its Db before removeDatabase, which requires that nothing still uses the
                // connection.
                QSqlDatabase connection = t.openAnother(name);
                Db other(connection);
                ++ready;
                while (ready.load() < 2)
                    QThread::yieldCurrentThread();
                try {
                    // One write could finish before the other terminal begins, so a hundred rounds
                    // give the writes many chances to interleave.
                    for (int i = 0; i < 100; ++i)
                        TableOpening(other).writeCovers(Salon, QStringLiteral("5"), charge, covers);
                } catch (const DbError &) {
                    // An exception leaving the thread function would end the whole process, so it
                    // is counted here and checked on the main thread after both have finished.
                    ++failures;
                }
            }
            QSqlDatabase::removeDatabase(name);
        });
    };
    std::unique_ptr<QThread> a(terminal(QStringLiteral("terminal_a"), 37.5, 3));
    std::unique_ptr<QThread> b(terminal(QStringLiteral("terminal_b"), 12.5, 1));
    // The pair 0 and 0 is allowed because the reader may look before the first write. A charge of
    // 37.5 with 1 cover would be a mix. The numbers are exact in binary, so comparing with == is
    // sound.
    auto consistent = [](double kuv, double pax) {
        return (kuv == 0 && pax == 0) || (kuv == 37.5 && pax == 3) || (kuv == 12.5 && pax == 1);
    };
    a->start();
    b->start();
    // What a third terminal reads meanwhile is always one terminal's pair.
    int mixed = 0;
    // Reads through the fixture's own connection while the other two write, adding 1 for each read
    // that finds a mixed pair.
    while (!a->isFinished() || !b->isFinished()) {
        const QSqlRecord h = header(QStringLiteral("5"));
        mixed += !consistent(h.value(QStringLiteral("kuv_tut")).toDouble(), h.value(QStringLiteral("pax")).toDouble());
    }
    EXPECT_EQ(mixed, 0);
    ASSERT_TRUE(a->wait(60000));
    ASSERT_TRUE(b->wait(60000));
    EXPECT_EQ(failures.load(), 0);

    // A count of 1 shows that the writes changed the existing header and did not insert a second
    // one.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_table WHERE hall_name = ? AND Masa = ?"),
                        {Salon, QStringLiteral("5")})
                  .toInt(),
              1);
    const double kuv = headerNumber(QStringLiteral("5"), "kuv_tut");
    const double pax = headerNumber(QStringLiteral("5"), "pax");
    // Both terminals are done by now, so the pair 0 and 0 that was allowed during the run is ruled
    // out by the second condition.
    EXPECT_TRUE(consistent(kuv, pax) && kuv != 0) << kuv << " " << pax;
}

// Positions are counted per hall as the last one plus one: SALON's new table gets 13, while the
// first table of the take-away hall gets 1. The number is stored without its surrounding blanks,
// and the table starts with no waiter and a zero subtotal, that is, free.
TEST_F(TableOpeningDb, NewTableGoesAfterTheHallsLastPosition) {
    NewTable newTable(db);
    EXPECT_EQ(newTable.create(Salon, QStringLiteral(" 30 ")), NewTable::Outcome::Created);
    const QSqlRecord created = header(QStringLiteral("30"));
    ASSERT_FALSE(created.isEmpty()) << "stored trimmed";
    EXPECT_EQ(created.value(QStringLiteral("sira")).toInt(), 13); // SALON's tables are 1 to 12
    EXPECT_EQ(created.value(QStringLiteral("waiter")).toString(), QString());
    EXPECT_DOUBLE_EQ(created.value(QStringLiteral("subtotal")).toDouble(), 0);

    const QString takeAway = QString::fromUtf8(SampleRestaurant::TakeAway);
    EXPECT_EQ(newTable.create(takeAway, QStringLiteral("P1")), NewTable::Outcome::Created);
    EXPECT_EQ(header(QStringLiteral("P1"), takeAway).value(QStringLiteral("sira")).toInt(), 1);
}

// Blanks are trimmed before the number is judged, so three spaces count as empty and " 12 "
// collides with table 12. A zero is treated like no number at all. The unchanged count shows that
// a refusal inserts nothing.
TEST_F(TableOpeningDb, NewTableRefusesEmptyZeroAndExistingNumbers) {
    NewTable newTable(db);
    const int before = tableCount(Salon);
    const std::pair<const char *, NewTable::Outcome> cases[] = {
        {"", NewTable::Outcome::Empty},   {"   ", NewTable::Outcome::Empty},   {"0", NewTable::Outcome::Empty},
        {"5", NewTable::Outcome::Exists}, {" 12 ", NewTable::Outcome::Exists},
    };
    for (const auto &[number, outcome] : cases)
        EXPECT_EQ(newTable.create(Salon, QString::fromLatin1(number)), outcome) << '"' << number << '"';
    EXPECT_EQ(tableCount(Salon), before);
    // The same number in another hall is another table.
    EXPECT_EQ(newTable.create(QString::fromUtf8(SampleRestaurant::Garden), QStringLiteral("5")),
              NewTable::Outcome::Created);
}

TEST_F(TableOpeningDb, JournalNumbersAreDistinctAndOrdered) {
    // The rows hold 7 twice and one empty number, so the expected list of 3 and 7 needs duplicates
    // merged, blanks dropped and the rest sorted.
    for (const char *masa : {"7", "3", "7", ""})
        db.exec(QStringLiteral("INSERT INTO Q_adisyon (adisyon, masa) VALUES (1, ?)"), {QString::fromLatin1(masa)});
    EXPECT_EQ(NewTable(db).journalTableNumbers(), (QStringList{QStringLiteral("3"), QStringLiteral("7")}));
}

// ---------------------------------------------------------------------------------------------
// The windows.

void press(QWidget *window, const QString &name) {
    auto *b = window->findChild<QPushButton *>(name);
    // A failed ASSERT returns from this helper only, and the calling test goes on. The button is
    // looked up by object name, not by its caption.
    ASSERT_NE(b, nullptr) << name.toStdString();
    b->click();
}

struct MainWindowFixture : SampleFixture<test::FloorTest> {
    // These three point to windows owned by the base fixture. They are set in SetUp and must not
    // be deleted here.
    Tanamenu_frm *w = nullptr;
    Tsifresor_frm *code = nullptr;
    Tyenimasa_frm *newTable = nullptr;
    int orderEntries = 0;
    // Starts as true so that a check for false can pass only after order entry was really opened
    // with the timer stopped.
    bool timerOnAtOrderEntry = true;
    // Owns the polling timers. Clearing it destroys them, which is how a test withdraws its
    // answers or its ban on the code dialog.
    std::vector<std::unique_ptr<QTimer>> watches;
    // What the code dialog was asked in, in order.
    QList<int> codeModes;

    void SetUp() override {
        // Has to come first, because the windows fetched below are taken from the base fixture.
        SampleFixture::SetUp();
        w = main.get();
        code = windows.sifresor_frm;
        newTable = windows.yenimasa_frm;
        // Stands in for order entry, noting each opening.
        w->setOrderEntry([this] {
            ++orderEntries;
            // The state is taken at the moment of the call, since the timer may be started again
            // before the test gets to look.
            timerOnAtOrderEntry = w->timer()->isActive();
        });
        // The window works for this terminal and hall. They must match the keys used by
        // setTerminalWaiterCode and setHall, or the settings written there would not apply to the
        // clicks.
        w->context().lblpcadi = Terminal;
        w->context().pos_ed = Salon;
        QTableWidget *grid = test::child<QTableWidget>(w, "grid");
        ASSERT_NE(grid, nullptr);
        // A map of SALON's twelve tables in six columns, and the empty cell after them.
        grid->clear();
        grid->setColumnCount(6);
        grid->setRowCount(3);
        // Table n lies at row (n - 1) / 6 and column (n - 1) % 6, so table 5 is cell (0, 4) and
        // table 8 is cell (1, 1). Cell (2, 0) is the first without an item. The tests use these
        // positions as fixed numbers.
        for (int i = 0; i < 12; ++i) {
            auto *item = new QTableWidgetItem(QString::number(i + 1) + QStringLiteral("     "));
            item->setData(TableMapView::TableNumberRole, QString::number(i + 1));
            // The grid takes ownership of the item, so it is not deleted here.
            grid->setItem(i / 6, i % 6, item);
        }
    }
    void TearDown() override {
        watches.clear();
        SampleFixture::TearDown();
    }

    // Answers the code dialog each time it is shown, with the next of answers ("" presses "Close").
    void answerCodes(QStringList answers) {
        // The list is held by a shared pointer because the lambda outlives this call and must
        // remove answers from the same list at each timeout.
        auto pending = std::make_shared<QStringList>(std::move(answers));
        // The code dialog blocks the test inside the click that opens it. A timer still fires in
        // the dialog's event loop, so it can type the answer from there.
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [this, pending] {
            if (QApplication::activeModalWidget() != code || !code->isVisible() || pending->isEmpty())
                return;
            // One mode is recorded per answer, not per opening: an entry that is refused and then
            // answered again puts the same mode in the list twice.
            codeModes << code->Tag();
            // Taken off the list before it is used, so a timeout that arrives during the entry
            // cannot give the same answer again.
            const QString next = pending->takeFirst();
            if (next.isEmpty())
                press(code, QStringLiteral("btnIptal"));
            else
                test::enterCode(code, next);
            // A refused entry leaves the dialog open for the next answer.
        });
        timer->start(20);
        watches.emplace_back(timer);
    }
    // Fails the test (and closes the dialog) if the code dialog is shown, until the watches are cleared.
    void codeDialogMustNotShow() {
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [this, timer] {
            if (QApplication::activeModalWidget() != code || !code->isVisible())
                return;
            // Stopped before anything else so that the failure is reported once. Closing the
            // dialog then lets the blocked click return, where the test would otherwise hang.
            timer->stop();
            ADD_FAILURE() << "the code dialog was shown in mode " << code->Tag();
            press(code, QStringLiteral("btnIptal"));
        });
        timer->start(20);
        watches.emplace_back(timer);
    }
    // Finds the cell by its trimmed text, since the fixture pads the numbers with blanks, and
    // calls the click handler directly instead of sending a mouse event. It is meant for the cells
    // laid out in SetUp.
    void click(const QString &table) {
        QTableWidget *grid = test::child<QTableWidget>(w, "grid");
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (QTableWidgetItem *item = grid->item(r, c); item && item->text().trimmed() == table) {
                    w->gridClickCell(r, c);
                    return;
                }
        ADD_FAILURE() << "no cell for table " << table.toStdString();
    }
    // The assignments are spliced into the statement, while their values are bound in order with
    // the hall name last, to match the final placeholder. For "kuversor = ?, kuverfiyat = 12.5"
    // with {1}, the bound values are 1 and SALON.
    void setHall(const char *assignments, const QVariantList &values) {
        QVariantList v = values;
        v << Salon;
        db.exec(QStringLiteral("UPDATE Q_Admin SET %1 WHERE hall_name = ?").arg(QString::fromLatin1(assignments)), v);
    }
    // An empty code leaves the terminal without a fixed waiter, and opening a free table then asks
    // for the waiter's code.
    void setTerminalWaiterCode(const QString &waiterCode) {
        db.exec(QStringLiteral("UPDATE Q_admin_c SET garsonkodu = ? WHERE clnum = ?"), {waiterCode, Terminal});
    }
    // Adds one piece, so total is both the price and the line total. The time matters for a timed
    // item, whose elapsed time is counted from it.
    void addLine(const QString &table, const QString &product, double total, const QString &time = {}) {
        db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi, adet, total, sip_time) "
                               "VALUES (?, ?, ?, 1, ?, ?)"),
                {Salon, table, product, total, time});
    }
    // Rows in Q_master_delete are what the window takes as lines not yet sent, and they decide
    // whether btnGonder is enabled.
    void addUnsent(const QString &table) {
        db.exec(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, adet) VALUES (?, ?, ?, 1)"),
                {Salon, table, QStringLiteral("Çay")});
    }
    // Fills the header only, and the lines are added apart with addLine. The subtotal of 430.5 is
    // deliberately no sum of the lines used in the tests, so a panel showing it must have read it
    // from the header. Calling this again resets the same values.
    void occupy(const QString &table, int adisyaz) {
        db.exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, adisyaz = ?, HESADI = ?, pax = 2, kuv_tut = 25, "
                               "Adsno = 1001, subtotal = 430.5, total = 410, servpercent = 10, indpercent = 2, "
                               "indtotal = 5.5, manser = 3, gelissaat = '12:30:00' WHERE hall_name = ? AND Masa = ?"),
                {QStringLiteral("Ali Garson"), adisyaz, QStringLiteral("Deniz Yılmaz"), Salon, table});
    }
};

TEST_F(MainWindowFixture, AnEmptyCellTakesTheNewTablePath) {
    // The hall's masaac is left as the sample sets it, and the click ends in a notice. The test
    // that sets masaac to 1 gets the new-table window from the same cell.
    codeDialogMustNotShow();
    // Queued ahead of the click, because the dialog is shown and answered before gridClickCell
    // returns.
    DialogAnswers::push(AnswerTamam);
    w->gridClickCell(2, 0); // the cell after the last table
    const ShownDialog shown = DialogAnswers::lastShown();
    EXPECT_EQ(shown.title, QStringLiteral("D I K K A T"));
    EXPECT_EQ(shown.instruction, main_prompts::TableOpeningOff.instruction);
    EXPECT_EQ(shown.content, main_prompts::TableOpeningOff.content);
    EXPECT_EQ(shown.expandedText, main_prompts::TableOpeningOff.expanded);
    EXPECT_EQ(shown.buttons, QStringList{QStringLiteral("Tamam")});
    EXPECT_TRUE(w->context().masano.isEmpty());
    EXPECT_EQ(orderEntries, 0);
}

// A table number longer than the map cell's first characters is taken whole from the cell's data, whatever
// the cell's text shows.
TEST_F(MainWindowFixture, TheCellsTableNumberComesFromItsData) {
    db.exec(QStringLiteral("INSERT INTO Q_master_table (hall_name, Masa, sira, waiter) VALUES (?, ?, 13, ?)"),
            {Salon, QStringLiteral("BAHCE-12"), QStringLiteral("Ali Garson")});
    db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi, adet, total, yaz) "
                           "VALUES (?, ?, 'Çay', 1, 25, 1)"),
            {Salon, QStringLiteral("BAHCE-12")});
    codeDialogMustNotShow();
    // The text holds only the first part of the number, so a handler that read the text would
    // select a table named BAHCE, which was never added.
    auto *item = new QTableWidgetItem(QStringLiteral("BAHCE\nAli Garson"));
    item->setData(TableMapView::TableNumberRole, QStringLiteral("BAHCE-12"));
    test::child<QTableWidget>(w, "grid")->setItem(2, 0, item);
    w->gridClickCell(2, 0);
    EXPECT_EQ(w->context().masano, QStringLiteral("BAHCE-12"));
    EXPECT_EQ(w->context().masahar.Masa, QStringLiteral("BAHCE-12"));
    EXPECT_EQ(orderEntries, 0); // an occupied table is only selected
}

TEST_F(MainWindowFixture, ANewTableFromTheMapIsAddedAndOpened) {
    // With masaac on, the empty cell leads to the new-table window. The hall also asks for covers
    // at 12.5 each, so two covers must store 12.5 x 2 = 25.
    setHall("masaac = 1, kuversor = 1, kuverfiyat = 12.5", {});
    const auto watch = test::whenModalShown([this](QWidget *modal) {
        // Works the window while the click below is still blocked in it: it types 3 and 0 by their
        // captions, then presses the button that creates the table.
        ASSERT_EQ(modal, newTable);
        for (const char *key : {"3", "0"})
            for (QPushButton *b : newTable->findChildren<QPushButton *>())
                if (b->text() == QLatin1String(key))
                    b->click();
        press(newTable, QStringLiteral("AdvGlassButton1"));
    });
    // Both watchers can run side by side, since this one acts only while the code dialog is the
    // active modal window. The first answer is the waiter's code, the second the number of covers.
    answerCodes({QStringLiteral("3333"), QStringLiteral("2")});
    w->gridClickCell(2, 0);

    EXPECT_EQ(newTable->Tag(), Tyenimasa_frm::Created);
    EXPECT_EQ(w->context().masano, QStringLiteral("30"));
    EXPECT_EQ(codeModes, (QList<int>{CodeMode::WaiterCode, CodeMode::CoverCount}));
    EXPECT_EQ(w->context().CurrentWaiter, QStringLiteral("Ali Garson"));
    EXPECT_EQ(header(QStringLiteral("30")).value(QStringLiteral("sira")).toInt(), 13);
    EXPECT_DOUBLE_EQ(headerNumber(QStringLiteral("30"), "kuv_tut"), 25);
    EXPECT_DOUBLE_EQ(headerNumber(QStringLiteral("30"), "pax"), 2);
    EXPECT_EQ(orderEntries, 1);
}

TEST_F(MainWindowFixture, ABlockedTableIsRefused) {
    // A table is blocked by the text BLOKE in its waiter column. The line added next would
    // otherwise make it an ordinary occupied table, so the test shows that the block is checked
    // before anything is loaded.
    db.exec(QStringLiteral("UPDATE Q_master_table SET waiter = 'BLOKE' WHERE hall_name = ? AND Masa = '5'"), {Salon});
    addLine(QStringLiteral("5"), QStringLiteral("Çay"), 25);
    codeDialogMustNotShow();
    DialogAnswers::push(AnswerTamam);
    click(QStringLiteral("5"));
    ShownDialog shown = DialogAnswers::lastShown();
    EXPECT_EQ(shown.title, QStringLiteral("D I K K A T"));
    EXPECT_EQ(shown.instruction, main_prompts::BlockedTable.instruction);
    EXPECT_EQ(shown.content, main_prompts::BlockedTable.content);
    EXPECT_EQ(shown.expandedText, main_prompts::BlockedTable.expanded);
    EXPECT_EQ(shown.buttons, QStringList{QStringLiteral("Tamam")});
    EXPECT_TRUE(w->context().garson.isEmpty()) << "nothing loaded";

    // A double-click on it is refused the same way and opens nothing.
    DialogAnswers::clear();
    DialogAnswers::push(AnswerTamam);
    // Cell (0, 4) holds table 5.
    w->gridDblClickCell(0, 4);
    EXPECT_EQ(DialogAnswers::lastShown().instruction, main_prompts::BlockedTable.instruction);
    EXPECT_EQ(orderEntries, 0);
}

// An occupied table loads its header into the context and sets the stage buttons by its state.
TEST_F(MainWindowFixture, AnOccupiedTableLoadsTheContextAndTheStageButtons) {
    addLine(QStringLiteral("5"), QStringLiteral("Mercimek Çorbası"), 90);
    addLine(QStringLiteral("5"), QStringLiteral("Izgara Köfte"), 320);
    codeDialogMustNotShow();
    struct Case {
        const char *name;
        bool unsent;
        int adisyaz;
    };
    // The order of the cases matters: the unsent line added for the second stays in the database,
    // so the case without unsent lines has to run first.
    for (const Case &c : {Case{"sent, bill printed", false, 1}, Case{"unsent lines, no bill", true, 0}}) {
        SCOPED_TRACE(c.name);
        occupy(QStringLiteral("5"), c.adisyaz);
        if (c.unsent)
            addUnsent(QStringLiteral("5"));
        // Emptied so that the waiter's name checked below comes from the table's header and not
        // from an earlier login.
        w->context().CurrentWaiter.clear();
        click(QStringLiteral("5"));
        const Context &ctx = w->context();
        EXPECT_EQ(ctx.masano, QStringLiteral("5"));
        EXPECT_DOUBLE_EQ(ctx.adi_ed, 1001);
        EXPECT_DOUBLE_EQ(ctx.ktp, 25);
        EXPECT_DOUBLE_EQ(ctx.panel.kuv_ed, 2);
        EXPECT_EQ(ctx.panel.cari_ed, QStringLiteral("Deniz Yılmaz"));
        EXPECT_EQ(ctx.garsoncuk, QStringLiteral("Ali Garson"));
        EXPECT_EQ(ctx.garson, QStringLiteral("Ali Garson"));
        EXPECT_EQ(ctx.panel.saat, QStringLiteral("12:30:00"));
        EXPECT_DOUBLE_EQ(ctx.panel.indoran_ed, 2);
        EXPECT_DOUBLE_EQ(ctx.panel.servis_ed, 10);
        EXPECT_DOUBLE_EQ(ctx.panel.servis_yuz, 41); // 10 % of the line totals 90 + 320
        EXPECT_DOUBLE_EQ(ctx.ser_man, 3);
        EXPECT_DOUBLE_EQ(ctx.panel.ind_ed, 5.5);
        EXPECT_DOUBLE_EQ(ctx.panel.toplam_ed, 430.5);
        EXPECT_EQ(ctx.masahar.Masa, QStringLiteral("5"));
        // Two separate conditions set the buttons. Unsent lines enable btnGonder and disable
        // btnFis and btnhesapbol, while btnHesapKes, btn1 and btncokhizli depend on adisyaz being
        // 1.
        EXPECT_EQ(test::child<QPushButton>(w, "btnGonder")->isEnabled(), c.unsent);
        EXPECT_EQ(test::child<QPushButton>(w, "btnFis")->isEnabled(), !c.unsent);
        EXPECT_EQ(test::child<QPushButton>(w, "btnhesapbol")->isEnabled(), !c.unsent);
        EXPECT_EQ(test::child<QPushButton>(w, "btnHesapKes")->isEnabled(), c.adisyaz == 1);
        EXPECT_EQ(test::child<QPushButton>(w, "btn1")->isEnabled(), c.adisyaz == 1);
        EXPECT_EQ(test::child<QPushButton>(w, "btncokhizli")->isEnabled(), c.adisyaz == 1);
        EXPECT_EQ(test::child<QTabWidget>(w, "AdvOfficePager2")->currentWidget(), test::child<QWidget>(w, "mssdetya"));
        EXPECT_EQ(test::child<QTabWidget>(w, "AdvOfficePager1")->currentWidget(), test::child<QWidget>(w, "mssdetya1"));
    }
    EXPECT_EQ(orderEntries, 0);
}

// A free table: the waiter's code, the covers when the hall asks them, then the header's cover
// charge and covers, and order entry.
TEST_F(MainWindowFixture, OpeningAFreeTableWritesTheCoverCharge) {
    struct Case {
        const char *name;
        int kuversor;
        QString fixedCode; // the terminal's fixed waiter code
        QStringList answers;
        QList<int> modes; // what the code dialog is asked
        QString waiter;
        double kuv_tut, pax;
    };
    // The charge is the price times the covers: 3 x 12.5 = 37.5 and 4 x 12.5 = 50. When the hall
    // does not ask, one cover is taken, giving 12.5. A fixed code that belongs to no user still
    // opens the table, with the current waiter left empty.
    const Case cases[] = {
        {"covers asked", 1, {}, {"3333", "3"}, {CodeMode::WaiterCode, CodeMode::CoverCount}, "Ali Garson", 37.5, 3},
        {"covers not asked", 0, {}, {"2222"}, {CodeMode::WaiterCode}, "Mehmet Müdür", 12.5, 1},
        {"fixed waiter, covers asked", 1, "4444", {"4"}, {CodeMode::CoverCount}, "Veli Garson", 50, 4},
        {"fixed waiter, covers not asked", 0, "4444", {}, {}, "Veli Garson", 12.5, 1},
        {"fixed code of no user", 0, "9876", {}, {}, "", 12.5, 1},
    };
    // Each case takes the next table, because the one before has already written covers into its
    // own.
    int table = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setHall("kuversor = ?, kuverfiyat = 12.5", {c.kuversor});
        setTerminalWaiterCode(c.fixedCode);
        codeModes.clear();
        // Drops the previous case's timer before a new one is started. A leftover ban would
        // otherwise close the dialog that this case has to answer.
        watches.clear();
        if (c.answers.isEmpty())
            codeDialogMustNotShow();
        else
            answerCodes(c.answers);
        // A stale name from an earlier login, which opening the table must replace, even with an
        // empty name when the fixed code fits no user.
        w->context().CurrentWaiter = QStringLiteral("önceki");
        const int entriesBefore = orderEntries;
        const QString number = QString::number(table++);
        click(number);
        EXPECT_EQ(codeModes, c.modes);
        EXPECT_EQ(w->context().CurrentWaiter, c.waiter);
        const QSqlRecord h = header(number);
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("kuv_tut")).toDouble(), c.kuv_tut);
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("pax")).toDouble(), c.pax);
        // Nothing else of the header changes: the waiter comes with the first line.
        EXPECT_EQ(h.value(QStringLiteral("waiter")).toString(), QString());
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("subtotal")).toDouble(), 0);
        EXPECT_EQ(h.value(QStringLiteral("adisyaz")).toInt(), 0);
        EXPECT_EQ(h.value(QStringLiteral("HESADI")).toString(), QString());
        EXPECT_EQ(h.value(QStringLiteral("sira")).toInt(), number.toInt());
        EXPECT_EQ(orderEntries, entriesBefore + 1);
        EXPECT_EQ(w->context().masano, number);
    }
    EXPECT_EQ(tableCount(Salon), 12);
}

// Covers are written only after all the questions are answered, so closing either dialog leaves
// the header at zero. That is also why the cases can share table 7. An empty answer stands for
// pressing "Close".
TEST_F(MainWindowFixture, ARefusedCodeWritesNothing) {
    setHall("kuversor = 1, kuverfiyat = 12.5", {});
    struct Case {
        const char *name;
        QString fixedCode;
        QStringList answers;
    };
    const Case cases[] = {
        // a cashier's code is refused, then "Close"
        {"waiter code closed", {}, {"1111", ""}},
        {"covers closed", {}, {"3333", ""}},
        {"fixed waiter, covers closed", "3333", {""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setTerminalWaiterCode(c.fixedCode);
        watches.clear();
        answerCodes(c.answers);
        click(QStringLiteral("7"));
        EXPECT_DOUBLE_EQ(headerNumber(QStringLiteral("7"), "kuv_tut"), 0);
        EXPECT_DOUBLE_EQ(headerNumber(QStringLiteral("7"), "pax"), 0);
        EXPECT_EQ(orderEntries, 0);
    }
}

TEST_F(MainWindowFixture, ATimedLineShowsItsElapsedTimeAndPreview) {
    // The four values are sure, fiyat, ekfiyat and herbirsure. For Bilardo, 100 covers the first
    // 60 minutes, and each further 15 minutes add 20.
    for (const auto &[oyun, values] : {std::pair{QStringLiteral("Bilardo"), QVariantList{60, 100, 20, 15}},
                                       std::pair{QStringLiteral("Langırt"), QVariantList{30, 50, 5, 10}}})
        db.exec(QStringLiteral("INSERT INTO Q_oyun (oyun, sure, fiyat, ekfiyat, herbirsure) VALUES (?, ?, ?, ?, ?)"),
                QVariantList{oyun} + values);
    // The first line has a time too, but its product is not in Q_oyun. The start time must
    // therefore come from the second line, 22:30.
    addLine(QStringLiteral("9"), QStringLiteral("Çay"), 25, QStringLiteral("21:00:00"));
    addLine(QStringLiteral("9"), QStringLiteral("Bilardo"), 100, QStringLiteral("22:30:00"));
    occupy(QStringLiteral("9"), 0);
    // The clock stands past midnight, so the elapsed time has to run over the date change. The
    // expected 164 minutes are 104 over the first 60. They are charged in proportion, not in whole
    // steps of 15: 20 x 104 / 15 = 138.67, and the sum is rounded to 239.
    Clock::pin(QDateTime(QDate(2024, 3, 2), QTime(1, 15, 0)));
    click(QStringLiteral("9"));
    const Context &ctx = w->context();
    EXPECT_EQ(ctx.GameStartTime, QStringLiteral("22:30:00"));
    EXPECT_EQ(ctx.GameNowTime, QStringLiteral("01:15:00"));
    EXPECT_EQ(ctx.oyunekle, 164);
    EXPECT_EQ(ctx.zaman, QStringLiteral("21:15:00"));
    EXPECT_DOUBLE_EQ(ctx.onizlebl, 239); // 100 + 20 x (164 - 60) / 15 = 238.67
    EXPECT_EQ(test::child<QLineEdit>(w, "onizlebl")->text(), QStringLiteral("239"));
    EXPECT_EQ(ctx.panel.saat, QStringLiteral("12:30:00")) << "the opening time replaces the line's time";

    // A table without the timed item shows no preview.
    addLine(QStringLiteral("10"), QStringLiteral("Langırt"), 50, QStringLiteral("14:00:00"));
    occupy(QStringLiteral("10"), 0);
    // Langırt has a row in Q_oyun as well, yet its line gives no preview, so being listed there is
    // not enough. The click must also clear the 164 and 239 left by table 9.
    click(QStringLiteral("10"));
    EXPECT_EQ(ctx.oyunekle, 0);
    EXPECT_DOUBLE_EQ(ctx.onizlebl, 0);
    EXPECT_EQ(test::child<QLineEdit>(w, "onizlebl")->text(), QStringLiteral("0"));
}

TEST_F(MainWindowFixture, TableNoteWritesTheCustomerText) {
    // Set directly, as the note button works on the selected table and needs no click on the map.
    w->context().masano = QStringLiteral("4");
    for (const QString &note : {QStringLiteral("Pencere kenarı"), QString()}) {
        // The old text is put back each round. For the empty note, this proves that an accepted
        // empty answer clears the column.
        db.exec(QStringLiteral("UPDATE Q_master_table SET HESADI = 'eski' WHERE hall_name = ? AND Masa = '4'"),
                {Salon});
        DialogAnswers::pushText(note);
        w->masabotClick();
        EXPECT_EQ(DialogAnswers::lastShown().title, QStringLiteral("DIKKAT"));
        EXPECT_EQ(DialogAnswers::lastShown().content, QStringLiteral("Mesaj Yazınız"));
        EXPECT_EQ(header(QStringLiteral("4")).value(QStringLiteral("HESADI")).toString(), note);
    }
    EXPECT_EQ(header(QStringLiteral("3")).value(QStringLiteral("HESADI")).toString(), QString());
}

// The note is typed on the dialog's on-screen keyboard (a touch terminal has no other).
TEST_F(MainWindowFixture, TableNoteIsTypedOnTheScreenKeyboard) {
    w->context().masano = QStringLiteral("4");
    // "Aa" switches between capitals and small letters, starting from capitals, "Boşluk" types a
    // space, and "←" removes the last character, so A, B, ← and C leave AC.
    const struct {
        QStringList keys;
        const char *note;
    } cases[] = {
        {{"P", "E", "N", "C", "E", "R", "E"}, "PENCERE"},
        {{"Aa", "ı", "ş", "ı", "k", "Boşluk", "1", "Aa"}, "ışık 1"},
        {{"A", "B", "←", "C"}, "AC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.note);
        // Set only when the keyboard was found visible, so the test fails if the dialog comes
        // without one.
        bool typed = false;
        const auto modal2 = test::whenModalShown([&](QWidget *dialog) {
            auto *keyboard = test::child<QWidget>(dialog, QStringLiteral("keyboard"));
            if (keyboard && keyboard->isVisible()) {
                typed = true;
                // The keys are searched anew for each caption, because "Aa" changes which letters
                // are shown.
                for (const QString &caption : c.keys) {
                    QPushButton *key = nullptr;
                    for (QPushButton *b : keyboard->findChildren<QPushButton *>())
                        if (b->text() == caption)
                            key = b;
                    if (key)
                        key->click();
                    else
                        ADD_FAILURE() << "no key " << caption.toStdString();
                }
            }
            // Pressed even when the keyboard or a key was missing. The dialog must close, or
            // masabotClick would not return.
            test::child<QPushButton>(dialog, QStringLiteral("answer_%1").arg(AnswerOk))->click();
        });
        w->masabotClick();
        EXPECT_TRUE(typed);
        // Each note replaces the one before: the column still holds PENCERE when the second dialog
        // opens, and just the newly typed text is stored.
        EXPECT_EQ(header(QStringLiteral("4")).value(QStringLiteral("HESADI")).toString(), QString::fromUtf8(c.note));
    }
}

TEST_F(MainWindowFixture, ChangingTheWaiterAsksTheWaiterChangeCode) {
    // Without a selected table nothing is asked.
    codeDialogMustNotShow();
    w->gdeClick();
    // The ban must be lifted before the second half, where the code dialog is expected.
    watches.clear();

    // The header starts with Ali Garson, so finding Veli Garson, the owner of code 4444, shows
    // that the change was stored.
    occupy(QStringLiteral("6"), 0);
    w->context().masano = QStringLiteral("6");
    answerCodes({QStringLiteral("4444")});
    w->gdeClick();
    EXPECT_EQ(codeModes, QList<int>{CodeMode::WaiterChange});
    EXPECT_EQ(header(QStringLiteral("6")).value(QStringLiteral("waiter")).toString(), QStringLiteral("Veli Garson"));
}

// "Ekle" and the double-click open order entry for the selected table, with the refresh switched off,
// after the waiter's login when the hall asks for it.
TEST_F(MainWindowFixture, AddingToAnOccupiedTable) {
    occupy(QStringLiteral("8"), 1);
    addLine(QStringLiteral("8"), QStringLiteral("Çay"), 25);
    w->timer()->start();
    for (bool doubleClick : {false, true}) {
        SCOPED_TRACE(doubleClick ? "double-click" : "Ekle");
        for (int askWaiter : {0, 1}) {
            setHall("ask_waiter_pwd = ?", {askWaiter});
            // The round before left table 8 selected. Both actions work on the selection made by
            // an earlier click, so it is cleared to show that even a double-click on a cell opens
            // nothing without one.
            w->context().masano.clear();
            watches.clear();
            codeDialogMustNotShow();
            // No table selected: nothing.
            doubleClick ? w->gridDblClickCell(0, 0) : w->AdvSmoothToggleButton1Click();
            EXPECT_EQ(orderEntries, 0);

            // The ban on the code dialog is still in force here, so this also checks that
            // selecting an occupied table asks for no login.
            click(QStringLiteral("8"));
            watches.clear();
            codeModes.clear();
            w->context().CurrentWaiter.clear();
            // Opening order entry switched the timer off in the previous round, so it must be
            // running again for the check below to mean anything.
            w->timer()->start();
            if (askWaiter)
                answerCodes({QStringLiteral("1212")});
            else
                codeDialogMustNotShow();
            // Cell (1, 1) holds table 8, the table selected by the click above.
            doubleClick ? w->gridDblClickCell(1, 1) : w->AdvSmoothToggleButton1Click();
            EXPECT_EQ(orderEntries, 1);
            EXPECT_FALSE(timerOnAtOrderEntry);
            EXPECT_EQ(codeModes, askWaiter ? QList<int>{CodeMode::WaiterLogin} : QList<int>{});
            EXPECT_EQ(w->context().CurrentWaiter, askWaiter ? QStringLiteral("Kemal Kasiyer") : QString());
            // These buttons were enabled by the click, as adisyaz is 1. "Ekle" has to disable
            // them, and the double-click is not checked for it.
            if (!doubleClick) {
                EXPECT_FALSE(test::child<QPushButton>(w, "btn1")->isEnabled());
                EXPECT_FALSE(test::child<QPushButton>(w, "btnHesapKes")->isEnabled());
                EXPECT_FALSE(test::child<QPushButton>(w, "btncokhizli")->isEnabled());
            }
            // Reset because the next round again expects 0 before the action and 1 after it.
            orderEntries = 0;
        }
    }
}

TEST_F(MainWindowFixture, ACancelledWaiterLoginOpensNothing) {
    setHall("ask_waiter_pwd = 1", {});
    occupy(QStringLiteral("8"), 1);
    addLine(QStringLiteral("8"), QStringLiteral("Çay"), 25);
    click(QStringLiteral("8"));
    w->timer()->start();
    answerCodes({QStringLiteral("9999"), QString()}); // an unknown code is refused, then "Close"
    w->AdvSmoothToggleButton1Click();
    EXPECT_EQ(orderEntries, 0);
    // The refresh may be stopped only once the login has succeeded. If it were stopped earlier, a
    // cancelled login would leave the map without updates.
    EXPECT_TRUE(w->timer()->isActive());
}

// A click reads the table once: an occupied table costs its panel and the timed item's row, also with a
// service percentage and a timed line; a free table reads its hall once.
TEST_F(MainWindowFixture, AClickReadsTheTableOnce) {
    addLine(QStringLiteral("5"), QStringLiteral("Çay"), 25);
    addUnsent(QStringLiteral("5"));
    occupy(QStringLiteral("5"), 0);
    // Removes the service percentage that occupy sets. Table 5 thus stands for the plain case and
    // table 6 for the one with 10 percent, and both must cost the same 5 statements.
    db.exec(QStringLiteral("UPDATE Q_master_table SET servpercent = 0 WHERE hall_name = ? AND Masa = '5'"), {Salon});
    addLine(QStringLiteral("6"), QStringLiteral("Bilardo"), 100, QStringLiteral("12:00:00"));
    occupy(QStringLiteral("6"), 0);
    // A free table whose terminal has a fixed waiter and whose hall asks no covers asks nothing.
    setTerminalWaiterCode(QStringLiteral("4444"));
    setHall("kuversor = 0, kuverfiyat = 12.5", {});
    codeDialogMustNotShow();
    // The timed item is inserted for the last case, so the first two run before this test adds it.
    // Keep that case last: the checks after the loop read the context left by table 6.
    const struct {
        const char *what;
        QString table;
        bool timedItem; // a timed item is set up before the click
        quint64 statements;
    } cases[] = {
        {"occupied", QStringLiteral("5"), false, 5},
        // the panel, the terminal's code, its waiter, the hall and the covers
        {"free", QStringLiteral("7"), false, 8},
        {"occupied, with a service percentage and a timed line", QStringLiteral("6"), true, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.timedItem)
            db.exec(QStringLiteral("INSERT INTO Q_oyun (oyun, sure, fiyat, ekfiyat, herbirsure) "
                                   "VALUES ('Bilardo', 60, 100, 20, 15)"));
        // The second click is the one measured, so that it finds its statements already prepared.
        // The free table can be clicked twice, since opening it writes covers but no waiter and it
        // stays free.
        click(c.table); // every statement once prepared
        const Db::Counts before = db.counts();
        click(c.table);
        EXPECT_EQ(db.counts().executed - before.executed, c.statements);
        EXPECT_EQ(db.counts().prepared, before.prepared);
    }
    // The service amount and the timed line came from the lines read.
    EXPECT_DOUBLE_EQ(w->context().panel.servis_yuz, 10);
    EXPECT_EQ(w->context().GameStartTime, QStringLiteral("12:00:00"));
    // Both come from the two clicks on the free table 7, as an occupied table is only selected.
    EXPECT_EQ(orderEntries, 2);
}

// ---------------------------------------------------------------------------------------------
// The new-table window on its own.

struct NewTableWindow : SampleFixture<test::FloorTest> {
    Tyenimasa_frm *win = nullptr;

    void SetUp() override {
        SampleFixture::SetUp();
        // The hall and the journal rows must be in place before the window is shown, since the
        // list of numbers is expected to be filled by then. Number 5 exists in SALON and 40 does
        // not, which gives one pick to refuse and one to accept. The window is shown without
        // blocking, so these tests can press its keys directly.
        context().pos_ed = Salon;
        db.exec(QStringLiteral("INSERT INTO Q_adisyon (adisyon, masa) VALUES (1, '5'), (2, '40')"));
        win = windows.yenimasa_frm;
        win->show();
    }
    void TearDown() override {
        win->hide();
        SampleFixture::TearDown();
    }
    // Finds a key by its caption, while press goes by object name. A missing key is reported as a
    // failure and the test continues.
    void key(const QString &caption) {
        for (QPushButton *b : win->findChildren<QPushButton *>())
            if (b->text() == caption) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no key " << caption.toStdString();
    }
    void type(const QString &keys) {
        for (QChar c : keys)
            key(QString(c));
    }
    void create() { press(win, QStringLiteral("AdvGlassButton1")); }
};

TEST_F(NewTableWindow, ShowsEmptyWithTheJournalNumbers) {
    EXPECT_EQ(win->objectName(), QStringLiteral("yenimasa_frm"));
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Yeni Masa"));
    EXPECT_EQ(test::child<QLineEdit>(win, "masa")->text(), QString());
    EXPECT_EQ(win->Tag(), Tyenimasa_frm::NotCreated);
    ASSERT_EQ(test::child<QListWidget>(win, "AdvListView1")->count(), 2);
    // The numbers are sorted as text, so 40 comes before 5. The tests that pick by position rely
    // on this: item 0 is 40 and item 1 is 5.
    EXPECT_EQ(test::child<QListWidget>(win, "AdvListView1")->item(0)->text(), QStringLiteral("40"));
    EXPECT_EQ(test::child<QListWidget>(win, "AdvListView1")->item(1)->text(), QStringLiteral("5"));
    // 35 keys: the digits and the letters without X.
    int keys = 0;
    for (QPushButton *b : win->findChildren<QPushButton *>())
        keys +=
            b->objectName() == QLatin1String("buton1") || b->objectName().startsWith(QLatin1String("AdvGlassButton"));
    EXPECT_EQ(keys, 37); // with the backspace and "Yeni Masa Aç"
}

TEST_F(NewTableWindow, TypingStopsAtFiveCharactersAndBacksUp) {
    // Six characters are typed, and the last one is dropped.
    type(QStringLiteral("AB1234"));
    EXPECT_EQ(test::child<QLineEdit>(win, "masa")->text(), QStringLiteral("AB123"));
    press(win, QStringLiteral("AdvGlassButton36"));
    EXPECT_EQ(test::child<QLineEdit>(win, "masa")->text(), QStringLiteral("AB12"));
    // AB12 shrinks to AB1, AB and A, and deleting the last character leaves a 0 instead of an
    // empty field.
    for (int i = 0; i < 4; ++i)
        press(win, QStringLiteral("AdvGlassButton36"));
    EXPECT_EQ(test::child<QLineEdit>(win, "masa")->text(), QStringLiteral("0"));
    // That 0 does not stay in front of what is typed next, and neither does the typed 0, so the
    // field ends as 7.
    type(QStringLiteral("07"));
    EXPECT_EQ(test::child<QLineEdit>(win, "masa")->text(), QStringLiteral("7"));
}

TEST_F(NewTableWindow, CreatesTheTypedTable) {
    type(QStringLiteral("B7"));
    create();
    EXPECT_EQ(win->Tag(), Tyenimasa_frm::Created);
    EXPECT_EQ(win->tableNumber(), QStringLiteral("B7"));
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(header(QStringLiteral("B7")).value(QStringLiteral("sira")).toInt(), 13);

    // A picked journal number that is free in the hall.
    win->show();
    // Picking a number puts it in the field just as typing would. It is created at position 14,
    // because B7 has taken 13.
    win->AdvListView1SelectItem(test::child<QListWidget>(win, "AdvListView1")->item(0));
    EXPECT_EQ(test::child<QLineEdit>(win, "masa")->text(), QStringLiteral("40"));
    create();
    EXPECT_EQ(win->Tag(), Tyenimasa_frm::Created);
    EXPECT_EQ(header(QStringLiteral("40")).value(QStringLiteral("sira")).toInt(), 14);
}

TEST_F(NewTableWindow, RefusesAnExistingEmptyOrZeroNumberAndStaysOpen) {
    // Each case carries its own way of entering a number, followed by the same press of the create
    // button and the same checks.
    struct Case {
        const char *name;
        std::function<void()> enter;
        const char *instruction;
    };
    const Case cases[] = {
        {"picked journal number open in the hall",
         [this] { win->AdvListView1SelectItem(test::child<QListWidget>(win, "AdvListView1")->item(1)); },
         "Masa Kodu Zaten Kullanılıyor"},
        {"typed existing number", [this] { type(QStringLiteral("12")); }, "Masa Kodu Zaten Kullanılıyor"},
        {"nothing typed", [] {}, "Masa Nosu Girilmedi"},
        {"zero", [this] { type(QStringLiteral("0")); }, "Masa Nosu Girilmedi"},
    };
    const int before = tableCount(Salon);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.enter();
        // Must be queued before create(), which shows the notice and waits for its answer.
        DialogAnswers::push(100);
        create();
        const ShownDialog shown = DialogAnswers::lastShown();
        EXPECT_EQ(shown.title, QStringLiteral("D I K K A T"));
        EXPECT_EQ(shown.instruction, QString::fromUtf8(c.instruction));
        EXPECT_EQ(shown.expandedText, QStringLiteral("Masa Nosu Hatalı"));
        EXPECT_EQ(shown.buttons, QStringList{QStringLiteral("Yeni Masa Nosu Gir")});
        // The refusal empties the field. The loop depends on it, since nothing else clears the
        // field between the cases.
        EXPECT_EQ(test::child<QLineEdit>(win, "masa")->text(), QString());
        EXPECT_EQ(win->Tag(), Tyenimasa_frm::NotCreated);
        EXPECT_TRUE(win->isVisible());
    }
    EXPECT_EQ(DialogAnswers::lastShown().content, QStringLiteral("Masa Nosunu Giriniz"));
    EXPECT_EQ(tableCount(Salon), before);

    // Closing the window creates nothing.
    win->close();
    EXPECT_EQ(win->Tag(), Tyenimasa_frm::NotCreated);
    EXPECT_EQ(tableCount(Salon), before);
}

} // namespace
