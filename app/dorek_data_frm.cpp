#include "dorek_data_frm.h"

#include "app/db/connect.h"
#include "app/install.h"
#include "schema/schema.h"

#include <QSqlDatabase>

namespace molvet {

Tdorek_data_frm::Tdorek_data_frm(QObject *parent) : QObject(parent) {
    setObjectName(QStringLiteral("dorek_data_frm"));
}

Tdorek_data_frm::~Tdorek_data_frm() {
    m_data.reset();
    for (const char *name : {DataConnectionName, IbmConnectionName}) {
        const QString connection = QString::fromLatin1(name);
        if (QSqlDatabase::contains(connection)) {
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
    const QString name = QString::fromLatin1(DataConnectionName);
    QSqlDatabase connection = target.embedded
                                  ? openSqlite(target.file, name)
                                  : openPostgres(target.host, target.port, target.database, target.user, name);
    if (!connection.isOpen())
        return Result::ConnectFailed;
    m_data = std::make_unique<Db>(connection);
    // A new database works on its first start; an existing one only gains what it lacks.
    Schema::ensure(*m_data);
    Installation::ensureRows(*m_data);
    return Result::Connected;
}

} // namespace molvet
