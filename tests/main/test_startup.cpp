/*
 * Follows the way from the ayar.INI text to the login window: the text is parsed into a connection
 * target, the data module opens it or reports why it could not, the installation rows are looked
 * over, and runMolvet shows the login. The data-module tests hand DataModuleCreate a temporary
 * folder, with an ayar.INI of their own where one is needed. Within an installation test the steps
 * share one database, so each starts from what the step before left. The keypad rules are plain
 * functions from text to text and need no window.
 */
#include "sample/sample_restaurant.h"
#include "sample_start.h"
#include "support/dialogs.h"
#include "support/test_database.h"

#include "app/ayar_ini.h"
#include "app/dorek_data_frm.h"
#include "app/install.h"
#include "app/keypad.h"
#include "main/startup.h"
#include "platform/window_base.h"

#include <QApplication>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace molvet;

namespace {
// The file is closed when f leaves scope, so the content is written before DataModuleCreate reads
// it. Without QIODevice::Text, "\r\n" stays as given. ASSERT_TRUE leaves only this function; the
// caller runs on.
void writeFile(const QString &path, const QByteArray &content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}
} // namespace

TEST(AyarIni, LinesWidthsAndTargets) {
    // fileOrHost depends on the kind of target: the file name for an embedded database, the host
    // for a server. In a server case, port 0 stands for a line without a port.
    struct Case {
        QByteArray content;
        QString server, database;
        bool embedded;
        QString fileOrHost;
        int port;
    };
    // 41 characters, long enough to show the cut: FServer keeps the first 30, and the 25-character
    // database name beside it keeps 20.
    const QByteArray server40 = "srv-0123456789012345678901234567890123456";
    // The first line names the server and the second the database; a third is ignored. An empty
    // server means an embedded file: "kafe" gives kafe.db, no name gives molbase.db. FServer keeps
    // "dbhost,5433" whole, and the target splits it into host dbhost and port 5433; a colon
    // divides as a comma does.
    const Case cases[] = {
        {"", "", "", true, "molbase.db", 0},
        {"\r\nkafe\r\n", "", "kafe", true, "kafe.db", 0},
        {"dbhost\r\n", "dbhost", "", false, "dbhost", 0},
        {"dbhost,5433\r\nmolbase\r\nignored\r\n", "dbhost,5433", "molbase", false, "dbhost", 5433},
        {"10.1.1.5:6000\nmolbase", "10.1.1.5:6000", "molbase", false, "10.1.1.5", 6000},
        {server40 + "\n" + "d123456789012345678901234", QString::fromLatin1(server40.left(30)), "d1234567890123456789",
         false, QString::fromLatin1(server40.left(30)), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        const AyarIni ini = AyarIni::parse(c.content);
        EXPECT_EQ(ini.FServer, c.server);
        EXPECT_EQ(ini.FDataBase, c.database);
        const ConnectionTarget t = ConnectionTarget::from(ini, "/data");
        EXPECT_EQ(t.embedded, c.embedded);
        if (c.embedded) {
            EXPECT_EQ(t.file, "/data/" + c.fileOrHost);
        } else {
            EXPECT_EQ(t.host, c.fileOrHost);
            EXPECT_EQ(t.port, c.port);
            EXPECT_EQ(t.database, c.database);
            EXPECT_EQ(t.user, "mol");
        }
    }
}

TEST(DataModule, MissingFileAndFailedConnection) {
    QTemporaryDir dir;
    {
        // The folder is still empty here: a missing ayar.INI is reported apart from a target that
        // cannot be opened.
        Tdorek_data_frm dm;
        EXPECT_EQ(dm.DataModuleCreate(dir.path()), Tdorek_data_frm::Result::FileMissing);
    }
    {
        // An embedded database in a folder that does not exist cannot be opened.
        writeFile(dir.filePath("ayar.INI"), "\r\nno/such/folder/x\r\n");
        Tdorek_data_frm dm;
        EXPECT_EQ(dm.DataModuleCreate(dir.path()), Tdorek_data_frm::Result::ConnectFailed);
    }
    {
        writeFile(dir.filePath("ayar.INI"), "127.0.0.1:1\r\nmolbase\r\n");
        Tdorek_data_frm dm;
        EXPECT_EQ(dm.DataModuleCreate(dir.path()), Tdorek_data_frm::Result::ConnectFailed);
    }
}

// A new embedded database gets the schema and the installation rows on its first connect, and a
// second start changes nothing.
TEST(DataModule, NewEmbeddedDatabaseIsCreatedAndKept) {
    QTemporaryDir dir;
    writeFile(dir.filePath("ayar.INI"), "\r\n");
    // dm is destroyed at the end of each round, so the second start opens the file again instead
    // of reusing a connection. The exact counts of 1 then show that it added no second row.
    for (int start = 0; start < 2; ++start) {
        Tdorek_data_frm dm;
        ASSERT_EQ(dm.DataModuleCreate(dir.path()), Tdorek_data_frm::Result::Connected);
        Db &db = dm.data();
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q_SETUP").toInt(), 1);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q_IBM_ENT").toInt(), 1);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q_userkontrol").toInt(), 1);
        EXPECT_EQ(db.scalar("SELECT username FROM Q_userkontrol").toString(), "Admin");
        EXPECT_NE(db.scalar("SELECT pwd FROM Q_userkontrol").toString(), "Admin");
        EXPECT_GE(db.scalar("SELECT COUNT(*) FROM Q_CATEGORY WHERE CATEGORY = 'Yiyecek'").toInt(), 1);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q_CATEGORY WHERE CATEGORY = 'Yiyecek'").toInt(), 1);
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("molbase.db")));
}

TEST(DataModule, PostgresServerLine) {
    const auto pg = test::TestDatabase::pgServer();
    if (pg.host.isEmpty())
        GTEST_SKIP() << "MOLVET_TEST_PG not set";
    QTemporaryDir dir;
    writeFile(dir.filePath("ayar.INI"),
              QStringLiteral("%1:%2\r\n%3\r\n").arg(pg.host).arg(pg.port).arg(pg.database).toUtf8());
    Tdorek_data_frm dm;
    ASSERT_EQ(dm.DataModuleCreate(dir.path()), Tdorek_data_frm::Result::Connected);
    EXPECT_EQ(dm.data().connection().driverName(), "QPSQL");
    EXPECT_EQ(dm.data().scalar("SELECT COUNT(*) FROM Q_SETUP").toInt(), 1);
}

// An installed database is checked in one plain statement that writes nothing; a row that went missing
// is written again, and only that one.
TEST(Installation, RowsAreCheckedInOneStatementAndWhatIsMissingComesBack) {
    test::TestDatabase t;
    Db &db = t.db();
    const auto before = db.counts();
    Installation::ensureRows(db);
    EXPECT_EQ(db.counts().executed - before.executed, 1u);
    EXPECT_EQ(db.counts().prepared - before.prepared, 0u);

    const QString users = "SELECT COUNT(*) FROM Q_userkontrol";
    // The cases run one after another on the same database, so each relies on the rows removed
    // before it being back. kurtanim is emptied whole and has to come back with 3 rows.
    const struct {
        const char *removal;
        const char *count;
        int expected;
    } cases[] = {
        {"DELETE FROM Q_SETUP", "SELECT COUNT(*) FROM Q_SETUP", 1},
        {"DELETE FROM Q_IBM_ENT", "SELECT COUNT(*) FROM Q_IBM_ENT", 1},
        {"DELETE FROM Q_CATEGORY WHERE CATEGORY = 'Diğer'", "SELECT COUNT(*) FROM Q_CATEGORY WHERE CATEGORY = 'Diğer'",
         1},
        {"DELETE FROM kurtanim", "SELECT COUNT(*) FROM kurtanim", 3},
        {"DELETE FROM Q_userkontrol", "SELECT COUNT(*) FROM Q_userkontrol WHERE username = 'Admin'", 1},
    };
    for (const auto &c : cases) {
        db.exec(QString::fromUtf8(c.removal));
        const int usersBefore = db.scalar(users).toInt();
        Installation::ensureRows(db);
        EXPECT_EQ(db.scalar(QString::fromUtf8(c.count)).toInt(), c.expected) << c.removal;
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q_CATEGORY").toInt(), 3) << c.removal;
        // Left out after the users themselves were deleted: there the count goes from 0 to 1, as
        // Admin is written again. In the other cases no user may be added.
        if (usersBefore > 0) {
            EXPECT_EQ(db.scalar(users).toInt(), usersBefore) << c.removal;
        }
    }
}

TEST(Installation, ServiceCodeIsStoredOnlyAsSaltedHash) {
    test::TestDatabase t;
    Db &db = t.db();
    EXPECT_FALSE(Installation::isServiceCode(db, "1234567890")); // nothing set: nothing opens
    Installation::setServiceCode(db, "1234567890");
    EXPECT_TRUE(Installation::isServiceCode(db, "1234567890"));
    EXPECT_FALSE(Installation::isServiceCode(db, "1234567891"));
    EXPECT_FALSE(Installation::isServiceCode(db, ""));
    const QString stored = db.scalar("SELECT deger FROM Q_kurulum WHERE anahtar = 'servis_kodu'").toString();
    EXPECT_FALSE(stored.contains("1234567890"));
    Installation::setServiceCode(db, "1234567890");
    EXPECT_NE(db.scalar("SELECT deger FROM Q_kurulum WHERE anahtar = 'servis_kodu'").toString(), stored); // new salt
}

TEST(Keypad, EntryRules) {
    struct Case {
        const char *entry;
        const char *key;
        int limit;
        const char *result;
    };
    // A lone "0" is replaced by the key, so "0" and "5" give "5", but "." is added to it as "0.".
    // "12," takes no second decimal mark. At limit 5, "1234" still takes "5", then "12345" drops
    // "6"; at limit 1, "0" still becomes "9", since replacing it adds no length.
    const Case cases[] = {
        {"0", "0", 80, "0"},      {"0", "00", 80, "00"},     {"0", "5", 80, "5"},        {"0", ".", 80, "0."},
        {"", "7", 80, "7"},       {"", "0", 80, "0"},        {"12", "3", 80, "123"},     {"12,", ".", 80, "12,"},
        {"12", "00", 80, "1200"}, {"1234", "5", 5, "12345"}, {"12345", "6", 5, "12345"}, {"0", "9", 1, "9"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(keypad::press(c.entry, c.key, c.limit), c.result) << c.entry << " + " << c.key;
    // The first "9" replaces the "0", the next 79 fill the entry to 80, and the last 20 are
    // dropped.
    QString entry = "0";
    for (int i = 0; i < 100; ++i)
        entry = keypad::press(entry, "9", keypad::LoginLimit);
    EXPECT_EQ(entry.size(), 80);
    EXPECT_EQ(keypad::back("0"), "0");
    EXPECT_EQ(keypad::back("5"), "0");
    EXPECT_EQ(keypad::back("56"), "5");
    EXPECT_EQ(keypad::back(""), "0");
}

// The login window is shown before any window the user has not opened has done its work: the back
// office's windows exist, but their grids, charts and pages are not built yet.
TEST(Startup, LoginComesBeforeTheBackOfficeIsBuilt) {
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(test::loadSampleInto(dir.path()));
    StartupOptions options = test::sampleTill(dir.path());

    const QStringList heavy = {"ayarlar_frm",        "costwaste_frm", "kasaislem_frm", "caritanim_frm", "dash_frm",
                               "cariislemdetay_frm", "siparis_frm",   "merkez_frm",    "useredit_frm1"};
    QStringList existing, built;
    // Set up before runMolvet, which does not return while the login is open; the callback looks
    // at the windows from inside that wait.
    const auto login = test::whenModalShown([&](QWidget *window) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *molvet = qobject_cast<MolvetWindow *>(w); molvet && heavy.contains(molvet->objectName())) {
                existing << molvet->objectName();
                if (molvet->contentsBuilt())
                    built << molvet->objectName();
            }
        window->findChild<QPushButton *>("btnIptal")->click();
    });
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    EXPECT_EQ(runMolvet(*app, options), 0);
    // Sorted on both sides, as Qt promises no order for topLevelWidgets. Without comparing
    // existing, an empty built would also pass if the windows were missing altogether.
    existing.sort();
    QStringList expected = heavy;
    expected.sort();
    EXPECT_EQ(existing, expected);
    EXPECT_EQ(built, QStringList());
}
