#include "dialect.h"

#include "db.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace molvet {

namespace {

QStringList firstColumn(QSqlQuery query) {
    QStringList names;
    while (query.next())
        names << query.value(0).toString().toLower();
    return names;
}

// Rows of (kind, relation, column, width): kind is 't' for a table, 'v' for a view and 'i' for an
// index; a table has one row per column, in their order (and one without a column when it has none).
// Only the named ones are kept when `names` is not empty.
Catalogue catalogueOf(const QList<QSqlRecord> &rows, const QStringList &names = {}) {
    const QSet<QString> kept(names.cbegin(), names.cend());
    Catalogue out;
    for (const QSqlRecord &r : rows) {
        const QString kind = r.value(0).toString();
        const QString name = r.value(1).toString().toLower();
        if (!kept.isEmpty() && !kept.contains(name))
            continue;
        if (kind == QLatin1String("i")) {
            out.indexes << name;
            continue;
        }
        if (out.relations.isEmpty() || out.relations.constLast() != name)
            out.relations << name;
        if (kind != QLatin1String("t"))
            continue;
        QStringList &columns = out.tableColumns[name];
        if (r.isNull(2))
            continue;
        const QString column = r.value(2).toString().toLower();
        columns << column;
        if (!r.isNull(3))
            out.textWidths.insert(name + QLatin1Char('.') + column, r.value(3).toInt());
    }
    return out;
}

class SqliteDialect final : public Dialect {
public:
    bool isSqlite() const override { return true; }
    QString identityColumn() const override { return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"); }
    QString beginTransaction() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString dateTimeOf(const QString &day, const QString &time) const override {
        // Days are stored as "yyyy-MM-dd" text, times as "HH:mm:ss". The same rule as PostgreSQL's:
        // an empty time is midnight, "HH:mm" or "HH:mm:ss" with hours 00-23 counts, anything else is NULL.
        // The time as the program writes it ("HH:mm:ss", no blanks) is taken first, with one match; on
        // a day as the program writes it ("yyyy-MM-dd") the two texts side by side are already the
        // date and time, which spares a report over thousands of rows datetime()'s parse of each.
        return QStringLiteral("CASE WHEN %2 GLOB '[0-2][0-9]:[0-5][0-9]:[0-5][0-9]' AND %2 <= '23:59:59' "
                              "AND %1 GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]' THEN %1 || ' ' || %2 "
                              "WHEN %2 GLOB '[0-2][0-9]:[0-5][0-9]:[0-5][0-9]' AND %2 <= '23:59:59' "
                              "THEN datetime(%1 || ' ' || %2) "
                              "WHEN TRIM(COALESCE(%2, '')) = '' THEN datetime(%1 || ' 00:00:00') "
                              "WHEN SUBSTR(TRIM(%2), 1, 2) BETWEEN '00' AND '23' AND "
                              "(TRIM(%2) GLOB '[0-9][0-9]:[0-5][0-9]' OR "
                              "TRIM(%2) GLOB '[0-9][0-9]:[0-5][0-9]:[0-5][0-9]') "
                              "THEN datetime(%1 || ' ' || TRIM(%2)) END")
            .arg(day, time);
    }
    // BEGIN IMMEDIATE already holds the database's single write lock.
    void lockTable(Db &, const QString &) const override {}
    void lockSchema(Db &) const override {}
    Catalogue catalogue(Db &db, const QStringList &names) const override {
        // The file's own catalogue is small: it is read whole. A view's columns are left out: SQLite
        // fails to list them when a table the view reads is gone.
        return catalogueOf(
            db.rows(QStringLiteral(
                "SELECT 't', m.name, p.name, NULL, p.cid FROM sqlite_master m LEFT JOIN pragma_table_info(m.name) p "
                "WHERE m.type = 'table' "
                "UNION ALL SELECT CASE type WHEN 'view' THEN 'v' ELSE 'i' END, name, NULL, NULL, NULL "
                "FROM sqlite_master WHERE type IN ('view', 'index') ORDER BY 2, 5")),
            names);
    }
    QStringList columns(Db &db, const QString &relation) const override {
        return firstColumn(db.exec(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {relation}));
    }
    QString createView(const QString &name, const QString &select) const override {
        return QStringLiteral("CREATE VIEW IF NOT EXISTS %1 AS %2").arg(name, select);
    }
    QString widenText(const QString &, const QString &, int) const override { return {}; }
    QString dropView(const QString &name) const override { return QStringLiteral("DROP VIEW IF EXISTS %1").arg(name); }
    QString lockRows() const override { return {}; }
    QString periodTest(const QString &day, const QString &time, const QString &dateTime) const override {
        // Where dateTimeOf's first form holds (both texts as the program writes them), dateTime is the two
        // texts side by side: comparing them one by one is the same comparison. Compared as "+day", the
        // day column's numeric affinity does not try each text as a number. (No subquery here: SQLite
        // would no longer push the test into a grouped view.)
        return QStringLiteral("(%1 BETWEEN ? AND ? AND CASE WHEN %2 GLOB '[0-2][0-9]:[0-5][0-9]:[0-5][0-9]' "
                              "AND %1 GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]' "
                              "THEN %2 <= '23:59:59' AND (+%1 > ? OR %2 >= ?) AND (+%1 < ? OR %2 <= ?) "
                              "ELSE %3 BETWEEN ? AND ? END)")
            .arg(day, time, dateTime);
    }
};

class PostgresDialect final : public Dialect {
public:
    bool isSqlite() const override { return false; }
    QString identityColumn() const override {
        return QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    }
    QString beginTransaction() const override { return QStringLiteral("BEGIN"); }
    QString dateTimeOf(const QString &day, const QString &time) const override {
        // A time text that is not a time of day gives NULL, as on SQLite, instead of failing every
        // statement that reads the view. The time as the program writes it ("HH:mm:ss", no blanks) is
        // taken first: its shape by LIKE, its digits by one pattern (cheaper than a comparison per
        // character under a collation); other texts follow, trimmed, with the pattern.
        return QStringLiteral("(CASE WHEN %2 LIKE '__:__:__' AND %2 ~ '^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$' "
                              "THEN %1 + CAST(%2 AS TIME) "
                              "WHEN TRIM(COALESCE(%2, '')) = '' THEN %1 + TIME '00:00:00' "
                              "WHEN TRIM(%2) ~ '^([01][0-9]|2[0-3]):[0-5][0-9](:[0-5][0-9])?$' "
                              "THEN %1 + CAST(TRIM(%2) AS TIME) END)")
            .arg(day, time);
    }
    void lockTable(Db &db, const QString &table) const override {
        // Blocks other writers of the table (and itself) but not readers, until the transaction ends.
        db.exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
    }
    void lockSchema(Db &db) const override {
        db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(current_schema()))"));
    }
    Catalogue catalogue(Db &db, const QStringList &names) const override {
        // The system catalogue itself (information_schema's views cost a planning of their own), by name
        // where names are given: pg_class has an index on the name, none on the schema alone.
        const QString sql = QStringLiteral(
            "SELECT CASE WHEN c.relkind = 'v' THEN 'v' WHEN c.relkind IN ('i', 'I') THEN 'i' ELSE 't' END, "
            "c.relname, a.attname, "
            "CASE WHEN a.atttypid IN ('varchar'::regtype, 'bpchar'::regtype) AND a.atttypmod > 4 "
            "THEN a.atttypmod - 4 END "
            "FROM pg_class c "
            "LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
            "AND c.relkind IN ('r', 'p', 'f') "
            "WHERE c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema()) "
            "AND c.relkind IN ('r', 'p', 'f', 'v', 'i', 'I')%1 "
            "ORDER BY c.relname, a.attnum");
        if (names.isEmpty())
            return catalogueOf(db.rows(sql.arg(QString())));
        // The names are the schema's own identifiers (letters, digits, '_'): an array literal as is.
        return catalogueOf(db.rows(sql.arg(QStringLiteral(" AND c.relname = ANY (CAST(? AS name[]))")),
                                   {QStringLiteral("{%1}").arg(names.join(QLatin1Char(',')))}));
    }
    QStringList columns(Db &db, const QString &relation) const override {
        return firstColumn(db.exec(QStringLiteral("SELECT column_name FROM information_schema.columns "
                                                  "WHERE table_schema = current_schema() AND table_name = ?"),
                                   {relation.toLower()}));
    }
    QString createView(const QString &name, const QString &select) const override {
        return QStringLiteral("CREATE VIEW %1 AS %2").arg(name, select);
    }
    QString dropView(const QString &name) const override {
        return QStringLiteral("DROP VIEW IF EXISTS %1 CASCADE").arg(name);
    }
    QString widenText(const QString &table, const QString &column, int width) const override {
        return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(%3)").arg(table, column).arg(width);
    }
    QString lockRows() const override { return QStringLiteral(" FOR UPDATE"); }
    QString periodTest(const QString &day, const QString &time, const QString &dateTime) const override {
        // A text of eight characters with its colons in place is either a time of day, and dateTime its
        // day plus that time, or no time at all, and dateTime NULL: the texts are compared by their
        // characters, and the pattern is matched only on the rows inside the period. Other texts go
        // through dateTime itself.
        return QStringLiteral("(%1 BETWEEN ? AND ? AND CASE WHEN %2 LIKE '__:__:__' "
                              "THEN (%1 > ? OR %2 COLLATE \"C\" >= ?) AND (%1 < ? OR %2 COLLATE \"C\" <= ?) "
                              "AND %2 ~ '^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$' "
                              "ELSE %3 BETWEEN ? AND ? END)")
            .arg(day, time, dateTime);
    }
};

} // namespace

std::unique_ptr<Dialect> Dialect::forDriver(const QString &driverName) {
    if (driverName == QLatin1String("QPSQL"))
        return std::make_unique<PostgresDialect>();
    return std::make_unique<SqliteDialect>();
}

} // namespace molvet
