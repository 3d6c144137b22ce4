// Order entry as the program builds it, on a table that already holds lines: what the main window's
// panel and the queued list show after each change, and the statements an add costs.
#include "support/fixtures.h"
#include "support/keypad_typing.h"

#include "app/context.h"
#include "app/db/db.h"
#include "platform/clock.h"
#include "platform/style.h"
#include "tableservice/anamenu/anamenu_frm.h"
#include "tableservice/anamenu/main_screen.h"
#include "tableservice/anamenu/table_panel_view.h"
#include "tableservice/ekle/ekle_frm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);
const QString Table = QStringLiteral("1");
const QString Soups = QStringLiteral("Çorbalar");
const QString Mains = QStringLiteral("Ana Yemekler");
const QString Mercimek = QStringLiteral("Mercimek Çorbası");
const QString Kofte = QStringLiteral("Izgara Köfte");

// Every cell of the panel as the waiter sees it: the lines with their colour and line number, the totals
// per product, the header grid and the amount due.
QStringList panelCells(QWidget *panel) {
    QStringList cells;
    for (const char *name : {"masadetay", "detaytop"}) {
        const auto *model = panel->findChild<QStandardItemModel *>(QString::fromLatin1(name));
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                const QStandardItem *item = model->item(r, c);
                const QBrush brush = item->background();
                cells << QStringLiteral("%1[%2,%3] %4 %5 %6 %7")
                             .arg(QString::fromLatin1(name))
                             .arg(r)
                             .arg(c)
                             .arg(item->text(), brush.style() == Qt::NoBrush ? QString() : brush.color().name(),
                                  item->data(Qt::UserRole).toString());
            }
    }
    const auto *header = panel->findChild<QTableWidget *>(QStringLiteral("cxDBVerticalGrid1"));
    for (int r = 0; r < header->rowCount(); ++r)
        cells << QStringLiteral("header[%1] %2").arg(r).arg(header->item(r, 0) ? header->item(r, 0)->text() : "-");
    cells << panel->findChild<QLabel *>(QStringLiteral("cxDBVerticalGrid2"))->text();
    return cells;
}

struct EkleWindow : test::FloorTest {
    Tekle_frm *w = nullptr;

    void SetUp() override {
        FloorTest::SetUp();
        Clock::pin(QDateTime(QDate(2024, 5, 6), QTime(12, 30, 0)));
        Context &c = context();
        c.pos_ed = Salon;
        c.masano = Table;
        c.lblpcadi = Terminal;
        c.CurrentWaiter = QStringLiteral("Ali Garson");
        w = windows.ekle_frm;
    }
    void TearDown() override {
        w->hide();
        FloorTest::TearDown();
    }
    // Lines of earlier rounds: every third one not sent yet, two products and a nameless line.
    void fill(int from, int to) {
        db().transaction([&] {
            for (int i = from; i < to; ++i)
                db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, adet, "
                                         "bfiyat, total, mal, yaz, sip_time, waiter) "
                                         "VALUES (?, ?, '1001', ?, 1, 12.5, 12.5, 4.1, ?, '12:00:00', 'Ali Garson')"),
                          {Salon, Table,
                           i % 5 == 4 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(i % 2 ? Kofte : Mercimek),
                           i % 3 == 0 ? 0 : 1});
        });
    }
    QListWidgetItem *tile(const char *list, const QString &text) {
        auto *tiles = test::child<QListWidget>(w, QString::fromLatin1(list));
        for (int i = 0; i < tiles->count(); ++i)
            if (tiles->item(i)->data(Qt::UserRole).toString() == text)
                return tiles->item(i);
        return nullptr;
    }
    void add(const QString &group, const QString &product, const QString &quantity) {
        w->AdvSmoothTileList2TileClick(tile("AdvSmoothTileList2", group));
        w->AdvSmoothTileList1TileClick(tile("AdvSmoothTileList1", product));
        w->pnlSonucClick();
        test::typeOnKeypad(w, quantity);
        test::child<QPushButton>(w, "btnBtnEkle")->click();
    }
    QStringList shownPanel() { return panelCells(test::child<QWidget>(main.get(), "mssdetya")); }
    QStringList wholeRead() {
        TablePanelView fresh;
        fresh.showTablePanel(MainScreen(db()).tablePanel(Salon, Table));
        return panelCells(&fresh);
    }
    // The queued list and the print queue of the table: name and QT_ID of each row.
    QStringList shownQueue() {
        QStringList rows;
        const auto *list = test::child<QTableWidget>(w, "cxGrid1DBTableView1");
        for (int r = 0; r < list->rowCount(); ++r)
            rows << list->item(r, 0)->text() + " " + list->item(r, 0)->data(Qt::UserRole).toString();
        return rows;
    }
    QStringList wholeQueue() {
        QStringList rows;
        for (const QSqlRecord &q : db().rows(QStringLiteral("SELECT ReceteAdi, QT_ID FROM Q_master_delete "
                                                            "WHERE hall_name = ? AND masa = ? ORDER BY QT_ID"),
                                             {Salon, Table}))
            rows << q.value(0).toString() + " " + q.value(1).toString();
        return rows;
    }
};

// The panel changes only the rows an add, a removal or a send touched; whatever the steps, it shows
// what a whole read of the table shows, and so does the queued list.
TEST_F(EkleWindow, PanelAndQueueFollowEveryChangeAsAWholeReadShowsIt) {
    fill(0, 7);
    main->reopenTable();
    w->show();
    ASSERT_EQ(shownPanel(), wholeRead());

    struct Step {
        const char *what;
        std::function<void()> run;
        int queued; // -1: the send, after which the window is left
    } steps[] = {
        {"a new product", [&] { add(Mains, Kofte, "2"); }, 1},
        {"a product shown already", [&] { add(Soups, Mercimek, "3"); }, 2},
        {"a line of another terminal, then an add",
         [&] {
             fill(7, 8);
             add(Soups, Mercimek, "1");
         },
         3},
        {"the first queued line taken off",
         [&] {
             test::child<QTableWidget>(w, "cxGrid1DBTableView1")->setCurrentCell(0, 0);
             w->cxGrid1DBTableView1DblClick();
         },
         2},
        {"the kitchen send", [&] { main->btnGonderClick(); }, -1},
        {"an add after the send", [&] { add(Mains, Kofte, "1"); }, 1},
    };
    for (const Step &s : steps) {
        s.run();
        EXPECT_EQ(shownPanel(), wholeRead()) << s.what;
        if (s.queued >= 0) {
            EXPECT_EQ(shownQueue(), wholeQueue()) << s.what;
            EXPECT_EQ(shownQueue().size(), s.queued) << s.what;
        }
    }
}

// An add through the window costs the same statements on a table of 5 lines and on one of 50.
TEST_F(EkleWindow, AnAddCostsTheSameStatementsWhateverTheTablesSize) {
    fill(0, 4);
    main->reopenTable();
    w->show();
    add(Soups, Mercimek, "1"); // every statement once prepared
    QList<quint64> executed, prepared;
    for (const int lines : {5, 50}) {
        const int shown = int(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = ? "
                                                         "AND Masa = ?"),
                                          {Salon, Table})
                                  .toInt());
        fill(shown, lines);
        main->reopenTable();
        const Db::Counts before = db().counts();
        add(Mains, Kofte, "1");
        executed << db().counts().executed - before.executed;
        prepared << db().counts().prepared - before.prepared;
        EXPECT_EQ(shownPanel(), wholeRead()) << lines;
    }
    EXPECT_EQ(executed[0], executed[1]);
    EXPECT_EQ(prepared[0], prepared[1]);
}

// On an 800 × 600 screen whose window manager takes a title bar, order entry fits whole and its queued
// lines keep room for several rows; the portions are touch-sized, their drawn boxes too.
TEST_F(EkleWindow, FitsTheSmallestScreenWithItsQueuedLinesAndTouchSizedPortions) {
    constexpr int TitleBar = 20;
    // Measured as the program draws it.
    ASSERT_TRUE(applyWindowStyle(*qApp, QStringLiteral("Iceberg Classico")));
    w->show();
    EXPECT_LE(w->minimumSizeHint().width(), 800);
    EXPECT_LE(w->minimumSizeHint().height(), 600 - TitleBar);
    w->setWindowState(Qt::WindowNoState);
    w->resize(800, 600 - TitleBar);
    QCoreApplication::processEvents();
    auto *lists = test::child<QTabWidget>(w, "AdvNavBar1");
    EXPECT_LE(lists->geometry().bottom(), w->height());
    EXPECT_GE(lists->height(), 3 * TouchTargetHeight);
    for (const char *name : {"b15d", "b15", "b15t", "az"}) {
        SCOPED_TRACE(name);
        auto *portion = test::child<QRadioButton>(w, name);
        EXPECT_GE(portion->height(), TouchTargetHeight);
        EXPECT_GE(portion->width(), TouchTargetHeight);
        QStyleOptionButton option;
        option.initFrom(portion);
        EXPECT_GE(portion->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, portion).height(), 32);
    }
}

} // namespace
