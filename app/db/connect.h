#pragma once

#include <QSqlDatabase>
#include <QString>

namespace molvet {

// Opens the embedded database file: WAL journal and a busy timeout, so several programs on one
// machine share it; a file that does not exist is created with mode 0600. Returns an open connection, or a closed one
// with lastError() set.
QSqlDatabase openSqlite(const QString &file, const QString &connectionName);

// Opens a PostgreSQL database. The password comes from the standard client settings
// (PGPASSWORD or the password file), never from the program.
QSqlDatabase openPostgres(const QString &host, int port, const QString &database, const QString &user,
                          const QString &connectionName);

} // namespace molvet
