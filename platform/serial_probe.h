#pragma once

#include <QString>

namespace molvet {

// Opens the port at 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control, DTR and RTS off,
// and closes it again. Never blocks; a path that is no serial port is skipped. Returns whether it opened.
bool probeSerialPort(const QString &path);

} // namespace molvet
