#include "db.h"

#include "dialect.h"

#include <QSqlError>
#include <QSqlRecord>

namespace molvet {

namespace {
// Values as both databases store them: flags as 0/1, a date and time as local "yyyy-MM-dd HH:mm:ss"
// text (compared as text by SQLite, read as a local timestamp by PostgreSQL, never shifted to UTC).
QVariant storable(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return value;
    }
}
} // namespace

DbError::DbError(const QString &statement, const QString &message)
    : std::runtime_error((message + QStringLiteral(" [") + statement + QStringLiteral("]")).toStdString()),
      m_statement(statement), m_message(message) {}

Db::Db(const QSqlDatabase &connection) : m_db(connection), m_dialect(Dialect::forDriver(connection.driverName())) {}

Db::~Db() = default;

bool Db::isSqlite() const {
    return m_dialect->isSqlite();
}

void Db::configure(QSqlQuery &query) const {
    // SQLite steps through a forward-only result without copying it. PostgreSQL's driver reads a
    // forward-only result row by row and drops the rest when the next statement runs on the same
    // connection, so there every result is read whole.
    query.setForwardOnly(isSqlite());
}

QList<QSqlRecord> Db::rows(const QString &sql, const QVariantList &values) {
    QList<QSqlRecord> out;
    QSqlQuery query = exec(sql, values);
    while (query.next())
        out << query.record();
    query.finish();
    return out;
}

QSqlQuery Db::prepare(const QString &sql) {
    QSqlQuery query(m_db);
    configure(query);
    if (!query.prepare(sql))
        throw DbError(sql, query.lastError().text());
    return query;
}

void Db::run(QSqlQuery &query, const QString &sql) {
    if (!query.exec())
        throw DbError(sql, query.lastError().text());
}

QSqlQuery Db::exec(const QString &sql, const QVariantList &values) {
    if (values.isEmpty()) {
        // Without values there is nothing to bind; PostgreSQL cannot prepare DDL anyway.
        QSqlQuery query(m_db);
        configure(query);
        if (!query.exec(sql))
            throw DbError(sql, query.lastError().text());
        return query;
    }
    QSqlQuery query = prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, storable(values.at(i)));
    run(query, sql);
    return query;
}

QSqlQuery Db::exec(const QString &sql, const QVariantMap &values) {
    QSqlQuery query = prepare(sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), storable(it.value()));
    run(query, sql);
    return query;
}

QVariant Db::scalar(const QString &sql, const QVariantList &values) {
    QSqlQuery query = exec(sql, values);
    return query.next() ? query.value(0) : QVariant();
}

void Db::transaction(const std::function<void()> &fn) {
    if (m_depth > 0) {
        ++m_depth;
        try {
            fn();
        } catch (...) {
            --m_depth;
            throw;
        }
        --m_depth;
        return;
    }
    // Plain statements, not QSqlDatabase::transaction(): SQLite needs BEGIN IMMEDIATE.
    QSqlQuery begin(m_db);
    if (!begin.exec(m_dialect->beginTransaction()))
        throw DbError(m_dialect->beginTransaction(), begin.lastError().text());
    m_depth = 1;
    try {
        fn();
    } catch (...) {
        m_depth = 0;
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    m_depth = 0;
    QSqlQuery commit(m_db);
    if (!commit.exec(QStringLiteral("COMMIT"))) {
        const QString text = commit.lastError().text();
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        throw DbError(QStringLiteral("COMMIT"), text);
    }
}

double Db::nextLineLink() {
    // One statement increments and returns: no other terminal can read the same value.
    QVariant value;
    transaction(
        [&] { value = scalar(QStringLiteral("UPDATE Q_SETUP SET SILME_NO = SILME_NO + 1 RETURNING SILME_NO")); });
    if (!value.isValid())
        throw DbError(QStringLiteral("Q_SETUP.SILME_NO"), QStringLiteral("Q_SETUP satırı yok"));
    return value.toDouble();
}

double Db::allocateBillNumber() {
    QVariant value;
    transaction([&] {
        m_dialect->lockTable(*this, QStringLiteral("Q_adisyon"));
        value = scalar(QStringLiteral("INSERT INTO Q_adisyon (adisyon) "
                                      "SELECT COALESCE(MAX(adisyon), 0) + 1 FROM Q_adisyon RETURNING adisyon"));
    });
    return value.toDouble();
}

} // namespace molvet
