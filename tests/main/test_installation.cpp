// The connection file's database name, the data module's word on a failed connection, and the
// installation tool molvet-kurulum as an installer runs it (from a pipe and from a terminal).
#include "app/ayar_ini.h"
#include "app/db/connect.h"
#include "app/dorek_data_frm.h"
#include "app/install.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace molvet;

namespace {

// Truncating matters because the same ayar.INI is rewritten for each case. A failed ASSERT leaves
// this helper, and the calling test goes on with the failure recorded.
void writeFile(const QString &path, const QByteArray &content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// What the code under test writes to standard error while it lives.
class StderrCapture {
public:
    // The descriptor is swapped, not the stream object, so whatever writes to descriptor 2 is
    // caught. The flush comes first so that text buffered earlier still goes to the old target.
    StderrCapture() {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        m_path = m_dir.filePath("stderr.txt");
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    // Covers a capture whose text() was never called. After text() it does nothing.
    ~StderrCapture() { restore(); }
    // Ends the capture before reading, so text still in the buffer reaches the file. A second call
    // reads the same file again.
    QString text() {
        restore();
        QFile f(m_path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    void restore() {
        // -1 means standard error is already back, which lets text() and the destructor both call
        // this.
        if (m_saved < 0)
            return;
        // Must come before the descriptor is switched back, or the buffered text would land on the
        // real standard error.
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryDir m_dir;
    QString m_path;
    int m_saved = -1;
};

} // namespace

// Line 2 names a file in the folder of ayar.INI, nothing else; a connection that fails says why in one
// line on standard error.
TEST(DataModule, DatabaseNameIsAPlainFileNameAndAFailureIsToldOnStandardError) {
    // The data folder sits one level down, so a name such as "../escaped" would leave its file in
    // root, where the listing at the end finds it.
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir("kasa"));
    const QString dir = root.filePath("kasa");
    struct Case {
        QByteArray ini;
        bool connects;
        const char *file; // created in dir when it connects
    };
    // The first line is the host, empty for the embedded database, and the second the name. Spaces
    // around a name are dropped ("  bar  " gives bar.db), and an empty name falls back to
    // molbase.db. A backslash is refused as well as a slash.
    const Case cases[] = {
        {"\r\n../escaped\r\n", false, nullptr},
        {"\r\n/tmp/escaped\r\n", false, nullptr},
        {"\r\nalt/escaped\r\n", false, nullptr},
        {"\r\n..\r\n", false, nullptr},
        {"\r\n.\r\n", false, nullptr},
        {"\r\n..\\escaped\r\n", false, nullptr},
        {"127.0.0.1:1\r\nmolbase\r\n", false, nullptr},
        {"\r\nkafe\r\n", true, "kafe.db"},
        {"\r\n  bar  \r\n", true, "bar.db"},
        {"\r\n\r\n", true, "molbase.db"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ini.toStdString());
        writeFile(QDir(dir).filePath("ayar.INI"), c.ini);
        StderrCapture capture;
        Tdorek_data_frm::Result result;
        {
            // The module is destroyed before the capture is read, so anything it writes while
            // closing counts too.
            Tdorek_data_frm dm;
            result = dm.DataModuleCreate(dir);
        }
        const QString said = capture.text();
        if (!c.connects) {
            EXPECT_EQ(result, Tdorek_data_frm::Result::ConnectFailed);
            // Counting line ends catches both a message without its newline and driver text that
            // runs over several lines.
            EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
            EXPECT_TRUE(said.startsWith("Veritabanına bağlanılamadı: ")) << said.toStdString();
        } else {
            EXPECT_EQ(result, Tdorek_data_frm::Result::Connected);
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();
            // The new database file must be readable and writable by its owner and by nobody else:
            // the permission bits are exactly 0600.
            struct stat st = {};
            ASSERT_EQ(::stat(QFile::encodeName(QDir(dir).filePath(c.file)).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
    }
    // Nothing was made outside the folder.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"kasa"});
    EXPECT_FALSE(QFile::exists("/tmp/escaped.db"));
}

// ---- molvet-kurulum ------------------------------------------------------------------------------

namespace {

class KurulumTest : public ::testing::Test {
protected:
    // The empty first line selects the embedded database, so the tool works on molbase.db in this
    // folder, the file that serviceCodeIs opens.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        writeFile(dir.filePath("ayar.INI"), "\r\nmolbase\r\n");
    }

    struct Run {
        int exitCode = -1;
        QString out, err;
    };
    // Closing the input after writing gives the tool an end of file, so with no input it cannot
    // wait for more. EXPECT is used because ASSERT cannot leave a function that returns a value.
    Run run(const QStringList &args, const QByteArray &input = {}) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(MOLVET_KURULUM), args);
        EXPECT_TRUE(p.waitForStarted(5000));
        p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // Asks the database file itself, over a connection of its own, and not the tool's output.
    bool serviceCodeIs(const QString &code) {
        bool is = false;
        {
            QSqlDatabase c = openSqlite(dir.filePath("molbase.db"), "kurulum_check");
            Db db(c);
            is = Installation::isServiceCode(db, code);
            c.close();
        }
        // Qt wants no connection object left when a name is removed, hence the inner block around
        // c and db.
        QSqlDatabase::removeDatabase("kurulum_check");
        return is;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(KurulumTest, AnswersHelpAndRefusesWhatItDoesNotKnow) {
    struct Case {
        QStringList args;
        int exitCode;
        const char *stdoutHas; // nullptr: nothing on standard output
        const char *stderrHas;
    };
    const Case cases[] = {
        {{"--help"}, 0, "Kullanım: molvet-kurulum", nullptr},
        {{"-h"}, 0, "ilk-yonetici-kodu", nullptr},
        {{}, 2, nullptr, "Kullanım: molvet-kurulum"},
        {{"renk"}, 2, nullptr, "Bilinmeyen ayar: renk"},
        {{"destek-telefonu"}, 2, nullptr, "Bilinmeyen ayar: destek-telefonu"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Run r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        if (c.stdoutHas) {
            EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.stdoutHas))) << r.out.toStdString();
        } else {
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        }
        // A null here leaves standard error unchecked, whereas a null stdoutHas demands an empty
        // standard output.
        if (c.stderrHas) {
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.stderrHas))) << r.err.toStdString();
        }
    }
    // Nothing was asked of the database.
    EXPECT_FALSE(QFile::exists(dir.filePath("molbase.db")));
}

TEST_F(KurulumTest, CodeFromAPipeIsReadWithoutAPrompt) {
    // The prompt goes to standard error, so an empty one below shows that none was printed.
    const Run r = run({"servis-kodu"}, "1234567890\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Kaydedildi.\n");
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_TRUE(serviceCodeIs("1234567890"));
}

// From a terminal: a prompt, and the typed code is not shown on the terminal.
TEST_F(KurulumTest, CodeFromATerminalIsAskedForAndNotShown) {
    // A pseudo-terminal: the test holds the master side and the tool gets the other as its input.
    // O_NOCTTY keeps it from becoming the test's own controlling terminal. The other side can be
    // opened after grantpt and unlockpt.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString slave = QString::fromLocal8Bit(::ptsname(master));

    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.setStandardInputFile(slave);
    p.start(QStringLiteral(MOLVET_KURULUM), {"servis-kodu"});
    ASSERT_TRUE(p.waitForStarted(5000));
    QString err;
    QElapsedTimer t;
    t.start();
    // The prompt may arrive in pieces, so the text is gathered until it shows, the tool exits or
    // 20 seconds pass.
    while (!err.contains("Servis kodu") && t.elapsed() < 20000 && p.state() == QProcess::Running) {
        p.waitForReadyRead(100);
        err += QString::fromUtf8(p.readAllStandardError());
    }
    EXPECT_TRUE(err.contains("Servis kodu (10 hane): ")) << err.toStdString();
    // Ten digits and the newline make 11 bytes. They are sent after the prompt, since input that
    // arrives before echo is off would be shown.
    ASSERT_EQ(::write(master, "2345678901\n", 11), 11);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << QString::fromUtf8(p.readAllStandardError()).toStdString();

    // What the terminal echoes can be read back from the master. Non-blocking reads let the loop
    // below end when nothing is left.
    QByteArray shown;
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    char buffer[256];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, n);
    ::close(master);
    EXPECT_FALSE(shown.contains("2345678901")) << shown.toStdString();
    EXPECT_TRUE(serviceCodeIs("2345678901"));
}

// A code that begins with 0 can never be typed on the code dialog's keypad: refused, nothing stored.
TEST_F(KurulumTest, CodesBeginningWithZeroAreRefused) {
    // Good codes are stored first, so a refused code that was saved all the same would be seen to
    // replace them.
    ASSERT_EQ(run({"servis-kodu"}, "1234567890\n").exitCode, 0);
    ASSERT_EQ(run({"ilk-yonetici-kodu"}, "731\n").exitCode, 0);
    const struct {
        const char *what, *code;
    } cases[] = {{"servis-kodu", "0123456789\n"}, {"ilk-yonetici-kodu", "012\n"}, {"ilk-yonetici-kodu", "000\n"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Run r = run({QString::fromLatin1(c.what)}, c.code);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains(QStringLiteral("0 ile Başlamamalıdır"))) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("Kaydedildi"))) << r.out.toStdString();
    }
    EXPECT_TRUE(serviceCodeIs("1234567890"));
    EXPECT_FALSE(serviceCodeIs("0123456789"));
    QString firstAdmin;
    {
        // Read in a block of its own for the same reason as in serviceCodeIs: the connection must
        // be gone before its name is removed.
        QSqlDatabase c = openSqlite(dir.filePath("molbase.db"), "kurulum_check");
        Db db(c);
        firstAdmin = Installation::firstAdminCode(db);
        c.close();
    }
    QSqlDatabase::removeDatabase("kurulum_check");
    EXPECT_EQ(firstAdmin, QStringLiteral("731"));
}
