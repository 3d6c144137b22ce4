// The main window on the till's screens: what fits at 800 x 600, the lines grid's columns, the line the
// "Detay" handlers work on, the panel following the table and hall on the screen, the covers fields and
// the map cells' icons.
#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/keypad_typing.h"

#include "app/db/db.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "platform/dialog_answers.h"
#include "platform/style.h"
#include "tableservice/anamenu/anamenu_frm.h"
#include "tableservice/anamenu/table_map_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);
const QString Bahce = QString::fromUtf8(SampleRestaurant::Garden);
const QString Cashier = QString::fromUtf8(SampleRestaurant::CashierName);
const QString Ali = QStringLiteral("Ali Garson");
constexpr int No = AnswerNo;

// The room a window manager's title bar leaves of an 800 x 600 screen.
const QSize SmallScreen(800, 570);

// Notes the modes the code dialog is shown in and closes it, or types the next queued entry.
class CodeAnswerer : public QObject {
public:
    explicit CodeAnswerer(Tsifresor_frm *dialog) : m_dialog(dialog) { dialog->installEventFilter(this); }
    QList<int> shownModes;
    std::deque<QString> entries;

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_dialog && event->type() == QEvent::Show) {
            shownModes.append(m_dialog->Tag());
            QTimer::singleShot(0, m_dialog, [this] {
                if (!entries.empty()) {
                    m_dialog->findChild<QPushButton *>(QStringLiteral("btnSil"))->click();
                    test::typeOnKeypad(m_dialog, entries.front());
                    entries.pop_front();
                    m_dialog->findChild<QPushButton *>(QStringLiteral("btnGiris"))->click();
                }
                if (m_dialog->isVisible())
                    m_dialog->findChild<QPushButton *>(QStringLiteral("btnIptal"))->click();
            });
        }
        return false;
    }

private:
    Tsifresor_frm *m_dialog;
};

struct MainLayout : test::FloorTest {
    void SetUp() override {
        test::FloorTest::SetUp();
        // A management terminal that takes payment and shows every optional control.
        db().exec(QStringLiteral("UPDATE Q_admin_c SET yonetim = 1, mixedmod = 1, hizlisatis = 1, ind = 1, iade = 1, "
                                 "urunikr = 1, cari = 1, transfer = 1 WHERE clnum = ?"),
                  {Terminal});
        answerer = std::make_unique<CodeAnswerer>(windows.sifresor_frm);
    }
    void TearDown() override {
        answerer.reset();
        test::FloorTest::TearDown();
    }
    void open(const QSize &size = SmallScreen) {
        main->prepareFromLogin(Cashier, Terminal, Salon);
        main->show();
        QApplication::processEvents();
        main->resize(size);
        QApplication::processEvents();
    }
    void line(const QString &masa, const QString &product, double adet, double total, const QString &hall = Salon) {
        db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, sil, ReceteKodu, ReceteAdi, categori, "
                                 "department, mal, bfiyat, adet, total, yaz, waiter, sip_time) "
                                 "VALUES (?, ?, 7, '4003', ?, 'İçecek', 'BAR', 10, ?, ?, ?, 1, ?, '14:05:00')"),
                  {hall, masa, product, total / adet, adet, total, Ali});
        db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, total = total + ?, subtotal = subtotal + ?, "
                                 "adisyaz = 0, gelissaat = '12:00:00', pax = 2 WHERE hall_name = ? AND Masa = ?"),
                  {Ali, total, total, hall, masa});
    }
    void select(const QString &masa) {
        context().masano = masa;
        main->masa_yenile();
    }
    QTableView *lines() { return test::child<QTableView>(main.get(), QStringLiteral("cxGrid1")); }
    QString shownText(const char *name) { return test::child<QLabel>(main.get(), QString::fromLatin1(name))->text(); }
    QTabWidget *pager(const char *name) { return test::child<QTabWidget>(main.get(), QString::fromLatin1(name)); }

    std::unique_ptr<CodeAnswerer> answerer;
};

// Every control the till touches lies inside the window, at least a touch target high.
void expectReachable(QWidget *window, const QString &where) {
    const QRect inside = window->rect();
    int buttons = 0;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->window() != window || !b->isVisibleTo(window) || qobject_cast<QTabBar *>(b->parentWidget()))
            continue;
        const QRect at(b->mapTo(window, QPoint(0, 0)), b->size());
        EXPECT_TRUE(inside.contains(at)) << where.toStdString() << ": " << b->objectName().toStdString() << " at "
                                         << at.y() << "+" << at.height() << " of " << inside.height();
        EXPECT_GE(b->height(), TouchTargetHeight) << where.toStdString() << ": " << b->objectName().toStdString();
        ++buttons;
    }
    EXPECT_GT(buttons, 0) << where.toStdString();
}

TEST_F(MainLayout, EveryControlIsReachableOnTheSmallScreen) {
    open();
    // The layout asks no more than the screen has.
    const QSize hint = main->minimumSizeHint();
    EXPECT_LE(hint.width(), SmallScreen.width());
    EXPECT_LE(hint.height(), SmallScreen.height());
    // The window takes the small screen, less the frame the platform draws around it.
    ASSERT_LE(main->width(), SmallScreen.width());
    ASSERT_GE(main->width(), SmallScreen.width() - 8);
    ASSERT_LE(main->height(), SmallScreen.height());

    QTabWidget *outer = pager("AdvOfficePager2");
    QTabWidget *inner = pager("AdvOfficePager1");
    for (int page = 0; page < outer->count(); ++page) {
        if (!outer->isTabVisible(page))
            continue;
        outer->setCurrentIndex(page);
        for (int innerPage = 0; innerPage < inner->count(); ++innerPage) {
            if (!inner->isTabVisible(innerPage))
                continue;
            inner->setCurrentIndex(innerPage);
            QApplication::processEvents();
            expectReachable(main.get(), outer->tabText(page) + QStringLiteral(" / ") + inner->tabText(innerPage));
        }
    }
    // The map keeps rows of tables, the halls and the quick-sale cards their tiles.
    EXPECT_GE(test::child<QTableWidget>(main.get(), QStringLiteral("grid"))->height(), 2 * TouchTargetHeight);
    for (const char *list : {"salonliste", "DBAdvCardList1"}) {
        auto *w = test::child<QListWidget>(main.get(), QString::fromLatin1(list));
        ASSERT_TRUE(w->isVisibleTo(main.get())) << list;
        const QRect at(w->mapTo(main.get(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(main->rect().contains(at)) << list;
        EXPECT_GE(w->height(), TouchTargetHeight) << list;
    }
}

TEST_F(MainLayout, GaugesAreLabelled) {
    open();
    for (const char *gauge : {"mybar", "gosterge3", "gosterge", "gosterge2"}) {
        auto *bar = test::child<QProgressBar>(main.get(), QString::fromLatin1(gauge));
        auto *label = test::child<QLabel>(main.get(), QString::fromLatin1(gauge) + QStringLiteral("_lbl"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->buddy(), bar);
        EXPECT_FALSE(label->text().isEmpty());
    }
}

// The product name keeps the width of its longest name at every screen size; the other columns give way
// inside the grid, without a sideways scroll.
TEST_F(MainLayout, NameColumnKeepsTheLongestName) {
    const QString longest = QStringLiteral("Mercimek Çorbası 1.5");
    line(QStringLiteral("4"), QStringLiteral("Ayran"), 1, 40);
    line(QStringLiteral("4"), longest, 2, 180);
    for (const QSize size : {SmallScreen, QSize(1024, 738), QSize(1366, 738)}) {
        open(size);
        select(QStringLiteral("4"));
        QApplication::processEvents();
        QTableView *grid = lines();
        const int name = grid->horizontalHeader()->sectionSize(0);
        EXPECT_GE(name, grid->fontMetrics().horizontalAdvance(longest)) << size.width();
        int all = 0;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                all += grid->horizontalHeader()->sectionSize(c);
        EXPECT_LE(all, grid->viewport()->width()) << size.width();
        // The waiter's column is still there.
        EXPECT_GT(grid->horizontalHeader()->sectionSize(6), 0) << size.width();
        main->hide();
    }
}

// Lines appended after an add widen the name to the longest of them; those shown before keep theirs.
TEST_F(MainLayout, NameColumnFollowsAppendedLines) {
    const QString longest = QStringLiteral("Mercimek Çorbası 1.5");
    line(QStringLiteral("4"), QStringLiteral("Ayran"), 1, 40);
    open();
    select(QStringLiteral("4"));
    QApplication::processEvents();
    QTableView *grid = lines();
    const int before = grid->horizontalHeader()->sectionSize(0);
    line(QStringLiteral("4"), longest, 2, 180);
    main->showNewLines();
    QApplication::processEvents();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_GE(grid->horizontalHeader()->sectionSize(0), grid->fontMetrics().horizontalAdvance(longest));
    EXPECT_GE(grid->horizontalHeader()->sectionSize(0), before);
}

// Lines appended after an add size every column as a fresh load of the same lines does: the appended
// lines are measured alone, and one wider than those before in a column other than the name (quantity,
// amount) widens that column too, on a narrow screen where columns give way and on a wide one.
TEST_F(MainLayout, AppendedLinesSizeColumnsAsAFreshLoad) {
    line(QStringLiteral("4"), QStringLiteral("Ayran"), 1, 40);
    const struct {
        QSize size;
        const char *product;
        double adet, total;
    } appended[] = {{SmallScreen, "Çay", 1, 25},
                    {SmallScreen, "Mercimek Çorbası 1.5", 125, 123456.75},
                    {QSize(1366, 738), "Su", 2, 10},
                    {QSize(1366, 738), "Karışık Izgara Tabağı Büyük Boy", 1250.5, 98765432.5}};
    auto widths = [this] {
        QList<int> out;
        for (int c = 0; c < lines()->model()->columnCount(); ++c)
            out << (lines()->isColumnHidden(c) ? -1 : lines()->horizontalHeader()->sectionSize(c));
        return out;
    };
    for (const auto &a : appended) {
        open(a.size);
        select(QStringLiteral("4"));
        QApplication::processEvents();
        line(QStringLiteral("4"), QString::fromUtf8(a.product), a.adet, a.total);
        main->showNewLines();
        QApplication::processEvents();
        const QList<int> afterAppend = widths();
        select(QStringLiteral("4"));
        QApplication::processEvents();
        EXPECT_EQ(afterAppend, widths()) << a.product << " at " << a.size.width();
        main->hide();
    }
}

// The handlers of "Detay" work on the current line: the first one of a table just loaded, the touched
// one after that.
TEST_F(MainLayout, CurrentLineIsTheFirstAfterLoading) {
    line(QStringLiteral("4"), QStringLiteral("Ayran"), 1, 40);
    line(QStringLiteral("4"), QStringLiteral("Çay"), 1, 25);
    line(QStringLiteral("5"), QStringLiteral("Künefe"), 1, 160);
    open();
    select(QStringLiteral("4"));
    EXPECT_EQ(lines()->currentIndex().row(), 0);
    lines()->setCurrentIndex(lines()->model()->index(1, 0));
    main->masa_yenile();
    EXPECT_EQ(lines()->currentIndex().row(), 1) << "the touched line stays current on its table";
    select(QStringLiteral("5"));
    EXPECT_EQ(lines()->currentIndex().row(), 0);
}

TEST_F(MainLayout, ReturnOfAFreshlyOpenedTableNeedsNoTouch) {
    line(QStringLiteral("3"), QStringLiteral("Ayran"), 1, 40);
    open();
    select(QStringLiteral("3"));
    // The waste question, then the table is kept.
    DialogAnswers::clear();
    DialogAnswers::push(No);
    DialogAnswers::push(No);
    test::child<QPushButton>(main.get(), QStringLiteral("btnIade"))->click();
    EXPECT_FALSE(DialogAnswers::hasPending());
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = ? AND Masa = '3'"), {Salon})
            .toInt(),
        0);
}

// The panel shows the table on the screen and names it; with none (after a close, in another hall) it
// shows nothing, 0 due and nothing to pay.
TEST_F(MainLayout, PanelFollowsTheTableAndHallOnTheScreen) {
    line(QStringLiteral("5"), QStringLiteral("Künefe"), 3, 480);
    db().exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = 1 WHERE hall_name = ? AND Masa = '5'"), {Salon});
    open();
    auto *model = test::child<QStandardItemModel>(main.get(), QStringLiteral("masadetay"));
    auto *header = test::child<QTableWidget>(main.get(), QStringLiteral("cxDBVerticalGrid1"));
    auto *quick = test::child<QPushButton>(main.get(), QStringLiteral("btncokhizli"));

    const struct {
        const char *what;
        std::function<void()> leave;
    } cases[] = {
        {"closed",
         [&] {
             // A close empties the current table and refreshes the panel.
             db().exec(QStringLiteral("DELETE FROM Q_master_detay"));
             db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = NULL, subtotal = 0, total = 0"));
             context().masano.clear();
             main->masa_yenile();
         }},
        {"another hall",
         [&] {
             auto *halls = test::child<QListWidget>(main.get(), QStringLiteral("salonliste"));
             const QList<QListWidgetItem *> garden = halls->findItems(Bahce, Qt::MatchExactly);
             ASSERT_EQ(garden.size(), 1);
             const QRect at = halls->visualItemRect(garden.first());
             QTest::mouseClick(halls->viewport(), Qt::LeftButton, {}, at.center());
             EXPECT_EQ(context().pos_ed, Bahce);
         }},
    };
    for (const auto &c : cases) {
        if (context().pos_ed != Salon) {
            main->setPos_ed(Salon);
        }
        line(QStringLiteral("5"), QStringLiteral("Künefe"), 3, 0);
        db().exec(QStringLiteral("UPDATE Q_master_table SET subtotal = 480, adisyaz = 1 WHERE hall_name = ? AND "
                                 "Masa = '5'"),
                  {Salon});
        select(QStringLiteral("5"));
        ASSERT_EQ(shownText("cxDBVerticalGrid2"), "480,00") << c.what;
        EXPECT_EQ(shownText("lblmasa"), Salon + QStringLiteral(" - Masa 5")) << c.what;
        EXPECT_TRUE(quick->isEnabled()) << c.what;

        c.leave();
        EXPECT_EQ(shownText("cxDBVerticalGrid2"), "0,00") << c.what;
        EXPECT_EQ(shownText("lblmasa"), QString()) << c.what;
        EXPECT_EQ(model->rowCount(), 0) << c.what;
        EXPECT_EQ(header->item(0, 0)->text(), QString()) << c.what;
        EXPECT_FALSE(quick->isEnabled()) << c.what;
        db().exec(QStringLiteral("DELETE FROM Q_master_detay"));
    }
}

// A customer chosen with "Cari Seç" shows on "Masa Detay" at once.
TEST_F(MainLayout, ChosenCustomerShowsAtOnce) {
    const QString deniz = QStringLiteral("Deniz Yılmaz");
    line(QStringLiteral("4"), QStringLiteral("Ayran"), 1, 40);
    open();
    select(QStringLiteral("4"));
    auto *header = test::child<QTableWidget>(main.get(), QStringLiteral("cxDBVerticalGrid1"));
    constexpr int CustomerRow = 3; // "Müşteri"
    ASSERT_EQ(header->verticalHeaderItem(CustomerRow)->text(), "Müşteri");
    EXPECT_EQ(header->item(CustomerRow, 0)->text(), QString());
    const auto watch = test::whenModalShown([&](QWidget *picker) {
        test::child<QLineEdit>(picker, QStringLiteral("Edit2"))->setText(deniz);
        test::child<QPushButton>(picker, QStringLiteral("btn5"))->click();
    });
    test::child<QPushButton>(main.get(), QStringLiteral("AdvGlowButton18"))->click();
    EXPECT_EQ(context().panel.cari_ed, deniz);
    EXPECT_EQ(header->item(CustomerRow, 0)->text(), deniz);
}

// "kuv_ed" and "ktp" show the table's covers and cover charge; a touch on either asks as "Kuver" and
// "Kuver Fiyatı" do.
TEST_F(MainLayout, CoverFieldsShowAndChangeTheCovers) {
    line(QStringLiteral("4"), QStringLiteral("Ayran"), 1, 40);
    db().exec(QStringLiteral("UPDATE Q_master_table SET pax = 3, kuv_tut = 45 WHERE hall_name = ? AND Masa = '4'"),
              {Salon});
    open();
    select(QStringLiteral("4"));
    pager("AdvOfficePager1")->setCurrentIndex(2); // "Masa Detay"
    QApplication::processEvents();
    auto *kuv_ed = test::child<QLineEdit>(main.get(), QStringLiteral("kuv_ed"));
    auto *ktp = test::child<QLineEdit>(main.get(), QStringLiteral("ktp"));
    EXPECT_EQ(kuv_ed->text(), "3");
    EXPECT_EQ(ktp->text(), "45,00");
    EXPECT_TRUE(kuv_ed->isVisibleTo(main.get()));
    EXPECT_TRUE(ktp->isVisibleTo(main.get()));

    answerer->entries = {QStringLiteral("4")};
    QTest::mouseClick(kuv_ed, Qt::LeftButton);
    EXPECT_EQ(answerer->shownModes, QList<int>({CodeMode::CoverCount}));
    EXPECT_DOUBLE_EQ(
        db().scalar(QStringLiteral("SELECT pax FROM Q_master_table WHERE hall_name = ? AND Masa = '4'"), {Salon})
            .toDouble(),
        4);
    EXPECT_EQ(kuv_ed->text(), "4");

    answerer->shownModes.clear();
    QTest::mouseClick(ktp, Qt::LeftButton);
    EXPECT_EQ(answerer->shownModes, QList<int>({CodeMode::CoverPrice}));

    // No table: both show their design text.
    context().masano.clear();
    main->masa_yenile();
    EXPECT_EQ(kuv_ed->text(), "0");
    EXPECT_EQ(ktp->text(), "0");
}

// "Masa Notu" can be left without changing the table's note.
TEST_F(MainLayout, TableNoteCanBeCancelled) {
    line(QStringLiteral("4"), QStringLiteral("Ayran"), 1, 40);
    db().exec(QStringLiteral("UPDATE Q_master_table SET HESADI = 'Pencere' WHERE hall_name = ? AND Masa = '4'"),
              {Salon});
    open();
    select(QStringLiteral("4"));
    DialogAnswers::clear();
    DialogAnswers::push(AnswerCancel);
    test::child<QPushButton>(main.get(), QStringLiteral("masabot"))->click();
    EXPECT_EQ(DialogAnswers::lastShown().buttons, QStringList({QStringLiteral("OK"), QStringLiteral("İptal")}));
    const auto note = [this] {
        return db()
            .scalar(QStringLiteral("SELECT HESADI FROM Q_master_table WHERE hall_name = ? AND Masa = '4'"), {Salon})
            .toString();
    };
    EXPECT_EQ(note(), "Pencere");
    DialogAnswers::pushText(QStringLiteral("Cam kenarı"));
    test::child<QPushButton>(main.get(), QStringLiteral("masabot"))->click();
    EXPECT_EQ(note(), "Cam kenarı");
}

// At the map's narrowest cells the state icon keeps off the waiter's name.
TEST(MapCell, IconNeverCoversTheName) {
    const QFont font = QApplication::font();
    const QFontMetrics fm(font);
    const QString text = QStringLiteral("12     \nAli Garso\n480,00");
    const int nameTop = 3 + fm.lineSpacing();
    for (int width : {56, 64, 80, 120, 200}) {
        const QRect cell(10, 20, width, 60);
        const QRect icon = mapIconRect(cell, fm, text);
        const QRect name(cell.left() + 3, cell.top() + nameTop, fm.horizontalAdvance(QStringLiteral("Ali Garso")),
                         fm.height());
        EXPECT_FALSE(icon.intersects(name)) << width;
        EXPECT_TRUE(cell.contains(icon)) << width;
        EXPECT_GE(icon.height(), 12) << width;
    }
    // A wide cell keeps the large icon.
    EXPECT_EQ(mapIconRect(QRect(0, 0, 200, 80), fm, text).width(), 32);
}

} // namespace
