#include "db.h"
#include "sqlite_writes.h"

#include "dialect.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QTime>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace molvet {

namespace {
// Values as both databases store them, the one place where a bound value is converted: flags as 0/1,
// a day as "yyyy-MM-dd", a time of day as "HH:mm:ss", a date and time as local "yyyy-MM-dd HH:mm:ss"
// text (compared as text by SQLite, read as a local timestamp by PostgreSQL, never shifted to UTC).
// Values held as text are given their column's type by the helpers of bind.h before they get here.
// The day and time texts written digit by digit: a bound period takes several of them per statement,
// and a format string is parsed anew at every call. A year outside 0-9999 goes through the format.
void putDigits(QChar *&at, int value, int width) {
    for (int i = width - 1; i >= 0; --i, value /= 10)
        at[i] = QChar(u'0' + value % 10);
    at += width;
}

void putDay(QChar *&at, QDate day) {
    int year = 0, month = 0, dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    putDigits(at, year, 4);
    *at++ = u'-';
    putDigits(at, month, 2);
    *at++ = u'-';
    putDigits(at, dayOfMonth, 2);
}

void putTime(QChar *&at, QTime time) {
    putDigits(at, time.hour(), 2);
    *at++ = u':';
    putDigits(at, time.minute(), 2);
    *at++ = u':';
    putDigits(at, time.second(), 2);
}

bool plainYear(QDate day) {
    return day.year() >= 0 && day.year() <= 9999;
}

QString dayText(QDate day) {
    if (!plainYear(day))
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    QString text(10, Qt::Uninitialized);
    QChar *at = text.data();
    putDay(at, day);
    return text;
}

QString timeText(QTime time) {
    QString text(8, Qt::Uninitialized);
    QChar *at = text.data();
    putTime(at, time);
    return text;
}

QString dateTimeText(const QDateTime &dateTime) {
    const QDate day = dateTime.date();
    if (!plainYear(day))
        return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QString text(19, Qt::Uninitialized);
    QChar *at = text.data();
    putDay(at, day);
    *at++ = u' ';
    putTime(at, dateTime.time());
    return text;
}

QVariant storable(const QVariant &value) {
    const auto textOrNull = [](bool valid, const auto &text) {
        return valid ? QVariant(text()) : QVariant(QMetaType::fromType<QString>());
    };
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QDate: {
        const QDate day = value.toDate();
        return textOrNull(day.isValid(), [&] { return dayText(day); });
    }
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        return textOrNull(time.isValid(), [&] { return timeText(time); });
    }
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        return textOrNull(dateTime.isValid(), [&] { return dateTimeText(dateTime); });
    }
    default:
        return value;
    }
}

// Binds positional values.
std::function<void(QSqlQuery &)> binder(const QVariantList &values) {
    return [values](QSqlQuery &query) {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, storable(values.at(i)));
    };
}

// Values bound: what one database would store and the other refuse is settled here, alike on both.
//  - A text holding a NUL character is refused (PostgreSQL cannot store one, SQLite would).
//  - A text bound into a number column of an INSERT's VALUES list or an UPDATE's "column = ?" is
//    converted as bind::number reads a text: "" is 0, "True"/"False" are 1/0, "2,5" is 2.5; a text
//    that is no number ("abc", "1e309") is refused, as is a fraction for a whole-number column
//    (SQLite would store the text or the fraction, PostgreSQL refuses it). A double that is not
//    finite is refused for a number column.
enum ColumnKind { OtherColumn, WholeColumn, RealColumn };

const QString NoNumberCode = QStringLiteral("22P02");

int kindOfType(const QString &declared) {
    static const QRegularExpression whole(QStringLiteral(R"(\b(INT|INTEGER|BIGINT|SMALLINT|INT2|INT4|INT8)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression real(QStringLiteral(R"(\b(DOUBLE|REAL|FLOAT|FLOAT4|FLOAT8|NUMERIC|DECIMAL)\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (whole.match(declared).hasMatch())
        return WholeColumn;
    if (real.match(declared).hasMatch())
        return RealColumn;
    return OtherColumn;
}

// The positions of the '?' placeholders outside quoted texts and names.
QList<qsizetype> placeholders(const QString &sql) {
    QList<qsizetype> out;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            out << i;
        }
    }
    return out;
}

void refuseUnstorableText(const QString &sql, const QVariant &value) {
    if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(0)))
        throw DbError(sql, QStringLiteral("Metin yazılamayan bir karakter (NUL) içeriyor"), QStringLiteral("22021"));
}

QVariant numberFor(const QString &sql, const QString &column, int kind, const QVariant &value) {
    const auto refuse = [&] {
        throw DbError(sql, QStringLiteral("'%1' sütunu bir sayı bekliyor; verilen değer bir sayı değil").arg(column),
                      NoNumberCode);
    };
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        if (!std::isfinite(value.toDouble()))
            refuse();
        return value;
    }
    if (value.typeId() != QMetaType::QString || value.isNull())
        return value;
    QString text = value.toString().trimmed();
    double number = 0;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        number = 1;
    } else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text.isEmpty()) {
        number = 0;
    } else {
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        number = text.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            refuse();
    }
    if (kind == WholeColumn) {
        if (number != std::floor(number) || std::fabs(number) > 9.0e15)
            refuse();
        return qlonglong(number);
    }
    return number;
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
// A second handle on a prepared statement of the cache; both see one result. Qt marks copying a query
// deprecated for that reason: the cache hands a handle out only where nobody else reads the result
// (a write) or where its reader reads it whole at once (rows(), scalar()).
QSqlQuery shared(const QSqlQuery &query) {
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return QSqlQuery(query);
    QT_WARNING_POP
}

// A statement whose rows go back to the caller of exec(): it gets its own statement, since the caller
// may still be reading it when the same text runs again.
bool returnsRows(const QString &sql) {
    const QString s = sql.trimmed();
    return s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
           s.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive) ||
           s.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive);
}

bool changesSchema(const QString &sql) {
    const QString s = sql.trimmed();
    return s.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive) ||
           s.startsWith(QLatin1String("DROP"), Qt::CaseInsensitive) ||
           s.startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive);
}

// PostgreSQL's "operator intervention" class: the server ended the session (shutdown, restart); what
// was in flight was rolled back and what came after was never run.
bool endedByServer(const QSqlError &error) {
    return error.nativeErrorCode().startsWith(QLatin1String("57P0"));
}

bool readsOnly(const QString &sql) {
    const QString s = sql.trimmed();
    return s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
           !s.contains(QLatin1String(" INTO "), Qt::CaseInsensitive) &&
           !s.contains(QLatin1String("FOR UPDATE"), Qt::CaseInsensitive);
}
} // namespace

DbError::DbError(const QString &statement, const QString &message, const QString &code)
    : std::runtime_error((message + QStringLiteral(" [") + statement + QStringLiteral("]")).toStdString()),
      m_statement(statement), m_message(message), m_code(code) {}

const QList<std::pair<int, QString>> &Db::placeholderKinds(const QString &sql) {
    if (const auto found = m_placeholderKinds.constFind(sql); found != m_placeholderKinds.constEnd())
        return *found;
    static const QRegularExpression insert(
        QStringLiteral(R"(^\s*INSERT\s+INTO\s+([A-Za-z_]\w*)\s*\(([^()]*)\)\s*VALUES\s*\()"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression update(QStringLiteral(R"(^\s*UPDATE\s+([A-Za-z_]\w*)\s+SET\s)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression assigned(QStringLiteral(R"(([A-Za-z_]\w*)\s*=\s*$)"));
    const QList<qsizetype> marks = placeholders(sql);
    QList<std::pair<int, QString>> kinds(marks.size(), {OtherColumn, QString()});
    if (const QRegularExpressionMatch m = insert.match(sql); m.hasMatch()) {
        const QStringList columns = m.captured(2).split(QLatin1Char(','));
        // The VALUES items up to the list's closing parenthesis; an item that is a lone '?' takes
        // its column's kind.
        qsizetype item = 0;
        int depth = 0;
        qsizetype start = m.capturedEnd(0);
        int mark = 0;
        while (mark < marks.size() && marks[mark] < start)
            ++mark;
        for (qsizetype i = start; i < sql.size() && depth >= 0; ++i) {
            const QChar c = sql.at(i);
            if (c == u'(') {
                ++depth;
            } else if (c == u')' || (c == u',' && depth == 0)) {
                if (c == u')')
                    --depth;
                if (depth < 0 || c == u',') {
                    const QString text = sql.mid(start, i - start).trimmed();
                    if (text == QLatin1String("?") && item < columns.size() && mark < marks.size()) {
                        const QString column = columns[item].trimmed();
                        kinds[mark] = {columnKind(m.captured(1), column), column};
                    }
                    while (mark < marks.size() && marks[mark] < i)
                        ++mark;
                    ++item;
                    start = i + 1;
                }
            } else if (c == u'\'') {
                const qsizetype end = sql.indexOf(u'\'', i + 1);
                i = end < 0 ? sql.size() : end;
            }
        }
    } else if (const QRegularExpressionMatch u = update.match(sql); u.hasMatch()) {
        for (qsizetype k = 0; k < marks.size(); ++k) {
            const QRegularExpressionMatch a = assigned.match(sql.left(marks[k]));
            if (a.hasMatch())
                kinds[k] = {columnKind(u.captured(1), a.captured(1)), a.captured(1)};
        }
    }
    return *m_placeholderKinds.insert(sql, kinds);
}

int Db::columnKind(const QString &table, const QString &column) {
    const QString key = table.toLower();
    auto found = m_columnKinds.find(key);
    if (found == m_columnKinds.end()) {
        QHash<QString, int> columns;
        // Read past the statement counts: the handle's own look-up, not the caller's statement.
        QSqlQuery q(m_db);
        // On PostgreSQL the system catalogue itself, by the table's name (its index): information_schema's
        // view costs milliseconds of planning, at the first write of every table on every connection. The
        // type is named as that view names it: a domain by its base type, an array as "ARRAY".
        q.prepare(isSqlite() ? QStringLiteral("SELECT name, type FROM pragma_table_info(?)")
                             : QStringLiteral("SELECT a.attname, CASE WHEN t.typcategory = 'A' THEN 'ARRAY' "
                                              "ELSE format_type(CASE WHEN t.typbasetype <> 0 THEN t.typbasetype "
                                              "ELSE a.atttypid END, NULL) END "
                                              "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
                                              "JOIN pg_type t ON t.oid = a.atttypid "
                                              "WHERE c.relname = ? AND c.relnamespace = "
                                              "(SELECT oid FROM pg_namespace WHERE nspname = current_schema()) "
                                              "AND a.attnum > 0 AND NOT a.attisdropped"));
        q.addBindValue(isSqlite() ? table : key);
        if (q.exec())
            while (q.next())
                columns.insert(q.value(0).toString().toLower(), kindOfType(q.value(1).toString()));
        found = m_columnKinds.insert(key, columns);
    }
    return found->value(column.toLower(), OtherColumn);
}

QVariantList Db::storableValues(const QString &sql, const QVariantList &values) {
    bool numbersToCheck = false;
    for (const QVariant &v : values) {
        refuseUnstorableText(sql, v);
        numbersToCheck = numbersToCheck || v.typeId() == QMetaType::QString || v.typeId() == QMetaType::Double ||
                         v.typeId() == QMetaType::Float;
    }
    if (!numbersToCheck)
        return values;
    const QList<std::pair<int, QString>> &kinds = placeholderKinds(sql);
    QVariantList out = values;
    for (qsizetype i = 0; i < out.size() && i < kinds.size(); ++i)
        if (kinds[i].first != OtherColumn)
            out[i] = numberFor(sql, kinds[i].second, kinds[i].first, out[i]);
    return out;
}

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
    // A read is prepared and kept even without values: what runs through rows() and scalar() is a
    // SELECT or a write with RETURNING, never DDL (which PostgreSQL cannot prepare).
    QSqlQuery query = run(sql, binder(storableValues(sql, values)), false, Reuse::Cached);
    while (query.next())
        out << query.record();
    query.finish();
    return out;
}

void Db::forEachRow(const QString &sql, const QVariantList &values, const std::function<void(const QSqlQuery &)> &fn) {
    QSqlQuery query = run(sql, binder(storableValues(sql, values)), false, Reuse::Cached);
    try {
        while (query.next())
            fn(query);
    } catch (...) {
        query.finish();
        throw;
    }
    query.finish();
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
    dropStatements(); // they belong to the connection that went away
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

QSqlQuery Db::run(const QString &sql, const std::function<void(QSqlQuery &)> &bind, bool repeatable, Reuse reuse) {
    for (int attempt = 0;; ++attempt) {
        const bool cached = bind && reuse == Reuse::Cached;
        auto found = cached ? m_statements.find(sql) : m_statements.end();
        QSqlQuery query = found != m_statements.end() ? shared(*found) : QSqlQuery(m_db);
        bool executed = false;
        bool ok;
        if (!bind) {
            configure(query);
            executed = true;
            ++m_counts.executed;
            ok = query.exec(sql);
            // A prepared plan of PostgreSQL is bound to the shape of its tables.
            if (ok && changesSchema(sql))
                dropStatements();
        } else {
            ok = true;
            if (found == m_statements.end()) {
                configure(query);
                ++m_counts.prepared;
                ok = query.prepare(sql);
                if (ok && cached)
                    m_statements.insert(sql, shared(query));
            }
            if (ok) {
                bind(query);
                executed = true;
                ++m_counts.executed;
                ok = query.exec();
            }
        }
        if (ok)
            return query;
        const QSqlError error = query.lastError();
        m_statements.remove(sql);
        // A connection the server dropped (a restart, an ended session) is opened again by the next
        // statement outside a transaction. The statement runs once more when it cannot have had an
        // effect: it failed before it was sent, it only reads, or it opens a transaction. A
        // transaction that lost its connection has lost its work: it fails, and the next statement
        // opens the connection again. A session the server ended itself (a shutdown, a restart) ran
        // nothing it had not answered, so a statement that met the end is sent again too.
        if (attempt == 0 && m_depth == 0 && connectionLost(error)) {
            reopen(sql, error);
            if (!executed || repeatable || readsOnly(sql) || endedByServer(error))
                continue;
        }
        throw DbError(sql, describe(error), error.nativeErrorCode());
    }
}

void Db::dropStatements() {
    m_statements.clear();
    if (m_sqliteWrites)
        m_sqliteWrites->clear();
    m_placeholderKinds.clear();
    m_columnKinds.clear();
}

QSqlQuery Db::execBound(const QString &sql, const QVariantList &values, Reuse reuse) {
    // Without values there is nothing to bind; PostgreSQL cannot prepare DDL anyway.
    if (values.isEmpty())
        return run(sql, {}, false);
    return run(sql, binder(storableValues(sql, values)), false, reuse);
}

QSqlQuery Db::exec(const QString &sql, const QVariantList &values) {
    return execBound(sql, values, returnsRows(sql) ? Reuse::Own : Reuse::Cached);
}

void Db::write(const QString &sql, const QVariantList &values) {
    if (!isSqlite() || m_depth == 0 || values.isEmpty() || returnsRows(sql)) {
        exec(sql, values);
        return;
    }
    // Inside the transaction the file's write lock is held: SQLite never answers busy here.
    // Bound as binder() binds them through Qt: days, times and flags as their texts and numbers.
    QVariantList stored = storableValues(sql, values);
    for (QVariant &v : stored)
        v = storable(v);
    if (!m_sqliteWrites)
        m_sqliteWrites = std::make_unique<SqliteWrites>(m_db);
    const SqliteWrites::Outcome outcome = m_sqliteWrites->run(sql, stored);
    m_counts.prepared += outcome.prepared ? 1 : 0;
    ++m_counts.executed;
    if (!outcome.ok)
        throw DbError(sql,
                      describe(QSqlError(QStringLiteral("Unable to fetch row"), outcome.message,
                                         QSqlError::StatementError, outcome.code)),
                      outcome.code);
}

QSqlQuery Db::exec(const QString &sql, const QVariantMap &values) {
    for (const QVariant &v : values)
        refuseUnstorableText(sql, v);
    return run(
        sql,
        [&](QSqlQuery &query) {
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                query.bindValue(QLatin1Char(':') + it.key(), storable(it.value()));
        },
        false, returnsRows(sql) ? Reuse::Own : Reuse::Cached);
}

QVariant Db::scalar(const QString &sql, const QVariantList &values) {
    QSqlQuery query = run(sql, binder(storableValues(sql, values)), false, Reuse::Cached);
    QVariant value = query.next() ? query.value(0) : QVariant();
    // Finished at once: a cached read left open would keep SQLite's snapshot (and a RETURNING its write).
    query.finish();
    return value;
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
        ++m_counts.executed;
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    m_depth = 0;
    ++m_counts.executed;
    QSqlQuery commit(m_db);
    if (!commit.exec(QStringLiteral("COMMIT"))) {
        const QString text = describe(commit.lastError());
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        throw DbError(QStringLiteral("COMMIT"), text);
    }
}

struct PendingNumber::State {
    std::mutex mutex;
    std::condition_variable ready;
    bool done = false;
    QVariant value;
    std::exception_ptr error;
    Db::Counts counts; // what the statement cost on the counters' connection
};

// The counters' connection lives in a thread of its own, since a connection is used only by the thread
// that opened it: it takes the numbers handed to it one after the other, each in its one statement
// committed by itself, while the operation's own connection goes on.
class Db::CounterThread {
public:
    explicit CounterThread(const QSqlDatabase &main, const QString &searchPath)
        : m_main(main.connectionName()), m_searchPath(searchPath) {
        static std::atomic<int> serial{0};
        m_name = m_main + QStringLiteral("/counters-%1").arg(++serial);
        m_thread = std::thread([this] { loop(); });
    }
    ~CounterThread() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    CounterThread(const CounterThread &) = delete;
    CounterThread &operator=(const CounterThread &) = delete;

    std::shared_ptr<PendingNumber::State> submit(const Counter &counter) {
        auto state = std::make_shared<PendingNumber::State>();
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_jobs.push_back({counter, state});
        }
        m_wake.notify_one();
        return state;
    }

private:
    struct Job {
        std::optional<Counter> counter;
        std::shared_ptr<PendingNumber::State> state;
    };

    static void finish(PendingNumber::State &state, const QVariant &value, std::exception_ptr error,
                       const Counts &counts) {
        {
            const std::lock_guard<std::mutex> lock(state.mutex);
            state.value = value;
            state.error = std::move(error);
            state.counts = counts;
            state.done = true;
        }
        state.ready.notify_all();
    }

    void loop() {
        QString openError;
        std::unique_ptr<Db> db;
        {
            // The overload by name copies the main connection's settings from Qt's list of connections
            // without opening or using it, which is what makes it safe from this thread.
            QSqlDatabase side = QSqlDatabase::cloneDatabase(m_main, m_name);
            if (side.open()) {
                if (!m_searchPath.isEmpty()) {
                    QSqlQuery q(side);
                    q.prepare(QStringLiteral("SELECT set_config('search_path', ?, false)"));
                    q.addBindValue(m_searchPath);
                    q.exec();
                }
                // The operation's transaction never holds the counters' row while it waits here (nothing
                // else locks Q_SETUP); should it ever, the wait ends in an error, not in a hang.
                QSqlQuery(side).exec(QStringLiteral("SET lock_timeout = '15s'"));
                db = std::make_unique<Db>(side);
            } else {
                openError = describe(side.lastError());
            }
        }
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
                if (m_jobs.empty())
                    break;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            if (!db) {
                finish(*job.state, {}, std::make_exception_ptr(DbError(job.counter->what, openError)), {});
                continue;
            }
            const Counts before = db->counts();
            QVariant value;
            std::exception_ptr error;
            try {
                value = db->takeNumber(*job.counter);
            } catch (...) {
                error = std::current_exception();
            }
            const Counts after = db->counts();
            finish(*job.state, value, error, {after.executed - before.executed, after.prepared - before.prepared});
        }
        db.reset();
        QSqlDatabase::removeDatabase(m_name);
    }

    QString m_main; // the operation's connection, by its name in Qt's list
    QString m_searchPath;
    QString m_name;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stop = false;
    std::thread m_thread;
};

Db::CounterThread &Db::counterThread() {
    if (!m_counterThread)
        m_counterThread = std::make_unique<CounterThread>(m_db, m_searchPath);
    return *m_counterThread;
}

PendingNumber::State &PendingNumber::wait() {
    State &state = *m_state;
    std::unique_lock<std::mutex> lock(state.mutex);
    state.ready.wait(lock, [&] { return state.done; });
    if (m_db) {
        m_db->m_counts.executed += state.counts.executed;
        m_db->m_counts.prepared += state.counts.prepared;
        m_db = nullptr;
    }
    return state;
}

PendingNumber::~PendingNumber() {
    if (m_state)
        wait();
}

double PendingNumber::get() {
    const State &state = wait();
    if (state.error)
        std::rethrow_exception(state.error);
    return state.value.toDouble();
}

Db::Counter::Counter(const QString &table, const QString &column, const QString &next)
    : returning(QStringLiteral("UPDATE %1 SET %2 = %3 RETURNING %2").arg(table, column, next)),
      move(QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, column, next)),
      read(QStringLiteral("SELECT %2 FROM %1").arg(table, column)), what(table + QLatin1Char('.') + column) {}

PendingNumber Db::takeNumberLater(const Counter &counter) {
    PendingNumber pending;
    if (isSqlite() || m_depth == 0) {
        // Taken at once (see takeNumber()); the answer is there before get() is called.
        pending.m_state = std::make_shared<PendingNumber::State>();
        try {
            pending.m_state->value = takeNumber(counter);
        } catch (...) {
            pending.m_state->error = std::current_exception();
        }
        pending.m_state->done = true;
        return pending;
    }
    pending.m_state = counterThread().submit(counter);
    pending.m_db = this;
    return pending;
}

QVariant Db::takeNumber(const Counter &counter) {
    QVariant value;
    if (isSqlite() && m_depth > 0) {
        // The transaction holds the file's write lock: nothing moves the counter between the two.
        run(counter.move, binder({}), false, Reuse::Cached).finish();
        value = scalar(counter.read);
    } else if (m_depth > 0) {
        // Never on this connection: the open transaction would hold the counter's row until it ends.
        value = takeNumberLater(counter).get();
    } else {
        // One statement outside any transaction commits by itself and holds the counter's row for that
        // statement only. Run again after a lost connection: at worst a number is skipped.
        QSqlQuery query = run(counter.returning, binder({}), true, Reuse::Cached);
        value = query.next() ? query.value(0) : QVariant();
        query.finish();
    }
    if (!value.isValid())
        throw DbError(counter.what, QStringLiteral("Q_SETUP satırı yok"));
    return value;
}

const Db::Counter &Db::lineLinkCounter() {
    static const Counter counter(QStringLiteral("Q_SETUP"), QStringLiteral("SILME_NO"), QStringLiteral("SILME_NO + 1"));
    return counter;
}

double Db::nextLineLink() {
    return takeNumber(lineLinkCounter()).toDouble();
}

PendingNumber Db::lineLinkLater() {
    return takeNumberLater(lineLinkCounter());
}

double Db::allocateBillNumber() {
    // The high-water mark Q_SETUP.ADISYON_NO remembers every number handed out, so a cancelled highest
    // bill (its rows deleted) never gives its number again; the journal's highest counts too (rows
    // written before the mark existed). The row lock of the update serialises the allocators; one that
    // waited for it computes from the mark the other committed, which is at least every number in the
    // journal, so the journal itself is not locked: closes writing their journal rows on other
    // terminals neither wait for an allocation nor hold one up.
    static const Counter mark(QStringLiteral("Q_SETUP"), QStringLiteral("ADISYON_NO"),
                              QStringLiteral("(SELECT CASE WHEN MAX(adisyon) > COALESCE(Q_SETUP.ADISYON_NO, 0) "
                                             "THEN MAX(adisyon) ELSE COALESCE(Q_SETUP.ADISYON_NO, 0) END "
                                             "FROM Q_adisyon) + 1"));
    static const QString placeholder = QStringLiteral("INSERT INTO Q_adisyon (adisyon) VALUES (?)");
    QVariant value;
    if (isSqlite()) {
        transaction([&] {
            value = takeNumber(mark);
            exec(placeholder, {value.toDouble()});
        });
    } else if (m_depth > 0) {
        // The mark commits on the counters' connection; the placeholder belongs to the open transaction.
        value = takeNumber(mark);
        exec(placeholder, {value.toDouble()});
    } else {
        // The mark and its placeholder in one statement, committed by itself.
        value = scalar(QStringLiteral("WITH n AS (") + mark.returning +
                       QStringLiteral(") INSERT INTO Q_adisyon (adisyon) SELECT ADISYON_NO FROM n RETURNING adisyon"));
        if (!value.isValid())
            throw DbError(mark.what, QStringLiteral("Q_SETUP satırı yok"));
    }
    return value.toDouble();
}

} // namespace molvet
