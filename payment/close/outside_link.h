#pragma once

#include <QString>

#include <memory>

namespace molvet {

class Db;

// The terminal's link to the outside back-office database, as the payment and split windows open it
// when they are shown. A terminal without the link (ibmaktar off) needs none: true, outside empty.
// With the link, outside holds it once its check tables answer; false when the connection is missing,
// closed, or its tables cannot be read (outside empty).
bool openOutsideLink(Db &db, const QString &terminalKey, std::unique_ptr<Db> &outside);

} // namespace molvet
