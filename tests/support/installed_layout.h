#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace molvet::test {

// The folder the program runs in, as scripts/run.sh lays it out: a temporary directory made the
// current directory for the fixture's life, holding the built program's files (the report templates
// under reports/, the cashier report's kasiyer.fr3 in the folder itself). Tests that read the
// program's files read them from here, never from the source tree, so a file the build does not put
// where the program looks for it fails them as it fails the installation.
class InstalledLayout {
public:
    // One copy step of the start script: a file or glob under the build's program folder and the
    // folder of the current directory it lands in ("." for the current directory itself).
    struct Copy {
        QString from;
        QString to;
        bool operator==(const Copy &) const = default;
    };
    // The copy steps, in the script's order.
    static QList<Copy> copies();
    // The copy steps the start script itself performs, read from it (for the check that the two agree).
    static QList<Copy> copiesOfRunScript();
    // The build's program folder (build/bin) and the start script.
    static QString programDir();
    static QString runScript();

    InstalledLayout();
    ~InstalledLayout();
    InstalledLayout(const InstalledLayout &) = delete;
    InstalledLayout &operator=(const InstalledLayout &) = delete;

    // Empty when the folder is laid out; else what went wrong (a built file missing, a copy failed).
    QString error() const { return m_error; }
    bool isValid() const { return m_error.isEmpty(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // The files copied, relative to the folder ("reports/kuver.fr3", "kasiyer.fr3").
    QStringList files() const { return m_files; }

private:
    QTemporaryDir m_dir;
    QString m_previous;
    QString m_error;
    QStringList m_files;
};

} // namespace molvet::test
