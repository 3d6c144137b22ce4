#pragma once

#include <QString>
#include <QStringList>

namespace molvet::maintenance {

// Splits the text typed into the maintenance console into its statements, in their order. A ';' ends
// a statement except inside a quoted text or name ('...', "...", `...`, [...], $tag$...$tag$, E'...'),
// inside a comment, or inside the BEGIN ... END body of a CREATE TRIGGER, FUNCTION or PROCEDURE (CASE
// ... END counts there too). A line holding only GO also ends a statement. Comments are left out;
// statements are trimmed, and empty ones are dropped.
QStringList splitStatements(const QString &text);

} // namespace molvet::maintenance
