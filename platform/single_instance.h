#pragma once

#include <QString>

namespace molvet {

// A named lock that exists exactly as long as a process holding it runs: a file lock in the user's
// runtime folder that the system releases when its holder ends. Every holder shares it, and one taken
// twice in one process finds itself existing the second time.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString &name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    // Another live process held the lock when this one was created.
    bool alreadyExisted() const { return m_alreadyExisted; }
    // This process holds (its share of) the lock.
    bool isHeld() const { return m_fd >= 0; }
    QString path() const { return m_path; }

    // The lock file of a name: <name>.lock in $XDG_RUNTIME_DIR when that folder is the user's own and
    // no one else can write it, else in ~/.cache/molvet (created 0700); empty when neither can be had.
    // A lock file the user does not own is refused: this process then holds no lock.
    static QString pathFor(const QString &name);

private:
    QString m_path;
    int m_fd = -1;
    bool m_alreadyExisted = false;
};

// Ends every running process of this user whose executable file name (or whole executable path), or
// the name it was started as (the first word of its command line: a link's name), equals name,
// compared upper-cased: the others first (SIGKILL), the calling process last (it ends
// at once with exit code 0). A process that cannot be ended is skipped. Returns whether the last
// termination succeeded (false when none matched).
bool KillProcessesByName(const QString &name);

// Start-up: takes the lock of this name for the life of the process; when it already existed, ends
// every copy of that executable name, this one included. Each call asks anew, so a process that
// already holds the lock finds it existing (the exit asks again to end every copy). Returns whether
// the lock already existed (it returns true only to a process not of that name).
bool takeSingleInstanceLock(const QString &name);

} // namespace molvet
