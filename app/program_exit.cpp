/*
 * With a hook set, calls it and throws to stop the caller; otherwise _exit skips destructors and
 * atexit handlers.
 */
#include "program_exit.h"

#include <unistd.h>

namespace molvet {

namespace {
std::function<void(int)> g_hook;
}

void endProgramNow(int exitCode) {
    if (g_hook) {
        g_hook(exitCode);
        throw ProgramEnded{exitCode};
    }
    ::_exit(exitCode);
}

void setProgramEndHook(std::function<void(int)> hook) {
    g_hook = std::move(hook);
}

} // namespace molvet
