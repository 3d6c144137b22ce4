#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace molvet {

class Db;

// The terminal's link to the outside back-office database, as the payment and split windows open it
// when they are shown. A terminal without the link (ibmaktar off) needs none: true, outside empty.
// With the link, outside holds it once its check tables answer; false when the connection is missing,
// closed, or its tables cannot be read (outside empty).
bool openOutsideLink(Db &db, const QString &terminalKey, std::unique_ptr<Db> &outside);

// A statement on the outside back-office database that failed (its BEGIN and COMMIT included): the work
// rolls back on both sides. A hand-off step may throw it itself.
class OutsideHandOffError : public std::runtime_error {
public:
    OutsideHandOffError() : std::runtime_error("outside hand-off failed") {}
};

// Runs body in one transaction of local; with outside, also inside an outside transaction that commits
// just before the local one, so a failure of either side rolls both back. An outside failure reaches the
// caller as OutsideHandOffError; a local database error as the DbError it is.
void transactionWithOutside(Db &local, Db *outside, const std::function<void()> &body);

} // namespace molvet
