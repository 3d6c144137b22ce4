// A cashier's first minutes on the floor, through the real start-up: log in, change halls, open a free
// table with a waiter's code, add a soup and send it to the kitchen printer, and see the header row;
// another terminal's change shows at the next tick.
#include "sample/sample_restaurant.h"
#include "sample_start.h"
#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/keypad_typing.h"

#include "app/dorek_data_frm.h"
#include "app/sifresor/sifresor_frm.h"
#include "main/startup.h"
#include "platform/dialog_answers.h"
#include "tableservice/anamenu/anamenu_frm.h"
#include "tableservice/ekle/ekle_frm.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace molvet;

namespace {

// The map cell whose text begins with the table number.
QPoint cellOf(QTableWidget *grid, const QString &table) {
    // Two tests decide a match. The prefix test skips cells early, and the comparison with the
    // text up to the first space then rules out longer numbers: for table "2" a cell "21 Ali"
    // passes the first test but fails the second, since "21" is not "2".
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (QTableWidgetItem *item = grid->item(r, c); item && item->text().trimmed().startsWith(table))
                if (item->text().section(QLatin1Char(' '), 0, 0).trimmed() == table)
                    return {c, r};
    // No table number matches. Callers test x() >= 0 before they use the point, whose x is the
    // column and y the row.
    return {-1, -1};
}

} // namespace

// The windows are modal, so the visit is written inside out: each callback arms the watch for the
// next window before it does what opens it.
TEST(Floor, LoginHallTableAndAnotherTerminal) {
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(test::loadSampleInto(dir.path()));
    StartupOptions options = test::sampleTill(dir.path());

    // The callbacks record what they saw here, and the expectations after runMolvet read it. A
    // callback that never ran leaves its flag false, so the case fails.
    bool sawMain = false, tableOpened = false, lineSent = false, otherTerminalSeen = false;
    double subtotal = 0;
    // Spool files are written to the current directory.
    const QString before = QDir::currentPath();
    // The old directory is put back once runMolvet has returned, so that later cases do not run
    // inside a deleted temporary folder.
    QDir::setCurrent(dir.path());
    QString hallShown;
    // These watches live in the test's scope because each is armed inside a callback and must
    // outlast it.
    test::ModalWatch mainShown, codeShown, entryShown;
    const auto modal = test::whenModalShown([&](QWidget *login) {
        test::typeOnKeypad(login, SampleRestaurant::CashierCode);
        mainShown = test::whenModalShown([&](QWidget *w) {
            auto *main = qobject_cast<Tanamenu_frm *>(w);
            sawMain = main != nullptr;
            if (!main)
                return;
            // The hall list: choose the garden.
            const auto halls = test::child<QListWidget>(main, "salonliste")
                                   ->findItems(QString::fromUtf8(SampleRestaurant::Garden), Qt::MatchExactly);
            // A failed ASSERT inside a callback leaves that callback alone, not the test.
            ASSERT_EQ(halls.size(), 1);
            test::child<QListWidget>(main, "salonliste")->setCurrentItem(halls.first());
            // The selection is set first because the handler is then called by hand, without an
            // argument naming the hall.
            main->salonlisteSelectItem();
            hallShown = main->context().pos_ed;
            const QPoint cell = cellOf(test::child<QTableWidget>(main, "grid"), "21");
            ASSERT_GE(cell.x(), 0);
            // A free table asks for the waiter's code; the garden does not ask for covers.
            codeShown = test::whenModalShown([&](QWidget *code) {
                // After the code, order entry opens: a soup, "Ekle", then "Gönder" to the kitchen.
                entryShown = test::whenModalShown([&](QWidget *entry) {
                    auto *ekle = qobject_cast<Tekle_frm *>(entry);
                    ASSERT_NE(ekle, nullptr);
                    const auto groups =
                        test::child<QListWidget>(ekle, "AdvSmoothTileList2")->findItems("Çorbalar", Qt::MatchExactly);
                    ASSERT_EQ(groups.size(), 1);
                    ekle->AdvSmoothTileList2TileClick(groups.first());
                    const auto products = test::child<QListWidget>(ekle, "AdvSmoothTileList1")
                                              ->findItems("Mercimek", Qt::MatchStartsWith);
                    ASSERT_EQ(products.size(), 1);
                    ekle->AdvSmoothTileList1TileClick(products.first());
                    ekle->findChild<QPushButton *>("btnBtnEkle")->click();
                    ekle->findChild<QPushButton *>("btn4")->click();
                });
                test::typeOnKeypad(code, SampleRestaurant::WaiterCode);
                code->findChild<QPushButton *>("btnGiris")->click();
            });
            // gridClickCell takes the row first, while cellOf gives (column, row), hence y before
            // x. The queries below rely on the code and order windows having closed by the time
            // this returns.
            main->gridClickCell(cell.y(), cell.x());
            Db &db = *main->data();
            const QString garden = QString::fromUtf8(SampleRestaurant::Garden);
            // One cover is expected without having been asked for, and the waiter's name comes
            // from the code typed on the keypad.
            tableOpened =
                db.scalar("SELECT pax FROM Q_master_table WHERE hall_name = ? AND Masa = '21'", {garden}).toInt() ==
                    1 &&
                db.scalar("SELECT waiter FROM Q_master_table WHERE hall_name = ? AND Masa = '21'", {garden})
                        .toString() == "Ali Garson";
            // After sending, the line must carry yaz = 1, and the hall must have no row in
            // Q_master_delete.
            lineSent =
                db.scalar("SELECT yaz FROM Q_master_detay WHERE hall_name = ? AND Masa = '21'", {garden}).toInt() ==
                    1 &&
                db.scalar("SELECT COUNT(*) FROM Q_master_delete WHERE hall_name = ?", {garden}).toInt() == 0;
            subtotal = db.scalar("SELECT subtotal FROM Q_master_table WHERE hall_name = ? AND Masa = '21'", {garden})
                           .toDouble();

            // Another terminal opens table 22 with a line; the next tick shows it occupied.
            {
                // A clone of the "data" connection under its own name plays the other terminal.
                // The block ends before removeDatabase, which needs the last use of the connection
                // to be gone.
                Db other(QSqlDatabase::database("data").cloneDatabase(QSqlDatabase::database("data"), "terminal2"));
                other.connection().open();
                other.exec("UPDATE Q_master_table SET waiter = 'Veli Garson', subtotal = 90, total = 90 "
                           "WHERE hall_name = ? AND Masa = '22'",
                           {QString::fromUtf8(SampleRestaurant::Garden)});
            }
            QSqlDatabase::removeDatabase("terminal2");
            // The tick is called directly, so the case does not wait for the real timer.
            main->tmrTimer();
            const QPoint cell22 = cellOf(test::child<QTableWidget>(main, "grid"), "22");
            ASSERT_GE(cell22.x(), 0);
            // The waiter is looked for by the first letters of his name, and 90 in its Turkish
            // form with a decimal comma.
            otherTerminalSeen =
                test::child<QTableWidget>(main, "grid")->item(cell22.y(), cell22.x())->text().contains("Veli Gars") &&
                test::child<QTableWidget>(main, "grid")->item(cell22.y(), cell22.x())->text().contains("90,00");
            main->done(QDialog::Accepted);
        });
        // The main window's visit hangs on the watch armed above, so this click comes after it.
        // The cancel that follows ends the login and lets runMolvet return.
        login->findChild<QPushButton *>("btnGiris")->click();
        login->findChild<QPushButton *>("btnIptal")->click();
    });
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    EXPECT_EQ(runMolvet(*app, options), 0);
    EXPECT_TRUE(sawMain);
    EXPECT_EQ(hallShown, QString::fromUtf8(SampleRestaurant::Garden));
    QDir::setCurrent(before);
    EXPECT_TRUE(tableOpened);
    EXPECT_TRUE(lineSent);
    EXPECT_DOUBLE_EQ(subtotal, 90);
    // The kitchen printer of the sample is a file, so the ticket can be read back as bytes.
    QFile ticket(SampleRestaurant::printerPath(dir.path(), "MUTFAK"));
    ASSERT_TRUE(ticket.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ticket.readAll().contains("Mercimek Corbasi"));
    EXPECT_TRUE(otherTerminalSeen);
}
