#include "single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace molvet {

namespace {

// Open-file-description locks: released when the holder ends, and a write lock turns into a read
// lock in one step, so no other starter sees the file unlocked in between.
bool setLock(int fd, short type) {
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    fl.l_pid = 0;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

QString executableOf(const QString &pidDir) {
    QString target = QFile::symLinkTarget(pidDir + QStringLiteral("/exe"));
    // A running program whose file was replaced or removed keeps its old path with this mark.
    const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

} // namespace

QString SingleInstanceLock::pathFor(const QString &name) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return QDir(runtime).filePath(name + QStringLiteral(".lock"));
    return QStringLiteral("/tmp/%1-%2.lock").arg(name).arg(::getuid());
}

SingleInstanceLock::SingleInstanceLock(const QString &name) : m_path(pathFor(name)) {
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return;
    if (setLock(m_fd, F_WRLCK)) {
        setLock(m_fd, F_RDLCK);
        return;
    }
    m_alreadyExisted = true;
    // Share the lock with the other holders; another starter may hold it alone for a moment.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (setLock(m_fd, F_RDLCK))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

SingleInstanceLock::~SingleInstanceLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool KillProcessesByName(const QString &name) {
    const QString wanted = name.toUpper();
    const uid_t me = ::geteuid();
    const pid_t self = ::getpid();

    QList<pid_t> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        if (isPid && pid > 0)
            pids.append(pid);
    }
    std::sort(pids.begin(), pids.end());

    bool result = false;
    bool endSelf = false;
    for (pid_t pid : pids) {
        const QString dir = QStringLiteral("/proc/%1").arg(pid);
        struct stat st = {};
        if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || st.st_uid != me)
            continue;
        const QString exe = executableOf(dir);
        if (exe.isEmpty())
            continue;
        if (QFileInfo(exe).fileName().toUpper() != wanted && exe.toUpper() != wanted)
            continue;
        if (pid == self) {
            endSelf = true;
            continue;
        }
        result = ::kill(pid, SIGKILL) == 0;
    }
    if (endSelf)
        ::_exit(0); // at once, as the others: no destructor, no handler, nothing saved
    return result;
}

bool takeSingleInstanceLock(const QString &name) {
    // Kept for the life of the process, never released.
    auto *lock = new SingleInstanceLock(name);
    if (lock->alreadyExisted())
        KillProcessesByName(name);
    return lock->alreadyExisted();
}

} // namespace molvet
