#include "startup.h"

#include "app/db/db.h"
#include "app/dorek_data_frm.h"
#include "app/login/login_frm.h"
#include "main/window_factory.h"
#include "platform/messages.h"
#include "platform/style.h"

#include <QApplication>
#include <QDir>

#include <memory>

namespace molvet {

int runMolvet(QApplication &app, const StartupOptions &options) {
    QString styleError;
    if (!applyWindowStyle(app, QStringLiteral("Iceberg Classico"), &styleError))
        showWarning(nullptr, QStringLiteral("Stil"), styleError);
    QApplication::setApplicationName(QStringLiteral("Molvet"));
    QApplication::setApplicationDisplayName(QStringLiteral("Molvet"));
    useTurkishInterface(app);

    // Freed in reverse order of creation: the windows (the main window owns the others), then the data
    // module, which closes the connections.
    auto dorek_data_frm = std::make_unique<Tdorek_data_frm>();
    // The main window comes first: it keeps a second copy from running beside this one.
    auto anamenu_frm = std::make_unique<Tanamenu_frm>(options.main);
    WindowSet windows;
    const auto end = [&](int exitCode) {
        windows.login_frm.reset();
        anamenu_frm.reset();
        dorek_data_frm.reset();
        return exitCode;
    };

    try {
        switch (dorek_data_frm->DataModuleCreate(options.dir.isEmpty() ? QDir::currentPath() : options.dir)) {
        case Tdorek_data_frm::Result::FileMissing:
            showMessage(nullptr, QStringLiteral("File %1  BULUNAMADI").arg(QString::fromLatin1(AyarIni::FileName)));
            return end(1);
        case Tdorek_data_frm::Result::ConnectFailed:
            return end(1);
        case Tdorek_data_frm::Result::Connected:
            break;
        }
        // Values that must be unique but are not (the rows come from outside programs too): the program
        // runs, and the administrator learns which rows to put right.
        if (const QString text = Schema::duplicateKeysText(dorek_data_frm->duplicateKeys()); !text.isEmpty())
            showWarning(nullptr, QStringLiteral("D İ K K A T . . ."), text);
    } catch (const DbError &e) {
        showWarning(nullptr, QStringLiteral("D İ K K A T . . ."), e.message());
        return end(1);
    }

    windows =
        createWindows(dorek_data_frm->data(), anamenu_frm->context(), anamenu_frm.get(),
                      {.terminalKey = options.terminalKey, .launcher = options.launcher, .contentsAtFirstShow = true});
    int result = 0;
    try {
        windows.login_frm->exec();
    } catch (const DbError &e) {
        showWarning(nullptr, QStringLiteral("D İ K K A T . . ."), e.message());
        result = 1;
    }
    return end(result);
}

} // namespace molvet
