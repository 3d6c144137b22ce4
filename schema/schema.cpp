#include "schema.h"

#include "app/db/db.h"
#include "app/db/dialect.h"

#include <QFile>
#include <QRegularExpression>

namespace molvet {

namespace {

QString readResource(const QString &file) {
    QFile f(QStringLiteral(":/schema/") + file);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(file, QStringLiteral("şema dosyası okunamadı"));
    return QString::fromUtf8(f.readAll());
}

// Statements end with ';' at the end of a line; "--" starts a comment.
QStringList splitStatements(const QString &text) {
    QStringList out;
    QString current;
    for (QString line : text.split(QLatin1Char('\n'))) {
        const int comment = line.indexOf(QStringLiteral("--"));
        if (comment >= 0)
            line.truncate(comment);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (!current.isEmpty())
            current += QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            current += line.chopped(1);
            out << current;
            current.clear();
        } else {
            current += line;
        }
    }
    if (!current.trimmed().isEmpty())
        out << current;
    return out;
}

QString replaceTokens(QString sql, const Dialect &dialect) {
    sql.replace(QStringLiteral("@IDENTITY@"), dialect.identityColumn());
    static const QRegularExpression dateTime(QStringLiteral(R"(@DATETIME\(\s*([\w.]+)\s*,\s*([\w.]+)\s*\)@)"));
    QRegularExpressionMatch m;
    while ((m = dateTime.match(sql)).hasMatch())
        sql.replace(m.capturedStart(), m.capturedLength(), dialect.dateTimeOf(m.captured(1), m.captured(2)));
    return sql;
}

const QRegularExpression &createTable() {
    static const QRegularExpression re(QStringLiteral(R"(^CREATE\s+TABLE\s+(\w+)\s*\()"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &createView() {
    static const QRegularExpression re(QStringLiteral(R"(^CREATE\s+VIEW\s+(\w+)\s+AS\s+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &createIndex() {
    static const QRegularExpression re(QStringLiteral(R"(^CREATE\s+(UNIQUE\s+)?INDEX\s+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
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
        if (name.compare(QStringLiteral("PRIMARY"), Qt::CaseInsensitive) == 0 ||
            name.compare(QStringLiteral("UNIQUE"), Qt::CaseInsensitive) == 0)
            continue;
        name.remove(QLatin1Char('"'));
        cols.append({name, line});
    }
    return cols;
}

QStringList namesIn(const QRegularExpression &re) {
    QStringList names;
    for (const QString &file : Schema::files()) {
        for (const QString &statement : splitStatements(readResource(file))) {
            const auto m = re.match(statement);
            if (m.hasMatch())
                names << m.captured(1);
        }
    }
    return names;
}

} // namespace

QStringList Schema::files() {
    return {QStringLiteral("open_tables.sql"), QStringLiteral("settings.sql"), QStringLiteral("journals.sql"),
            QStringLiteral("views.sql"), QStringLiteral("installation.sql")};
}

QStringList Schema::statements(const QString &file, const Db &db) {
    QStringList out;
    for (const QString &statement : splitStatements(readResource(file)))
        out << replaceTokens(statement, db.dialect());
    return out;
}

QStringList Schema::tableNames() {
    return namesIn(createTable());
}
QStringList Schema::viewNames() {
    return namesIn(createView());
}

void Schema::ensure(Db &db) {
    const Dialect &dialect = db.dialect();
    db.transaction([&] {
        dialect.lockSchema(db);
        const QStringList existing = dialect.relations(db);
        for (const QString &file : files()) {
            for (const QString &statement : statements(file, db)) {
                if (const auto table = createTable().match(statement); table.hasMatch()) {
                    const QString name = table.captured(1);
                    if (!existing.contains(name.toLower())) {
                        db.exec(statement);
                        continue;
                    }
                    // A table from an earlier version: add the columns it lacks.
                    const QStringList have = dialect.columns(db, name);
                    for (const auto &[column, definition] : columnDefinitions(statement)) {
                        if (!have.contains(column.toLower()))
                            db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(name, definition));
                    }
                } else if (const auto view = createView().match(statement); view.hasMatch()) {
                    if (!existing.contains(view.captured(1).toLower()))
                        db.exec(dialect.createView(view.captured(1), statement.mid(view.capturedEnd())));
                } else if (const auto index = createIndex().match(statement); index.hasMatch()) {
                    QString sql = statement;
                    sql.insert(index.capturedEnd(), QStringLiteral("IF NOT EXISTS "));
                    db.exec(sql);
                } else {
                    db.exec(statement);
                }
            }
        }
    });
}

} // namespace molvet
