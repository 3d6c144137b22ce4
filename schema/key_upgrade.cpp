/*
 * Remakes tables whose key column the database does not number, so that it numbers their rows from
 * then on. Both entry points go through kTables with the same test: identityKeysToUpgrade() puts
 * it into an SQL expression for a check, upgradeIdentityKeys() runs it and rebuilds the table by
 * renaming, creating, copying and dropping, in that order. The two forms of the test have to
 * agree, or the check would report work that the upgrade skips or miss work that it would do.
 */
#include "key_upgrade.h"

#include "schema.h"

#include "app/db/db.h"
#include "app/db/dialect.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace molvet {

namespace {

// file is the schema resource whose CREATE TABLE is run again for the rebuild. order goes into
// ORDER BY as it stands, so it may list several columns.
struct NumberedTable {
    const char *table;
    const char *key;
    const char *file;
    const char *order; // the order the rows were listed in
};

// A table listed here needs a definition whose key the database numbers; with a plain key it would
// pass the test again and be rebuilt at each run.
const NumberedTable kTables[] = {
    {"Q_Items_D_Urun", "MD_ID", "settings.sql", "MD_ID, ADI"},
};

// Whether the table exists with a key column that the database does not number.
bool plainKey(Db &db, const QString &table, const QString &key) {
    if (db.isSqlite()) {
        const QList<QSqlRecord> col =
            db.rows(QStringLiteral("SELECT pk FROM pragma_table_info(?) WHERE lower(name) = lower(?)"), {table, key});
        // pk is 0 for a column outside the primary key. No row means that the table or the column
        // is missing, which is nothing to upgrade.
        return !col.isEmpty() && col.first().value(0).toInt() == 0;
    }
    // The system catalogue itself: information_schema's views cost a new connection tens of milliseconds
    // of planning, at every start.
    const QList<QSqlRecord> col =
        db.rows(QStringLiteral("SELECT CASE WHEN a.attidentity <> '' THEN 'YES' ELSE 'NO' END, "
                               "COALESCE(pg_get_expr(d.adbin, d.adrelid), '') FROM pg_class c "
                               "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                               "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                               "WHERE c.relname = ? AND c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = "
                               "current_schema()) AND a.attname = ?"),
                {table.toLower(), key.toLower()});
    // Two ways of numbering count: an identity column, and a default that starts with nextval, as
    // serial columns have.
    return !col.isEmpty() && col.first().value(0).toString() != QStringLiteral("YES") &&
           !col.first().value(1).toString().startsWith(QStringLiteral("nextval"));
}

// The same test as plainKey(), as an expression counting 1 when the key is a plain number. The names are
// the fixed ones of kTables, not values.
QString plainKeyCount(const Db &db, const QString &table, const QString &key) {
    if (db.isSqlite())
        return QStringLiteral("(SELECT COUNT(*) FROM pragma_table_info('%1') WHERE lower(name) = lower('%2') "
                              "AND pk = 0)")
            .arg(table, key);
    // PostgreSQL folds unquoted names to lower case in its catalogue, so both names are lowered
    // before they are compared.
    return QStringLiteral("(SELECT COUNT(*) FROM pg_class c "
                          "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                          "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                          "WHERE c.relname = '%1' AND c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = "
                          "current_schema()) AND a.attname = '%2' AND a.attidentity = '' "
                          "AND COALESCE(pg_get_expr(d.adbin, d.adrelid), '') NOT LIKE 'nextval%')")
        .arg(table.toLower(), key.toLower());
}

QString createStatement(const Db &db, const QString &file, const QString &table) {
    // The parenthesis after the name keeps out a table whose name merely begins the same way.
    const QRegularExpression re(QStringLiteral(R"(^CREATE\s+TABLE\s+%1\s*\()").arg(table),
                                QRegularExpression::CaseInsensitiveOption);
    for (const QString &statement : Schema::statements(file, db))
        if (re.match(statement).hasMatch())
            return statement;
    return {};
}

} // namespace

QString identityKeysToUpgrade(const Db &db) {
    QStringList counts;
    for (const NumberedTable &t : kTables)
        counts << plainKeyCount(db, QString::fromLatin1(t.table), QString::fromLatin1(t.key));
    // Each count is 0 or 1 in its own parentheses, so two tables to upgrade would give 2. The "0"
    // keeps the surrounding statement valid when no table is listed.
    return counts.isEmpty() ? QStringLiteral("0") : counts.join(QStringLiteral(" + "));
}

void upgradeIdentityKeys(Db &db) {
    const Dialect &dialect = db.dialect();
    for (const NumberedTable &t : kTables) {
        const QString table = QString::fromLatin1(t.table), key = QString::fromLatin1(t.key);
        // Skips a missing table as well; Schema::ensure() creates that one later.
        if (!plainKey(db, table, key))
            continue;
        // Looked up before the rename, so a table without a definition stays untouched.
        const QString create = createStatement(db, QString::fromLatin1(t.file), table);
        if (create.isEmpty())
            continue;
        const QString old = table + QStringLiteral("_eski");
        // The definition creates the table under its usual name, so the old one has to give that
        // up first: Q_Items_D_Urun becomes Q_Items_D_Urun_eski.
        db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, old));
        db.exec(create);
        // The columns both tables have, the key aside: a column only the old table has is not kept
        // by the definition either.
        const QStringList now = dialect.columns(db, table);
        QStringList common;
        // The key is left out so that the database assigns it; the other columns are matched
        // without regard to case.
        for (const QString &c : dialect.columns(db, old))
            if (c.compare(key, Qt::CaseInsensitive) != 0 && now.contains(c, Qt::CaseInsensitive))
                common << c;
        if (!common.isEmpty()) {
            const QString list = common.join(QStringLiteral(", "));
            QStringList marks;
            for (int i = 0; i < common.size(); ++i)
                marks << QStringLiteral("?");
            const QString insert =
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, list, marks.join(QStringLiteral(", ")));
            // Copied one by one in the listed order, because numbers are handed out as rows
            // arrive: rows that all have key 0 are numbered by ADI.
            for (const QSqlRecord &r : db.rows(
                     QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(list, old, QString::fromLatin1(t.order)))) {
                QVariantList values;
                for (int i = 0; i < r.count(); ++i)
                    values << r.value(i);
                db.exec(insert, values);
            }
        }
        // Dropped after the copy, which also frees the _eski name for a later rename.
        db.exec(QStringLiteral("DROP TABLE %1").arg(old));
    }
}

} // namespace molvet
