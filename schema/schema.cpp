/*
 * Brings a database to the schema held in the embedded .sql resources: it creates what is missing,
 * adds and widens columns, remakes views and reports duplicates that block a unique index.
 * Resource text is split into statements, cut to the database in use and freed of tokens; regular
 * expressions then sort the statements into tables, views, indexes and the rest. ensure() first
 * asks upToDate(), which just reads, and starts its transaction when something differs. Both look
 * names up in lower case and compare the digest of the view texts with the one recorded in
 * Q_kurulum.
 */
#include "schema.h"

#include "key_upgrade.h"

#include "app/db/db.h"
#include "app/db/dialect.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

#include <optional>

namespace molvet {

namespace {

QString readResource(const QString &file) {
    QFile f(QStringLiteral(":/schema/") + file);
    // Throws, because an empty text would pass for a file without statements.
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(file, QStringLiteral("şema dosyası okunamadı"));
    return QString::fromUtf8(f.readAll());
}

// Statements end with ';' at the end of a line; "--" starts a comment.
QStringList splitStatements(const QString &text) {
    QStringList out;
    QString current;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Cuts at the first "--" wherever it stands, so a quoted text in the .sql files must not
        // contain it.
        const int comment = line.indexOf(QStringLiteral("--"));
        if (comment >= 0)
            line.truncate(comment);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // The line breaks are kept because forDatabase() and columnDefinitions() read a statement
        // line by line.
        if (!current.isEmpty())
            current += QLatin1Char('\n');
        // A ';' counts at the end of the trimmed line and is dropped: "x; -- note" ends a
        // statement, since the comment is already gone, while "a; b" on one line does not.
        if (line.endsWith(QLatin1Char(';'))) {
            current += line.chopped(1);
            out << current;
            current.clear();
        } else {
            current += line;
        }
    }
    // A last statement without its ';' still counts.
    if (!current.trimmed().isEmpty())
        out << current;
    return out;
}

// Lines written for one database only stand between a line naming it, "@SQLITE@" or "@POSTGRES@", and
// the next such line or "@END@": the other database leaves them out, and the marker lines go. No
// database given: every line is kept. None when nothing is left for the database.
std::optional<QString> forDatabase(const QString &statement, std::optional<bool> sqlite) {
    if (!statement.contains(QLatin1Char('@')))
        return statement;
    enum class Section { Both, Sqlite, Postgres };
    QStringList kept;
    Section section = Section::Both; // where the lines now read belong
    // With sqlite true, the lines under @SQLITE@ pass and those under @POSTGRES@ are left out;
    // with no value both pass. A marker has to fill its line, so @IDENTITY@ within a column line
    // is kept for replaceTokens().
    for (const QString &line : statement.split(QLatin1Char('\n'))) {
        if (line == QLatin1String("@SQLITE@"))
            section = Section::Sqlite;
        else if (line == QLatin1String("@POSTGRES@"))
            section = Section::Postgres;
        else if (line == QLatin1String("@END@"))
            section = Section::Both;
        else if (section == Section::Both || !sqlite || (section == Section::Sqlite) == *sqlite)
            kept << line;
    }
    // A statement written wholly for the other database disappears here instead of being run as
    // empty text.
    if (kept.isEmpty())
        return std::nullopt;
    return kept.join(QLatin1Char('\n'));
}

QString replaceTokens(QString sql, const Dialect &dialect) {
    sql.replace(QStringLiteral("@IDENTITY@"), dialect.identityColumn());
    static const QRegularExpression dateTime(QStringLiteral(R"(@DATETIME\(\s*([\w.]+)\s*,\s*([\w.]+)\s*\)@)"));
    QRegularExpressionMatch m;
    // Searches from the start again after each replacement, since that shifts the positions. The
    // text from dateTimeOf() must therefore not hold such a token itself, or the loop would not
    // end. "@DATETIME(t.gun, t.saat)@" passes t.gun and t.saat.
    while ((m = dateTime.match(sql)).hasMatch())
        sql.replace(m.capturedStart(), m.capturedLength(), dialect.dateTimeOf(m.captured(1), m.captured(2)));
    return sql;
}

const QRegularExpression &createTable() {
    // Takes a plain name directly before the parenthesis. "CREATE TABLE IF NOT EXISTS x (" does
    // not match and would be handled as a statement of no known kind.
    static const QRegularExpression re(QStringLiteral(R"(^CREATE\s+TABLE\s+(\w+)\s*\()"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &createView() {
    // Matches up to and including AS and the blanks after it, so capturedEnd() is where the view's
    // own query begins; ensure() hands that part to the dialect.
    static const QRegularExpression re(QStringLiteral(R"(^CREATE\s+VIEW\s+(\w+)\s+AS\s+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &createIndex() {
    // Captures UNIQUE (or nothing), the index, the table and the column list. The list ends at the
    // first ')', so it has to be plain column names without expressions in parentheses.
    static const QRegularExpression re(
        QStringLiteral(R"(^CREATE\s+(UNIQUE\s+)?INDEX\s+(\w+)\s+ON\s+(\w+)\s*\(([^)]*)\))"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Width of a text column definition ("Name VARCHAR(50) DEFAULT ''"), 0 for other columns.
int definedWidth(const QString &definition) {
    // "Name VARCHAR(50) DEFAULT ''" gives 50 and "Sira INTEGER" gives 0, which never compares as
    // wider than an existing column.
    static const QRegularExpression re(QStringLiteral(R"(^\S+\s+VARCHAR\s*\(\s*(\d+)\s*\))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(definition);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Keys whose values are secret: a duplicate is named by these columns of its rows instead.
QString secretKeyNames(const QString &table, const QStringList &columns) {
    // Gives the name of a column, not a value; an empty result means that the duplicated values
    // themselves may be shown.
    if (table.compare(QStringLiteral("Q_userkontrol"), Qt::CaseInsensitive) == 0 &&
        columns.contains(QStringLiteral("pwd"), Qt::CaseInsensitive))
        return QStringLiteral("username");
    return {};
}

// The Q_kurulum row under this key holds the digest of the views as last made.
const QString kViewsKey = QStringLiteral("sema_gorunumleri");

// A unique index is created only when the rows allow it; otherwise the duplicated values are told.
void ensureUniqueIndex(Db &db, const QString &statement, const QString &table, const QStringList &columns,
                       QList<DuplicateKey> &duplicates) {
    const QString list = columns.join(QStringLiteral(", "));
    // Gives one row for each combination of values held more than once; with none, the index can
    // be created.
    const QList<QSqlRecord> held =
        db.rows(QStringLiteral("SELECT %1 FROM %2 GROUP BY %1 HAVING COUNT(*) > 1 ORDER BY %1").arg(list, table));
    if (held.isEmpty()) {
        db.exec(statement);
        return;
    }
    DuplicateKey key{table, columns, {}};
    const QString names = secretKeyNames(table, columns);
    for (const QSqlRecord &r : held) {
        QVariantList values;
        QStringList where, shown;
        // The group's values become a condition such as "a = ? AND b = ?", which finds its rows
        // again when they have to be named by another column.
        for (int i = 0; i < r.count(); ++i) {
            values << r.value(i);
            where << QStringLiteral("%1 = ?").arg(columns.at(i));
            shown << r.value(i).toString();
        }
        if (names.isEmpty()) {
            // The values of one group form one text: A and 3 give "A / 3".
            key.groups << shown.join(QStringLiteral(" / "));
            continue;
        }
        // The secret value is used as a bound value for the lookup, while the message gets the
        // names of the users who share it.
        QStringList users;
        for (const QSqlRecord &u : db.rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1")
                                               .arg(names, table, where.join(QStringLiteral(" AND "))),
                                           values))
            users << u.value(0).toString();
        key.groups << users.join(QStringLiteral(", "));
    }
    // The index has not been created, so upToDate() misses it next time and ensure() tests the
    // rows again: the duplicates are told until they are gone, and then the index is made.
    duplicates << key;
}

// Column definitions of a CREATE TABLE statement: one per line, between the parentheses.
QList<QPair<QString, QString>> columnDefinitions(const QString &statement) {
    QList<QPair<QString, QString>> cols;
    const QStringList lines = statement.split(QLatin1Char('\n'));
    for (int i = 1; i < lines.size(); ++i) {
        QString line = lines.at(i).trimmed();
        if (line.startsWith(QLatin1Char(')')))
            break;
        if (line.endsWith(QLatin1Char(',')))
            line.chop(1);
        const int space = line.indexOf(QLatin1Char(' '));
        if (space <= 0)
            continue;
        QString name = line.left(space);
        // Lines that begin with PRIMARY or UNIQUE are table constraints. Other words are taken for
        // column names, so these two are the constraints a definition may put on a separate line.
        if (name.compare(QStringLiteral("PRIMARY"), Qt::CaseInsensitive) == 0 ||
            name.compare(QStringLiteral("UNIQUE"), Qt::CaseInsensitive) == 0)
            continue;
        // The quotes go from the name, which is compared with the catalogue, but stay in the
        // definition, which goes back into SQL.
        name.remove(QLatin1Char('"'));
        cols.append({name, line});
    }
    return cols;
}

// The names the statements of either database define, each once.
QStringList namesIn(const QRegularExpression &re) {
    QStringList names;
    for (const QString &file : Schema::files()) {
        for (const QString &statement : splitStatements(readResource(file))) {
            // With no database given both sections are kept, so a name defined for just one of
            // them is found too. An empty text stands in for a statement with nothing left and
            // matches no pattern.
            const auto m = re.match(forDatabase(statement, std::nullopt).value_or(QString()));
            if (m.hasMatch() && !names.contains(m.captured(1)))
                names << m.captured(1);
        }
    }
    return names;
}

// Every table, view and index the definitions name, lower case.
QStringList definedNames(const QList<QPair<QString, QStringList>> &files) {
    QStringList names;
    for (const auto &[file, list] : files) {
        for (const QString &statement : list) {
            if (const auto table = createTable().match(statement); table.hasMatch())
                names << table.captured(1).toLower();
            else if (const auto view = createView().match(statement); view.hasMatch())
                names << view.captured(1).toLower();
            else if (const auto index = createIndex().match(statement); index.hasMatch())
                names << index.captured(2).toLower();
        }
    }
    return names;
}

QString viewsDigestOf(const QList<QPair<QString, QStringList>> &files) {
    // Taken over the statements after their tokens are replaced, in the order of the files: a
    // changed text, a new view, another order or another token text gives another digest.
    QCryptographicHash viewsHash(QCryptographicHash::Sha1);
    for (const auto &[file, list] : files)
        for (const QString &statement : list)
            if (createView().match(statement).hasMatch())
                viewsHash.addData(statement.toUtf8());
    return QString::fromLatin1(viewsHash.result().toHex());
}

// Whether the database holds the definitions as they are: every table with every column at its width at
// least, every view as last made, every index, no key to upgrade. Read without a transaction or a lock,
// in two statements (the catalogue, then the recorded views and the keys), so that a start on an
// unchanged database waits for nobody and writes nothing; anything missing or changed leaves the work to
// ensure()'s transaction, which reads everything again under its lock.
bool upToDate(Db &db, const QList<QPair<QString, QStringList>> &files, const QString &viewsDigest) {
    const Catalogue catalogue = db.dialect().catalogue(db, definedNames(files));
    // The query at the end reads Q_kurulum and would fail without it, so this has to come first.
    if (!catalogue.relations.contains(QStringLiteral("q_kurulum")))
        return false;
    for (const auto &[file, list] : files) {
        for (const QString &statement : list) {
            if (const auto table = createTable().match(statement); table.hasMatch()) {
                const QString name = table.captured(1).toLower();
                if (!catalogue.relations.contains(name))
                    return false;
                const QStringList have = catalogue.tableColumns.value(name);
                for (const auto &[column, definition] : columnDefinitions(statement)) {
                    if (!have.contains(column.toLower()))
                        return false;
                    // 0 stands for a column without a known width, which is left alone. A
                    // definition of 50 over a column of 30 is work to do; over one of 80 it is
                    // not, since columns are not narrowed.
                    const int width = catalogue.textWidths.value(name + QLatin1Char('.') + column.toLower());
                    if (width > 0 && definedWidth(definition) > width)
                        return false;
                }
            } else if (const auto view = createView().match(statement); view.hasMatch()) {
                if (!catalogue.relations.contains(view.captured(1).toLower()))
                    return false;
            } else if (const auto index = createIndex().match(statement); index.hasMatch()) {
                if (!catalogue.indexes.contains(index.captured(2).toLower()))
                    return false;
            } else {
                return false; // a statement that runs at every creation
            }
        }
    }
    // The key is a fixed name and the expression has no values: one plain statement.
    QSqlQuery state = db.exec(QStringLiteral("SELECT (SELECT deger FROM Q_kurulum WHERE anahtar = '%1'), %2")
                                  .arg(kViewsKey, identityKeysToUpgrade(db)));
    // A missing digest row reads as NULL and so as empty text, which never equals the digest.
    const bool current = state.next() && state.value(0).toString() == viewsDigest && state.value(1).toInt() == 0;
    // Ends the read before ensure() may start its transaction, since on SQLite an open SELECT can
    // hold a lock.
    state.finish();
    return current;
}

} // namespace

QStringList Schema::files() {
    // This is the order in which ensure() runs the statements, and it also enters the views'
    // digest. PostgreSQL wants the tables and views that a view reads to exist when the view is
    // created, so they have to come earlier.
    return {QStringLiteral("open_tables.sql"), QStringLiteral("settings.sql"),     QStringLiteral("journals.sql"),
            QStringLiteral("views.sql"),       QStringLiteral("report_views.sql"), QStringLiteral("chart_views.sql"),
            QStringLiteral("cash_desk.sql"),   QStringLiteral("customers.sql"),    QStringLiteral("stock.sql"),
            QStringLiteral("ayarlar.sql"),     QStringLiteral("installation.sql"), QStringLiteral("maintenance.sql"),
            QStringLiteral("users.sql"),       QStringLiteral("reservations.sql")};
}

QStringList Schema::statements(const QString &file, const Db &db) {
    QStringList out;
    // Cut to the database first, so tokens are replaced just in the lines that stay.
    for (const QString &statement : splitStatements(readResource(file)))
        if (const std::optional<QString> kept = forDatabase(statement, db.isSqlite()))
            out << replaceTokens(*kept, db.dialect());
    return out;
}

QStringList Schema::tableNames() {
    return namesIn(createTable());
}
QStringList Schema::viewNames() {
    return namesIn(createView());
}

QList<DuplicateKey> Schema::ensure(Db &db) {
    const Dialect &dialect = db.dialect();
    QList<DuplicateKey> duplicates;
    QList<QPair<QString, QStringList>> files;
    // Built once and used for the digest, the check and the work, so all three see the same
    // statements.
    for (const QString &file : Schema::files())
        files.append({file, statements(file, db)});
    const QString viewsDigest = viewsDigestOf(files);
    if (upToDate(db, files, viewsDigest))
        return duplicates;
    db.transaction([&] {
        // Taken before the catalogue is read, so that of two programs starting together the second
        // sees what the first has made instead of creating it again.
        dialect.lockSchema(db);
        // Runs before the catalogue is read because it replaces tables; the columns read below are
        // then those of the new ones.
        upgradeIdentityKeys(db);
        const Catalogue catalogue = dialect.catalogue(db, definedNames(files));
        // A copy, because the names of dropped views are taken out of it below.
        QStringList existing = catalogue.relations;
        const QStringList &indexes = catalogue.indexes;
        const QHash<QString, int> &widths = catalogue.textWidths;

        // Views read tables and hold no data: when a definition changed, or a column a view reads is to be
        // widened (PostgreSQL refuses that under a view), they are all made again.
        bool widen = false;
        for (const auto &[file, list] : files) {
            for (const QString &statement : list) {
                const auto table = createTable().match(statement);
                if (!table.hasMatch() || !existing.contains(table.captured(1).toLower()))
                    continue;
                for (const auto &[column, definition] : columnDefinitions(statement)) {
                    const int have = widths.value(table.captured(1).toLower() + QLatin1Char('.') + column.toLower());
                    // The tables of all files are looked through before anything is changed, since
                    // the views have to be gone by the time the first column is widened.
                    widen = widen || (have > 0 && definedWidth(definition) > have);
                }
            }
        }
        // On a new database the table does not exist yet and reading it would fail. The empty text
        // then differs from the digest, so the digest is recorded at the end.
        const bool hasSettings = existing.contains(QStringLiteral("q_kurulum"));
        const QString recorded =
            hasSettings
                ? db.scalar(QStringLiteral("SELECT deger FROM Q_kurulum WHERE anahtar = ?"), {kViewsKey}).toString()
                : QString();
        if (widen || recorded != viewsDigest) {
            // Covers the views of both databases and drops those present. Taking each name out of
            // existing is what makes the loop below create the view again. A view that the files
            // no longer define is not touched.
            for (const QString &view : viewNames()) {
                if (existing.contains(view.toLower())) {
                    db.exec(dialect.dropView(view));
                    existing.removeAll(view.toLower());
                }
            }
        }

        for (const auto &[file, list] : files) {
            for (const QString &statement : list) {
                if (const auto table = createTable().match(statement); table.hasMatch()) {
                    const QString name = table.captured(1);
                    // A new table takes the whole definition, so it needs no work on single
                    // columns.
                    if (!existing.contains(name.toLower())) {
                        db.exec(statement);
                        continue;
                    }
                    // A table from an earlier version: add the columns it lacks, widen the texts that
                    // became wider.
                    const QStringList have = catalogue.tableColumns.value(name.toLower());
                    for (const auto &[column, definition] : columnDefinitions(statement)) {
                        if (!have.contains(column.toLower())) {
                            // The definition goes in with its type and default. The table may
                            // already hold rows, so a NOT NULL column added this way needs a
                            // default.
                            db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(name, definition));
                            continue;
                        }
                        const int width = widths.value(name.toLower() + QLatin1Char('.') + column.toLower());
                        if (width > 0 && definedWidth(definition) > width)
                            db.exec(dialect.widenText(name, column, definedWidth(definition)));
                    }
                } else if (const auto view = createView().match(statement); view.hasMatch()) {
                    // Creates a view that is new or was dropped above; one still listed matches
                    // the recorded digest and stays.
                    if (!existing.contains(view.captured(1).toLower()))
                        db.exec(dialect.createView(view.captured(1), statement.mid(view.capturedEnd())));
                } else if (const auto index = createIndex().match(statement); index.hasMatch()) {
                    // An index is known by its name alone, so a changed column list under the same
                    // name goes unnoticed; a changed index needs a new name.
                    if (indexes.contains(index.captured(2).toLower()))
                        continue;
                    if (!index.captured(1).isEmpty()) {
                        QStringList columns;
                        // "a, b" gives a and b, the names by which ensureUniqueIndex() groups the
                        // rows.
                        for (const QString &c : index.captured(4).split(QLatin1Char(',')))
                            columns << c.trimmed();
                        ensureUniqueIndex(db, statement, index.captured(3), columns, duplicates);
                    } else {
                        db.exec(statement);
                    }
                } else {
                    // Runs each time this transaction does, and upToDate() returns false whenever
                    // such a statement exists, so it has to bear being repeated.
                    db.exec(statement);
                }
            }
        }
        // Comes after the loop, which may only just have created Q_kurulum. A mere widening leaves
        // the digest valid and writes nothing here. Deleting before inserting serves a first entry
        // and a changed one alike.
        if (recorded != viewsDigest) {
            db.exec(QStringLiteral("DELETE FROM Q_kurulum WHERE anahtar = ?"), {kViewsKey});
            db.exec(QStringLiteral("INSERT INTO Q_kurulum (anahtar, deger) VALUES (?, ?)"), {kViewsKey, viewsDigest});
        }
    });
    return duplicates;
}

QString Schema::duplicateKeysText(const QList<DuplicateKey> &keys) {
    // No duplicates give an empty text, without the heading.
    if (keys.isEmpty())
        return {};
    QStringList lines;
    for (const DuplicateKey &key : keys) {
        // The same test as in ensureUniqueIndex(), so the line speaks of users exactly when its
        // groups hold user names and not values.
        const bool codes = !secretKeyNames(key.table, key.columns).isEmpty();
        const QString what = codes ? QStringLiteral("Aynı kodu kullanan kullanıcılar")
                                   : QStringLiteral("%1 tablosunda birden çok kez bulunan %2 değerleri")
                                         .arg(key.table, key.columns.join(QStringLiteral(", ")));
        // Groups are parted by "; ", so two groups of two values read "A / 3; B / 1".
        lines << QStringLiteral("%1: %2").arg(what, key.groups.join(QStringLiteral("; ")));
    }
    return QStringLiteral("Veritabanında tekil olması gereken değerler tekrar ediyor:\n%1\n"
                          "Yönetici bu kayıtları düzeltmelidir; düzeltilene kadar bu değerlerin tekilliği "
                          "denetlenmiyor.")
        .arg(lines.join(QLatin1Char('\n')));
}

} // namespace molvet
