// The till's windows on the three touch screens (800×600, 1024×768, 1366×768) with the program's style:
// each window takes its screen as it does in the program, and everything a waiter must see and touch is
// on it: children inside the window, captions inside their buttons, touch targets 48 px high, the map's
// columns inside its width, tiles with their whole name and their price.
//
// The screens are three offscreen screens side by side (the offscreen platform's configuration file,
// set before the application starts); a window is put on a screen by moving it there before it is shown.
#include "sample/sample_restaurant.h"
#include "support/fixtures.h"

#include "app/indt/indt_frm.h"
#include "app/login/login_frm.h"
#include "app/sifresor/sifresor_frm.h"
#include "backoffice/adisyondokum/adisyondokum_frm.h"
#include "backoffice/ayarlar/ayarlar_frm.h"
#include "backoffice/dash/dash_frm.h"
#include "backoffice/dorek/dorek_frm.h"
#include "backoffice/harcama/harcama_frm.h"
#include "backoffice/kurgrid/yazarkasa_frm.h"
#include "backoffice/merkez/merkez_frm.h"
#include "backoffice/reeel/reeel_frm.h"
#include "backoffice/sayim/sayim_frm.h"
#include "backoffice/siparis/siparis_frm.h"
#include "backoffice/urunler/urunler_frm.h"
#include "backoffice/useredit/useredit_frm1.h"
#include "payment/fatura/fatura_frm.h"
#include "payment/hesap/hesap_frm.h"
#include "payment/hesap/odenmez_detay_frm.h"
#include "payment/hesapbol/hesapbol_frm.h"
#include "payment/hizlihesap/hizlihesap_frm.h"
#include "platform/scheduler.h"
#include "platform/scheduler_editor.h"
#include "platform/style.h"
#include "platform/tile_columns.h"
#include "tableservice/carisec/carisec_frm.h"
#include "tableservice/carisec/yenimusteri_frm.h"
#include "tableservice/clayar/clayar_frm.h"
#include "tableservice/ekle/ekle_frm.h"
#include "tableservice/mars/mars_frm.h"
#include "tableservice/oz_ekle/oz_ekle_frm.h"
#include "tableservice/yenimasa/yenimasa_frm.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace molvet;

namespace {

// Before the application exists: the offscreen platform with the three screens.
const bool ScreensSet = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + MOLVET_LAYOUT_SCREENS);
    return true;
}();

struct ScreenCase {
    const char *screen;
    QSize size;
};
void PrintTo(const ScreenCase &c, std::ostream *os) {
    *os << c.screen;
}
const ScreenCase Screens[] = {{"800x600", {800, 600}}, {"1024x768", {1024, 768}}, {"1366x768", {1366, 768}}};

QString where(const QWidget *w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// A child that a scroll area shows through its viewport (a grid's cell editors) may lie outside it.
bool insideScrolledArea(const QWidget *w, const QWidget *window) {
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p); area && area->viewport()->isAncestorOf(w))
            return true;
    return false;
}

// A view's own buttons (a grid's corner) are no touch targets.
bool partOfView(const QWidget *w, const QWidget *window) {
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p))
            return true;
    return false;
}

// The rectangle a plain button draws its caption in.
QRect captionRect(const QPushButton *b) {
    if (auto *touch = dynamic_cast<const TouchButton *>(b))
        return touch->captionRect();
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.icon = b->icon();
    option.iconSize = b->iconSize();
    if (b->isFlat())
        option.features |= QStyleOptionButton::Flat;
    return b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
}

class LayoutTest : public test::FloorTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(ScreensSet);
        FloorTest::SetUp();
        ASSERT_TRUE(applyWindowStyle(*qApp, QStringLiteral("Iceberg Classico")));
        for (QScreen *s : QGuiApplication::screens())
            if (s->name() == QLatin1String(GetParam().screen))
                screen = s;
        ASSERT_NE(screen, nullptr) << "the offscreen platform did not take " << MOLVET_LAYOUT_SCREENS;
        ASSERT_EQ(screen->availableGeometry().size(), GetParam().size);
        main->prepareFromLogin(QString::fromUtf8(SampleRestaurant::CashierName), Terminal,
                               QString::fromUtf8(SampleRestaurant::Hall));
    }
    void TearDown() override {
        qApp->setStyleSheet(QString());
        FloorTest::TearDown();
    }

    // Shows the window on the case's screen as the program would, and lets it lay itself out.
    void showOnScreen(QWidget *w) {
        w->setScreen(screen);
        w->move(screen->availableGeometry().topLeft() + QPoint(10, 10));
        w->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // The window is on the screen, its visible children inside it, its captions inside their buttons
    // and its touch targets 48 px high.
    void expectFits(QWidget *w, bool maximised) {
        SCOPED_TRACE(w->objectName().toStdString() + " on " + GetParam().screen);
        const QRect available = screen->availableGeometry();
        EXPECT_TRUE(available.contains(w->frameGeometry()))
            << "window at " << w->frameGeometry().x() << "," << w->frameGeometry().y() << " "
            << w->frameGeometry().width() << "x" << w->frameGeometry().height();
        if (maximised) {
            EXPECT_EQ(w->geometry(), available);
        }
        const QRect inside = w->rect();
        for (QWidget *c : w->findChildren<QWidget *>()) {
            if (!c->isVisible() || c->isWindow() || insideScrolledArea(c, w))
                continue;
            const QRect at(c->mapTo(w, QPoint(0, 0)), c->size());
            EXPECT_TRUE(inside.contains(at)) << where(c).toStdString() << " at " << at.x() << "," << at.y() << " "
                                             << at.width() << "x" << at.height();
        }
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            if (!b->isVisible() || insideScrolledArea(b, w) || partOfView(b, w))
                continue;
            const std::string name = where(b).toStdString() + " \"" + b->text().toStdString() + "\"";
            auto *push = qobject_cast<QPushButton *>(b);
            if (push && push->isFlat())
                continue;
            EXPECT_GE(b->height(), TouchTargetHeight) << name;
            if (!push)
                continue;
            const QRect room = captionRect(push);
            const QFontMetrics fm(push->font());
            if (dynamic_cast<TouchButton *>(push)) {
                const QRect need = fm.boundingRect(room, TouchButton::CaptionFlags, push->text());
                EXPECT_TRUE(need.width() <= room.width() && need.height() <= room.height())
                    << name << " needs " << need.width() << "x" << need.height() << " in " << room.width() << "x"
                    << room.height();
            } else {
                EXPECT_LE(fm.horizontalAdvance(push->text()), room.width()) << name;
            }
        }
        // Grid columns show their whole caption.
        for (QTableView *t : w->findChildren<QTableView *>()) {
            if (!t->isVisible() || !t->horizontalHeader()->isVisible())
                continue;
            QHeaderView *h = t->horizontalHeader();
            const QFontMetrics fm(h->font());
            for (int c = 0; c < h->count(); ++c)
                if (!h->isSectionHidden(c)) {
                    const QString caption = t->model()->headerData(c, Qt::Horizontal).toString();
                    EXPECT_GE(h->sectionSize(c), fm.horizontalAdvance(caption) + 6)
                        << where(t).toStdString() << " column \"" << caption.toStdString() << "\"";
                }
        }
    }

    // Every tile of the list is a touch target with its whole name, and its price where it has one.
    void expectTiles(QListWidget *list, bool priced) {
        SCOPED_TRACE(list->objectName().toStdString() + " on " + GetParam().screen);
        ASSERT_GT(list->count(), 0);
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            const QRect rect = list->visualItemRect(item);
            const TileText t = tileText(item->text(), list->font(), rect);
            EXPECT_GE(rect.height(), TouchTargetHeight) << item->text().toStdString();
            EXPECT_TRUE(t.whole) << item->text().toStdString() << " in " << rect.width() << "x" << rect.height();
            if (priced) {
                EXPECT_FALSE(t.price.isEmpty()) << item->text().toStdString();
            }
        }
    }

    QScreen *screen = nullptr;
};

TEST_P(LayoutTest, MainWindowFillsTheScreenWithTheMapInItsWidth) {
    showOnScreen(main.get());
    expectFits(main.get(), true);
    auto *grid = test::child<QTableWidget>(main.get(), "grid");
    EXPECT_EQ(grid->columnCount(), 6);
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "the map scrolls sideways";
    // The current table is marked on the map.
    context().masano = QStringLiteral("3");
    main->sayfa();
    const QList<QTableWidgetItem *> marked = grid->selectedItems();
    ASSERT_EQ(marked.size(), 1);
    EXPECT_EQ(marked.first()->text().section(QLatin1Char(' '), 0, 0), QStringLiteral("3"));
    expectTiles(test::child<QListWidget>(main.get(), "DBAdvCardList1"), true);
    // The management page in place of "Detay".
    auto *pager = test::child<QTabWidget>(main.get(), "AdvOfficePager2");
    pager->setCurrentWidget(test::child<QWidget>(main.get(), "syonet"));
    QCoreApplication::processEvents();
    expectFits(main.get(), true);
    main->hide();
}

TEST_P(LayoutTest, OrderEntryFillsTheScreenWithWholeTiles) {
    context().pos_ed = QString::fromUtf8(SampleRestaurant::Hall);
    context().masano = QStringLiteral("1");
    context().CurrentWaiter = QStringLiteral("Ali Garson");
    Tekle_frm *w = windows.ekle_frm;
    showOnScreen(w);
    auto *groups = test::child<QListWidget>(w, "AdvSmoothTileList2");
    auto *products = test::child<QListWidget>(w, "AdvSmoothTileList1");
    expectTiles(groups, false);
    for (int g = 0; g < groups->count(); ++g) {
        w->AdvSmoothTileList2TileClick(groups->item(g));
        QCoreApplication::processEvents();
        expectTiles(products, true);
    }
    expectFits(w, true);
    // The table, the waiter and the amount due stay in sight whatever is tapped.
    auto *info = test::child<QLabel>(w, "lblmasa");
    EXPECT_TRUE(info->isVisible());
    EXPECT_TRUE(info->text().contains(QStringLiteral("Masa: 1 ")) && info->text().contains("Ali Garson") &&
                info->text().contains(QStringLiteral("Toplam: ")))
        << info->text().toStdString();
    w->hide();
}

TEST_P(LayoutTest, ReservationsFillTheScreenAndTheirEditorFits) {
    Tdash_frm *w = windows.dash_frm;
    showOnScreen(w);
    expectFits(w, true);
    auto *scheduler = test::child<SchedulerView>(w, "cxScheduler1");
    for (const SchedulerView::View view :
         {SchedulerView::View::Day, SchedulerView::View::Gantt, SchedulerView::View::TimeGrid,
          SchedulerView::View::Weeks, SchedulerView::View::Year, SchedulerView::View::Week}) {
        scheduler->setView(view);
        QCoreApplication::processEvents();
        expectFits(w, true);
    }
    SchedulerEventEditor *editor = scheduler->editor();
    showOnScreen(editor);
    expectFits(editor, false);
    editor->showKeyboard(nullptr);
    QCoreApplication::processEvents();
    expectFits(editor, false);
    editor->hideKeyboard();
    editor->hide();
    w->hide();
}

TEST_P(LayoutTest, DialogsFitTheScreen) {
    const QList<QWidget *> dialogs = {
        windows.oz_ekle_frm,       windows.sifresor_frm,   windows.indt_frm,        windows.yenimasa_frm,
        windows.mars_frm,          windows.clayar_frm,     windows.login_frm.get(), windows.hesap_frm,
        windows.odenmez_detay_frm, windows.hizlihesap_frm, windows.hesapbol_frm,    windows.carisec_frm,
        windows.yenimusteri_frm,   windows.fatura_frm,     windows.harcama_frm,     windows.reeel_frm};
    const QList<QWidget *> backOffice = {windows.adisyondokum_frm, windows.useredit_frm1, windows.merkez_frm,
                                         windows.siparis_frm,      windows.sayim_frm,     windows.urunler_frm,
                                         windows.yazarkasa_frm};
    for (QWidget *w : dialogs + backOffice) {
        ASSERT_NE(w, nullptr);
        showOnScreen(w);
        expectFits(w, false);
        w->hide();
    }
}

// The maintenance window, a dialog of its own size.
TEST_P(LayoutTest, MaintenanceWindowFitsTheScreen) {
    showOnScreen(windows.dorek_frm);
    expectFits(windows.dorek_frm, false);
    windows.dorek_frm->hide();
}

TEST_P(LayoutTest, SettingsWindowFillsTheScreenOnEveryPage) {
    Tayarlar_frm *w = windows.ayarlar_frm;
    showOnScreen(w);
    auto *pages = test::child<QListWidget>(w, "PageControl1");
    for (int i = 0; i < pages->count(); ++i) {
        SCOPED_TRACE(pages->item(i)->text().toStdString());
        pages->setCurrentRow(i);
        QCoreApplication::processEvents();
        expectFits(w, true);
    }
    w->hide();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutTest, ::testing::ValuesIn(Screens), [](const ::testing::TestParamInfo<ScreenCase> &info) {
        return std::string("s") +
               QString::fromLatin1(info.param.screen).replace(QLatin1Char('x'), QLatin1Char('_')).toStdString();
    });

} // namespace
