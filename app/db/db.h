#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace molvet {

class Dialect;
class Db;
class SqliteWrites;

// A line link on its way from the counters (Db::lineLinkLater()).
class PendingNumber {
public:
    PendingNumber() = default;
    PendingNumber(PendingNumber &&) = default;
    PendingNumber &operator=(PendingNumber &&) = default;
    PendingNumber(const PendingNumber &) = delete;
    PendingNumber &operator=(const PendingNumber &) = delete;
    // A number never fetched is still waited for, so that the numbers a connection takes come in the
    // order it asked for them; it is a gap.
    ~PendingNumber();

    // The number, waiting for it while it is still on its way; throws the DbError of its statement.
    // Called once.
    double get();

    struct State;

private:
    friend class Db;
    // Waits until the number is there and adds what its statement cost to the asking handle's counts
    // (once, however often it is called).
    State &wait();
    std::shared_ptr<State> m_state;
    Db *m_db = nullptr;
};

// A statement that failed. Windows let it reach the standard error box; logic never swallows it.
class DbError : public std::runtime_error {
public:
    // code: the driver's own error code (SQLite's result code, PostgreSQL's SQLSTATE), when known.
    DbError(const QString &statement, const QString &message, const QString &code = {});
    const QString &statement() const { return m_statement; }
    const QString &message() const { return m_message; }
    const QString &code() const { return m_code; }

private:
    QString m_statement;
    QString m_message;
    QString m_code;
};

// The one handle every window and routine uses for the point-of-sale database. Values are always
// bound, never spliced into the statement text (values held as text go through bind.h first);
// failures throw DbError, whose message never repeats a bound value. A connection the server has
// dropped is opened again by the next statement outside a transaction; a transaction that lost it
// fails once.
class Db {
public:
    explicit Db(const QSqlDatabase &connection);
    ~Db();
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    QSqlDatabase &connection() { return m_db; }
    const Dialect &dialect() const { return *m_dialect; }
    bool isSqlite() const;

    // Positional '?' placeholders. A statement with values is prepared once per connection and reused
    // (keyed by its text), except one that returns rows to the caller (a SELECT or a RETURNING): the
    // caller may keep reading it, so it gets a statement of its own. Reads go through rows()/scalar().
    QSqlQuery exec(const QString &sql, const QVariantList &values = {});
    // Named ':name' placeholders.
    QSqlQuery exec(const QString &sql, const QVariantMap &values);

    // Every row of a result, read whole: the statement is finished before it returns, so no read stays
    // open on the connection (an open read on SQLite keeps seeing the database as it was). Prepared
    // once per connection and reused.
    QList<QSqlRecord> rows(const QString &sql, const QVariantList &values = {});

    // Each row of a result handed to fn as the query standing on it (read its values by position), without
    // a record per row: for reads of many rows whose columns the caller knows. fn runs no statement on this
    // handle. Prepared once per connection, like rows(); finished before it returns.
    void forEachRow(const QString &sql, const QVariantList &values, const std::function<void(const QSqlQuery &)> &fn);

    // A write that returns no rows, as exec() runs it; inside a transaction on the embedded file its values
    // are bound through SQLite's own interface (SqliteWrites), which for a wide insert of many rows costs
    // a fraction of Qt's binding. Prepared once per connection.
    void write(const QString &sql, const QVariantList &values);

    // First column of the first row, or an invalid QVariant when there is no row. Prepared once per
    // connection, like rows().
    QVariant scalar(const QString &sql, const QVariantList &values = {});

    // Runs fn in one transaction: commits when it returns, rolls back and rethrows when it throws.
    // Nested calls join the outer transaction. On SQLite the write lock is taken at the start, so
    // two programs on one file never dead-lock on upgrading a read.
    void transaction(const std::function<void()> &fn);
    bool inTransaction() const { return m_depth > 0; }

    // Line-link counter: the next Q_SETUP.SILME_NO, handed out once across terminals. On PostgreSQL it is
    // taken in a transaction of its own (on a second connection when a transaction is open), so an
    // operation still open on one terminal never keeps another waiting for its number; a number taken
    // by an operation that then rolls back is a gap, never handed out again. On the embedded file (one
    // writer at a time anyway) it joins the open transaction.
    double nextLineLink();
    // The same number, taken while the caller goes on: on PostgreSQL inside a transaction the counters'
    // connection takes it while this one runs the operation's next statements, and get() gives it
    // (waiting for it only when it is not there yet). Elsewhere it is taken at once, as nextLineLink().
    PendingNumber lineLinkLater();
    // Bill number: one more than the highest ever handed out (the high-water mark Q_SETUP.ADISYON_NO) or
    // stored in Q_adisyon, reserved by its placeholder row (in the open transaction, when there is one).
    // The mark moves in a transaction of its own as the line link does, so it never moves back, and it
    // is held for one statement only.
    double allocateBillNumber();

    // What reached the driver since the connection was handed over: statements run (transaction
    // boundaries included) and statements prepared. Tests and benchmarks count with it.
    struct Counts {
        quint64 executed = 0;
        quint64 prepared = 0;
    };
    const Counts &counts() const { return m_counts; }

private:
    friend class PendingNumber;
    enum class Reuse { Cached, Own };
    void configure(QSqlQuery &query) const;
    // Prepares (when bind is set), binds and runs one statement; see the connection rule in db.cpp.
    QSqlQuery run(const QString &sql, const std::function<void(QSqlQuery &)> &bind, bool repeatable,
                  Reuse reuse = Reuse::Own);
    QSqlQuery execBound(const QString &sql, const QVariantList &values, Reuse reuse);
    // The values as both databases store them alike (see "Values bound" in db.cpp); throws DbError for a
    // value one of them cannot store.
    QVariantList storableValues(const QString &sql, const QVariantList &values);
    // The column each '?' of a write stands for and its kind (ColumnKind in db.cpp), read once per
    // statement.
    const QList<std::pair<int, QString>> &placeholderKinds(const QString &sql);
    int columnKind(const QString &table, const QString &column);
    void dropStatements();
    bool connectionLost(const QSqlError &error);
    void reopen(const QString &sql, const QSqlError &cause);
    // A counter of Q_SETUP: the UPDATE that moves it and returns its new value; for the embedded file
    // inside a transaction, the same UPDATE without RETURNING and the read of what it wrote (SQLite
    // builds a table in memory for every RETURNING, and its allocation and release cost more than the
    // read does). `what` names it in errors.
    struct Counter {
        QString returning, move, read, what;
        Counter(const QString &table, const QString &column, const QString &next);
    };
    // Moves a counter and returns its new value: outside a transaction in its one UPDATE ... RETURNING,
    // which commits at once (see nextLineLink()); throws DbError when the row is missing.
    QVariant takeNumber(const Counter &counter);
    // Hands a counter's statement to the counters' connection (PostgreSQL, inside a transaction) and
    // returns at once.
    PendingNumber takeNumberLater(const Counter &counter);
    static const Counter &lineLinkCounter();
    // PostgreSQL's counters: a connection of their own in a thread of their own, started at first use.
    class CounterThread;
    CounterThread &counterThread();

    QSqlDatabase m_db;
    QString m_searchPath;
    std::unique_ptr<Dialect> m_dialect;
    int m_depth = 0;
    // Prepared statements of this connection by their text; dropped with the connection and after a
    // change of the schema (PostgreSQL refuses a prepared plan whose tables changed shape).
    QHash<QString, QSqlQuery> m_statements;
    // What placeholderKinds() and columnKind() have read, dropped with the statements.
    QHash<QString, QList<std::pair<int, QString>>> m_placeholderKinds;
    QHash<QString, QHash<QString, int>> m_columnKinds;
    Counts m_counts;
    std::unique_ptr<CounterThread> m_counterThread;
    // The embedded file's writes through SQLite itself (write()), made at first use; let go before the
    // connection.
    std::unique_ptr<SqliteWrites> m_sqliteWrites;
};

} // namespace molvet
