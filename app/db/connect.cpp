#include "connect.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <fcntl.h>
#include <unistd.h>

namespace molvet {

QSqlDatabase openSqlite(const QString &file, const QString &connectionName) {
    // A new database file is readable by its owner only: it holds the users' codes. SQLite gives its
    // journal files the mode of the database file, so an installation that shares the file with a
    // group (0660) keeps that too.
    if (!file.isEmpty() && !file.startsWith(QLatin1Char(':'))) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        return db;
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    return db;
}

QSqlDatabase openPostgres(const QString &host, int port, const QString &database, const QString &user,
                          const QString &connectionName) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(host);
    if (port > 0)
        db.setPort(port);
    // An empty name leaves the choice to the server: the user's default database.
    if (!database.isEmpty())
        db.setDatabaseName(database);
    db.setUserName(user);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    db.open();
    return db;
}

} // namespace molvet
