#pragma once

#include <QString>

namespace molvet {

// Starts a program by its bare file name, without arguments, detached and without waiting: from the
// program's own folder first, then from the PATH. Returns whether it started; a missing one is skipped.
bool startProgram(const QString &bareName);

} // namespace molvet
