#include "outside_link.h"

#include "app/data/terminal_row.h"
#include "app/db/db.h"
#include "app/dorek_data_frm.h"

#include <QSqlDatabase>

namespace molvet {

bool openOutsideLink(Db &db, const QString &terminalKey, std::unique_ptr<Db> &outside) {
    outside.reset();
    if (!readTerminal(db, terminalKey).ibmaktar)
        return true;
    const QString name = QString::fromLatin1(Tdorek_data_frm::IbmConnectionName);
    if (!QSqlDatabase::contains(name))
        return false;
    QSqlDatabase link = QSqlDatabase::database(name);
    if (!link.isOpen())
        return false;
    auto opened = std::make_unique<Db>(link);
    try {
        opened->scalar(QStringLiteral("SELECT COUNT(*) FROM CHECK_HEADER"));
        opened->scalar(QStringLiteral("SELECT COUNT(*) FROM CHECK_LINE"));
    } catch (const DbError &) {
        return false;
    }
    outside = std::move(opened);
    return true;
}

} // namespace molvet
