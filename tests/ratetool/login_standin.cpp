// The login as Molvet shows it, for the display test: the login window over the database that ayar.INI
// in the current directory names, started modally, its companions started by its own code, Ratelki
// taken from MOLVET_RATELKI_PROGRAM and run in MOLVET_RATELKI_DIR (else here). Writes "ratelki <pid>" when Ratelki has
// started and, every 200 ms, "active <0|1>" for whether the login window holds the focus.
#include "app/dorek_data_frm.h"
#include "app/login/login_frm.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    molvet::Tdorek_data_frm data;
    if (data.DataModuleCreate(QDir::currentPath()) != molvet::Tdorek_data_frm::Result::Connected)
        return 2;
    QTextStream out(stdout);
    molvet::Tlogin_frm login(data.data(), nullptr, QStringLiteral("T1"), [&out](const QString &program) {
        if (program != QLatin1String("Ratelki"))
            return false;
        qint64 pid = 0;
        const bool started = QProcess::startDetached(qEnvironmentVariable("MOLVET_RATELKI_PROGRAM"), {},
                                                     qEnvironmentVariable("MOLVET_RATELKI_DIR"), &pid);
        out << "ratelki " << pid << Qt::endl;
        return started;
    });
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, &login,
                     [&] { out << "active " << (login.isActiveWindow() ? 1 : 0) << Qt::endl; });
    report.start(200);
    return login.exec();
}
