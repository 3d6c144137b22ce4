#pragma once

#include <QString>
#include <QStringList>

namespace molvet {

class Db;

// A unique key that could not be created because the table already holds a value more than once
// (outside programs share some tables). The program runs without it until the rows are put right.
struct DuplicateKey {
    QString table;
    QStringList columns;
    // One entry per value held more than once: the value itself, or, for the users' codes, the names
    // of the users who share one (a code is never shown).
    QStringList groups;
};

// Creates every missing table, column, index and view of the point-of-sale database. It never drops
// or rewrites data, so it runs on every connect and a second run changes nothing. On PostgreSQL a text
// column narrower than its definition is widened; views whose definitions changed are made again.
class Schema {
public:
    // The unique keys that could not be created.
    static QList<DuplicateKey> ensure(Db &db);
    // The administrator's notice about keys that could not be created; empty when there are none.
    static QString duplicateKeysText(const QList<DuplicateKey> &keys);

    // The definition files, in creation order (tables before the views that read them).
    static QStringList files();
    // The statements of one definition file, with the dialect's tokens replaced.
    static QStringList statements(const QString &file, const Db &db);
    // Names of every table and view the schema defines.
    static QStringList tableNames();
    static QStringList viewNames();
};

} // namespace molvet
