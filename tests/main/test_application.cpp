// The standard error box's texts: a full disk told as such in Turkish, whichever side ran out of
// space, with the driver's text below it; other failures by their own text.
#include "app/db/db.h"
#include "app/printer.h"
#include "main/application.h"

#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace molvet;

// SQLite at the end of its room: a database that may grow no further answers SQLITE_FULL, as a full
// file system does.
TEST(ErrorText, FullDatabaseFileIsToldAsAFullDisk) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = QStringLiteral("full_disk");
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        connection.setDatabaseName(dir.filePath(QStringLiteral("full.db")));
        ASSERT_TRUE(connection.open());
        Db db(connection);
        db.exec(QStringLiteral("CREATE TABLE filler (t TEXT)"));
        db.exec(QStringLiteral("PRAGMA max_page_count = 4"));
        try {
            for (int i = 0; i < 100; ++i)
                db.exec(QStringLiteral("INSERT INTO filler (t) VALUES (?)"), {QString(4000, QLatin1Char('x'))});
            FAIL() << "the database kept growing";
        } catch (const DbError &e) {
            EXPECT_EQ(e.code(), QStringLiteral("13"));
            EXPECT_TRUE(errorText(e).startsWith(DiskFullText)) << errorText(e).toStdString();
            // The driver's own words stay as the detail.
            EXPECT_TRUE(errorText(e).endsWith(e.message()));
        }
    }
    QSqlDatabase::removeDatabase(name);
}

TEST(ErrorText, FullDiskCodesOfBothDatabasesAndTheSpoolFile) {
    struct Case {
        const char *code;
        const char *message;
        bool full;
    };
    const Case cases[] = {
        {"13", "database or disk is full", true},
        {"4874", "disk I/O error Unable to execute statement", true},
        {"53100", "could not extend file: No space left on device", true},
        {"", "database or disk is full Unable to fetch row", true},
        {"23505", "duplicate key value violates unique constraint", false},
        {"778", "disk I/O error", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const DbError e(QStringLiteral("INSERT"), QString::fromLatin1(c.message), QString::fromLatin1(c.code));
        const QString expected = c.full ? DiskFullText + QStringLiteral("\n\n") + QString::fromLatin1(c.message)
                                        : QString::fromLatin1(c.message);
        EXPECT_EQ(errorText(e), expected);
    }
    const SpoolFileError full(QStringLiteral("/spool/c350.txt"), QStringLiteral("No space left on device"));
    EXPECT_TRUE(errorText(full).startsWith(DiskFullText));
    EXPECT_TRUE(errorText(full).contains(QLatin1String("c350.txt")));
    const SpoolFileError readOnly(QStringLiteral("/spool/c350.txt"), QStringLiteral("Permission denied"));
    EXPECT_EQ(errorText(readOnly), readOnly.message());
}
