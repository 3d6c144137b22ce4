#pragma once

#include <QString>
#include <QStringList>

namespace molvet {

class Db;

// Creates every missing table, column, index and view of the point-of-sale database. It never drops
// or rewrites data, so it runs on every connect and a second run changes nothing.
class Schema {
public:
    static void ensure(Db &db);

    // The definition files, in creation order (tables before the views that read them).
    static QStringList files();
    // The statements of one definition file, with the dialect's tokens replaced.
    static QStringList statements(const QString &file, const Db &db);
    // Names of every table and view the schema defines.
    static QStringList tableNames();
    static QStringList viewNames();
};

} // namespace molvet
