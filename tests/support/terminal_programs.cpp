/*
 * Runs several copies of one program side by side against the test's database and collects what
 * they print. The database is passed as one string, a file path or a pg: address that ends in the
 * schema in use; the start signal is a file that appears once the waits for the processes to start
 * are over.
 */
#include "support/terminal_programs.h"

#include "app/db/db.h"
#include "support/test_database.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace molvet::test {

QString probeTarget(const TestDatabase &database, Db &db) {
    if (!database.isPostgres())
        return database.sqliteFile();
    const TestDatabase::PgServer pg = TestDatabase::pgServer();
    return QStringLiteral("pg:%1:%2/%3/%4")
        .arg(pg.host)
        .arg(pg.port)
        .arg(pg.database, db.scalar(QStringLiteral("SELECT current_schema()")).toString());
}

QList<QByteArray> runTerminalPrograms(const QString &program, const QList<QStringList> &arguments, const QString &go,
                                      int finishMs, const QString &workingDirectory) {
    std::vector<std::unique_ptr<QProcess>> programs;
    for (const QStringList &args : arguments) {
        programs.push_back(std::make_unique<QProcess>());
        if (!workingDirectory.isEmpty())
            programs.back()->setWorkingDirectory(workingDirectory);
        programs.back()->start(program, args);
    }
    for (auto &p : programs)
        EXPECT_TRUE(p->waitForStarted(30000));
    QFile(go).open(QIODevice::WriteOnly);
    QList<QByteArray> printed;
    for (auto &p : programs) {
        // The waits run one after the other and finishMs starts anew for each program, so three
        // programs may take up to three times that long.
        EXPECT_TRUE(p->waitForFinished(finishMs));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        printed << p->readAllStandardOutput();
    }
    return printed;
}

} // namespace molvet::test
