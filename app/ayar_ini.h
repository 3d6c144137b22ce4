#pragma once

#include <QString>

#include <optional>

namespace molvet {

// The connection file "ayar.INI" in the current directory: a plain text file read as lines.
// Line 1 is the server (first 30 characters), line 2 the database name (first 20 characters);
// a line the file lacks reads as empty, further lines are ignored.
struct AyarIni {
    QString FServer;
    QString FDataBase;

    static constexpr const char *FileName = "ayar.INI";
    static constexpr int ServerWidth = 30;
    static constexpr int DataBaseWidth = 20;

    // None when the file does not exist in `dir`.
    static std::optional<AyarIni> read(const QString &dir);
    static AyarIni parse(const QByteArray &content);
};

// Where an ayar.INI points. An empty server line means the embedded database: the SQLite file
// "<database>.db" in the current directory ("molbase.db" when the name is empty); the name must be a
// plain file name (no folder, not "." or ".."), else the target is refused. A server line
// "host", "host,port" or "host:port" means the PostgreSQL server there, as user "mol"; an empty
// database name leaves the choice to the server (the user's default database).
struct ConnectionTarget {
    bool embedded = true;
    QString file;
    QString host;
    int port = 0;
    QString database;
    QString user;
    // Why the target cannot be used; empty when it can.
    QString refused;

    static ConnectionTarget from(const AyarIni &ini, const QString &dir);
};

} // namespace molvet
