// Ratelki started by the login on a real X display (Xvfb, the xcb platform), without and with a window
// manager, without network or without its ayar.INI: the login stays above Ratelki's window and keeps the
// focus, and Ratelki's error comes up in its own window, not in a box over the login.
#include "ratelki_fixture.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using namespace molvet;

namespace {

const QString LoginCaption = QStringLiteral("Kullanıcı Kodunuzu Giriniz");
const QString RatelkiCaption = QStringLiteral("Ratelki XMLTransform");

// The captions in each of the root window's children, bottom of the stacking order first (the order
// of the X server's QueryTree, which xwininfo prints top first).
QList<QStringList> stacking(const QProcessEnvironment &env) {
    QProcess tree;
    tree.setProcessEnvironment(env);
    tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    tree.waitForFinished(5000);
    QList<QStringList> children;
    static const QRegularExpression line(QStringLiteral("^(\\s*)0x[0-9a-f]+ (\"(.*)\"|\\(has no name\\))"));
    int childIndent = -1;
    for (const QString &text : QString::fromUtf8(tree.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        const int indent = int(m.captured(1).size());
        if (childIndent < 0 || indent <= childIndent) {
            childIndent = indent;
            children.prepend({});
        }
        if (!m.captured(3).isEmpty())
            children.first() << m.captured(3);
    }
    return children;
}

int indexOfCaption(const QList<QStringList> &children, const QString &prefix) {
    for (int i = 0; i < children.size(); ++i)
        for (const QString &name : children.at(i))
            if (name.startsWith(prefix))
                return i;
    return -1;
}

struct Ended {
    void operator()(QProcess *p) const {
        p->terminate();
        if (!p->waitForFinished(3000)) {
            p->kill();
            p->waitForFinished(3000);
        }
        delete p;
    }
};
using Process = std::unique_ptr<QProcess, Ended>;

struct Start {
    bool windowManager;
    // Ratelki runs in a folder without ayar.INI (the login's folder has one).
    bool noAyarIni;
};

class RatelkiDisplayTest : public ::testing::TestWithParam<Start> {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty() ||
            (GetParam().windowManager && QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()))
            GTEST_SKIP() << "Xvfb, xwininfo or openbox is not installed";
        test::clearProxies();
        test::writeAyarIni(database);
        // Nothing listens on port 9 of this machine: the fetch fails at once, as without network.
        test::pointAt(database.db(), QStringLiteral("http://127.0.0.1:9/kurlar/today.xml"));

        // The server picks a free display itself and writes its number: two of these tests running at
        // once never share one display. Without a window manager the stacking probe is often the
        // server's only client, and a server that resets as it leaves refuses the login's connection.
        server.reset(new QProcess);
        server->start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp"), QStringLiteral("-noreset")});
        QString number;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                number += QString::fromUtf8(server->readAllStandardOutput());
                return number.contains(QLatin1Char('\n'));
            },
            10000));
        const QString display = QLatin1Char(':') + number.trimmed();
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("MOLVET_RATELKI_PROGRAM"), QStringLiteral(MOLVET_RATELKI));
        if (const QString options = test::pgOptions(database); !options.isEmpty())
            env.insert(QStringLiteral("PGOPTIONS"), options);
        if (GetParam().noAyarIni)
            env.insert(QStringLiteral("MOLVET_RATELKI_DIR"), emptyDir.path());
        if (GetParam().windowManager) {
            manager.reset(new QProcess);
            manager->setProcessEnvironment(env);
            manager->start(QStringLiteral("openbox"), {});
            ASSERT_TRUE(manager->waitForStarted(5000));
            QTest::qWait(1000);
        }
    }
    void TearDown() override {
        if (ratelkiPid > 0)
            ::kill(pid_t(ratelkiPid), SIGTERM);
        login.reset();
        manager.reset();
        server.reset();
    }

    test::TestDatabase database;
    QTemporaryDir emptyDir;
    QProcessEnvironment env;
    Process server, manager, login;
    qint64 ratelkiPid = 0;
};

} // namespace

TEST_P(RatelkiDisplayTest, TheLoginStaysOnTopWithTheFocusWhileRatelkiFailsBelowIt) {
    login.reset(new QProcess);
    login->setProcessEnvironment(env);
    login->setWorkingDirectory(database.dir());
    login->start(QStringLiteral(MOLVET_LOGIN_STANDIN), {});
    ASSERT_TRUE(login->waitForStarted(5000));

    QString output;
    const auto read = [&] { output += QString::fromUtf8(login->readAllStandardOutput()); };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            read();
            return indexOfCaption(stacking(env), RatelkiCaption) >= 0 &&
                   indexOfCaption(stacking(env), LoginCaption) >= 0;
        },
        20000))
        << output.toStdString() << QString::fromUtf8(login->readAllStandardError()).toStdString() << "state "
        << int(login->state()) << " exit " << login->exitCode();
    if (const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("ratelki (\\d+)")).match(output);
        m.hasMatch())
        ratelkiPid = m.captured(1).toLongLong();
    // The fetch fails within a moment; the window and anything it shows must stay below the login.
    // What the login wrote while it settled is read and dropped: its first report can come before the
    // focus has reached it.
    QTest::qWait(2500);
    read();
    output.clear();
    QTest::qWait(600);
    read();

    const QList<QStringList> children = stacking(env);
    const int loginAt = indexOfCaption(children, LoginCaption);
    const int ratelkiAt = indexOfCaption(children, RatelkiCaption);
    ASSERT_GE(loginAt, 0);
    ASSERT_GE(ratelkiAt, 0);
    EXPECT_GT(loginAt, ratelkiAt) << "the login is below Ratelki";
    // No window of Ratelki's ("Hata") above the login.
    EXPECT_LT(indexOfCaption(children, QStringLiteral("Hata")), loginAt);
    EXPECT_TRUE(output.contains(QStringLiteral("active 1"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("active 0"))) << output.toStdString();
    EXPECT_EQ(login->state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(WithoutAndWithAWindowManager, RatelkiDisplayTest,
                         ::testing::Values(Start{false, false}, Start{true, false}, Start{false, true},
                                           Start{true, true}),
                         [](const ::testing::TestParamInfo<Start> &param) {
                             return std::string(param.param.windowManager ? "Openbox" : "Bare") +
                                    (param.param.noAyarIni ? "WithoutAyarIni" : "WithoutNetwork");
                         });
