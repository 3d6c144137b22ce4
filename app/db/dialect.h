#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace molvet {

class Db;

// What creating the schema needs to know of the current one, read in one statement whatever the
// number of tables. Names are lower case.
struct Catalogue {
    // The tables and views.
    QStringList relations;
    // The column names of every table, in their order.
    QHash<QString, QStringList> tableColumns;
    QStringList indexes;
    // The declared widths of the text columns by "table.column"; empty where the database keeps none (SQLite).
    QHash<QString, int> textWidths;
};

// The few places where SQLite and PostgreSQL differ.
class Dialect {
public:
    virtual ~Dialect() = default;
    static std::unique_ptr<Dialect> forDriver(const QString &driverName);

    virtual bool isSqlite() const = 0;
    // Column definition of a row number numbered by the server.
    virtual QString identityColumn() const = 0;
    // Statement that opens a transaction able to write at once.
    virtual QString beginTransaction() const = 0;
    // Expression of a date-and-time value built from a day column and a "HH:mm:ss" time text column.
    virtual QString dateTimeOf(const QString &dayColumn, const QString &timeColumn) const = 0;
    // Serialises writers of `table` until the current transaction ends (no-op where writers are serialised anyway).
    virtual void lockTable(Db &db, const QString &table) const = 0;
    // Serialises schema creation between programs starting at once.
    virtual void lockSchema(Db &db) const = 0;
    // The tables, their columns, the indexes and the text widths of the current schema, in one
    // statement; only the relations and indexes named (lower case) when `names` is not empty. Naming
    // them keeps PostgreSQL to its catalogue's name index instead of reading every schema's entries.
    virtual Catalogue catalogue(Db &db, const QStringList &names = {}) const = 0;
    // Names of the tables and views of the current schema, lower case.
    QStringList relations(Db &db) const { return catalogue(db).relations; }
    // Column names of one table or view, lower case.
    virtual QStringList columns(Db &db, const QString &relation) const = 0;
    // Statement that creates a view unless it exists (the caller checks existence first where needed).
    virtual QString createView(const QString &name, const QString &select) const = 0;
    // Statement that widens a text column to `width` characters, keeping its values.
    virtual QString widenText(const QString &table, const QString &column, int width) const = 0;
    // Statement that drops a view when it exists (and, where views depend on it, those too).
    virtual QString dropView(const QString &name) const = 0;
    // The clause that ends a SELECT whose rows stay locked against other writers until the current
    // transaction ends (empty where the transaction already holds the only write lock). Callers take
    // such locks in one fixed order so that two terminals never wait for each other.
    virtual QString lockRows() const = 0;

    // The exact period test of a row by its day column and its time text, as `dateTime BETWEEN start AND
    // end` where dateTime is dateTimeOf(day, time) (the column of a view that holds it): a time the
    // program writes ("HH:mm:ss") is compared as text beside the day, so the expression of dateTime is
    // reckoned only for the other texts. It takes eight '?' values: the first and the last day, the
    // first day and the start time, the last day and the end time ("HH:mm:ss"), the start and the end.
    // The days narrow first, so an index on the day column serves.
    virtual QString periodTest(const QString &day, const QString &time, const QString &dateTime) const = 0;
};

} // namespace molvet
