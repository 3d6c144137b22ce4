/*
 * Resolves a bare program name to a path, the application's own folder before the PATH, and starts
 * it detached.
 */
#include "program_launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace molvet {

bool startProgram(const QString &bareName) {
    if (bareName.isEmpty() || bareName.contains(QLatin1Char('/')))
        return false;
    QString path;
    // applicationDirPath() needs an application object; without one only the PATH is searched.
    if (QCoreApplication::instance()) {
        const QFileInfo own(QDir(QCoreApplication::applicationDirPath()).filePath(bareName));
        if (own.isFile() && own.isExecutable())
            path = own.absoluteFilePath();
    }
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(bareName);
    if (path.isEmpty())
        return false;
    return QProcess::startDetached(path, {});
}

} // namespace molvet
