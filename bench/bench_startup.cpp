// Start-up to the login window on the screen, through the program's own start-up sequence (runMolvet:
// style, main window, data module and schema check, every window, the login), on an existing SQLite
// database and, when MOLVET_TEST_PG names a server, on PostgreSQL; against a bare widgets program that
// shows one window. Both are started as programs of their own (this one run again in a child mode, and
// startup_floor),
// timed from the start of the process to its window's first paint, as a user at the till sees it.
#include "support/test_database.h"

#include "app/db/connect.h"
#include "app/dorek_data_frm.h"
#include "main/application.h"
#include "main/startup.h"
#include "ratio.h"
#include "sample/sample_restaurant.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <utility>

using namespace molvet;

namespace {

// Calls onPaint when a window of the given name is first painted, then presses its button, if any.
class FirstPaint : public QObject {
public:
    FirstPaint(const QString &window, const QString &button, std::function<void()> onPaint)
        : m_window(window), m_button(button), m_onPaint(std::move(onPaint)) {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    bool painted() const { return m_painted; }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!m_painted && event->type() == QEvent::Paint && watched->objectName() == m_window) {
            m_painted = true;
            m_onPaint();
            if (!m_button.isEmpty()) {
                auto *button = watched->findChild<QPushButton *>(m_button);
                QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    QString m_window, m_button;
    std::function<void()> m_onPaint;
    bool m_painted = false;
};

// A folder with ayar.INI naming the database, which already holds the sample restaurant (the first
// start, which creates the database, is not timed).
struct BenchInstallation {
    QTemporaryDir dir;
    QString pgSchema;
    QString adminConnection;

    explicit BenchInstallation(bool postgres) {
        QByteArray ini = "\r\nmolbase\r\n";
        if (postgres) {
            const auto pg = test::TestDatabase::pgServer();
            // The program connects with the server's defaults: its own schema comes through the
            // connection options of the environment.
            pgSchema = QStringLiteral("bench_startup_%1").arg(QCoreApplication::applicationPid());
            adminConnection = pgSchema;
            QSqlDatabase admin = openPostgres(pg.host, pg.port, pg.database, pg.user, adminConnection);
            if (!admin.isOpen() || !QSqlQuery(admin).exec(QStringLiteral("CREATE SCHEMA %1").arg(pgSchema)))
                throw std::runtime_error("PostgreSQL: cannot create the benchmark schema");
            qputenv("PGOPTIONS", QStringLiteral("-c search_path=%1").arg(pgSchema).toUtf8());
            ini = QStringLiteral("%1:%2\r\n%3\r\n").arg(pg.host).arg(pg.port).arg(pg.database).toUtf8();
        }
        QFile file(dir.filePath(QStringLiteral("ayar.INI")));
        if (!file.open(QIODevice::WriteOnly) || file.write(ini) != ini.size())
            throw std::runtime_error("cannot write ayar.INI");
        file.close();
        Tdorek_data_frm data;
        if (data.DataModuleCreate(dir.path()) != Tdorek_data_frm::Result::Connected)
            throw std::runtime_error("cannot create the benchmark database");
        SampleRestaurant::load(data.data(), dir.path(), QStringLiteral("TERM-1"));
    }
    ~BenchInstallation() {
        if (adminConnection.isEmpty())
            return;
        {
            QSqlDatabase admin = QSqlDatabase::database(adminConnection);
            QSqlQuery(admin).exec(QStringLiteral("SET client_min_messages = warning"));
            QSqlQuery(admin).exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(pgSchema));
            admin.close();
        }
        QSqlDatabase::removeDatabase(adminConnection);
        qunsetenv("PGOPTIONS");
    }
};

// The child: one start of the program that writes "shown" on standard output at the
// first paint of its window, then closes it.
int runChild(int argc, char **argv, const QString &dir) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto shown = [] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
    };
    Application app(argc, argv);
    FirstPaint painted(QStringLiteral("login_frm"), QStringLiteral("btnIptal"), shown);
    StartupOptions options;
    options.dir = dir;
    // The companion programs are not started.
    options.launcher = [](const QString &) { return false; };
    return runMolvet(app, options);
}

QString g_self, g_floor;

// Starts the child and times it until its window is painted; the child's closing is not timed.
double timedStart(const QString &program, const QStringList &arguments) {
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(30000))
            throw std::runtime_error("the child did not show its window: " +
                                     child.readAllStandardError().toStdString());
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (!child.waitForFinished(30000) || child.exitCode() != 0)
        throw std::runtime_error("the child did not end cleanly: " + child.readAllStandardError().toStdString());
    return seconds;
}

void BM_Startup(benchmark::State &state, bool postgres) {
    BenchInstallation installation(postgres);
    try {
        for (auto _ : state)
            state.SetIterationTime(timedStart(g_self, {QStringLiteral("--startup-child"), installation.dir.path()}));
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

// The floor: a bare widgets program that shows one window (startup_floor.cpp).
void BM_Floor(benchmark::State &state) {
    try {
        for (auto _ : state)
            state.SetIterationTime(timedStart(g_floor, {}));
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--startup-child")
        return runChild(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    g_floor = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("startup_floor"));
    const bool withPostgres = !qEnvironmentVariableIsEmpty("MOLVET_TEST_PG");
    for (const bool postgres : {false, true}) {
        if (postgres && !withPostgres)
            continue;
        const std::string database = postgres ? "postgres" : "sqlite";
        benchmark::RegisterBenchmark(("startup/" + database + "/0/project").c_str(), BM_Startup, postgres)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("startup/" + database + "/0/floor").c_str(), BM_Floor)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return bench::runWithRatios(argc, argv);
}
