/*
 * Opens the database named by the settings file, prepares its tables and rows, and closes both
 * named connections on destruction. DataModuleCreate returns early on missing settings, a refused
 * target or a failed open, and in these cases no Db is created. data() dereferences that Db, so it
 * may be called only once the connection has been opened.
 */
#include "dorek_data_frm.h"

#include "app/db/connect.h"
#include "app/install.h"
#include "app/printer.h"
#include "schema/schema.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTextStream>

namespace molvet {

Tdorek_data_frm::Tdorek_data_frm(QObject *parent) : QObject(parent) {
    setObjectName(QStringLiteral("dorek_data_frm"));
}

Tdorek_data_frm::~Tdorek_data_frm() {
    // The Db goes first, because Qt wants no connection object or query still in use when
    // removeDatabase() is called.
    m_data.reset();
    for (const char *name : {DataConnectionName, IbmConnectionName}) {
        const QString connection = QString::fromLatin1(name);
        if (QSqlDatabase::contains(connection)) {
            // The false argument fetches the connection without opening it, and the temporary
            // handle is gone before the removal on the next line.
            QSqlDatabase::database(connection, false).close();
            QSqlDatabase::removeDatabase(connection);
        }
    }
}

Tdorek_data_frm::Result Tdorek_data_frm::DataModuleCreate(const QString &dir) {
    const std::optional<AyarIni> ini = AyarIni::read(dir);
    if (!ini)
        return Result::FileMissing;
    m_ini = *ini;
    const ConnectionTarget target = ConnectionTarget::from(m_ini, dir);
    // The program ends on a failed connection without a window; the reason goes to standard error.
    const auto failed = [](const QString &reason) {
        // Driver messages may span several lines; simplified() joins them into one.
        QString line = reason.simplified();
        QTextStream(stderr) << QStringLiteral("Veritabanına bağlanılamadı: ") << line << Qt::endl;
        return Result::ConnectFailed;
    };
    if (!target.refused.isEmpty())
        return failed(target.refused);
    // No printer path may overwrite the connection file or the database.
    protectFromPrinting(QDir(dir).filePath(QString::fromLatin1(AyarIni::FileName)), QStringLiteral("bağlantı dosyası"));
    if (target.embedded) {
        // SQLite keeps its write-ahead log, shared memory and rollback journal beside the database
        // under these suffixes.
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            protectFromPrinting(target.file + QLatin1String(suffix), QStringLiteral("veritabanı"));
    }
    const QString name = QString::fromLatin1(DataConnectionName);
    QSqlDatabase connection = target.embedded
                                  ? openSqlite(target.file, name)
                                  : openPostgres(target.host, target.port, target.database, target.user, name);
    if (!connection.isOpen())
        return failed(
            QStringLiteral("%1: %2").arg(target.embedded ? target.file : target.host, connection.lastError().text()));
    m_data = std::make_unique<Db>(connection);
    // A new database works on its first start; an existing one only gains what it lacks.
    m_duplicateKeys = Schema::ensure(*m_data);
    // Runs after Schema::ensure, since the rows need their tables.
    Installation::ensureRows(*m_data);
    return Result::Connected;
}

} // namespace molvet
