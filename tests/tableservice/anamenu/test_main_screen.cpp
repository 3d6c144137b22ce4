#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/keypad_typing.h"

#include "app/db/db.h"
#include "app/dorek_data_frm.h"
#include "app/install.h"
#include "app/sifresor/sifresor_frm.h"
#include "platform/alert_window.h"
#include "platform/clock.h"
#include "platform/dialog_answers.h"
#include "platform/task_dialog.h"
#include "tableservice/anamenu/anamenu_frm.h"
#include "tableservice/anamenu/main_screen.h"
#include "tableservice/anamenu/management_page.h"
#include "tableservice/anamenu/table_panel_view.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);
const QString Bahce = QString::fromUtf8(SampleRestaurant::Garden);
const QString Ayse = QString::fromUtf8(SampleRestaurant::CashierName);
const QDateTime Now(QDate(2024, 3, 5), QTime(14, 7, 9));

struct MainScreenFixture : test::FloorTest {
    test::TestDatabase &t = database;

    void SetUp() override {
        test::FloorTest::SetUp();
        Clock::pin(Now);
    }

    // The main window as the login shows it, without its modal loop; shown again, it is set up again.
    Tanamenu_frm &open(const QString &terminal = QStringLiteral("TERM-1")) {
        main->hide();
        main->prepareFromLogin(Ayse, terminal, Salon);
        main->show();
        return *main;
    }
    void terminal(const QString &assignments) {
        t.db().exec(QStringLiteral("UPDATE Q_admin_c SET %1 WHERE clnum = 'TERM-1'").arg(assignments));
    }
    void occupy(const QString &masa, const QString &waiter, double subtotal, int adisyaz = 0,
                const QString &hall = Salon) {
        t.db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, subtotal = ?, adisyaz = ? "
                                   "WHERE hall_name = ? AND Masa = ?"),
                    {waiter, subtotal, adisyaz, hall, masa});
    }
    void line(const QString &masa, const QString &product, double adet, double total, int yaz,
              const QString &sipTime = QStringLiteral("14:00:00")) {
        t.db().exec(
            QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi, adet, total, yaz, sip_time) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {Salon, masa, product, adet, total, yaz, sipTime});
    }
    void unsent(const QString &masa) {
        t.db().exec(
            QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, adet) VALUES (?, ?, 'Çay', 1)"),
            {Salon, masa});
    }
    QTableWidgetItem *cell(int row, int column) {
        return test::child<QTableWidget>(main.get(), "grid")->item(row, column);
    }
    static bool tabShown(QTabWidget *pager, QWidget *page) { return pager->isTabVisible(pager->indexOf(page)); }
};

// Every button of the table panel reports its press by a signal of its own, <name>Clicked: "S.Tutar",
// "Servis %" and "Resmi Adisyon" press another button and report that one. Every entry of the management
// page reports its press by entryClicked with its control name.
TEST(PanelButtons, EachPressIsReportedOnceByItsOwnSignal) {
    TablePanelView panel;
    const QMetaObject &meta = TablePanelView::staticMetaObject;
    QMap<QString, std::shared_ptr<QSignalSpy>> spies;
    for (int m = meta.methodOffset(); m < meta.methodCount(); ++m)
        if (meta.method(m).methodType() == QMetaMethod::Signal)
            spies.insert(QString::fromLatin1(meta.method(m).name()),
                         std::make_shared<QSignalSpy>(&panel, meta.method(m)));
    const QHash<QString, QString> pressesAnother = {
        {"AdvGlowButton1", "btn11"}, {"sw2", "btn15"}, {"mayazz2", "btnresmiadisyon"}};
    const auto reported = [&](const QString &expected, const QString &what) {
        for (auto it = spies.cbegin(); it != spies.cend(); ++it) {
            EXPECT_EQ(it.value()->count(), it.key() == expected ? 1 : 0)
                << what.toStdString() << " -> " << it.key().toStdString();
            it.value()->clear();
        }
    };
    const QList<QPushButton *> buttons = panel.findChildren<QPushButton *>();
    EXPECT_EQ(buttons.size(), 33);
    for (QPushButton *button : buttons) {
        const QString expected = pressesAnother.value(button->objectName(), button->objectName()) + "Clicked";
        EXPECT_TRUE(spies.contains(expected)) << button->objectName().toStdString();
        button->click();
        reported(expected, button->objectName());
    }
    // A double-click on a line presses the hidden "Marş".
    panel.clickCourseCall();
    reported("btn18Clicked", "clickCourseCall");

    ManagementPage page;
    QSignalSpy entries(&page, &ManagementPage::entryClicked);
    const QList<QPushButton *> entryButtons = page.findChildren<QPushButton *>();
    EXPECT_EQ(entryButtons.size(), 18);
    for (QPushButton *button : entryButtons) {
        button->click();
        ASSERT_EQ(entries.count(), 1) << button->objectName().toStdString();
        EXPECT_EQ(entries.takeFirst().at(0).toString(), button->objectName());
    }
}

// What a terminal shows, by its settings row's switches. Components outside the table are not decided
// by the switches.
TEST(ScreenVisibility, FollowsTheTerminalSwitches) {
    TerminalRow all;
    all.exists = true;
    all.hizlisatis = all.yonetim = all.mixedmod = all.urunikr = all.iade = all.ind = all.cari = all.transfer = true;
    struct Case {
        const char *what;
        std::function<void(TerminalRow &)> change;
        int halls;
        QStringList shown, hidden;
    };
    const Case cases[] = {
        {"every switch on",
         [](TerminalRow &) {},
         2,
         {"salonlar",      "cokurunler",  "AdvNavBar2",   "syonet",         "AdvGlowButton9",  "AdvGlowButton16",
          "btn1",          "btnHesapKes", "btnhesapbol",  "AdvOfficePage2", "btn11",           "btn15",
          "a34",           "btn9",        "btnurunikram", "btnIade",        "AdvGlowButton18", "btn_trans",
          "btn_hes_trans", "btnrezerve",  "mayazz2",      "AdvGlowButton17"},
         // hidden at design time whatever the terminal
         {"btnresmiadisyon", "btn13", "btn12", "btn18", "btn14", "AdvOfficePage1"}},
        {"order taking with discounts: the two service buttons stay",
         [](TerminalRow &s) { s.mixedmod = false; },
         2,
         {"btn11", "btn15", "a34", "a35", "btn9"},
         {"btn1", "btnHesapKes", "btnhesapbol", "AdvOfficePage2", "cxGrid2", "AdvGlowButton6", "AdvGlowButton4",
          "btnrezerve", "btncokhizli", "AdvGlowButton17", "mayazz2"}},
        {"order taking without discounts",
         [](TerminalRow &s) { s.mixedmod = s.ind = false; },
         2,
         {},
         {"btn11", "btn15", "a34", "a35", "btn9", "btnHesapKes"}},
        {"payments without discounts",
         [](TerminalRow &s) { s.ind = false; },
         2,
         {"btnHesapKes", "btn1"},
         {"btn11", "btn15", "a34"}},
        {"no management",
         [](TerminalRow &s) { s.yonetim = false; },
         2,
         {},
         {"syonet", "AdvGlowButton10", "AdvGlowButton9", "AdvGlowButton7", "AdvGlowButton12", "AdvGlowButton13",
          "AdvGlowButton14", "AdvGlowButton16"}},
        {"one hall, no quick sale: no navigation bar",
         [](TerminalRow &s) { s.hizlisatis = false; },
         1,
         {},
         {"salonlar", "cokurunler", "AdvNavBar2"}},
        {"no hall at all keeps the hall panel",
         [](TerminalRow &s) { s.hizlisatis = false; },
         0,
         {"salonlar", "AdvNavBar2"},
         {"cokurunler"}},
        {"single rights off",
         [](TerminalRow &s) { s.urunikr = s.iade = s.cari = s.transfer = false; },
         3,
         {"a34"},
         {"btnurunikram", "btnIade", "AdvGlowButton18", "btn_trans", "btn_hes_trans"}},
    };
    for (const Case &c : cases) {
        TerminalRow s = all;
        c.change(s);
        const QMap<QString, bool> v = screenVisibility(s, c.halls);
        for (const QString &name : c.shown) {
            ASSERT_TRUE(v.contains(name)) << c.what << ": " << name.toStdString();
            EXPECT_TRUE(v.value(name)) << c.what << ": " << name.toStdString();
        }
        for (const QString &name : c.hidden) {
            ASSERT_TRUE(v.contains(name)) << c.what << ": " << name.toStdString();
            EXPECT_FALSE(v.value(name)) << c.what << ": " << name.toStdString();
        }
    }
}

// FormShow on an order-taking terminal with discounts and without management.
TEST_F(MainScreenFixture, FormShowSetsUpTheScreenForTheTerminal) {
    terminal(QStringLiteral("mixedmod = 0, ind = 1, yonetim = 0, hizlisatis = 0, sorusure = 1500, "
                            "odemebutonu = 'NAKİT ÖDE'"));
    Tanamenu_frm &m = open();
    EXPECT_EQ(m.context().pos_ed, Salon);
    EXPECT_EQ(m.context().cash_ed, Ayse);
    EXPECT_EQ(test::child<QLineEdit>(&m, "cash_ed")->text(), Ayse);
    EXPECT_EQ(m.taskDialog()->timeoutMs(), 1500);
    EXPECT_EQ(test::child<QPushButton>(&m, "btn1")->text(), "NAKİT ÖDE");

    QStringList halls;
    for (int i = 0; i < test::child<QListWidget>(&m, "salonliste")->count(); ++i)
        halls << test::child<QListWidget>(&m, "salonliste")->item(i)->text();
    EXPECT_EQ(halls, (QStringList{Bahce, Salon})); // take-away halls are not listed
    EXPECT_FALSE(test::child<QWidget>(&m, "salonlar")->isHidden());
    EXPECT_TRUE(test::child<QWidget>(&m, "cokurunler")->isHidden());

    EXPECT_FALSE(test::child<QPushButton>(&m, "btn15")->isHidden());
    EXPECT_FALSE(test::child<QPushButton>(&m, "btn11")->isHidden());
    EXPECT_TRUE(test::child<QPushButton>(&m, "btnHesapKes")->isHidden());
    EXPECT_TRUE(test::child<QPushButton>(&m, "btn1")->isHidden());
    EXPECT_TRUE(test::child<QPushButton>(&m, "AdvGlowButton9")->isHidden());
    EXPECT_FALSE(tabShown(test::child<QTabWidget>(&m, "AdvOfficePager2"), test::child<QWidget>(&m, "syonet")));
    EXPECT_FALSE(tabShown(test::child<QTabWidget>(&m, "AdvOfficePager1"), test::child<QWidget>(&m, "AdvOfficePage2")));
    EXPECT_FALSE(tabShown(test::child<QTabWidget>(&m, "AdvOfficePager1"), test::child<QWidget>(&m, "AdvOfficePage1")));
    EXPECT_EQ(test::child<QTabWidget>(&m, "AdvOfficePager2")->currentWidget(), test::child<QWidget>(&m, "mssdetya"));

    // The first map is drawn and the refresh timer runs from then on.
    EXPECT_EQ(m.context().edtkolon, 6);
    EXPECT_EQ(test::child<QTableWidget>(&m, "grid")->columnCount(), 6);
    EXPECT_EQ(test::child<QTableWidget>(&m, "grid")->rowCount(), 2);
    EXPECT_TRUE(m.timer()->isActive());
    EXPECT_EQ(m.timer()->interval(), 2000);
    EXPECT_EQ(m.context().tarih, Now.date());
}

// A terminal without a settings row logs in with an empty map and a resting timer; one whose kolon is 0
// draws an empty map and runs the timer.
TEST_F(MainScreenFixture, MapNeedsTheTerminalsColumnCount) {
    Tanamenu_frm &m = open(QStringLiteral("UNKNOWN"));
    EXPECT_EQ(test::child<QTableWidget>(&m, "grid")->columnCount(), 0);
    EXPECT_EQ(test::child<QTableWidget>(&m, "grid")->rowCount(), 0);
    EXPECT_FALSE(m.timer()->isActive());

    terminal(QStringLiteral("kolon = 0"));
    Tanamenu_frm &z = open();
    EXPECT_EQ(test::child<QTableWidget>(&z, "grid")->columnCount(), 0);
    EXPECT_TRUE(z.timer()->isActive());
}

// The map of a hall: every table state, the idle colour, the names of a hall with view_table, the row
// count and the new-table cell.
TEST_F(MainScreenFixture, MapCellsFollowTheTableStates) {
    Db &db = t.db();
    db.exec(QStringLiteral("INSERT INTO Q_master_table (hall_name, Masa, sira) VALUES (?, '13', 13)"), {Salon});
    // Table "0" counts for the rows but is never drawn.
    db.exec(QStringLiteral("INSERT INTO Q_master_table (hall_name, Masa, sira) VALUES (?, '0', 0)"), {Salon});
    db.exec(
        QStringLiteral("UPDATE Q_Admin SET sure = 60, RNK = '255', view_table = 1, harfsize = 18 WHERE hall_name = ?"),
        {Salon});
    db.exec(QStringLiteral("UPDATE Q_master_table SET masaadi = 'Pencere' WHERE hall_name = ? AND Masa = '13'"),
            {Salon});
    occupy("2", "Ali Garson", 1234.5);
    unsent("2");
    occupy("3", "Ali Garson", 80);
    occupy("4", "Veli Garson", 90, 1);
    occupy("5", "BLOKE", 0);
    occupy("6", "BLOKE", 0);
    unsent("6");
    occupy("7", "Ali Garson", 25);
    line("7", "Çay", 1, 25, 1, QStringLiteral("13:02:09")); // 65 minutes before 14:07:09
    line("8", "Çay", 1, 25, 1, QStringLiteral("23:50:00")); // ordered before midnight
    occupy("8", "Ali Garson", 25);
    line("12", "Çay", 1, 25, 1, QStringLiteral("13:30:00")); // 37 minutes
    occupy("12", "Ali Garson", 25);
    db.exec(QStringLiteral("UPDATE Q_master_table SET RNK = '65280' WHERE hall_name = ? AND Masa = '9'"), {Salon});
    db.exec(QStringLiteral("UPDATE Q_master_table SET RNK = 'mavi' WHERE hall_name = ? AND Masa = '10'"), {Salon});
    occupy("10", "Ali Garson", 10);
    db.exec(QStringLiteral("UPDATE Q_master_table SET HESADI = 'Günlük Müsteri' WHERE hall_name = ? AND Masa = '10'"),
            {Salon});
    occupy("11", "Ali Garson", 10);
    db.exec(QStringLiteral("UPDATE Q_master_table SET HESADI = 'Deniz Yılmaz Bey' WHERE hall_name = ? AND Masa = '11'"),
            {Salon});

    MainScreen screen(db);
    const TableMap map = screen.tableMap(Salon, 6, Now.time());
    EXPECT_EQ(map.rows, 3); // 14 headers over 6 columns
    EXPECT_EQ(map.columnWidth, 120);
    EXPECT_EQ(map.rowHeight, 80);
    EXPECT_EQ(map.fontSize, 10);
    ASSERT_EQ(map.cells.size(), 13);
    QHash<QString, MapCell> byTable;
    for (const MapCell &c : map.cells)
        byTable.insert(c.masa, c);
    EXPECT_FALSE(byTable.contains("0"));
    EXPECT_EQ(map.cells[0].masa, "1");
    EXPECT_EQ(map.cells[6].masa, "7"); // the second row starts at column 0
    EXPECT_EQ(map.cells[6].row, 1);
    EXPECT_EQ(map.cells[6].column, 0);

    const QColor red(255, 0, 0), green(0, 255, 0);
    struct Expect {
        const char *masa;
        QString text;
        int icon;
        std::optional<QColor> background;
    };
    const Expect expected[] = {
        {"1", "1     ", IconNone, std::nullopt},
        {"2", "2     \nAli Garso\n1.234,50", IconUnsent, std::nullopt},
        {"3", "3     \nAli Garso\n80,00", IconSent, std::nullopt},
        {"4", "4     \nVeli Gars\n90,00", IconBilled, std::nullopt},
        {"5", "5     \nBLOKE\n0,00", IconBlocked, std::nullopt},
        {"6", "6     \nBLOKE\n0,00", IconUnsent, std::nullopt}, // unsent lines win over the block
        {"7", "7     \nAli Garso\n25,00", IconSent, red},       // idle 65 minutes, sure 60
        {"8", "8     \nAli Garso\n25,00", IconSent, std::nullopt},
        {"9", "9     ", IconNone, green},
        {"10", "10     \nAli Garso\n10,00", IconSent, std::nullopt}, // a walk-in note shows the waiter
        {"11", "11     \nDeniz Yıl\n10,00", IconSent, std::nullopt}, // the note, cut to 9 characters
        {"12", "12     \nAli Garso\n25,00", IconSent, std::nullopt},
        {"13", "13     ", IconNone, std::nullopt},
    };
    for (const Expect &e : expected) {
        const MapCell c = byTable.value(QString::fromLatin1(e.masa));
        EXPECT_EQ(c.text, e.text) << e.masa;
        EXPECT_EQ(c.icon, e.icon) << e.masa;
        EXPECT_EQ(c.background.has_value(), e.background.has_value()) << e.masa;
        if (c.background && e.background) {
            EXPECT_EQ(*c.background, *e.background) << e.masa;
        }
    }
    // An unnamed free table's number is bold in the hall's size; a named one is plain.
    EXPECT_TRUE(byTable.value("1").richText.contains("font-weight:bold")) << byTable.value("1").richText.toStdString();
    EXPECT_TRUE(byTable.value("1").richText.contains("font-size:18pt"));
    EXPECT_FALSE(byTable.value("13").richText.contains("bold"));

    // A hall that opens tables on the fly: one more row, the new-table cell after the last table.
    db.exec(QStringLiteral("UPDATE Q_Admin SET masaac = 1 WHERE hall_name = ?"), {Salon});
    const TableMap open = screen.tableMap(Salon, 6, Now.time());
    EXPECT_EQ(open.rows, 4);
    ASSERT_EQ(open.cells.size(), 14);
    EXPECT_TRUE(open.cells[13].newTableCell);
    EXPECT_EQ(open.cells[13].icon, IconNewTable);
    EXPECT_EQ(open.cells[13].row, 2);
    EXPECT_EQ(open.cells[13].column, 1);
    EXPECT_EQ(open.cells[13].text, QString());

    // An unknown hall (a refused hall password) has no tables.
    EXPECT_TRUE(screen.tableMap(QString(), 6, Now.time()).cells.isEmpty());
}

// The window paints the model: the click reads the table number from the cell's text.
TEST_F(MainScreenFixture, GridShowsTheMap) {
    occupy("8", "Ali Garson", 40, 1);
    t.db().exec(QStringLiteral("UPDATE Q_master_table SET RNK = '255' WHERE hall_name = ? AND Masa = '8'"), {Salon});
    Tanamenu_frm &m = open();
    ASSERT_NE(cell(0, 0), nullptr);
    EXPECT_EQ(cell(0, 0)->text().left(5).trimmed(), "1");
    QTableWidgetItem *eight = cell(1, 1);
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(eight->text(), "8     \nAli Garso\n40,00");
    EXPECT_FALSE(eight->data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(eight->background().color(), QColor(255, 0, 0));
    EXPECT_TRUE(cell(0, 0)->data(Qt::DecorationRole).isNull());
    EXPECT_EQ(test::child<QTableWidget>(&m, "grid")->horizontalHeader()->defaultSectionSize(), 120);
}

// A redraw gives the cells kept from the last one their new state: a table that closed loses its
// colour and icon, and the cell of a table that left the hall is empty.
TEST_F(MainScreenFixture, RedrawKeepsNoStateOfTheLastMap) {
    occupy("8", "Ali Garson", 40, 1);
    t.db().exec(QStringLiteral("UPDATE Q_master_table SET RNK = '255' WHERE hall_name = ? AND Masa = '8'"), {Salon});
    Tanamenu_frm &m = open();
    auto *grid = test::child<QTableWidget>(&m, "grid");
    int last = -1;
    for (int i = 0; i < grid->rowCount() * grid->columnCount(); ++i)
        if (grid->item(i / grid->columnCount(), i % grid->columnCount()))
            last = i;
    ASSERT_GE(last, 0);
    t.db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = NULL, subtotal = 0, RNK = '0' "
                               "WHERE hall_name = ? AND Masa = '8'"),
                {Salon});
    t.db().exec(QStringLiteral("DELETE FROM Q_master_table WHERE hall_name = ? AND sira = "
                               "(SELECT MAX(sira) FROM Q_master_table WHERE hall_name = ?)"),
                {Salon, Salon});
    m.sayfa();
    QTableWidgetItem *eight = cell(1, 1);
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(eight->text(), "8     ");
    EXPECT_TRUE(eight->data(Qt::DecorationRole).isNull());
    EXPECT_EQ(eight->background().style(), Qt::NoBrush);
    EXPECT_EQ(grid->item(last / grid->columnCount(), last % grid->columnCount()), nullptr);
}

// Another terminal's change shows at the next tick, with the caption.
TEST_F(MainScreenFixture, AnotherTerminalsChangeShowsOnTheNextTick) {
    Tanamenu_frm &m = open();
    EXPECT_EQ(cell(0, 2)->text(), "3     ");
    {
        QSqlDatabase other = t.openAnother(QStringLiteral("terminal2"));
        Db otherDb(other);
        otherDb.exec(QStringLiteral("UPDATE Q_master_table SET waiter = 'Ali Garson', subtotal = 75 "
                                    "WHERE hall_name = ? AND Masa = '3'"),
                     {Salon});
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("terminal2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(0, 2) && cell(0, 2)->text().contains("Ali Garso"); }, 5000));
    EXPECT_EQ(m.windowTitle(), "5 Mart 2024 Salı  14:07:09  Açık-Masa : 1   Cashier: Ayşe Kasiyer");
    EXPECT_TRUE(m.timer()->isActive());
}

// The management gauges over all halls, refreshed by the tick on a management terminal.
TEST_F(MainScreenFixture, GaugesOnAManagementTerminal) {
    occupy("1", "Ali Garson", 100);
    occupy("21", "Veli Garson", 300, 0, Bahce);
    line("1", "Çay", 3, 75, 1);
    line("1", "Künefe", 1, 160, 1);
    line("1", "Çay", 2, 50, 1);
    line("1", "Ayran", 2, 80, 1);
    line("1", "Sütlaç", 1, 110, 1);
    Tanamenu_frm &m = open();
    m.tmrTimer();
    EXPECT_EQ(test::child<QProgressBar>(&m, "gosterge2")->format(), "400,00");
    EXPECT_EQ(test::child<QProgressBar>(&m, "gosterge3")->format(), "200,00");
    EXPECT_EQ(test::child<QProgressBar>(&m, "gosterge")->format(), "11%"); // 2 of 18 tables
    EXPECT_EQ(test::child<QProgressBar>(&m, "gosterge")->value(), 11);
    EXPECT_TRUE(test::child<QProgressBar>(&m, "mybar")->format().startsWith("Çay: 5   Ayran: 2   "))
        << test::child<QProgressBar>(&m, "mybar")->format().toStdString();
    EXPECT_EQ(test::child<QProgressBar>(&m, "mybar")->value(), 8);

    // A failing read leaves what was read before and sets the occupancy to 0.
    t.db().exec(t.isPostgres() ? QStringLiteral("DROP TABLE Q_master_detay CASCADE")
                               : QStringLiteral("DROP TABLE Q_master_detay"));
    const Gauges g = MainScreen(t.db()).gauges();
    EXPECT_TRUE(g.failed);
    EXPECT_EQ(g.total.value_or(-1), 400);
    EXPECT_FALSE(g.bestSellers.has_value());
}

// The message board: the first row is shown; its delete button removes that one row for every
// terminal, and the next tick shows the next.
TEST_F(MainScreenFixture, MessageBoard) {
    const BoardMessage first{QStringLiteral("Mutfak"), QStringLiteral("Köfte bitti")};
    const BoardMessage second{QStringLiteral("Kasa"), QStringLiteral("Bozuk para yok")};
    for (const BoardMessage &msg : {first, second, first})
        t.db().exec(QStringLiteral("INSERT INTO mesaj (kime, mesaj) VALUES (?, ?)"), {msg.kime, msg.mesaj});
    EXPECT_EQ(boardText(first), "   Mesaj:..  Mutfak   Köfte bitti");

    Tanamenu_frm &m = open();
    EXPECT_FALSE(test::child<AlertWindow>(&m, "haberver")->isShown());
    m.tmrTimer();
    ASSERT_TRUE(test::child<AlertWindow>(&m, "haberver")->isShown());
    EXPECT_EQ(test::child<AlertWindow>(&m, "haberver")->text(), boardMarkup(first));
    EXPECT_TRUE(test::child<AlertWindow>(&m, "haberver")->isOnTop());
    EXPECT_EQ(test::child<AlertWindow>(&m, "haberver")->hideAfterMs(), 0);

    test::child<AlertWindow>(&m, "haberver")->findChild<QToolButton *>("deleteButton")->click();
    EXPECT_FALSE(test::child<AlertWindow>(&m, "haberver")->isShown());
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM mesaj").toInt(), 2); // only one of the two equal rows
    m.tmrTimer();
    EXPECT_EQ(test::child<AlertWindow>(&m, "haberver")->text(), boardMarkup(second));
    test::child<AlertWindow>(&m, "haberver")->findChild<QToolButton *>("deleteButton")->click();
    m.tmrTimer();
    EXPECT_EQ(test::child<AlertWindow>(&m, "haberver")->text(), boardMarkup(first));
}

// Choosing a hall with a password: a wrong code leaves the dialog open, its close key empties the
// current hall; the right code keeps the hall.
TEST_F(MainScreenFixture, HallPassword) {
    t.db().exec(QStringLiteral("UPDATE Q_Admin SET hall_pwd = '777' WHERE hall_name = ?"), {Bahce});
    Tanamenu_frm &m = open();
    QListWidgetItem *bahce = test::child<QListWidget>(&m, "salonliste")->findItems(Bahce, Qt::MatchExactly).value(0);
    ASSERT_NE(bahce, nullptr);
    m.context().masano = QStringLiteral("3");

    bool stayedOpen = false;
    const auto modal =
        test::whenModalShown([&](QWidget *dialog) { stayedOpen = !test::answerCodeDialog(dialog, {"1"}).taken; });
    test::child<QListWidget>(&m, "salonliste")->setCurrentItem(bahce);
    m.salonlisteSelectItem();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(m.context().pos_ed, QString());
    EXPECT_EQ(m.context().masano, QString());
    EXPECT_EQ(test::child<QTableWidget>(&m, "grid")->item(0, 0), nullptr);

    const auto modal2 = test::whenModalShown([&](QWidget *dialog) { test::answerCodeDialog(dialog, {"777"}); });
    m.salonlisteSelectItem();
    EXPECT_EQ(m.context().pos_ed, Bahce);
    ASSERT_NE(test::child<QTableWidget>(&m, "grid")->item(0, 0), nullptr);
    EXPECT_EQ(test::child<QTableWidget>(&m, "grid")->item(0, 0)->text(), "21     ");

    // A hall without a password is taken at once; keys typed into the list change nothing.
    QListWidgetItem *salon = test::child<QListWidget>(&m, "salonliste")->findItems(Salon, Qt::MatchExactly).value(0);
    test::child<QListWidget>(&m, "salonliste")->setCurrentItem(salon);
    m.salonlisteSelectItem();
    EXPECT_EQ(m.context().pos_ed, Salon);
    QTest::keyClick(test::child<QListWidget>(&m, "salonliste"), Qt::Key_Up);
    EXPECT_EQ(test::child<QListWidget>(&m, "salonliste")->currentItem(), salon);
}

// The panel refresh: the context, the lines with the sent ones on lime green, the totals per product
// and the stage buttons of each table state.
TEST_F(MainScreenFixture, PanelRefreshFollowsTheTableState) {
    t.db().exec(
        QStringLiteral("UPDATE Q_master_table SET waiter = 'Ali Garson', subtotal = 1234.5, indtotal = 10, "
                       "servtotal = 5.25, servpercent = 5, indpercent = 1, pax = 3, Adsno = 17, "
                       "HESADI = 'Deniz', gelissaat = '12:30:00', adisyaz = 0 WHERE hall_name = ? AND Masa = '4'"),
        {Salon});
    line("4", "Çay", 2, 50, 1);
    line("4", "Künefe", 1, 160, 0);
    line("4", "Çay", 1, 25, 0);
    unsent("4");
    Tanamenu_frm &m = open();
    Context &c = m.context();
    c.masano = QStringLiteral("4");
    m.masa_yenile();
    EXPECT_EQ(c.garson, "Ali Garson");
    EXPECT_EQ(c.panel.cari_ed, "Deniz");
    EXPECT_EQ(c.panel.saat, "12:30:00");
    EXPECT_DOUBLE_EQ(c.panel.toplam_ed, 1234.5);
    EXPECT_DOUBLE_EQ(c.panel.ind_ed, 10);
    EXPECT_DOUBLE_EQ(c.panel.servis_yuz, 5.25);
    EXPECT_DOUBLE_EQ(c.panel.kuv_ed, 3);
    EXPECT_DOUBLE_EQ(c.adi_ed, 17);
    EXPECT_EQ(c.masahar.Masa, "4");
    ASSERT_EQ(test::child<QStandardItemModel>(&m, "masadetay")->rowCount(), 3);
    EXPECT_EQ(test::child<QStandardItemModel>(&m, "masadetay")->item(0, 0)->background().color(),
              QColor(0x00, 0xFF, 0x00));
    EXPECT_NE(test::child<QStandardItemModel>(&m, "masadetay")->item(1, 0)->background().color(),
              QColor(0x00, 0xFF, 0x00));
    ASSERT_EQ(test::child<QStandardItemModel>(&m, "detaytop")->rowCount(), 2);
    EXPECT_EQ(test::child<QStandardItemModel>(&m, "detaytop")->item(0, 0)->text(), "Çay");
    EXPECT_EQ(test::child<QStandardItemModel>(&m, "detaytop")->item(0, 1)->text(), "3");
    EXPECT_EQ(test::child<QLabel>(&m, "cxDBVerticalGrid2")->text(), "1.234,50");

    // Unsent lines: "Gönder" only.
    EXPECT_TRUE(test::child<QPushButton>(&m, "btnGonder")->isEnabled());
    EXPECT_FALSE(test::child<QPushButton>(&m, "btnFis")->isEnabled());
    EXPECT_FALSE(test::child<QPushButton>(&m, "btnHesapKes")->isEnabled());
    // Sent, then billed.
    t.db().exec("DELETE FROM Q_master_delete");
    m.masa_yenile();
    EXPECT_FALSE(test::child<QPushButton>(&m, "btnGonder")->isEnabled());
    EXPECT_TRUE(test::child<QPushButton>(&m, "btnFis")->isEnabled());
    EXPECT_FALSE(test::child<QPushButton>(&m, "btn1")->isEnabled());
    t.db().exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = 1 WHERE hall_name = ? AND Masa = '4'"), {Salon});
    m.masa_yenile();
    for (QPushButton *b : {test::child<QPushButton>(&m, "btnHesapKes"), test::child<QPushButton>(&m, "btn1"),
                           test::child<QPushButton>(&m, "btncokhizli")})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // A header without a bill mark leaves the payment buttons as they are.
    t.db().exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = NULL WHERE hall_name = ? AND Masa = '4'"), {Salon});
    m.masa_yenile();
    EXPECT_TRUE(test::child<QPushButton>(&m, "btnHesapKes")->isEnabled());

    // No table: the figures go back to 0 and the lines are gone.
    c.masano.clear();
    m.masa_yenile();
    EXPECT_DOUBLE_EQ(c.panel.toplam_ed, 0);
    EXPECT_EQ(c.garson, QString());
    EXPECT_EQ(test::child<QStandardItemModel>(&m, "masadetay")->rowCount(), 0);
    // Reopening the table's datasets alone leaves the context's figures to the caller.
    c.masano = QStringLiteral("4");
    m.reopenTable();
    EXPECT_EQ(test::child<QStandardItemModel>(&m, "masadetay")->rowCount(), 3);
    EXPECT_EQ(c.masahar.Masa, "4");
    EXPECT_DOUBLE_EQ(c.panel.toplam_ed, 0);

    // An empty amount in the header stops the refresh with a conversion error.
    t.db().exec(QStringLiteral("UPDATE Q_master_table SET subtotal = NULL WHERE hall_name = ? AND Masa = '4'"),
                {Salon});
    c.masano = QStringLiteral("4");
    EXPECT_THROW(m.masa_yenile(), DbError);
}

// A failed redraw does not leave the refresh timer off; the error still reaches the caller.
TEST_F(MainScreenFixture, TimerRunsAgainAfterADrawingFailure) {
    Tanamenu_frm &m = open();
    m.timer()->stop();
    // The map reads each table's unsent lines, whose table is gone.
    t.db().exec(QStringLiteral("DROP TABLE Q_master_delete"));
    EXPECT_THROW(m.sayfa(), DbError);
    EXPECT_TRUE(m.timer()->isActive());
}

// The external back-office link on a terminal that hands bills over: a driver that is missing or a
// server that cannot be reached is reported and the program goes on.
TEST_F(MainScreenFixture, ExternalLink) {
    terminal(QStringLiteral("ibmaktar = 1"));
    struct Case {
        const char *driver;
        QString database;
        bool connected;
    } cases[] = {
        {"", t.dir() + "/ibm.db", false}, // ODBC, not installed here
        {"QSQLITE", t.dir() + "/missing/folder/ibm.db", false},
        {"QSQLITE", t.dir() + "/ibm.db", true},
    };
    for (const Case &c : cases) {
        Installation::setSetting(t.db(), "ibm_surucu", QString::fromLatin1(c.driver));
        t.db().exec("UPDATE Q_IBM_ENT SET FK_IP_NUM = '10.0.0.5', FK_DATABASE = ?", {c.database});
        DialogAnswers::clear();
        if (!c.connected)
            DialogAnswers::push(AnswerOk);
        Tanamenu_frm &m = open();
        const QString name = QString::fromLatin1(Tdorek_data_frm::IbmConnectionName);
        EXPECT_EQ(QSqlDatabase::database(name, false).isOpen(), c.connected) << c.driver;
        EXPECT_EQ(DialogAnswers::lastShown().text,
                  c.connected ? QString() : QStringLiteral("IBM Sunucu Baglantı Hatası"))
            << c.driver;
        EXPECT_TRUE(m.timer()->isActive()); // the map is drawn all the same
        main->hide();
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

TEST(MainScreenHelpers, ColoursAndTimes) {
    EXPECT_EQ(colourNumber("255").value(), QColor(255, 0, 0));
    EXPECT_EQ(colourNumber("$FF0000").value(), QColor(0, 0, 255));
    EXPECT_EQ(colourNumber("0").value(), QColor(0, 0, 0));
    for (const char *bad : {"", "kırmızı", "-5", "16777216", "12.5"})
        EXPECT_FALSE(colourNumber(QString::fromUtf8(bad)).has_value()) << bad;
    EXPECT_EQ(idleMinutes("13:02:10", QTime(14, 7, 9)).value(), 64);
    EXPECT_EQ(idleMinutes("23:50:00", QTime(0, 10, 0)).value(), -1420);
    EXPECT_FALSE(idleMinutes("", QTime(14, 0)).has_value());
    EXPECT_FALSE(idleMinutes("25:00:00", QTime(14, 0)).has_value());
}

TEST(MainScreenHelpers, GridLocalizerReadsItsLanguageSection) {
    QTemporaryDir dir;
    QFile f(dir.filePath("sorgu_ayar.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[0]\nSaat=Hour\n[1]\nSaat=Time\nÜrün Adı = Product\n");
    f.close();
    const QHash<QString, QString> words = gridLocalizer(f.fileName(), 1);
    EXPECT_EQ(words.value("Saat"), "Time");
    EXPECT_EQ(words.value(QString::fromUtf8("Ürün Adı")), "Product");
    EXPECT_TRUE(gridLocalizer(dir.filePath("none.ini"), 1).isEmpty());
}

// The map of a hall costs the same statements, each prepared once, at 20 tables and at 200, every
// second one open with lines, some with unsent lines, under the idle rule; and the last order shown is
// the table's highest line whatever the order of the time texts.
TEST_F(MainScreenFixture, MapStatementsDoNotGrowWithTheHall) {
    Db &db = t.db();
    MainScreen screen(db);
    QList<quint64> executed;
    for (const int size : {20, 200}) {
        const QString hall = QStringLiteral("H%1").arg(size);
        db.transaction([&] {
            db.exec(QStringLiteral("INSERT INTO Q_Admin (hall_name, sure, RNK) VALUES (?, 30, '255')"), {hall});
            for (int i = 1; i <= size; ++i) {
                const QString masa = QString::number(i);
                db.exec(QStringLiteral("INSERT INTO Q_master_table (hall_name, Masa, sira, waiter, subtotal) "
                                       "VALUES (?, ?, ?, ?, 10)"),
                        {hall, masa, i, i % 2 ? QVariant(QMetaType(QMetaType::QString)) : QVariant("Ali Garson")});
                if (i % 2 == 0)
                    for (const char *time : {"13:50:00", "11:00:00"})
                        db.exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi, sip_time) "
                                               "VALUES (?, ?, 'Çay', ?)"),
                                {hall, masa, QString::fromLatin1(time)});
                if (i % 4 == 0)
                    db.exec(QStringLiteral("INSERT INTO Q_master_delete (hall_name, masa) VALUES (?, ?)"),
                            {hall, masa});
            }
        });
        screen.tableMap(hall, 6, Now.time()); // prepares
        const Db::Counts before = db.counts();
        const TableMap map = screen.tableMap(hall, 6, Now.time());
        executed << db.counts().executed - before.executed;
        EXPECT_EQ(db.counts().prepared, before.prepared);
        ASSERT_EQ(map.cells.size(), size);
        for (const MapCell &cell : map.cells) {
            const int i = cell.masa.toInt();
            EXPECT_EQ(cell.icon, i % 4 == 0 ? IconUnsent : i % 2 == 0 ? IconSent : IconNone) << i;
            // Open tables last ordered at 11:00, three hours before now: past the 30 minutes.
            EXPECT_EQ(cell.background.has_value(), i % 2 == 0) << i;
        }
    }
    EXPECT_EQ(executed[0], executed[1]);
    EXPECT_LE(executed[0], 2u);
}

} // namespace
