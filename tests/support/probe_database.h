#pragma once
// The database a terminal program of a test (the *_probe programs) works on, as its test hands it over:
// an SQLite file, or "pg:<host>:<port>/<database>/<schema>" on the PostgreSQL server.
#include "app/db/connect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace molvet::test {

// The connection name; not open when the target cannot be read or the server refuses.
inline QSqlDatabase openProbeDatabase(const QString &target, const QString &name) {
    if (!target.startsWith(QLatin1String("pg:")))
        return openSqlite(target, name);
    const QStringList parts = target.mid(3).split(QLatin1Char('/'));
    if (parts.size() != 3)
        return {};
    const QStringList hostPort = parts.at(0).split(QLatin1Char(':'));
    QSqlDatabase db = openPostgres(hostPort.value(0), hostPort.value(1).toInt(), parts.at(1),
                                   qEnvironmentVariable("MOLVET_TEST_PG_USER", QStringLiteral("mol")), name);
    if (db.isOpen())
        QSqlQuery(db).exec(QStringLiteral("SET search_path TO %1").arg(parts.at(2)));
    return db;
}

} // namespace molvet::test
