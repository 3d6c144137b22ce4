/*
 * Lays out a temporary folder like the one the program starts in, by copying the built files that
 * match each step of a fixed list, and makes it the current directory of the process. The
 * constructor stops at the first failure and keeps the reason in m_error; the destructor goes back
 * to the earlier directory. Apart from that, the start script is parsed into the same kind of copy
 * steps, so that the fixed list can be compared with it.
 */
#include "installed_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace molvet::test {

QList<InstalledLayout::Copy> InstalledLayout::copies() {
    return {{QStringLiteral("reports/*.fr3"), QStringLiteral("reports")},
            {QStringLiteral("kasiyer.fr3"), QStringLiteral(".")}};
}

QString InstalledLayout::programDir() {
    return QStringLiteral(MOLVET_PROGRAM_DIR);
}

QString InstalledLayout::runScript() {
    return QStringLiteral(MOLVET_RUN_SCRIPT);
}

QList<InstalledLayout::Copy> InstalledLayout::copiesOfRunScript() {
    QFile script(runScript());
    if (!script.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // `for v in "$repo"/build/bin/<glob>; do` names what "$v" stands for in the copies that follow;
    // `cp "$repo/build/bin/<file>" <to>` and `cp "$v" <to>` copy.
    static const QRegularExpression loop(QStringLiteral(R"re(for\s+(\w+)\s+in\s+"\$repo"/build/bin/(\S+?);)re"));
    static const QRegularExpression copy(
        QStringLiteral(R"re(\bcp\s+"(?:\$repo/build/bin/([^"]+)|\$(\w+))"\s+([^\s;]+))re"));
    QMap<QString, QString> globs;
    QList<Copy> out;
    const QStringList lines = QString::fromUtf8(script.readAll()).split(u'\n');
    for (const QString &line : lines) {
        if (line.trimmed().startsWith(u'#'))
            continue;
        if (const auto m = loop.match(line); m.hasMatch())
            globs.insert(m.captured(1), m.captured(2));
        for (auto it = copy.globalMatch(line); it.hasNext();) {
            const auto m = it.next();
            const QString from = m.captured(1).isEmpty() ? globs.value(m.captured(2)) : m.captured(1);
            QString to = m.captured(3);
            while (to.size() > 1 && to.endsWith(u'/'))
                to.chop(1);
            out.append({from, to});
        }
    }
    return out;
}

InstalledLayout::InstalledLayout() {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QDir bin(programDir());
    const QDir here(m_dir.path());
    for (const Copy &c : copies()) {
        const QFileInfo pattern(bin.filePath(c.from));
        const QStringList names = pattern.dir().entryList({pattern.fileName()}, QDir::Files, QDir::Name);
        if (names.isEmpty()) {
            m_error = QStringLiteral("the build has no %1 in %2").arg(c.from, bin.path());
            return;
        }
        if (!here.mkpath(c.to)) {
            m_error = QStringLiteral("cannot make %1").arg(c.to);
            return;
        }
        for (const QString &name : names) {
            // cleanPath drops the leading "./" of the "." step, so files() lists kasiyer.fr3 and
            // not ./kasiyer.fr3.
            const QString target = QDir::cleanPath(c.to + u'/' + name);
            if (!QFile::copy(pattern.dir().filePath(name), here.filePath(target))) {
                m_error = QStringLiteral("cannot copy %1").arg(name);
                return;
            }
            m_files << target;
        }
    }
    // Set after the last copy, so that a layout which failed earlier leaves the destructor nothing
    // to restore.
    m_previous = QDir::currentPath();
    if (!QDir::setCurrent(m_dir.path()))
        m_error = QStringLiteral("cannot enter %1").arg(m_dir.path());
}

// The body runs before m_dir is destroyed, so the process has left the temporary folder by the
// time it is removed.
InstalledLayout::~InstalledLayout() {
    if (!m_previous.isEmpty())
        QDir::setCurrent(m_previous);
}

} // namespace molvet::test
