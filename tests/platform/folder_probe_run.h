#pragma once
// Runs a copy of folder_probe from a folder of the test's own, so that a test of what a program finds
// beside itself writes nothing beside the build's programs.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace molvet::test {

// Copies the probe into folder (once) and runs it there with args; the line it printed, or the error.
inline QString runFolderProbe(const QString &folder, const QStringList &args) {
    const QString copy = QDir(folder).filePath(QStringLiteral("folder_probe"));
    if (!QFile::exists(copy) && !QFile::copy(QStringLiteral(MOLVET_FOLDER_PROBE), copy))
        return QStringLiteral("the probe could not be copied to ") + folder;
    QProcess probe;
    probe.start(copy, args);
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return QStringLiteral("the probe failed: ") + QString::fromLocal8Bit(probe.readAllStandardError());
    return QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed();
}

} // namespace molvet::test
