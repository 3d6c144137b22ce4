// Start-up to the login window on the screen, through the program's own start-up sequence (runMolvet:
// style, main window, data module and schema check, every window, the login), on an existing SQLite
// database and, when MOLVET_TEST_PG names a server, on PostgreSQL; against a bare widgets program that
// shows one window. Both are started as programs of their own (this one run again in a child mode, and
// startup_floor), alternately, timed from the start of the process to its window's first paint, as a
// user at the till sees it. Also the memory the program holds (resident set) with the login on the
// screen, and after a cashier's login with order entry open on a free table.
#include "support/test_database.h"

#include "app/db/connect.h"
#include "app/dorek_data_frm.h"
#include "main/application.h"
#include "main/startup.h"
#include "ratio.h"
#include "sample/sample_restaurant.h"

#include "tableservice/anamenu/anamenu_frm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <stdexcept>
#include <utility>
#include <vector>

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

// The terminal key of the benchmark's installations.
constexpr const char *BenchTerminal = "TERM-1";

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
        SampleRestaurant::load(data.data(), dir.path(), QString::fromLatin1(BenchTerminal));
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

// The resident set of this process, in kB.
long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void tellShown() {
    std::printf("shown %ld\n", residentKb());
    std::fflush(stdout);
}

// Presses a window's touch keys for the digits of code, then its button "btnGiris".
void typeCode(QWidget *window, const char *code) {
    static const char *digits[] = {"btnSifir", "btnBir",  "btnIki",  "btnUc",    "btnDort",
                                   "btnBes",   "btnAlti", "btnYedi", "btnSekiz", "btnDokuz"};
    for (const char *c = code; *c; ++c)
        if (auto *key = window->findChild<QPushButton *>(QString::fromLatin1(digits[*c - '0'])))
            key->click();
    if (auto *enter = window->findChild<QPushButton *>(QStringLiteral("btnGiris")))
        QMetaObject::invokeMethod(enter, &QPushButton::click, Qt::QueuedConnection);
}

// A cashier's way to order entry, one modal window after the other: the login, the main window (the
// garden's table 21, which asks for no covers), the waiter's code; order entry, once painted, tells
// the memory and the child ends.
class ToOrderEntry : public QObject {
public:
    ToOrderEntry() {
        connect(&m_timer, &QTimer::timeout, this, &ToOrderEntry::step);
        m_timer.start(20);
        qApp->installEventFilter(this);
    }
    ~ToOrderEntry() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!m_told && event->type() == QEvent::Paint && watched->objectName() == QLatin1String("ekle_frm")) {
            m_told = true;
            tellShown();
            // The rest is not measured: the child ends here, its database is thrown away.
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
        return false;
    }

private:
    void step() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == m_handled)
            return;
        m_handled = modal;
        const QString name = modal->objectName();
        if (name == QLatin1String("login_frm")) {
            typeCode(modal, SampleRestaurant::CashierCode);
        } else if (auto *main = qobject_cast<Tanamenu_frm *>(modal)) {
            QMetaObject::invokeMethod(
                main, [main] { openTable(main); }, Qt::QueuedConnection);
        } else if (name == QLatin1String("sifresor_frm")) {
            typeCode(modal, SampleRestaurant::WaiterCode);
        }
    }

    static void openTable(Tanamenu_frm *main) {
        auto *halls = main->findChild<QListWidget *>(QStringLiteral("salonliste"));
        const auto garden = halls->findItems(QString::fromUtf8(SampleRestaurant::Garden), Qt::MatchExactly);
        if (garden.isEmpty())
            return;
        halls->setCurrentItem(garden.first());
        main->salonlisteSelectItem();
        auto *grid = main->findChild<QTableWidget *>(QStringLiteral("grid"));
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (QTableWidgetItem *item = grid->item(r, c);
                    item && item->text().section(QLatin1Char(' '), 0, 0).trimmed() == QLatin1String("21")) {
                    main->gridClickCell(r, c);
                    return;
                }
    }

    QTimer m_timer;
    QWidget *m_handled = nullptr;
    bool m_told = false;
};

// The child: one start of the program that writes "shown <resident kB>" on standard output at the
// first paint of its login window and closes it, or (to "order-entry") at the first paint of order
// entry.
int runChild(int argc, char **argv, const QString &to, const QString &dir) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    std::unique_ptr<FirstPaint> painted;
    std::unique_ptr<ToOrderEntry> ordering;
    if (to == QLatin1String("order-entry"))
        ordering = std::make_unique<ToOrderEntry>();
    else
        painted = std::make_unique<FirstPaint>(QStringLiteral("login_frm"), QStringLiteral("btnIptal"), tellShown);
    StartupOptions options;
    options.dir = dir;
    // The terminal the installation's sample restaurant was loaded for.
    options.terminalKey = QString::fromLatin1(BenchTerminal);
    // The companion programs are not started.
    options.launcher = [](const QString &) { return false; };
    // Spool files go to the current directory.
    QDir::setCurrent(dir);
    return runMolvet(app, options);
}

QString g_self, g_floor;

struct ChildRun {
    double seconds = 0;
    long residentKb = 0;
};

// Starts the child and times it until its window is painted; the child's closing is not timed.
ChildRun runTimed(const QString &program, const QStringList &arguments) {
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(60000))
            throw std::runtime_error("the child did not show its window: " +
                                     child.readAllStandardError().toStdString());
    }
    ChildRun run;
    run.seconds = double(clock.nsecsElapsed()) / 1e9;
    run.residentKb = QString::fromLatin1(child.readLine()).simplified().section(QLatin1Char(' '), 1, 1).toLong();
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        throw std::runtime_error("the child did not end cleanly: " + child.readAllStandardError().toStdString());
    return run;
}

long medianKb(std::vector<long> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::string megabytes(long kb) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(kb) / 1024);
    return text;
}

// The installations of the pairs, let go before the application object is.
std::vector<std::shared_ptr<std::unique_ptr<BenchInstallation>>> g_installations;

// Start-up against the floor, whole processes in pairs.
void addStartupPair(bool postgres) {
    auto installation = std::make_shared<std::unique_ptr<BenchInstallation>>();
    g_installations.push_back(installation);
    bench::Pair pair;
    pair.operation = "startup";
    pair.database = postgres ? "postgres" : "sqlite";
    pair.size = "0";
    pair.rounds = 5;
    pair.runsPerRound = 3;
    pair.setup = [installation, postgres] { *installation = std::make_unique<BenchInstallation>(postgres); };
    pair.project = [installation] {
        runTimed(g_self, {QStringLiteral("--startup-child"), QStringLiteral("login"), (*installation)->dir.path()});
    };
    pair.floor = [] { runTimed(g_floor, {}); };
    bench::addPair(std::move(pair));
}

// The memory at the login, or with order entry open ("order-entry"): the median of three starts, each
// on a new installation (order entry opens a free table).
void addMemoryLine(bool postgres, const QString &to) {
    std::vector<long> resident;
    for (int i = 0; i < 3; ++i) {
        BenchInstallation installation(postgres);
        resident.push_back(
            runTimed(g_self, {QStringLiteral("--startup-child"), to, installation.dir.path()}).residentKb);
    }
    bench::addSummaryLine("rss " + to.toStdString() + " " + (postgres ? "postgres" : "sqlite") + " " +
                          megabytes(medianKb(resident)));
}

// The --benchmark_filter given, else everything.
std::regex wantedCases(int argc, char **argv) {
    for (int i = 1; i < argc; ++i)
        if (const QByteArray a(argv[i]); a.startsWith("--benchmark_filter="))
            if (const std::string f = a.mid(19).toStdString(); !f.empty() && f != "all")
                return std::regex(f);
    return std::regex(".");
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 4 && QByteArray(argv[1]) == "--startup-child")
        return runChild(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    g_floor = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("startup_floor"));
    const bool withPostgres = !qEnvironmentVariableIsEmpty("MOLVET_TEST_PG");
    const std::regex wanted = wantedCases(argc, argv);
    for (const bool postgres : {false, true}) {
        if (postgres && !withPostgres)
            continue;
        const std::string database = postgres ? "postgres" : "sqlite";
        addStartupPair(postgres);
        try {
            for (const char *to : {"login", "order-entry"})
                if (std::regex_search("rss/" + database + "/" + to, wanted))
                    addMemoryLine(postgres, QString::fromLatin1(to));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "rss %s: %s\n", database.c_str(), e.what());
        }
    }
    const int result = bench::runWithRatios(argc, argv);
    std::fflush(stdout);
    for (const auto &installation : g_installations)
        installation->reset();
    return result;
}
