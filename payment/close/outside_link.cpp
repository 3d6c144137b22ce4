/*
 * Probes the link to the outside database and ties writes on both databases into one nested
 * transaction. The outside transaction runs inside the local one, and the type of exception that
 * leaves it tells which side failed. A terminal with ibmaktar off runs the body in the local
 * transaction alone.
 */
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
        // An open connection isn't enough: counting both tables proves they can be read before the
        // caller receives the link.
        opened->scalar(QStringLiteral("SELECT COUNT(*) FROM CHECK_HEADER"));
        opened->scalar(QStringLiteral("SELECT COUNT(*) FROM CHECK_LINE"));
    } catch (const DbError &) {
        return false;
    }
    outside = std::move(opened);
    return true;
}

namespace {

// A statement on the point-of-sale database that failed while the outside transaction was open.
struct LocalFailure {
    DbError error;
};

} // namespace

void transactionWithOutside(Db &local, Db *outside, const std::function<void()> &body) {
    try {
        local.transaction([&] {
            if (!outside) {
                body();
                return;
            }
            try {
                outside->transaction([&] {
                    try {
                        body();
                    } catch (const DbError &error) {
                        // Wrapped because a plain DbError leaving the body would be caught below
                        // as an outside failure; LocalFailure passes that catch and is unwrapped
                        // at the end.
                        throw LocalFailure{error};
                    }
                });
            } catch (const DbError &) {
                throw OutsideHandOffError();
            }
        });
    } catch (const LocalFailure &failure) {
        throw failure.error;
    }
}

} // namespace molvet
