/*
 * Tries a path by really opening it, so a blank or unopenable one gives false.
 */
#include "serial_probe.h"

#include <QSerialPort>

namespace molvet {

bool probeSerialPort(const QString &path) {
    if (path.trimmed().isEmpty())
        return false;
    QSerialPort port;
    port.setPortName(path.trimmed());
    port.setBaudRate(QSerialPort::Baud9600);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::ReadWrite))
        return false;
    // Qt sets these lines only on an open port, so they follow open().
    port.setDataTerminalReady(false);
    port.setRequestToSend(false);
    port.close();
    return true;
}

} // namespace molvet
