#include "printer.h"

#include "platform/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace molvet {

namespace {

// A write that would block: EAGAIN, or EWOULDBLOCK where that is another value (one on Linux).
bool wouldBlock(int error) {
#if EAGAIN == EWOULDBLOCK
    return error == EAGAIN;
#else
    return error == EAGAIN || error == EWOULDBLOCK;
#endif
}

constexpr double MsPerDay = 86400.0 * 1000.0;
// The destinations found stalled, by path, with the time they were found so (Clock::monotonicMs), and
// those not yet told.
QMutex g_stalledMutex;
QHash<QString, qint64> g_stalledSince;
QStringList g_stalledUntold;

void noteStalled(const QString &destination, bool found) {
    QMutexLocker lock(&g_stalledMutex);
    if (found) {
        g_stalledSince.insert(destination, Clock::monotonicMs());
        const QString line =
            QStringLiteral("molvet: printer \"%1\" takes no data; print-outs to it are skipped for %2 s\n")
                .arg(destination)
                .arg(StalledPrinterSkipMs / 1000);
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
    if (!g_stalledUntold.contains(destination))
        g_stalledUntold << destination;
}

bool skippedAsStalled(const QString &destination) {
    QMutexLocker lock(&g_stalledMutex);
    const auto found = g_stalledSince.constFind(destination);
    if (found == g_stalledSince.constEnd())
        return false;
    if (Clock::monotonicMs() - *found < StalledPrinterSkipMs)
        return true;
    g_stalledSince.remove(destination);
    return false;
}

const QByteArray LineEnd = QByteArrayLiteral("\r\n");

// Unicode -> Windows-1254 byte, taken from Qt's own decoder of the code page. (Qt's encoder for it
// puts 1A, not '?', in place of a character the code page lacks, and 1A is a byte the printers
// must only ever get where a line has it.)
const QHash<char16_t, char> &codePage() {
    static const QHash<char16_t, char> table = [] {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        QStringDecoder decoder("windows-1254");
        const QString chars = decoder.decode(all);
        QHash<char16_t, char> t;
        if (chars.size() == all.size()) {
            for (int b = 0; b < 256; ++b)
                if (chars[b] != QChar::ReplacementCharacter && !t.contains(chars[b].unicode()))
                    t.insert(chars[b].unicode(), static_cast<char>(b));
        } else {
            for (int b = 0; b < 128; ++b)
                t.insert(static_cast<char16_t>(b), static_cast<char>(b));
        }
        return t;
    }();
    return table;
}

// Writing to a pipe whose reader has gone raises SIGPIPE, which would end the program. While a
// print-out is written the signal is held back; one it caused is taken off again, so write() just
// fails with EPIPE.
class SigpipeHold {
public:
    SigpipeHold() {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_set, &m_old);
    }
    ~SigpipeHold() {
        if (!m_wasPending) {
            const timespec now{0, 0};
            while (sigtimedwait(&m_set, nullptr, &now) > 0) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    SigpipeHold(const SigpipeHold &) = delete;
    SigpipeHold &operator=(const SigpipeHold &) = delete;

private:
    sigset_t m_set;
    sigset_t m_old;
    bool m_wasPending = false;
};

// A port name of the other system's printer settings, as the device it stands for; empty for a path.
QString portDevice(const QString &destination) {
    static const QRegularExpression port(QStringLiteral("^(LPT|COM)([1-9]):?$|^(PRN|NUL):?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = port.match(destination.trimmed());
    if (!m.hasMatch())
        return {};
    const QString fixed = m.captured(3).toUpper();
    if (fixed == QLatin1String("NUL"))
        return QStringLiteral("/dev/null");
    if (fixed == QLatin1String("PRN"))
        return QStringLiteral("/dev/lp0");
    const int n = m.captured(2).toInt() - 1;
    return (m.captured(1).toUpper() == QLatin1String("LPT") ? QStringLiteral("/dev/lp%1")
                                                            : QStringLiteral("/dev/ttyS%1"))
        .arg(n);
}

// A path with its links and relative parts resolved; the folder alone for a file that does not exist yet.
QString resolved(const QString &path) {
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

struct ProtectedFile {
    QString path;
    QString what;
};

QMutex g_protectedMutex;
QList<ProtectedFile> g_protected;
// Raised by every change of g_protected, so the resolved list below is made again.
quint64 g_protectedGeneration = 0;

// A protected file as resolved: its path with links and relative parts resolved and, when it existed,
// its device and inode.
struct ResolvedFile {
    QString source; // the path as given
    QString path;
    QString named; // "<what> <file name>", as the refusal names it
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
};

bool statOf(const QString &path, struct stat &st) {
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

ResolvedFile resolvedFile(const ProtectedFile &file) {
    ResolvedFile r;
    r.source = file.path;
    r.path = resolved(file.path);
    r.named = QStringLiteral("%1 %2").arg(file.what, QFileInfo(file.path).fileName());
    struct stat st = {};
    if (statOf(r.path, st)) {
        r.exists = true;
        r.dev = st.st_dev;
        r.ino = st.st_ino;
    }
    return r;
}

// The program's own files for one current directory and spool folder, resolved once: resolving and
// stating some forty paths at every print-out would cost more than the print-out.
struct ResolvedSet {
    QString here;
    quint64 generation = 0;
    QList<ResolvedFile> files;
};
QMutex g_resolvedMutex;
QHash<QString, ResolvedSet> g_resolved; // by spool folder

QList<ResolvedFile> resolveAll(const QString &here, const QString &spoolDir, const QList<ProtectedFile> &extra) {
    QList<ProtectedFile> own = extra;
    for (const QString &dir : {here, spoolDir.isEmpty() ? here : spoolDir}) {
        own.append({QDir(dir).filePath(QStringLiteral("ayar.INI")), QStringLiteral("bağlantı dosyası")});
        own.append({QDir(dir).filePath(QStringLiteral("lang.ini")), QStringLiteral("dil dosyası")});
        for (const QString &name :
             {spool::KitchenTicket, spool::ReturnTicket, spool::Ade, spool::FoodTicket, spool::CourseCall,
              spool::BillFormat1, spool::BillFormat9, spool::BillFormat2, spool::BillFormat4, spool::BillOther,
              spool::ClosingReceipt, spool::OfficialBillFooter, spool::OfficialBillIncremental, spool::OfficialBillFull,
              spool::SplitReceipt, spool::ClosedBill, spool::CashierReport})
            own.append({QDir(dir).filePath(name), QStringLiteral("yazdırma kopyası")});
    }
    QList<ResolvedFile> out;
    out.reserve(own.size());
    for (const ProtectedFile &file : own)
        out.append(resolvedFile(file));
    return out;
}

// The resolved files of spoolDir, made again when the current directory or the protected files changed,
// or at once when `fresh` is set.
QList<ResolvedFile> resolvedFiles(const QString &spoolDir, bool fresh) {
    const QString here = QDir::currentPath();
    QList<ProtectedFile> extra;
    quint64 generation = 0;
    {
        QMutexLocker lock(&g_protectedMutex);
        extra = g_protected;
        generation = g_protectedGeneration;
    }
    QMutexLocker lock(&g_resolvedMutex);
    ResolvedSet &set = g_resolved[spoolDir];
    if (fresh || set.files.isEmpty() || set.here != here || set.generation != generation)
        set = {here, generation, resolveAll(here, spoolDir, extra)};
    return set.files;
}

// A spool file just written: its entry takes the file's device and inode (a file that did not exist
// when the list was made is known by its path only until then).
void noteWritten(const QString &spoolDir, const QString &spoolPath) {
    {
        QMutexLocker lock(&g_resolvedMutex);
        const auto set = g_resolved.constFind(spoolDir);
        if (set == g_resolved.constEnd())
            return;
        const bool known = std::any_of(set->files.begin(), set->files.end(), [&](const ResolvedFile &file) {
            return file.source == spoolPath && file.exists;
        });
        if (known)
            return;
    }
    const QString path = resolved(spoolPath);
    struct stat st = {};
    if (!statOf(path, st))
        return;
    QMutexLocker lock(&g_resolvedMutex);
    const auto set = g_resolved.find(spoolDir);
    if (set == g_resolved.end())
        return;
    for (ResolvedFile &file : set->files)
        if (file.path == path) {
            file.exists = true;
            file.dev = st.st_dev;
            file.ino = st.st_ino;
        }
}

QString matchOf(const QList<ResolvedFile> &files, const QString &target, bool targetExists,
                const struct stat &targetStat) {
    for (const ResolvedFile &file : files) {
        const bool sameFile =
            targetExists && file.exists && file.dev == targetStat.st_dev && file.ino == targetStat.st_ino;
        if (sameFile || file.path == target)
            return file.named;
    }
    return {};
}

// The program's own file that a destination names, empty when it names none.
QString ownFileNamed(const QString &destination, const QString &spoolDir) {
    const QString target = resolved(destination);
    struct stat targetStat = {};
    const bool targetExists = statOf(target, targetStat);
    if (const QString found = matchOf(resolvedFiles(spoolDir, false), target, targetExists, targetStat);
        !found.isEmpty())
        return found;
    // A file of several names may be a further name of a protected file made or replaced since the list
    // was resolved: look again with the list as the files stand now.
    if (targetExists && targetStat.st_nlink > 1)
        return matchOf(resolvedFiles(spoolDir, true), target, targetExists, targetStat);
    return {};
}

// The opened destination; closed on every way out.
class Destination {
public:
    explicit Destination(const QString &path) {
        if (path.isEmpty())
            return;
        const QString device = portDevice(path);
        const QByteArray name = QFile::encodeName(device.isEmpty() ? path : device);
        const int create = device.isEmpty() ? O_CREAT | O_TRUNC : 0;
        do {
            m_fd = ::open(name.constData(), O_WRONLY | create | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        } while (m_fd < 0 && errno == EINTR);
    }
    ~Destination() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Destination(const Destination &) = delete;
    Destination &operator=(const Destination &) = delete;

    bool isOpen() const { return m_fd >= 0; }

    // Whether the last failed write met a destination that took nothing for PrinterStallMs.
    bool stalled() const { return m_stalled; }

    bool write(const char *data, qsizetype left) {
        while (left > 0) {
            const ssize_t n = ::write(m_fd, data, static_cast<size_t>(left));
            if (n > 0) {
                data += n;
                left -= n;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && wouldBlock(errno)) {
                pollfd p{m_fd, POLLOUT, 0};
                int ready;
                do {
                    ready = ::poll(&p, 1, PrinterStallMs);
                } while (ready < 0 && errno == EINTR);
                m_stalled = ready == 0;
                if (ready <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
                    return false;
            } else {
                return false;
            }
        }
        return true;
    }

private:
    int m_fd = -1;
    bool m_stalled = false;
};

} // namespace

void BusyWait(double days) {
    const double ms = days * MsPerDay;
    if (!(ms > 0))
        return;
    // Whole milliseconds, rounded up so the wait is never shorter than asked; the small margin keeps
    // a product like 3e-6 * 86400000 = 259.20000000000002 from adding a millisecond of its own.
    const auto duration = static_cast<qint64>(std::ceil(ms - 1e-6));
    const qint64 start = Clock::monotonicMs();
    for (qint64 elapsed = 0; elapsed < duration; elapsed = Clock::monotonicMs() - start)
        Clock::waitMs(duration - elapsed);
}

qint64 RoundHalfUp(double x) {
    const double whole = std::trunc(x);
    return static_cast<qint64>(whole) + (x - whole >= 0.5 ? 1 : 0);
}

QByteArray encodeForPrinter(const QString &text) {
    const auto &table = codePage();
    QByteArray out(text.size(), Qt::Uninitialized);
    char *to = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // The code page keeps the ASCII characters as they are.
        if (c < 0x80) {
            *to++ = static_cast<char>(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            *to++ = '?'; // one character beyond the code page, held in two code units
            ++i;
            continue;
        }
        const auto it = table.constFind(c);
        *to++ = it == table.constEnd() ? '?' : it.value();
    }
    out.truncate(to - out.constData());
    return out;
}

SpoolFileError::SpoolFileError(const QString &path, const QString &reason)
    : std::runtime_error(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason).toStdString()), m_path(path),
      m_message(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason)) {}

SpoolFileError::SpoolFileError(const QString &path, Message message)
    : std::runtime_error(message.text.toStdString()), m_path(path), m_message(message.text) {}

DestinationRefused::DestinationRefused(const QString &destination, const QString &ownFile)
    : SpoolFileError(destination, Message{QStringLiteral("Yazıcı yolu \"%1\" programın kendi dosyasını (%2) "
                                                         "gösteriyor; yazdırılmadı. Bu yolu taşıyan yazıcı "
                                                         "ayarını düzeltiniz.")
                                              .arg(destination, ownFile)}) {}

QString ownFileNamedBy(const QString &destination) {
    return ownFileNamed(destination, {});
}

void protectFromPrinting(const QString &path, const QString &what) {
    QMutexLocker lock(&g_protectedMutex);
    for (const ProtectedFile &file : g_protected)
        if (file.path == path)
            return;
    g_protected.append({path, what});
    ++g_protectedGeneration;
}

PrintResult printBuffer(const LineBuffer &buffer, const QString &spoolName, const QString &destination,
                        const AfterLine &afterLine, const QString &spoolDir) {
    // The spool file holds each line followed by CR LF, exactly the bytes the destination gets. The
    // lines are written from the same encoded bytes, cut where each line ends, rather than by splitting
    // the file again, so a 0A that is a command's parameter (1B 21 0A) stays inside its line and a 1A
    // ends nothing.
    QByteArray spoolBytes;
    QList<qsizetype> lineEnds;
    lineEnds.reserve(buffer.count());
    for (const QString &line : buffer.lines()) {
        spoolBytes += encodeForPrinter(line);
        spoolBytes += LineEnd;
        lineEnds.append(spoolBytes.size());
    }

    if (!destination.isEmpty() && portDevice(destination).isEmpty()) {
        if (const QString own = ownFileNamed(destination, spoolDir); !own.isEmpty())
            throw DestinationRefused(destination, own);
    }

    const QString spoolPath = QDir(spoolDir.isEmpty() ? QDir::currentPath() : spoolDir).filePath(spoolName);
    {
        // A new spool file is its owner's only, as the database: a bill or a report is no one else's.
        QFile file(spoolPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw SpoolFileError(spoolPath, file.errorString());
        if (file.write(spoolBytes) != spoolBytes.size() || !file.flush())
            throw SpoolFileError(spoolPath, file.errorString());
        file.close();
        if (file.error() != QFileDevice::NoError)
            throw SpoolFileError(spoolPath, file.errorString());
    }
    noteWritten(spoolDir, spoolPath);

    if (!destination.isEmpty() && skippedAsStalled(destination)) {
        noteStalled(destination, false);
        return PrintResult::DestinationFailed;
    }
    SigpipeHold hold;
    Destination out(destination);
    if (!out.isOpen())
        return PrintResult::DestinationFailed;
    const auto failed = [&] {
        if (out.stalled())
            noteStalled(destination, true);
        return PrintResult::DestinationFailed;
    };
    // With nothing to do between the lines, they go in one write: the same bytes in the same order.
    if (!afterLine)
        return out.write(spoolBytes.constData(), spoolBytes.size()) ? PrintResult::Printed : failed();
    qsizetype start = 0;
    for (int i = 0; i < lineEnds.size(); ++i) {
        if (!out.write(spoolBytes.constData() + start, lineEnds[i] - start))
            return failed();
        start = lineEnds[i];
        afterLine(i, buffer.lines()[i]);
    }
    return PrintResult::Printed;
}

QStringList takeStalledPrinters() {
    QMutexLocker lock(&g_stalledMutex);
    return std::exchange(g_stalledUntold, {});
}

QString stalledPrinterNotice(const QStringList &destinations) {
    return QStringLiteral("Yazıcı yanıt vermiyor, yazdırılamadı: %1").arg(destinations.join(QStringLiteral(", ")));
}

PrintResult printSheet(const LineBuffer &buffer, const QString &spoolName, const QString &destination,
                       const QString &spoolDir) {
    return printBuffer(
        buffer, spoolName, destination, [](int, const QString &) { BusyWait(SheetLinePauseDays); }, spoolDir);
}

} // namespace molvet
