#include "single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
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

// The name a process was started as: the first word of its command line (a link's own name when it
// was started through one).
QString startedAs(const QString &pidDir) {
    QFile cmdline(pidDir + QStringLiteral("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = cmdline.read(4096);
    return QFile::decodeName(all.left(all.indexOf('\0') < 0 ? all.size() : all.indexOf('\0')));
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

namespace {

// A folder that only this user can write: owned by the user, no write bit for group or others.
bool isPrivateFolder(const QString &path) {
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 022) == 0;
}

QString homeFolder() {
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    const passwd *pw = ::getpwuid(::geteuid());
    return pw && pw->pw_dir ? QFile::decodeName(pw->pw_dir) : QString();
}

// $XDG_RUNTIME_DIR when it is the user's own, else ~/.cache/molvet, created 0700; empty when neither
// can be had. Never a folder where another user could put the lock file first.
QString lockFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return runtime;
    const QString home = homeFolder();
    if (home.isEmpty())
        return {};
    const QString cache = QDir(home).filePath(QStringLiteral(".cache"));
    const QString folder = QDir(cache).filePath(QStringLiteral("molvet"));
    ::mkdir(QFile::encodeName(cache).constData(), 0700);
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    struct stat st = {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 077) != 0)
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    return isPrivateFolder(folder) ? folder : QString();
}

} // namespace

QString SingleInstanceLock::pathFor(const QString &name) {
    const QString folder = lockFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name + QStringLiteral(".lock"));
}

SingleInstanceLock::SingleInstanceLock(const QString &name) : m_path(pathFor(name)) {
    if (m_path.isEmpty()) {
        std::fprintf(stderr, "Kilit klasörü yok: ikinci kopya denetlenmiyor.\n");
        return;
    }
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return;
    // A lock file that is not the user's own (or no plain file) is not honoured: whoever made it could
    // hold it to keep the program from ever starting.
    struct stat st = {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(m_fd);
        m_fd = -1;
        std::fprintf(stderr, "Kilit dosyası kullanıcının değil, yok sayıldı: %s\n",
                     QFile::encodeName(m_path).constData());
        return;
    }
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
        // The executable file, or the name it was started as (a link named like the program).
        bool matches = false;
        for (const QString &path : {executableOf(dir), startedAs(dir)})
            matches = matches ||
                      (!path.isEmpty() && (QFileInfo(path).fileName().toUpper() == wanted || path.toUpper() == wanted));
        if (!matches)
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
