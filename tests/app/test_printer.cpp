#include "app/printer.h"
#include "platform/clock.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace molvet;

namespace {

QByteArray readAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

class PrinterChannel : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override { Clock::unpin(); }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString spoolPath() const { return path(spool::KitchenTicket); }
    PrintResult print(const LineBuffer &buffer, const QString &destination, const AfterLine &afterLine = {}) {
        return printBuffer(buffer, spool::KitchenTicket, destination, afterLine, m_dir.path());
    }

    QTemporaryDir m_dir;
};

LineBuffer twoLines() {
    LineBuffer b;
    b << QStringLiteral("MASA 7") << escpos::Cut;
    return b;
}
const QByteArray TwoLinesBytes = QByteArray::fromHex("4d41534120370d0a 1b690d0a");

} // namespace

// Every composed line reaches the spool file and the printer exactly as composed, in Windows-1254,
// followed by CR LF.
TEST_F(PrinterChannel, WritesComposedLinesByteExact) {
    LineBuffer b;
    b.add(QStringLiteral("stale"));
    b.clear();
    b << escpos::printMode(0x1A) + QStringLiteral("MASA 12")     // command opening a text line
      << escpos::printMode(0x0A)                                 // 0A is the parameter
      << escpos::PrintModeBare                                   // takes 0D from the line end
      << QString()                                               // empty line
      << QStringLiteral("ÇÖÜĞİŞçöüğış")                          // as they are
      << QStringLiteral("Sis Kofte Icli")                        // as folded by the composer
      << QStringLiteral("€ ā 中 😀")                              // € is in the code page
      << QStringLiteral("A") + QChar(0x1A) + QStringLiteral("B") // 1A ends nothing
      << QStringLiteral("son") << escpos::Esc << escpos::FeedBare << escpos::PageLength030203 << escpos::FsPrintMode1A;
    const QByteArray expected = QByteArray::fromHex("1b211a4d415341203132 0d0a"
                                                    "1b210a 0d0a"
                                                    "1b21 0d0a"
                                                    "0d0a"
                                                    "c7d6dcd0ddde e7f6fcf0fdfe 0d0a"
                                                    "536973204b6f66746520 49636c69 0d0a"
                                                    "80 20 3f 20 3f 20 3f 0d0a"
                                                    "411a42 0d0a"
                                                    "736f6e 0d0a"
                                                    "1b 0d0a"
                                                    "1b65 0d0a"
                                                    "1b4303 0203 0d0a"
                                                    "1c211a 0d0a");
    const QString dest = path(QStringLiteral("lp0"));
    writeFile(dest, QByteArray(500, 'x')); // truncated, not overwritten in place

    std::vector<QString> seen;
    EXPECT_EQ(print(b, dest,
                    [&](int i, const QString &line) {
                        EXPECT_EQ(i, static_cast<int>(seen.size()));
                        seen.push_back(line);
                    }),
              PrintResult::Printed);
    EXPECT_EQ(readAll(dest).toHex(' '), expected.toHex(' '));
    EXPECT_EQ(readAll(spoolPath()).toHex(' '), expected.toHex(' '));
    EXPECT_EQ(static_cast<int>(seen.size()), b.count()); // one callback per composed line, none per 0A
}

TEST_F(PrinterChannel, SpoolFileIsOverwrittenAndDefaultsToCurrentDirectory) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    LineBuffer b;
    b << QStringLiteral("uzun bir ilk fis satiri") << QStringLiteral("ikinci");
    EXPECT_EQ(printBuffer(b, spool::CourseCall, QStringLiteral("out.prn")), PrintResult::Printed);
    EXPECT_EQ(printBuffer(twoLines(), spool::CourseCall, QStringLiteral("out.prn")), PrintResult::Printed);
    QDir::setCurrent(before);
    EXPECT_EQ(readAll(path(spool::CourseCall)), TwoLinesBytes);
    EXPECT_EQ(readAll(path(QStringLiteral("out.prn"))), TwoLinesBytes); // relative destination: current dir
}

// An unreachable destination prints nothing and leaves the spool file and later print-outs intact.
TEST_F(PrinterChannel, UnreachableDestinationFailsQuietlyAndLeavesNothingBehind) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("adir")));
    const QString unreachable[] = {QString(), path(QStringLiteral("no/such/folder/lp0")), path(QStringLiteral("adir")),
                                   QStringLiteral("/proc/no-printer-here")};
    for (const QString &dest : unreachable) {
        SCOPED_TRACE(dest.toStdString());
        QFile::remove(spoolPath());
        EXPECT_EQ(print(twoLines(), dest), PrintResult::DestinationFailed);
        EXPECT_EQ(readAll(spoolPath()), TwoLinesBytes);
    }
    LineBuffer longer = twoLines();
    longer << QStringLiteral("ucuncu");
    const QString dest = path(QStringLiteral("lp0"));
    EXPECT_EQ(print(longer, dest), PrintResult::Printed);
    EXPECT_EQ(readAll(dest), TwoLinesBytes + "ucuncu\r\n");
}

// A printer path that names one of the program's own files is refused before anything is written, the
// spool file included; the refusal names the path and the file it points at, and the file is untouched.
TEST_F(PrinterChannel, OwnFilesAreRefusedAsDestinations) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    const QByteArray database = "SQLite format 3";
    writeFile(path("molbase.db"), database);
    writeFile(path("ayar.INI"), "\r\nmolbase\r\n");
    writeFile(path("lang.ini"), "[x]");
    writeFile(path(spool::ClosedBill), "eski");
    protectFromPrinting(path("molbase.db"), QStringLiteral("veritabanı"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("sub"));
    ASSERT_EQ(::symlink("molbase.db", QFile::encodeName(path("link.prn")).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(path("ayar.INI")).constData(), QFile::encodeName(path("hard.prn")).constData()),
              0);
    struct Case {
        QString destination;
        const char *names; // in the refusal
        QString file;      // its content stays
    };
    const Case cases[] = {
        {"molbase.db", "molbase.db", path("molbase.db")},
        {path("molbase.db"), "molbase.db", path("molbase.db")},
        {path("sub/../molbase.db"), "molbase.db", path("molbase.db")},
        {"link.prn", "molbase.db", path("molbase.db")},
        {"./ayar.INI", "ayar.INI", path("ayar.INI")},
        {"hard.prn", "ayar.INI", path("ayar.INI")},
        {"lang.ini", "lang.ini", path("lang.ini")},
        {spool::ClosedBill, "rew.txt", path(spool::ClosedBill)},
        {spool::CashierReport, "genel.txt", {}}, // not written yet, still the program's
        {spool::KitchenTicket, "siparis.txt", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.destination.toStdString());
        const QByteArray kept = c.file.isEmpty() ? QByteArray("<missing>") : readAll(c.file);
        try {
            printBuffer(twoLines(), spool::CourseCall, c.destination);
            ADD_FAILURE() << "printed";
        } catch (const DestinationRefused &e) {
            EXPECT_TRUE(e.message().contains(c.destination)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.names))) << e.message().toStdString();
        }
        if (!c.file.isEmpty()) {
            EXPECT_EQ(readAll(c.file), kept);
        }
        EXPECT_FALSE(QFile::exists(path(spool::CourseCall)));
    }
    EXPECT_FALSE(QFile::exists(path(spool::CashierReport)));
    // Spool files of another folder are refused there too; any other file prints.
    EXPECT_THROW(print(twoLines(), path(spool::BillFormat1)), DestinationRefused);
    EXPECT_EQ(printBuffer(twoLines(), spool::CourseCall, "out.prn"), PrintResult::Printed);
    QDir::setCurrent(before);
    EXPECT_EQ(readAll(path("out.prn")), TwoLinesBytes);
}

// The program's own files are known from the first print-out on; those made, linked or pointed at
// afterwards are refused as well.
TEST_F(PrinterChannel, OwnFilesMadeAfterAPrintOutAreRefused) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    ASSERT_EQ(printBuffer(twoLines(), spool::CourseCall, "out.prn"), PrintResult::Printed);
    writeFile(path("lang.ini"), "[x]");
    ASSERT_EQ(::link(QFile::encodeName(path("lang.ini")).constData(), QFile::encodeName(path("dil.prn")).constData()),
              0);
    // The spool file the print-out above made, by a second name and by a link.
    ASSERT_EQ(::link(QFile::encodeName(path(spool::CourseCall)).constData(),
                     QFile::encodeName(path("kopya.prn")).constData()),
              0);
    ASSERT_EQ(::symlink("marsla.txt", QFile::encodeName(path("bag.prn")).constData()), 0);
    writeFile(path("yeni.db"), "SQLite format 3");
    protectFromPrinting(path("yeni.db"), QStringLiteral("veritabanı"));
    for (const char *destination : {"lang.ini", "dil.prn", "kopya.prn", "bag.prn", "yeni.db"}) {
        SCOPED_TRACE(destination);
        EXPECT_THROW(printBuffer(twoLines(), spool::KitchenTicket, QString::fromLatin1(destination)),
                     DestinationRefused);
    }
    EXPECT_EQ(printBuffer(twoLines(), spool::KitchenTicket, "out.prn"), PrintResult::Printed);
    QDir::setCurrent(before);
}

// The other system's port names stand for devices: opened, never created as files of the current folder.
TEST_F(PrinterChannel, PortNamesAreDevicesNeverFiles) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    for (const char *port : {"LPT1", "lpt2:", "PRN", "LPT9"}) {
        SCOPED_TRACE(port);
        const PrintResult result = print(twoLines(), QString::fromLatin1(port));
        if (!QFile::exists("/dev/lp0")) {
            EXPECT_EQ(result, PrintResult::DestinationFailed);
        }
    }
    EXPECT_EQ(print(twoLines(), "nul"), PrintResult::Printed);
    QDir::setCurrent(before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{spool::KitchenTicket});
}

// A new spool file is its owner's only; one the installation set up for a group keeps its mode.
TEST_F(PrinterChannel, NewSpoolFileIsTheOwnersOnly) {
    const auto mode = [](const QString &file) {
        struct stat st = {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };
    ASSERT_EQ(print(twoLines(), QString()), PrintResult::DestinationFailed);
    EXPECT_EQ(mode(spoolPath()), 0600u);
    ASSERT_EQ(::chmod(QFile::encodeName(spoolPath()).constData(), 0660), 0);
    print(twoLines(), QString());
    EXPECT_EQ(mode(spoolPath()), 0660u);
}

// A FIFO nobody reads must not block the program (as a printer device that is not ready).
TEST_F(PrinterChannel, PipeWithoutReaderReturnsAtOnce) {
    const QString fifo = path(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(print(twoLines(), fifo), PrintResult::DestinationFailed);
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(readAll(spoolPath()), TwoLinesBytes);
}

// A reader gets the bytes; a reader that goes away mid-print stops the print without ending the
// program by SIGPIPE, and leaves no signal pending behind.
TEST_F(PrinterChannel, PipeReaderGetsBytesAndVanishingReaderIsSurvived) {
    const QString fifo = path(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QByteArray name = QFile::encodeName(fifo);

    int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(print(twoLines(), fifo), PrintResult::Printed);
    char buf[256];
    const ssize_t n = ::read(reader, buf, sizeof buf);
    EXPECT_EQ(QByteArray(buf, n > 0 ? n : 0), TwoLinesBytes);
    ::close(reader);

    reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    int written = 0;
    EXPECT_EQ(print(twoLines(), fifo,
                    [&](int, const QString &) {
                        ++written;
                        ::close(reader);
                    }),
              PrintResult::DestinationFailed);
    EXPECT_EQ(written, 1);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    EXPECT_EQ(sigismember(&mask, SIGPIPE), 0);
}

// A spool file that cannot be written is the caller's error, and nothing reaches the printer.
TEST_F(PrinterChannel, UnwritableSpoolFileThrowsBeforeTheDestinationIsTouched) {
    const QString dest = path(QStringLiteral("lp0"));
    writeFile(dest, "previous");
    const QString missingDir = path(QStringLiteral("gone"));
    try {
        printBuffer(twoLines(), spool::KitchenTicket, dest, {}, missingDir);
        FAIL() << "no SpoolFileError";
    } catch (const SpoolFileError &e) {
        EXPECT_EQ(e.path(), QDir(missingDir).filePath(spool::KitchenTicket));
        EXPECT_TRUE(e.message().contains(spool::KitchenTicket));
    }
    EXPECT_EQ(readAll(dest), QByteArray("previous"));
}

// The sheet printers pause 0.2592 s (260 whole ms) after every written line, on the monotonic clock.
TEST_F(PrinterChannel, SheetPausesAfterEveryWrittenLine) {
    Clock::pin(QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
    const QString dest = path(QStringLiteral("sheet"));
    std::vector<qint64> waits;
    std::vector<QByteArray> printedAtWait;
    Clock::setWaiter([&](qint64 ms) {
        waits.push_back(ms);
        printedAtWait.push_back(readAll(dest));
    });
    LineBuffer b;
    b << QStringLiteral("bir") << PageBreakMarker << QString();
    const qint64 start = Clock::monotonicMs();
    EXPECT_EQ(printSheet(b, spool::BillFormat2, dest, m_dir.path()), PrintResult::Printed);
    EXPECT_EQ(Clock::monotonicMs() - start, 3 * 260);
    EXPECT_EQ(waits, (std::vector<qint64>{260, 260, 260}));
    EXPECT_EQ(printedAtWait, (std::vector<QByteArray>{"bir\r\n", "bir\r\n0x030\r\n", "bir\r\n0x030\r\n\r\n"}));
    EXPECT_EQ(readAll(path(spool::BillFormat2)), QByteArray("bir\r\n0x030\r\n\r\n"));

    // A plain print-out does not pause, and a failed sheet destination has no lines to pause after.
    waits.clear();
    EXPECT_EQ(print(b, dest), PrintResult::Printed);
    EXPECT_EQ(printSheet(b, spool::BillFormat2, path(QStringLiteral("no/dir/sheet")), m_dir.path()),
              PrintResult::DestinationFailed);
    EXPECT_TRUE(waits.empty());
}

TEST(BusyWait, MeasuresTheMonotonicClockAcrossMidnightAndClockChanges) {
    Clock::pin(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 900)));
    qint64 start = Clock::monotonicMs();
    BusyWait(3e-6);
    EXPECT_EQ(Clock::monotonicMs() - start, 260);
    EXPECT_EQ(Clock::now(), QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0, 160)));

    // The wall clock set back an hour during the wait changes nothing.
    std::vector<qint64> waits;
    Clock::setWaiter([&](qint64 ms) {
        waits.push_back(ms);
        Clock::pin(Clock::now().addSecs(-3600));
    });
    start = Clock::monotonicMs();
    BusyWait(3e-6);
    EXPECT_EQ(Clock::monotonicMs() - start, 260);
    EXPECT_EQ(waits, std::vector<qint64>{260});

    // Nothing to wait for.
    BusyWait(0);
    BusyWait(-1e-6);
    EXPECT_EQ(waits.size(), 1u);
    Clock::unpin();
}

TEST(BusyWait, WaitsForRealOnTheUnpinnedClock) {
    QElapsedTimer t;
    t.start();
    BusyWait(1e-7); // 8.64 ms
    EXPECT_GE(t.elapsed(), 8);
}

TEST(RoundHalfUp, TruncatesThenAddsOneFromHalf) {
    const std::pair<double, qint64> cases[] = {
        {2.5, 3},
        {2.49, 2},
        {7, 7},
        {0, 0},
        {0.5, 1},
        {0.4999999, 0},
        {1234.5, 1235},
        {-2.5, -2},
        {-2.7, -2},
        {-0.5, 0},
        {-7, -7},
        {99.99, 100},
        {1e12 + 0.5, 1000000000001},
    };
    for (const auto &[x, rounded] : cases)
        EXPECT_EQ(RoundHalfUp(x), rounded) << x;
}

TEST(PrintTexts, PageBreakMarkerReachesThePrinterAsText) {
    EXPECT_EQ(encodeForPrinter(PageBreakMarker), QByteArray("0x030"));
}

// A printer that stops reading (a FIFO whose reader never reads) costs one stall time per operation,
// not one per print-out: the send, the bill and the closing receipt of one close wait about
// PrinterStallMs in all. Each print-out keeps its spool file; the stalled printer is named once for the
// notice, and tried again once the skipping time is over.
TEST_F(PrinterChannel, StalledPrinterCostsOneStallTimePerOperation) {
    const QString fifo = path(QStringLiteral("stalled"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    Clock::pin(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
    takeStalledPrinters();
    // More than the pipe holds: the first print-out meets the full pipe.
    LineBuffer big;
    for (int i = 0; i < 4000; ++i)
        big << QString(40, QLatin1Char('x'));
    QElapsedTimer t;
    t.start();
    const QStringList spools = {spool::KitchenTicket, spool::BillFormat1, spool::ClosingReceipt};
    for (const QString &name : spools)
        EXPECT_EQ(printBuffer(big, name, fifo, {}, m_dir.path()), PrintResult::DestinationFailed) << name.toStdString();
    const qint64 waited = t.elapsed();
    EXPECT_GE(waited, PrinterStallMs - 100);
    EXPECT_LT(waited, PrinterStallMs + 2000);
    for (const QString &name : spools)
        EXPECT_EQ(QFileInfo(path(name)).size(), 4000 * 42) << name.toStdString();
    EXPECT_EQ(takeStalledPrinters(), QStringList{fifo});
    EXPECT_TRUE(takeStalledPrinters().isEmpty());
    EXPECT_EQ(stalledPrinterNotice({fifo}), QStringLiteral("Yazıcı yanıt vermiyor, yazdırılamadı: ") + fifo);

    // The printer reads again: after the skipping time the next print-out reaches it.
    char drain[65536];
    while (::read(reader, drain, sizeof drain) > 0) {
    }
    EXPECT_EQ(print(twoLines(), fifo), PrintResult::DestinationFailed); // still within the skipping time
    Clock::advance(StalledPrinterSkipMs);
    EXPECT_EQ(print(twoLines(), fifo), PrintResult::Printed);
    const ssize_t n = ::read(reader, drain, sizeof drain);
    EXPECT_EQ(QByteArray(drain, n > 0 ? n : 0), TwoLinesBytes);
    ::close(reader);
    takeStalledPrinters();
}
