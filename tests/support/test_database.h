#pragma once

#include "app/db/db.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace molvet::test {

// A fresh, empty database for one test: a temporary SQLite file, or, when MOLVET_TEST_PG names a
// server ("host:port/database"), a schema of its own on that PostgreSQL database, dropped afterwards.
class TestDatabase {
public:
    // withSchema: create every table and view (and the installation rows) at once.
    explicit TestDatabase(bool withSchema = true);
    ~TestDatabase();

    Db &db() { return *m_db; }
    bool isPostgres() const { return m_postgres; }
    // The SQLite file (empty on PostgreSQL).
    QString sqliteFile() const { return m_file; }
    // A further connection to the same database, as another terminal would have; owned by the caller
    // through its name (remove it with QSqlDatabase::removeDatabase after use).
    QSqlDatabase openAnother(const QString &connectionName) const;
    // The folder of this test's files (the SQLite database lives in it).
    QString dir() const { return m_dir.path(); }

    // The PostgreSQL server of the test run, parsed from MOLVET_TEST_PG; empty host when unset.
    struct PgServer {
        QString host;
        int port = 0;
        QString database;
        QString user;
    };
    static PgServer pgServer();

private:
    QTemporaryDir m_dir;
    bool m_postgres = false;
    QString m_file;
    QString m_schemaName;
    QString m_connection;
    std::unique_ptr<Db> m_db;
};

} // namespace molvet::test
