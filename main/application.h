#pragma once

#include <QApplication>
#include <QString>

namespace molvet {

class DbError;
class SpoolFileError;

// The text the standard error box shows for a failure: a full disk (SQLite's SQLITE_FULL and the
// shared-memory error of a full disk, PostgreSQL's disk_full, a spool file that found no space) is
// told as such in Turkish, the driver's own text kept below it; any other failure by its own text.
inline const QString DiskFullText =
    QStringLiteral("Disk dolu: kayıt yazılamadı. Diskte yer açıldıktan sonra işlemi tekrarlayınız.");
QString errorText(const DbError &error);
QString errorText(const SpoolFileError &error);

// The program's application object. A database error that reaches the event loop from a window's
// handler is shown in the standard error box, and the program goes on.
class Application : public QApplication {
public:
    Application(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace molvet
