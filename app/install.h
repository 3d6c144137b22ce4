#pragma once

#include <QString>

namespace molvet {

class Db;

// The rows a new database needs before the program can run, and the installation's own settings.
class Installation {
public:
    // The one Q_SETUP row, the one Q_IBM_ENT row, the product categories, and the first administrator
    // when there is no user at all. Adds only what is missing.
    static void ensureRows(Db &db);

    // The service code that opens the maintenance and set-up windows: stored only as a salted hash.
    static void setServiceCode(Db &db, const QString &code);
    // False when no service code has been set.
    static bool isServiceCode(Db &db, const QString &entry);

    // The code of the first administrator, created when the users table is empty. A new installation
    // without one gets a random three-digit code; the installer sets it with setFirstAdminCode.
    static QString firstAdminCode(Db &db);
    static void setFirstAdminCode(Db &db, const QString &code);

    // Plain settings of the installation (the support telephone number "destek_telefonu" ...).
    static QString setting(Db &db, const QString &key);
    static void setSetting(Db &db, const QString &key, const QString &value);

    static constexpr const char *FirstAdminName = "Admin";
};

} // namespace molvet
