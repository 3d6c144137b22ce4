// The settings window: the table generator, the free tables that only a free table's edit changes, the
// fiscal register's first confirmation as the bridge then sees it, the first-line price, the grids'
// posts of changed columns only with their refusals, and the refresh of the picking lists.
#include "support/fixtures.h"

#include "app/db/db.h"
#include "app/db/table_editor.h"
#include "app/numbers.h"
#include "backoffice/ayarlar/ayarlar_frm.h"
#include "backoffice/ayarlar/hall_sheet.h"
#include "backoffice/ayarlar/settings_tables.h"
#include "payment/yazarkasa/receipt_context.h"
#include "platform/alert_window.h"
#include "platform/data_grid.h"
#include "platform/dialog_answers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlRecord>

#include <gtest/gtest.h>

// Google Test finds PrintTo by the namespace of the argument's type, so both overloads stay in the
// global namespace, where Qt declares its string types. With them a failed comparison shows
// readable text instead of the string's single characters.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &texts, std::ostream *os) {
    *os << texts.join(" | ").toStdString();
}

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);

// Gives the hall's matching tables as "Masa:sira", for example "X2:2", so one comparison covers
// both the number and its order. The pattern is an SQL LIKE: "X%" takes the generated tables, "%"
// the whole hall, and a plain "55" just that table.
QStringList tablesOf(Db &db, const QString &hall, const QString &like) {
    QStringList out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT Masa, sira FROM Q_master_table WHERE hall_name = ? AND "
                                                      "Masa LIKE ? ORDER BY Masa"),
                                       {hall, like}))
        out << QStringLiteral("%1:%2").arg(r.value(0).toString(), r.value(1).toString());
    return out;
}

// Collects what the fiscal bridge says; it never gets as far as asking.
struct Prompts : FiscalPrompts {
    // Keeps the notices of all calls made with this object, so comparing the whole list also
    // proves that an earlier call gave none.
    QStringList notices;
    bool confirmLimit(const QString &) override { return false; }
    QString askTaxNumber() override { return {}; }
    void notice(const QString &text) override { notices << text; }
};

using SettingsLogicTest = test::SampleDbTest;

} // namespace

TEST_F(SettingsLogicTest, TableGeneratorAddsEachNumberOnceInOneStep) {
    // The result is the number of tables really added, not the number asked for: 3 at first, 0
    // when repeated, and 2 when a run of 5 finds X1 to X3 already there.
    EXPECT_EQ(ayarlar::addTables(db(), Salon, 3), 3);
    EXPECT_EQ(ayarlar::addTables(db(), Salon, 3), 0);
    EXPECT_EQ(tablesOf(db(), Salon, "X%"), QStringList({"X1:1", "X2:2", "X3:3"}));
    // A longer run adds only the numbers the hall lacks; another hall keeps numbers of its own.
    EXPECT_EQ(ayarlar::addTables(db(), Salon, 5), 2);
    EXPECT_EQ(tablesOf(db(), Salon, "X%"), QStringList({"X1:1", "X2:2", "X3:3", "X4:4", "X5:5"}));
    // The hall above already has an X1, so a result of 1 here shows that numbers are compared
    // within one hall only.
    EXPECT_EQ(ayarlar::addTables(db(), QString::fromUtf8(SampleRestaurant::Garden), 1), 1);
    // A generated table reads as a free table.
    const QList<QSqlRecord> row = db().rows(
        "SELECT waiter, subtotal, total, adisyaz FROM Q_master_table WHERE hall_name = ? AND Masa = 'X2'", {Salon});
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.first().value(0).toString(), QString());
    EXPECT_EQ(row.first().value(1).toDouble(), 0);
    EXPECT_EQ(row.first().value(3).toInt(), 0);
}

TEST_F(SettingsLogicTest, FreeTablesAreChangedOnlyWhileNothingIsOnThem) {
    ayarlar::FreeTables tables(db());
    // Looks the key up by the table number as it is stored now, so after a rename the table is
    // found only under its new number.
    auto keyOf = [&](const char *masa) {
        return db().scalar("SELECT Q_ID FROM Q_master_table WHERE hall_name = ? AND Masa = ?", {Salon, masa});
    };
    // Table 2 is open with an amount due; table 3 has a free first line (nothing due, a line on it);
    // table 4 has a waiter but nothing yet; a table "0" is never listed.
    db().exec("UPDATE Q_master_table SET waiter = 'Ali Garson', total = 90, subtotal = 90 WHERE hall_name = ? AND "
              "Masa = '2'",
              {Salon});
    // The table's own row is left untouched, so the rule has to look at the table's lines too, not
    // only at the waiter and the amounts.
    db().exec("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, adet, total) VALUES (?, '3', '1001', 1, 0)",
              {Salon});
    db().exec("UPDATE Q_master_table SET waiter = 'Ali Garson' WHERE hall_name = ? AND Masa = '4'", {Salon});
    db().exec("INSERT INTO Q_master_table (hall_name, Masa, sira) VALUES (?, '0', 99)", {Salon});

    QStringList listed;
    // The rows cover more than one hall, with the hall in column 1 and the table number in column
    // 2. Without this filter a table 2 of another hall could be mistaken for the open one.
    for (const QVariantList &r : tables.rows())
        if (r.value(1).toString() == Salon)
            listed << r.value(2).toString();
    EXPECT_FALSE(listed.contains("2"));
    EXPECT_FALSE(listed.contains("0"));
    EXPECT_TRUE(listed.contains("1") && listed.contains("12"));

    struct Case {
        const char *masa;
        QVariantMap changed;
        QString refusal; // empty: stored
    };
    // Table 4 is refused even for a change of its order alone, and 81 characters is one over the
    // limit. The accepted case comes last because it renames table 5, after which keyOf("5") would
    // find nothing. Its number is stored trimmed, and the colour may arrive as text.
    const Case cases[] = {
        {"2", {{"Masa", "52"}}, ayarlar::TableBusyText},
        {"3", {{"Masa", "53"}}, ayarlar::TableBusyText},
        {"4", {{"sira", 7}}, ayarlar::TableBusyText},
        {"5", {{"Masa", "6"}}, QStringLiteral("Bu kayıt zaten var: SALON / 6")},
        {"5", {{"Masa", QString(81, QLatin1Char('9'))}}, QStringLiteral("'Masa No' en fazla 80 karakter olabilir")},
        {"5", {{"sira", "iki"}}, QStringLiteral("'Sıra': 'iki' geçerli bir tam sayı değil")},
        {"5", {{"Masa", " 55 "}, {"RNK", "255"}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.masa);
        const QVariant key = keyOf(c.masa);
        ASSERT_TRUE(key.isValid());
        // Read before the update so that a refusal can be shown to leave the number, order and
        // colour as they were.
        const QList<QSqlRecord> before = db().rows("SELECT Masa, sira, RNK FROM Q_master_table WHERE Q_ID = ?", {key});
        try {
            tables.update(key, c.changed);
            // Reached only when update did not throw, so a case that expects a refusal fails here
            // instead of passing unnoticed.
            EXPECT_TRUE(c.refusal.isEmpty());
        } catch (const EditRefused &refused) {
            EXPECT_EQ(refused.message(), c.refusal);
            const QList<QSqlRecord> after =
                db().rows("SELECT Masa, sira, RNK FROM Q_master_table WHERE Q_ID = ?", {key});
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(after.first().value(i).toString(), before.first().value(i).toString());
        }
    }
    // Shows the accepted case in full: the spaces around 55 are gone and the order is still table
    // 5's own.
    EXPECT_EQ(tablesOf(db(), Salon, "55"), QStringList({"55:5"}));
    // Deleting follows the same rule.
    EXPECT_THROW(tables.remove(keyOf("2")), EditRefused);
    EXPECT_EQ(tablesOf(db(), Salon, "2"), QStringList({"2:2"}));
    // The renamed table has nothing on it, so the same call that was refused for table 2 removes
    // it.
    tables.remove(keyOf("55"));
    EXPECT_TRUE(tablesOf(db(), Salon, "55").isEmpty());
    // A new table takes a number the hall does not have yet.
    EXPECT_THROW(tables.insert({{"hall_name", Salon}, {"Masa", "1"}}), EditRefused);
    EXPECT_TRUE(tables.insert({{"hall_name", Salon}, {"Masa", "30"}, {"sira", 30}}).isValid());
}

TEST_F(SettingsLogicTest, RegisterConfirmationAndFirstLinePrice) {
    struct Ignored {
        const char *model;
        const char *limit;
    };
    // A confirmation without a model, with a blank limit or with a limit of 0 returns false and
    // stores nothing, as the empty settings after the loop show.
    for (const Ignored &c : {Ignored{"", "5000"}, Ignored{"Beko", ""}, Ignored{"Beko", "0"}}) {
        SCOPED_TRACE(c.limit);
        EXPECT_FALSE(ayarlar::confirmRegister(db(), c.model, c.limit, false));
    }
    EXPECT_FALSE(ayarlar::registerSettings(db()).has_value());

    EXPECT_TRUE(ayarlar::confirmRegister(db(), "Beko", "5000", true));
    // The second confirmation replaces the first instead of adding a row: model, limit and the
    // product name flag all come back with the later values.
    EXPECT_TRUE(ayarlar::confirmRegister(db(), "Profilo", "7500", false));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_Yazarkasa").toInt(), 1);
    const auto settings = ayarlar::registerSettings(db());
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->model, "Profilo");
    EXPECT_EQ(settings->limit, 7500);
    EXPECT_FALSE(settings->productNames);

    // Nothing stored gives an empty optional, which a caller can tell apart from a stored price of
    // 0.
    EXPECT_FALSE(ayarlar::firstLinePrice(db()).has_value());
    ayarlar::setFirstLinePrice(db(), -1);
    // Overwrites the -1 of the line above, so the table still holds one row.
    ayarlar::setFirstLinePrice(db(), 12.5);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_CONSTANT").toInt(), 1);
    EXPECT_EQ(ayarlar::firstLinePrice(db()), 12.5);
}

TEST_F(SettingsLogicTest, PrinterPathsNeverNameTheProgramsOwnFiles) {
    // The absolute form of the name; the editor below is given the bare "ayar.INI", so both ways
    // of writing the path are covered.
    const QString connectionFile = QDir::current().filePath(QStringLiteral("ayar.INI"));
    EXPECT_FALSE(ayarlar::printerPathRefusal(connectionFile).isEmpty());
    EXPECT_TRUE(ayarlar::printerPathRefusal(printer("MUTFAK")).isEmpty());
    // A printer may be left without a path, so an empty text is no reason to refuse.
    EXPECT_TRUE(ayarlar::printerPathRefusal("").isEmpty());

    auto printers = ayarlar::printerEditor(db());
    const QVariant key = db().scalar("SELECT MIN(ADMIN_ID) FROM Q_Admin_Details");
    EXPECT_THROW(printers->update(key, {{"PRNT_PATH", "ayar.INI"}}), EditRefused);
    // A device path goes through the same check and is stored as typed.
    printers->update(key, {{"PRNT_PATH", "/dev/usb/lp1"}});
    EXPECT_EQ(db().scalar("SELECT PRNT_PATH FROM Q_Admin_Details WHERE ADMIN_ID = ?", {key}).toString(),
              "/dev/usb/lp1");
    // The halls' bill and official-bill printers too.
    auto halls = ayarlar::hallEditor(db());
    const QVariant hall = db().scalar("SELECT hall_id FROM Q_Admin WHERE hall_name = ?", {Salon});
    EXPECT_THROW(halls->update(hall, {{"which_portad", "lang.ini"}}), EditRefused);
    // The refused edit leaves the hall's official-bill printer on the path it had before.
    EXPECT_EQ(db().scalar("SELECT which_portad FROM Q_Admin WHERE hall_id = ?", {hall}).toString(), printer("resmi"));
}

namespace {

// Shows the settings window over the sample database for each test and finds its grids by dataset
// name. The tests reach the window's handlers directly or through its buttons and then read the
// result from both the grid and the database.
class SettingsWindowTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        win = windows.ayarlar_frm;
        win->show();
        // Lets work queued by showing the window run before a test reads the grids.
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // A successful register confirmation closes the window by itself, so it may already be
        // hidden here.
        if (win->isVisible())
            win->hide();
        FloorTest::TearDown();
    }
    DataGrid *grid(const char *dataset) { return win->datasetGrid(QString::fromLatin1(dataset)); }
    // Gives the first row whose value reads as the given text, or -1 if there is none. Callers
    // check for a row of 0 or more before they edit, and a negative result is how a test shows
    // that a row has left the list.
    int rowOf(DataGrid *g, const char *field, const QString &value) {
        const int c = g->column(QString::fromLatin1(field));
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->value(r, c).toString() == value)
                return r;
        return -1;
    }
    // Reads the pick list from the grid's columns at the time of the call, so calling it before
    // and after a change shows whether the list was refreshed.
    QStringList choices(DataGrid *g, const char *field) {
        QStringList out;
        for (const GridChoice &c : g->columns().at(g->column(QString::fromLatin1(field))).choices)
            out << c.text;
        return out;
    }
    HallSheet *sheet() { return test::child<HallSheet>(win, "cxDBVerticalGrid1"); }

    Tayarlar_frm *win = nullptr;
};

} // namespace

TEST_F(SettingsWindowTest, TwelvePagesAndTheEntryFindsTheWindow) {
    auto *pages = test::child<QListWidget>(win, "PageControl1");
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i)
        captions << pages->item(i)->text();
    EXPECT_EQ(captions, QStringList({"Pos", "Menu Tanımları", "Siparis Yazıcıları", "Masa Tanımları", "Ödeme Tip",
                                     "Depolar", "Hit Ürünler", "Masraf Yerleri", "Yazar Kasa Ayarları", "Süreli Ayar",
                                     "Terazi Ayarları", "Indirimsiz Urunler"}));
    // Opening the page by its entry name has to lead to this same window object, not to a second
    // one.
    EXPECT_EQ(main->window(QStringLiteral("ayarlar_frm")), win);
    // The hall password is never shown in the clear.
    auto *password = qobject_cast<QLineEdit *>(sheet()->fieldEditor("hall_pwd"));
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
}

TEST_F(SettingsWindowTest, FirstConfirmationConfiguresTheRegisterAndCloses) {
    Context bridge;
    bridge.adi_ed = 1;
    Prompts prompts;
    // The same bill is sent before and after the confirmation. With no register configured it
    // counts as printed at once, so the different result later can come only from the stored
    // settings.
    sendReceiptToRegister(db(), receiptRequest(bridge), bridge.kasa, prompts);
    EXPECT_EQ(bridge.kasa.result, fiscal::Printed); // no register yet

    auto *model = test::child<QComboBox>(win, "ComboBox1");
    auto *limit = test::child<QSpinBox>(win, "SpinEdit1");
    EXPECT_EQ(model->currentText(), QString());
    // Nothing happens while the limit is 0.
    model->setCurrentText("Ingenico IDE 280");
    // A model is already chosen at this point, so the limit of 0 alone is what stops the
    // confirmation.
    limit->setValue(0);
    win->BitBtn1Click();
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
    EXPECT_TRUE(win->isVisible());

    limit->setValue(5000);
    // Answers are queued before the step that opens the dialog, because the dialog takes its
    // answer from the queue while the handler is still running.
    DialogAnswers::push(AnswerOk);
    win->BitBtn1Click();
    EXPECT_EQ(DialogAnswers::lastShown().text, ayarlar::RegisterDoneText);
    EXPECT_FALSE(win->isVisible());
    // The column name is quoted because LIMIT is a keyword in common SQL dialects.
    const QList<QSqlRecord> rows = db().rows("SELECT KASA, \"limit\", urunadyaz FROM Q_Yazarkasa");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value(0).toString(), "Ingenico IDE 280");
    EXPECT_EQ(rows.first().value(1).toDouble(), 5000);
    EXPECT_EQ(rows.first().value(2).toInt(), 0);

    // The bridge now sees a register: one the agent has not reported ready.
    sendReceiptToRegister(db(), receiptRequest(bridge), bridge.kasa, prompts);
    EXPECT_EQ(bridge.kasa.result, fiscal::NotPrinted);
    EXPECT_EQ(prompts.notices, QStringList({fiscal::RegisterUnusable}));

    // Shown again, the page shows the stored register.
    win->show();
    EXPECT_EQ(model->currentText(), "Ingenico IDE 280");
    EXPECT_EQ(limit->value(), 5000);
}

TEST_F(SettingsWindowTest, TableGeneratorTwiceLeavesEachNumberOnce) {
    ASSERT_EQ(sheet()->currentHall(), "BAHÇE"); // halls by name
    // Rows count from 0, so this is the third hall by name.
    sheet()->setCurrentRow(2);
    ASSERT_EQ(sheet()->currentHall(), Salon);
    auto *count = test::child<QSpinBox>(win, "sayi_ed");
    for (int run = 0; run < 2; ++run) {
        // The handler sets the count back to 0 after each run, so it has to be entered again for
        // the second one.
        count->setValue(3);
        win->AdvGlowButton9Click();
        EXPECT_EQ(count->value(), 0);
    }
    EXPECT_EQ(tablesOf(db(), Salon, "X%"), QStringList({"X1:1", "X2:2", "X3:3"}));
    auto *alert = test::child<AlertWindow>(win, "AdvAlertWindow1");
    EXPECT_EQ(alert->text(), ayarlar::TablesAddedText);
    // The new tables are listed on "Masa Tanımları" for their real numbers to be typed in.
    DataGrid *free = grid("ac1");
    for (const char *masa : {"X1", "X2", "X3"})
        EXPECT_GE(rowOf(free, "Masa", masa), 0) << masa;
}

TEST_F(SettingsWindowTest, BusyTableIsNotChangedFromTheGrid) {
    DataGrid *free = grid("ac1");
    const int row = rowOf(free, "Masa", "7");
    ASSERT_GE(row, 0);
    // Another terminal opens table 7 after the list was read.
    db().exec("UPDATE Q_master_table SET waiter = 'Ali Garson', total = 90, subtotal = 90 WHERE hall_name = ? AND "
              "Masa = '7'",
              {Salon});
    free->setCurrentRow(row);
    // The grid still shows table 7 as free here. The edit is accepted into the cell, and the
    // refusal has to come from a check against the database when the row is posted.
    free->editCell(row, free->column("Masa"), "77");
    DialogAnswers::push(AnswerOk);
    EXPECT_FALSE(free->post());
    EXPECT_EQ(DialogAnswers::lastShown().text, ayarlar::TableBusyText);
    // Lets a pending refresh of the list run before the grid is read again below.
    QCoreApplication::processEvents();
    EXPECT_EQ(tablesOf(db(), Salon, "7"), QStringList({"7:7"}));
    EXPECT_TRUE(tablesOf(db(), Salon, "77").isEmpty());
    // The list drops the open table.
    EXPECT_LT(rowOf(free, "Masa", "7"), 0);
}

// "Renk Seç" of the tables and of the hall sheet put the colour chosen as its number (red + green * 256 +
// blue * 65536) into the colour field; a cancelled chooser leaves the field as it was.
TEST_F(SettingsWindowTest, ColourChoosersFillTheColourNumber) {
    DataGrid *free = grid("ac1");
    const int row = rowOf(free, "Masa", "7");
    ASSERT_GE(row, 0);
    free->setCurrentRow(row);
    const int rnk = free->column("RNK");
    // Taken before the cancelled chooser, so the comparison holds whatever colour the sample table
    // has.
    const QVariant before = free->value(row, rnk);

    DialogAnswers::push(AnswerCancel);
    test::child<QPushButton>(win, "RenkSec")->click();
    EXPECT_EQ(DialogAnswers::lastShown().kind, QStringLiteral("colour"));
    EXPECT_EQ(free->value(row, rnk), before);

    // Expected number: 16 + 32 * 256 + 48 * 65536 = 16 + 8192 + 3145728 = 3153936. The three parts
    // differ, so red and blue swapped would give another result.
    DialogAnswers::pushColour(QColor(0x10, 0x20, 0x30));
    test::child<QPushButton>(win, "RenkSec")->click();
    // The chooser only fills the cell; the row still has to be posted before the colour can be
    // read from the database.
    ASSERT_TRUE(free->post());
    EXPECT_EQ(db().scalar("SELECT RNK FROM Q_master_table WHERE hall_name = ? AND Masa = '7'", {Salon}).toLongLong(),
              3153936);

    auto *line = qobject_cast<QLineEdit *>(sheet()->fieldEditor("RNK"));
    ASSERT_NE(line, nullptr);
    // Pure blue is 255 * 65536 = 16711680. Here only the text of the field is checked, without
    // posting the sheet.
    DialogAnswers::pushColour(QColor(0, 0, 0xFF));
    test::child<QPushButton>(win, "RNKSec")->click();
    EXPECT_EQ(line->text(), QStringLiteral("16711680"));
    // An answer left in the queue would mean that one of the choosers was not opened.
    EXPECT_FALSE(DialogAnswers::hasPending());
}

// "Sil" on a hall refuses while one of its tables is open and leaves the hall and its tables as they
// were; a hall whose tables are all free is deleted.
TEST_F(SettingsWindowTest, HallWithAnOpenTableIsNotDeleted) {
    const QString garden = QString::fromUtf8(SampleRestaurant::Garden);
    auto hallCount = [&](const QString &hall) {
        return db().scalar("SELECT COUNT(*) FROM Q_Admin WHERE hall_name = ?", {hall}).toInt();
    };
    // Steps through the sheet until the wanted hall is current and leaves it there, so the test
    // does not depend on the order of the halls. If the hall is missing, the sheet stays on its
    // last row.
    auto showHall = [&](const QString &hall) {
        for (int r = 0; r < sheet()->rowCount(); ++r) {
            sheet()->setCurrentRow(r);
            if (sheet()->currentHall() == hall)
                return true;
        }
        return false;
    };
    // A copy of the hall's tables before the attempt, since a refused deletion must not have
    // removed some of them already.
    const QStringList salonTables = tablesOf(db(), Salon, "%");
    ASSERT_FALSE(salonTables.isEmpty());
    db().exec("UPDATE Q_master_table SET waiter = 'Ali Garson', total = 90, subtotal = 90 WHERE hall_name = ? AND "
              "Masa = '5'",
              {Salon});
    ASSERT_TRUE(showHall(Salon));
    // Two dialogs follow each other: Yes to the question whether to delete, then OK to the message
    // that refuses it.
    DialogAnswers::push(AnswerYes);
    DialogAnswers::push(AnswerOk);
    sheet()->deleteRow();
    EXPECT_EQ(DialogAnswers::lastShown().text, ayarlar::HallBusyText);
    EXPECT_EQ(hallCount(Salon), 1);
    EXPECT_EQ(tablesOf(db(), Salon, "%"), salonTables);
    EXPECT_EQ(sheet()->currentHall(), Salon);

    // A hall that has only free tables goes.
    ASSERT_TRUE(showHall(garden));
    // Checks the starting point: no amount is due on the garden's tables, so a refusal below could
    // not be put down to one.
    ASSERT_EQ(
        db().scalar("SELECT COUNT(*) FROM Q_master_table WHERE hall_name = ? AND subtotal <> 0", {garden}).toInt(), 0);
    // Empties the record of shown dialogs as well, so the count at the end covers the second
    // deletion alone.
    DialogAnswers::clear();
    DialogAnswers::push(AnswerYes);
    sheet()->deleteRow();
    EXPECT_EQ(hallCount(garden), 0);
    EXPECT_EQ(hallCount(Salon), 1);
    EXPECT_EQ(DialogAnswers::shown().size(), 1); // only the question
}

TEST_F(SettingsWindowTest, PaymentTypeFlagIsPostedAloneAndStoredAsOne) {
    DataGrid *ode = grid("ode");
    const int row = rowOf(ode, "odemetipi", "KREDI");
    ASSERT_GE(row, 0);
    // Another terminal changes the same row after it was read: the post writes only what was changed here.
    db().exec("UPDATE Q_odemetipi SET POS = 0, SIRA = 9 WHERE odemetipi = 'KREDI'");
    ode->setCurrentRow(row);
    // The grid still holds the old POS and SIRA values. Posting the whole row would write them
    // back over 0 and 9; posting FIS alone leaves them in place.
    ode->editCell(row, ode->column("FIS"), true);
    EXPECT_TRUE(ode->post());
    const QList<QSqlRecord> r = db().rows("SELECT FIS, POS, SIRA FROM Q_odemetipi WHERE odemetipi = 'KREDI'");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().value(0).toInt(), 1);
    EXPECT_EQ(r.first().value(1).toInt(), 0);
    EXPECT_EQ(r.first().value(2).toInt(), 9);
    // With one flag in the whole table, no other payment type was changed by the post.
    EXPECT_EQ(db().scalar("SELECT SUM(FIS) FROM Q_odemetipi").toInt(), 1);
}

TEST_F(SettingsWindowTest, RefusedValuesKeepTheRowInEditing) {
    struct Case {
        const char *dataset;
        const char *keyField; // the row to edit by this field's value; nullptr: a new row
        const char *keyValue;
        const char *field;
        QVariant value;
        QString message;
    };
    // One bad value per grid: text for a whole number, a name another row already has, and text
    // for a decimal price. The messages are matched as parts, so an entry may hold only its fixed
    // wording.
    const Case cases[] = {
        {"terazi", nullptr, nullptr, "Baslama", QStringLiteral("yirmi"),
         QStringLiteral("'Baslama': 'yirmi' geçerli bir tam sayı değil")},
        {"ode", "odemetipi", "KREDI", "odemetipi", QStringLiteral("NAKIT"), QStringLiteral("Bu kayıt zaten var: ")},
        {"indsiz", nullptr, nullptr, "SFIYAT", QStringLiteral("on iki"), QStringLiteral("geçerli bir sayı değil")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dataset);
        DataGrid *g = grid(c.dataset);
        // The row after the last one, at index rowCount(), is the grid's line for a new record.
        const int row = c.keyField ? rowOf(g, c.keyField, QString::fromLatin1(c.keyValue)) : g->rowCount();
        ASSERT_GE(row, 0);
        if (c.keyField)
            g->setCurrentRow(row);
        g->editCell(row, g->column(QString::fromLatin1(c.field)), c.value);
        DialogAnswers::clear();
        DialogAnswers::push(AnswerOk);
        EXPECT_FALSE(g->post());
        EXPECT_TRUE(DialogAnswers::lastShown().text.contains(c.message))
            << DialogAnswers::lastShown().text.toStdString();
        // The refused value stays open in the grid so the user can correct it without typing the
        // rest of the row again.
        EXPECT_TRUE(g->editing());
        // Drops the refused edit so that it is not posted later; the counts after the loop rely on
        // this.
        g->cancelEdits();
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_Terazi_par").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_ITEMS_IND").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_odemetipi WHERE odemetipi = 'NAKIT'").toInt(), 1);
    // A text takes no more than its column holds: the expense place is cut at 50 characters as typed.
    DataGrid *places = grid("masraf");
    // 60 characters go in and 50 are stored, without a message. This differs from the table number
    // given straight to the editor above, where a text over the limit is refused.
    places->editCell(places->rowCount(), places->column("MASRAFYERI"), QString(60, QLatin1Char('a')));
    EXPECT_TRUE(places->post());
    EXPECT_EQ(db().scalar("SELECT MASRAFYERI FROM Q_masraflar").toString(), QString(50, QLatin1Char('a')));
}

TEST_F(SettingsWindowTest, NewHallIsOfferedAtOnceByTheHallPickers) {
    // Makes sure the name is not offered beforehand, since otherwise finding it after the post
    // would prove nothing.
    EXPECT_FALSE(choices(grid("oku"), "hall_name").contains("TERAS"));
    sheet()->insertRow();
    qobject_cast<QLineEdit *>(sheet()->fieldEditor("hall_name"))->setText("TERAS");
    qobject_cast<QCheckBox *>(sheet()->fieldEditor("aqua"))->setChecked(true);
    ASSERT_TRUE(sheet()->post());
    // Gives the pick lists of the other grids the chance to be refreshed before they are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(db().scalar("SELECT aqua FROM Q_Admin WHERE hall_name = 'TERAS'").toInt(), 1);
    EXPECT_EQ(sheet()->currentHall(), "TERAS");
    EXPECT_TRUE(choices(grid("oku"), "hall_name").contains("TERAS"));
    EXPECT_TRUE(choices(grid("mgrp"), "hall_name").contains("TERAS"));
    // A hall's edit writes only what was changed.
    db().exec("UPDATE Q_Admin SET kuverfiyat = 15 WHERE hall_name = 'TERAS'");
    // The sheet does not know of the 15 written behind its back, so the price survives only if the
    // post sends the caption alone.
    qobject_cast<QLineEdit *>(sheet()->fieldEditor("caption1"))->setText("TERAS BAR");
    ASSERT_TRUE(sheet()->post());
    const QList<QSqlRecord> r = db().rows("SELECT caption1, kuverfiyat FROM Q_Admin WHERE hall_name = 'TERAS'");
    EXPECT_EQ(r.first().value(0).toString(), "TERAS BAR");
    EXPECT_EQ(r.first().value(1).toDouble(), 15);
    // A second hall of a name is refused and stays in editing.
    sheet()->insertRow();
    qobject_cast<QLineEdit *>(sheet()->fieldEditor("hall_name"))->setText(Salon);
    DialogAnswers::push(AnswerOk);
    EXPECT_FALSE(sheet()->post());
    EXPECT_TRUE(DialogAnswers::lastShown().text.startsWith(QStringLiteral("Bu kayıt zaten var")));
    EXPECT_TRUE(sheet()->editing());
    // Cancelling drops the new row and returns to the hall that was current before it was
    // inserted.
    sheet()->cancel();
    EXPECT_EQ(sheet()->currentHall(), "TERAS");
    // The three sample halls and TERAS; the refused duplicate left no row.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_Admin").toInt(), 4);
}

TEST_F(SettingsWindowTest, FirstLinePriceOk) {
    auto *edit = test::child<QLineEdit>(win, "cxDBTextEdit1");
    EXPECT_EQ(edit->text(), QString());
    edit->setText("on");
    DialogAnswers::push(AnswerOk);
    // A text that is not a number is answered with the conversion message, and no row is created.
    win->cxButton1Click();
    EXPECT_EQ(DialogAnswers::lastShown().text, conversionErrorText("on"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Q_CONSTANT").toInt(), 0);
    edit->setText("-1");
    // No answer is queued this time, because an accepted price shows no dialog.
    win->cxButton1Click();
    EXPECT_EQ(ayarlar::firstLinePrice(db()), -1);
}

// The first-line price takes an amount by the rule of every typed amount, 0 and -1 (the label's
// meanings); any other negative and an amount beyond the rule are refused and change nothing.
TEST_F(SettingsWindowTest, FirstLinePriceFollowsTheAmountRuleWithItsTwoSpecialValues) {
    auto *edit = test::child<QLineEdit>(win, "cxDBTextEdit1");
    edit->setText("12.5");
    win->cxButton1Click();
    // A known stored price that each refused entry has to leave untouched.
    ASSERT_EQ(ayarlar::firstLinePrice(db()), 12.5);
    // -1.5 and -2 show that -1 is an exact exception and not the start of an allowed range.
    // Thirteen whole digits and a third decimal both count as too long, and the exponent form is
    // not read as a number at all.
    const struct {
        const char *entry;
        QString refusal;
    } refused[] = {
        {"-50", amountRefusal("CONSTANT", AmountFault::Negative)},
        {"-1.5", amountRefusal("CONSTANT", AmountFault::Negative)},
        {"-2", amountRefusal("CONSTANT", AmountFault::Negative)},
        {"1234567890123", amountRefusal("CONSTANT", AmountFault::TooLong)},
        {"1.234", amountRefusal("CONSTANT", AmountFault::TooLong)},
        {"1e15", conversionErrorText("1e15")},
    };
    for (const auto &c : refused) {
        DialogAnswers::clear();
        edit->setText(c.entry);
        DialogAnswers::push(AnswerOk);
        win->cxButton1Click();
        EXPECT_EQ(DialogAnswers::lastShown().text, c.refusal) << c.entry;
        EXPECT_EQ(ayarlar::firstLinePrice(db()), 12.5) << c.entry;
    }
    for (const double accepted : {0.0, -1.0}) {
        DialogAnswers::clear();
        edit->setText(accepted == 0 ? "0" : "-1");
        win->cxButton1Click();
        // Both special values are stored silently, with no question or warning.
        EXPECT_TRUE(DialogAnswers::shown().isEmpty());
        EXPECT_EQ(ayarlar::firstLinePrice(db()), accepted);
    }
}

TEST_F(SettingsWindowTest, TimedItemIsEditedUnderItsNewName) {
    DataGrid *timed = grid("oyun");
    // The name is the row's key too: the hidden key column comes first, the name's column after it.
    const int name = 1;
    ASSERT_EQ(timed->columns().at(name).caption, "Oyun");
    // The new-row line, typed into column by column.
    const int line = timed->rowCount();
    timed->editCell(line, name, "Bilardo");
    timed->editCell(line, timed->column("fiyat"), "100");
    ASSERT_TRUE(timed->post());
    // Lets the list be read again, so that the next edit works on the stored row and its key.
    QCoreApplication::processEvents();
    ASSERT_EQ(timed->rowCount(), 1);
    // Changes the key itself: the update has to find the row by its old name while it writes the
    // new one.
    timed->editCell(0, name, "Bilardo 2");
    ASSERT_TRUE(timed->post());
    QCoreApplication::processEvents();
    // This edit follows the rename. If the grid still held "Bilardo" as the key, it would match no
    // row, and the 60 checked below would not be stored.
    timed->editCell(0, timed->column("sure"), "60");
    ASSERT_TRUE(timed->post());
    const QList<QSqlRecord> r = db().rows("SELECT oyun, sure, fiyat FROM Q_oyun");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().value(0).toString(), "Bilardo 2");
    EXPECT_EQ(r.first().value(1).toDouble(), 60);
    EXPECT_EQ(r.first().value(2).toDouble(), 100);
    // A second item of the same name is refused.
    timed->editCell(timed->rowCount(), name, "Bilardo 2");
    DialogAnswers::push(AnswerOk);
    EXPECT_FALSE(timed->post());
    EXPECT_TRUE(DialogAnswers::lastShown().text.startsWith(QStringLiteral("Bu kayıt zaten var")));
}
