/*
 * Finds a key for the machine by trying one source after another and taking the first that is not
 * empty. The disk search walks the block devices in name order and asks sysfs, then the udev
 * database, for a serial number. A file that cannot be opened reads as empty text, so a failure
 * just moves the search on.
 */
#include "terminal_key.h"

#include <QDir>
#include <QFile>

namespace molvet {

namespace {

constexpr int kMaxKeyLength = 80;

// Trimming drops the newline that ends sysfs values, so "1\n" compares equal to "1".
QString readTrimmed(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.read(4096)).trimmed();
}

bool isVirtual(const QString &device) {
    static const QStringList prefixes = {QStringLiteral("loop"), QStringLiteral("ram"), QStringLiteral("zram"),
                                         QStringLiteral("dm-"),  QStringLiteral("md"),  QStringLiteral("sr"),
                                         QStringLiteral("fd"),   QStringLiteral("nbd")};
    for (const QString &p : prefixes)
        if (device.startsWith(p))
            return true;
    return false;
}

// For the device number "8:0" this reads data/b8:0 under the udev root. The short serial wins
// whichever line comes first.
QString udevSerial(const QString &udevRoot, const QString &majorMinor) {
    QFile f(udevRoot + QStringLiteral("/data/b") + majorMinor);
    if (majorMinor.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    QString shortSerial, serial;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // 18 and 12 are the lengths of the two prefixes, so mid() leaves only the value.
        if (line.startsWith(QLatin1String("E:ID_SERIAL_SHORT=")))
            shortSerial = line.mid(18).trimmed();
        else if (line.startsWith(QLatin1String("E:ID_SERIAL=")))
            serial = line.mid(12).trimmed();
    }
    return shortSerial.isEmpty() ? serial : shortSerial;
}

} // namespace

QString firstDiskSerial(const TerminalKeyRoots &roots) {
    const QString block = roots.sys + QStringLiteral("/block");
    // Sorting by name makes the choice repeatable: sda is tried before sdb.
    QStringList devices = QDir(block).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString &device : devices) {
        const QString dir = block + QLatin1Char('/') + device;
        // A physical disk has a device behind it; removable media would change the key when plugged in.
        if (isVirtual(device) || !QDir(dir + QStringLiteral("/device")).exists() ||
            readTrimmed(dir + QStringLiteral("/removable")) == QLatin1String("1"))
            continue;
        QString serial = readTrimmed(dir + QStringLiteral("/device/serial"));
        if (serial.isEmpty())
            serial = udevSerial(roots.udev, readTrimmed(dir + QStringLiteral("/dev")));
        if (!serial.isEmpty())
            return serial;
    }
    return {};
}

QString terminalKey(const TerminalKeyRoots &roots) {
    QString key = qEnvironmentVariable("MOLVET_TERMINAL_KEY").trimmed();
    if (key.isEmpty())
        key = firstDiskSerial(roots);
    if (key.isEmpty())
        key = readTrimmed(roots.etc + QStringLiteral("/machine-id"));
    // Trimmed again because the cut at 80 characters may leave a space at the end.
    return key.left(kMaxKeyLength).trimmed();
}

} // namespace molvet
