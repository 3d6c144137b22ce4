#include "db.h"

#include "dialect.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QTime>

namespace molvet {

namespace {
// Values as both databases store them, the one place where a bound value is converted: flags as 0/1,
// a day as "yyyy-MM-dd", a time of day as "HH:mm:ss", a date and time as local "yyyy-MM-dd HH:mm:ss"
// text (compared as text by SQLite, read as a local timestamp by PostgreSQL, never shifted to UTC).
// Values held as text are given their column's type by the helpers of bind.h before they get here.
QVariant storable(const QVariant &value) {
    const auto textOrNull = [](bool valid, const QString &text) {
        return valid ? QVariant(text) : QVariant(QMetaType::fromType<QString>());
    };
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QDate:
        return textOrNull(value.toDate().isValid(), value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QTime:
        return textOrNull(value.toTime().isValid(), value.toTime().toString(QStringLiteral("HH:mm:ss")));
    case QMetaType::QDateTime:
        return textOrNull(value.toDateTime().isValid(),
                          value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    default:
        return value;
    }
}

// The text of a failed statement's error as the program shows and logs it. PostgreSQL repeats the
// offending values in its DETAIL and CONTEXT lines ("Key (pwd)=(2222) already exists", "Failing row
// contains ...") and in input-syntax errors, and quotes the statement with its values ("LINE 1: EXECUTE
// ... ('2222')"); a value may be a user's code, so those parts never leave
// this function. Never empty: a lost connection can come without any text.
QString describe(const QSqlError &error) {
    static const QRegularExpression lineQuote(QStringLiteral("^LINE \\d+:"));
    static const QRegularExpression quotedValue(QStringLiteral(R"(((?:invalid input|value too long)[^:\n]*): .*)"));
    QStringList kept;
    const QString all = error.databaseText() + QLatin1Char('\n') + error.driverText();
    for (QString line : all.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line == QLatin1String("^") || line.startsWith(QLatin1String("DETAIL:")) ||
            line.startsWith(QLatin1String("CONTEXT:")) || lineQuote.match(line).hasMatch())
            continue;
        line.replace(quotedValue, QStringLiteral("\\1"));
        kept << line;
    }
    const QString text = kept.join(QLatin1Char(' '));
    return text.isEmpty() ? QStringLiteral("Veritabanı bağlantısı yok") : text;
}

// A statement that only reads can be run again without effect.
bool readsOnly(const QString &sql) {
    const QString s = sql.trimmed();
    return s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
           !s.contains(QLatin1String(" INTO "), Qt::CaseInsensitive) &&
           !s.contains(QLatin1String("FOR UPDATE"), Qt::CaseInsensitive);
}
} // namespace

DbError::DbError(const QString &statement, const QString &message)
    : std::runtime_error((message + QStringLiteral(" [") + statement + QStringLiteral("]")).toStdString()),
      m_statement(statement), m_message(message) {}

Db::Db(const QSqlDatabase &connection) : m_db(connection), m_dialect(Dialect::forDriver(connection.driverName())) {
    if (!isSqlite() && m_db.isOpen()) {
        // Kept so that a connection opened again finds the same tables.
        QSqlQuery q(m_db);
        if (q.exec(QStringLiteral("SELECT current_setting('search_path')")) && q.next())
            m_searchPath = q.value(0).toString();
    }
}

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

bool Db::connectionLost(const QSqlError &error) {
    if (isSqlite())
        return false; // a file does not go away under an open connection
    if (!m_db.isOpen() || error.type() == QSqlError::ConnectionError)
        return true;
    QSqlQuery probe(m_db);
    return !probe.exec(QStringLiteral("SELECT 1"));
}

void Db::reopen(const QString &sql, const QSqlError &cause) {
    m_db.close();
    if (!m_db.open())
        throw DbError(sql, describe(cause) + QStringLiteral(" / ") + describe(m_db.lastError()));
    if (!m_searchPath.isEmpty()) {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT set_config('search_path', ?, false)"));
        q.addBindValue(m_searchPath);
        q.exec();
    }
}

QSqlQuery Db::run(const QString &sql, const std::function<void(QSqlQuery &)> &bind, bool repeatable) {
    for (int attempt = 0;; ++attempt) {
        QSqlQuery query(m_db);
        configure(query);
        bool executed = false;
        bool ok;
        if (!bind) {
            executed = true;
            ok = query.exec(sql);
        } else if ((ok = query.prepare(sql))) {
            bind(query);
            executed = true;
            ok = query.exec();
        }
        if (ok)
            return query;
        const QSqlError error = query.lastError();
        // A connection the server dropped (a restart, an ended session) is opened again by the next
        // statement outside a transaction. The statement runs once more when it cannot have had an
        // effect: it failed before it was sent, it only reads, or it opens a transaction. A
        // transaction that lost its connection has lost its work: it fails, and the next statement
        // opens the connection again.
        if (attempt == 0 && m_depth == 0 && connectionLost(error)) {
            reopen(sql, error);
            if (!executed || repeatable || readsOnly(sql))
                continue;
        }
        throw DbError(sql, describe(error));
    }
}

QSqlQuery Db::exec(const QString &sql, const QVariantList &values) {
    // Without values there is nothing to bind; PostgreSQL cannot prepare DDL anyway.
    if (values.isEmpty())
        return run(sql, {}, false);
    return run(
        sql,
        [&](QSqlQuery &query) {
            for (int i = 0; i < values.size(); ++i)
                query.bindValue(i, storable(values.at(i)));
        },
        false);
}

QSqlQuery Db::exec(const QString &sql, const QVariantMap &values) {
    return run(
        sql,
        [&](QSqlQuery &query) {
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                query.bindValue(QLatin1Char(':') + it.key(), storable(it.value()));
        },
        false);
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
    // Plain statements, not QSqlDatabase::transaction(): SQLite needs BEGIN IMMEDIATE. Opening the
    // transaction is the statement that finds a lost connection and opens it again.
    run(m_dialect->beginTransaction(), {}, true);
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
        const QString text = describe(commit.lastError());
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
