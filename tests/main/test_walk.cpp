// A new cashier's first table, by touch alone, on a real X display (Xvfb, the xcb platform) of 800x600
// without a window manager, through the program's own start-up over the sample restaurant: code 1111,
// a table, the waiter's code, two products, "Gönder", "Adisyon", "Hesap" paid in cash, and out by
// "Çıkış". Every touch lands on a control that is shown, enabled, inside the screen and not covered by
// another window; a window the walk does not expect fails it. Pictures of each step go to
// MOLVET_SCREENS_DIR.
//
// Run through CTest (walk_800x600_bare); started on its own without tests/main/on-display.sh, it skips.
#include "display_checks.h"
#include "sample/sample_restaurant.h"
#include "sample_start.h"

#include "app/dorek_data_frm.h"
#include "main/startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

using namespace molvet;
using test::onRealDisplay;
using test::shownCaption;

namespace {

class Walk {
public:
    explicit Walk(const QString &shots) : m_shots(shots) {
        if (!m_shots.isEmpty())
            QDir().mkpath(m_shots);
    }

    // A touch at the middle of w (or at `at` inside it): w must be there for a finger.
    bool tap(QWidget *w, QPoint at = {-1, -1}) {
        if (!reachable(w, at))
            return false;
        QTest::mouseClick(w, Qt::LeftButton, {}, at.x() < 0 ? w->rect().center() : at);
        return true;
    }
    // Whether a finger could touch w there.
    bool reachable(QWidget *w, QPoint at = {-1, -1}) {
        if (at.x() < 0)
            at = w->rect().center();
        const QPoint global = w->mapToGlobal(at);
        QScreen *screen = QGuiApplication::primaryScreen();
        const QString name = w->objectName() + QLatin1Char(' ') +
                             (qobject_cast<QAbstractButton *>(w) ? qobject_cast<QAbstractButton *>(w)->text() : "");
        if (!w->isVisible() || !w->isEnabled()) {
            fail(QStringLiteral("%1 is not shown or not enabled").arg(name));
            return false;
        }
        if (!screen->geometry().contains(global)) {
            fail(QStringLiteral("%1 lies outside the screen at %2,%3").arg(name).arg(global.x()).arg(global.y()));
            return false;
        }
        QWidget *hit = QApplication::widgetAt(global);
        if (hit != w && !w->isAncestorOf(hit)) {
            fail(QStringLiteral("%1 is covered by %2 (%3)")
                     .arg(name, hit ? hit->objectName() : QStringLiteral("nothing"),
                          hit ? hit->window()->objectName() : QString()));
            return false;
        }
        return true;
    }
    // The shown button of window whose caption reads caption (or whose name it is).
    QAbstractButton *button(QWidget *window, const QString &caption) {
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->window() == window &&
                (shownCaption(b->text()).trimmed() == caption || b->objectName() == caption))
                return b;
        fail(QStringLiteral("no button \"%1\" in %2").arg(caption, window->objectName()));
        return nullptr;
    }
    bool tapButton(QWidget *window, const QString &caption) {
        QAbstractButton *b = button(window, caption);
        return b && tap(b);
    }
    bool typeKeys(QWidget *window, const QString &keys) {
        for (QChar c : keys)
            if (!tapButton(window, QString(c)))
                return false;
        return true;
    }
    // The item of a tile list whose text begins with text, scrolled into sight as a finger would.
    bool tapItem(QWidget *window, const char *list, const QString &text) {
        auto *view = window->findChild<QListWidget *>(QString::fromLatin1(list));
        const QList<QListWidgetItem *> items =
            view ? view->findItems(text, Qt::MatchStartsWith) : QList<QListWidgetItem *>();
        if (items.isEmpty()) {
            fail(QStringLiteral("no \"%1\" in %2").arg(text, QString::fromLatin1(list)));
            return false;
        }
        view->scrollToItem(items.first());
        return tap(view->viewport(), view->visualItemRect(items.first()).center());
    }
    bool tapCell(QWidget *window, const char *grid, const std::function<bool(const QString &)> &match) {
        auto *view = window->findChild<QTableWidget *>(QString::fromLatin1(grid));
        for (int r = 0; view && r < view->rowCount(); ++r)
            for (int c = 0; c < view->columnCount(); ++c)
                if (QTableWidgetItem *item = view->item(r, c); item && match(item->text())) {
                    view->scrollToItem(item);
                    return tap(view->viewport(), view->visualItemRect(item).center());
                }
        fail(QStringLiteral("no such cell in %1").arg(QString::fromLatin1(grid)));
        return false;
    }

    void shot(const QString &name) {
        QTest::qWait(150);
        if (!m_shots.isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QDir(m_shots).filePath(QStringLiteral("%1-%2.png").arg(++m_step, 2, 10, QLatin1Char('0')).arg(name)));
    }
    void fail(const QString &what) {
        shot(QStringLiteral("fault"));
        ADD_FAILURE() << "WALK | " << what.toStdString();
    }

private:
    QString m_shots;
    int m_step = 0;
};

} // namespace

TEST(Walk, FirstTableByTouchOnABareSmallScreen) {
    if (!onRealDisplay())
        GTEST_SKIP() << "runs on an X display of its own: ctest -R walk_";
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(test::loadSampleInto(dir.path()));
    StartupOptions options = test::sampleTill(dir.path());
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());

    Walk walk(qEnvironmentVariable("MOLVET_SCREENS_DIR"));
    QStringList seen;
    int mainVisits = 0, loginVisits = 0;
    bool entryDone = false, paid = false;
    // What the walk does in each window when it comes up; the main window is met again after each of
    // its own steps.
    const auto act = [&](QWidget *w) {
        const QString name = w->objectName();
        seen << name;
        walk.shot(name);
        if (name == QLatin1String("login_frm")) {
            // Back at the login after the main window: the walk ends by its own close.
            if (loginVisits++ == 0)
                walk.typeKeys(w, QString::fromLatin1(SampleRestaurant::CashierCode)) && walk.tapButton(w, "OK");
            else
                walk.tapButton(w, "btnIptal");
        } else if (name == QLatin1String("anamenu_frm")) {
            switch (mainVisits++) {
            case 0: // a free table of the hall
                walk.tapCell(w, "grid",
                             [](const QString &t) { return t.section(QLatin1Char(' '), 0, 0).trimmed() == "1"; });
                break;
            case 1:
                walk.tapButton(w, "Adisyon");
                break;
            case 2:
                walk.tapButton(w, "Hesap");
                break;
            default:
                // "Çıkış" ends the whole process (the test's too): it is only looked for, and the main
                // window is closed as it closes.
                if (QAbstractButton *exit = walk.button(w, "Çıkış"))
                    walk.reachable(exit);
                qobject_cast<QDialog *>(w)->done(QDialog::Accepted);
                break;
            }
        } else if (name == QLatin1String("sifresor_frm")) {
            walk.typeKeys(w, QString::fromLatin1(SampleRestaurant::WaiterCode)) && walk.tapButton(w, "OK");
        } else if (name == QLatin1String("indt_frm")) {
            walk.typeKeys(w, "2") && walk.tapButton(w, "OK");
        } else if (name == QLatin1String("ekle_frm")) {
            entryDone = walk.tapItem(w, "AdvSmoothTileList2", "Çorbalar") &&
                        walk.tapItem(w, "AdvSmoothTileList1", "Mercimek") && walk.tapButton(w, "Ekle") &&
                        walk.tapItem(w, "AdvSmoothTileList1", "Ezogelin") && walk.tapButton(w, "Ekle") &&
                        (walk.shot("ekle-lines"), walk.tapButton(w, "Gönder"));
        } else if (name == QLatin1String("hesap_frm")) {
            paid = walk.tapCell(w, "dbgrd1", [](const QString &t) { return t.trimmed() == "NAKIT"; }) &&
                   walk.tapButton(w, "Tümü") && (walk.shot("hesap-all"), walk.tapButton(w, "Hesap Al"));
        } else {
            QStringList texts;
            for (QWidget *c : w->findChildren<QWidget *>())
                if (auto *b = qobject_cast<QAbstractButton *>(c); b && b->isVisible())
                    texts << b->text();
                else if (auto *l = qobject_cast<QLabel *>(c); l && l->isVisible())
                    texts << l->text();
            walk.fail(QStringLiteral("an unexpected window \"%1\" (%2): %3")
                          .arg(w->windowTitle(), name, texts.join(QLatin1String(" | "))));
            if (auto *d = qobject_cast<QDialog *>(w))
                d->done(0);
        }
    };
    // Each window is handled in a call of its own, so a window it opens (inside that call) is met too.
    QSet<QWidget *> busy;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || busy.contains(w))
            return;
        busy.insert(w);
        QTimer::singleShot(200, [&, w] {
            if (w->isVisible())
                act(w);
            busy.remove(w);
        });
    });
    poll.start(100);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&] {
        walk.fail(QStringLiteral("the walk did not end; windows seen: %1").arg(seen.join(QLatin1String(", "))));
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(top); d && d->isVisible())
                d->done(0);
    });
    limit.start(90000);

    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    runMolvet(*app, options);
    poll.stop();
    QDir::setCurrent(before);

    std::cout << "windows met: " << seen.join(QLatin1String(", ")).toStdString() << std::endl;
    EXPECT_TRUE(entryDone);
    EXPECT_TRUE(paid);
    QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("walk-check"));
    check.setDatabaseName(dir.filePath("molbase.db"));
    ASSERT_TRUE(check.open());
    {
        QSqlQuery q(check);
        ASSERT_TRUE(
            q.exec(QStringLiteral("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = 'SALON' AND Masa = '1'")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0) << "the table still holds lines";
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM Q_adisyon")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1) << "no closed bill";
    }
    check.close();
    check = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("walk-check"));
    QFile kitchen(SampleRestaurant::printerPath(dir.path(), "MUTFAK"));
    ASSERT_TRUE(kitchen.open(QIODevice::ReadOnly));
    const QByteArray ticket = kitchen.readAll();
    EXPECT_TRUE(ticket.contains("Mercimek") && ticket.contains("Ezogelin")) << ticket.toStdString();
    QFile bill(SampleRestaurant::printerPath(dir.path(), "adisyon1"));
    ASSERT_TRUE(bill.open(QIODevice::ReadOnly)) << "no bill printed";
    EXPECT_TRUE(bill.readAll().contains("180,00"));
}
