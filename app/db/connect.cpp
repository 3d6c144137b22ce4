#include "connect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace molvet {

QSqlDatabase openSqlite(const QString &file, const QString &connectionName) {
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
