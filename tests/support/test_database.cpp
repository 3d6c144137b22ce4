/*
 * Gives a test a database of its own, on PostgreSQL or SQLite depending on an environment
 * variable, and cleans it up afterwards. Connection and schema names are made from the process id
 * and a counter, so that test programs running side by side get different ones. The constructor
 * opens the connection, wraps it in Db and may create the schema; further connections reach the
 * same data through the stored file path or schema name.
 */
#include "test_database.h"

#include "app/db/connect.h"
#include "app/install.h"
#include "schema/schema.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace molvet::test {

namespace {
QAtomicInt g_counter;

QString uniqueName(const QString &prefix) {
    return QStringLiteral("%1_%2_%3")
        .arg(prefix)
        .arg(QCoreApplication::applicationPid())
        .arg(g_counter.fetchAndAddRelaxed(1));
}
} // namespace

TestDatabase::PgServer TestDatabase::pgServer() {
    PgServer server;
    const QString spec = qEnvironmentVariable("MOLVET_TEST_PG");
    if (spec.isEmpty())
        return server;
    const int slash = spec.indexOf(QLatin1Char('/'));
    // Without a slash the whole text is host and port: "db:5433" gives host db, port 5433 and
    // database molvet_test, while "db/x" gives port 5432 and database x.
    const QString hostPort = slash >= 0 ? spec.left(slash) : spec;
    server.database = slash >= 0 ? spec.mid(slash + 1) : QStringLiteral("molvet_test");
    const int colon = hostPort.lastIndexOf(QLatin1Char(':'));
    server.host = colon >= 0 ? hostPort.left(colon) : hostPort;
    server.port = colon >= 0 ? hostPort.mid(colon + 1).toInt() : 5432;
    server.user = qEnvironmentVariable("MOLVET_TEST_PG_USER", QStringLiteral("mol"));
    return server;
}

TestDatabase::TestDatabase(bool withSchema) {
    const PgServer pg = pgServer();
    m_postgres = !pg.host.isEmpty();
    m_connection = uniqueName(QStringLiteral("test"));
    QSqlDatabase connection;
    if (m_postgres) {
        m_schemaName = uniqueName(QStringLiteral("t")).toLower();
        connection = openPostgres(pg.host, pg.port, pg.database, pg.user, m_connection);
        if (!connection.isOpen())
            throw std::runtime_error("PostgreSQL: " + connection.lastError().text().toStdString());
        QSqlQuery q(connection);
        // search_path belongs to one connection, which is why openAnother sets it again for its
        // own.
        if (!q.exec(QStringLiteral("CREATE SCHEMA %1").arg(m_schemaName)) ||
            !q.exec(QStringLiteral("SET search_path TO %1").arg(m_schemaName)))
            throw std::runtime_error("PostgreSQL: " + q.lastError().text().toStdString());
    } else {
        m_file = m_dir.filePath(QStringLiteral("molbase.db"));
        connection = openSqlite(m_file, m_connection);
        if (!connection.isOpen())
            throw std::runtime_error("SQLite: " + connection.lastError().text().toStdString());
    }
    m_db = std::make_unique<Db>(connection);
    if (withSchema) {
        Schema::ensure(*m_db);
        Installation::ensureRows(*m_db);
    }
}

TestDatabase::~TestDatabase() {
    if (m_postgres && m_db)
        QSqlQuery(m_db->connection()).exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_schemaName));
    // Db holds the connection, so it goes first: removeDatabase expects that no QSqlDatabase or
    // query still uses the name. The false below keeps database() from reopening a closed
    // connection.
    m_db.reset();
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase TestDatabase::openAnother(const QString &connectionName) const {
    if (!m_postgres)
        return openSqlite(m_file, connectionName);
    const PgServer pg = pgServer();
    QSqlDatabase connection = openPostgres(pg.host, pg.port, pg.database, pg.user, connectionName);
    QSqlQuery(connection).exec(QStringLiteral("SET search_path TO %1").arg(m_schemaName));
    return connection;
}

} // namespace molvet::test
