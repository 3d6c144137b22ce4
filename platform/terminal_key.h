#pragma once

#include <QString>

namespace molvet {

// Where the terminal key is read from; tests point the roots at a fake tree.
struct TerminalKeyRoots {
    QString sys = QStringLiteral("/sys");
    QString udev = QStringLiteral("/run/udev");
    QString etc = QStringLiteral("/etc");
};

// The terminal's key: MOLVET_TERMINAL_KEY when set, else the serial number of the first physical
// disk, else /etc/machine-id; trimmed, at most 80 characters (empty when none is found).
QString terminalKey(const TerminalKeyRoots &roots = {});

// The serial number of the first physical disk by name (sysfs device/serial, else the udev database's
// ID_SERIAL_SHORT or ID_SERIAL); loop, ram, zram, dm, md, optical and removable devices do not count.
QString firstDiskSerial(const TerminalKeyRoots &roots = {});

} // namespace molvet
