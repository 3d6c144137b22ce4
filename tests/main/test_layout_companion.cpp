// The rates tool beside the login on a real X display (run with the layout test by
// tests/main/on-display.sh): whatever it shows stays below the login, which keeps the focus.
#include "display_checks.h"
#include "ratetool/ratelki_fixture.h"
#include "support/fixtures.h"

#include "app/login/login_frm.h"
#include "platform/style.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace molvet;
using namespace molvet::test;

namespace {

// The rates tool that the login starts, on a terminal without network: whatever it shows (its window,
// its connection error) stays below the login, and the login keeps the focus.
class CompanionTest : public test::FloorTest {
protected:
    void SetUp() override {
        if (!onRealDisplay())
            GTEST_SKIP() << "runs on an X display of its own: ctest -R layout_";
        FloorTest::SetUp();
        ASSERT_TRUE(applyWindowStyle(*qApp, QStringLiteral("Iceberg Classico")));
        test::writeAyarIni(database);
        // Nothing listens on port 1: the fetch fails at once, as without network.
        test::pointAt(db(), QStringLiteral("http://127.0.0.1:1/kurlar/today.xml"));
    }
    void TearDown() override {
        if (ratelki) {
            ratelki->kill();
            ratelki->waitForFinished(3000);
        }
        login.reset();
        qApp->setStyleSheet(QString());
        FloorTest::TearDown();
    }

    std::unique_ptr<QProcess> ratelki;
    std::unique_ptr<Tlogin_frm> login;
};

TEST_F(CompanionTest, RatesToolStaysBelowTheLogin) {
    const QString pgOptions = test::pgOptions(database);
    login = std::make_unique<Tlogin_frm>(db(), main.get(), Terminal, [&](const QString &program) {
        if (program != QLatin1String("Ratelki"))
            return false;
        ratelki = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            env.remove(QString::fromLatin1(name));
        if (!pgOptions.isEmpty())
            env.insert(QStringLiteral("PGOPTIONS"), pgOptions);
        ratelki->setProcessEnvironment(env);
        ratelki->setWorkingDirectory(database.dir());
        ratelki->start(QStringLiteral(MOLVET_RATELKI), {});
        return ratelki->waitForStarted(5000);
    });
    ASSERT_NE(ratelki, nullptr) << "the login did not start Ratelki";
    login->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(login.get(), 3000));
    xcb_connection_t *c = xcbConnection();
    ASSERT_NE(c, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Ratelki's window and its error box; a Ratelki that ends on the connection error covers nothing.
    QList<xcb_window_t> theirs;
    for (int i = 0; i < 100 && theirs.size() < 2 && ratelki->state() == QProcess::Running; ++i) {
        QTest::qWait(100);
        theirs = windowsOf(c, root, ratelki->processId());
    }
    QTest::qWait(500);
    theirs = ratelki->state() == QProcess::Running ? windowsOf(c, root, ratelki->processId()) : QList<xcb_window_t>();
    const QList<xcb_window_t> order = stackingOrder(c, root);
    const qsizetype ours = order.indexOf(rootChildOf(c, xcb_window_t(login->winId())));
    ASSERT_GE(ours, 0);
    for (xcb_window_t w : theirs)
        EXPECT_LT(order.indexOf(rootChildOf(c, w)), ours)
            << "LAYOUT " << displayName().toStdString() << " | login_frm | Ratelki's window 0x" << std::hex << w
            << " lies above the login";
    xcb_get_input_focus_reply_t *focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    ASSERT_NE(focus, nullptr);
    const xcb_window_t focused = focus->focus;
    free(focus);
    EXPECT_EQ(focused > XCB_INPUT_FOCUS_POINTER_ROOT ? rootChildOf(c, focused) : focused,
              rootChildOf(c, xcb_window_t(login->winId())))
        << "LAYOUT " << displayName().toStdString() << " | login_frm | the login lost the focus to 0x" << std::hex
        << focused;
}

} // namespace
