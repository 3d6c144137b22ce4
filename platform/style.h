#pragma once

#include <QString>

class QApplication;

namespace molvet {

// The program's window style, applied by name at start-up. Returns false (and leaves the default
// look) when the name is unknown or its style sheet cannot be read; `error` then says why.
bool applyWindowStyle(QApplication &app, const QString &name, QString *error = nullptr);

} // namespace molvet
