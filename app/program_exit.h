#pragma once

#include <functional>

namespace molvet {

// Ends the program's process at once: no window or dataset is closed first (every change is already
// in the database). Tests replace the ending with a hook of their own.
[[noreturn]] void endProgramNow(int exitCode = 0);
void setProgramEndHook(std::function<void(int)> hook);

// Thrown by endProgramNow when a test hook is set and returns, so that the caller stops there.
struct ProgramEnded {
    int exitCode;
};

} // namespace molvet
