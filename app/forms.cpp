#include "forms.h"

#include "app/db/db.h"
#include "app/dorek_data_frm.h"
#include "app/login_frm.h"
#include "platform/messages.h"
#include "platform/style.h"
#include "platform/terminal_key.h"
#include "tableservice/anamenu_frm.h"

#include <QApplication>
#include <QDir>

namespace molvet {

Tanamenu_frm *anamenu_frm = nullptr;
Tdorek_data_frm *dorek_data_frm = nullptr;
Tlogin_frm *login_frm = nullptr;

int runMolvet(QApplication &app) {
    QString styleError;
    if (!applyWindowStyle(app, QStringLiteral("Iceberg Classico"), &styleError))
        showWarning(nullptr, QStringLiteral("Stil"), styleError);
    QApplication::setApplicationName(QStringLiteral("Molvet"));
    QApplication::setApplicationDisplayName(QStringLiteral("Molvet"));

    // The main window comes first: it keeps a second copy from running beside this one.
    anamenu_frm = new Tanamenu_frm();

    dorek_data_frm = new Tdorek_data_frm(&app);
    try {
        switch (dorek_data_frm->DataModuleCreate(QDir::currentPath())) {
        case Tdorek_data_frm::Result::FileMissing:
            showMessage(nullptr, QStringLiteral("File %1  BULUNAMADI").arg(QString::fromLatin1(AyarIni::FileName)));
            return 1;
        case Tdorek_data_frm::Result::ConnectFailed:
            return 1;
        case Tdorek_data_frm::Result::Connected:
            break;
        }
    } catch (const DbError &e) {
        showWarning(nullptr, QStringLiteral("D İ K K A T . . ."), e.message());
        return 1;
    }
    Db &db = dorek_data_frm->data();
    anamenu_frm->setData(&db);

    // The other windows are created here, in their order, as they are added to the program.

    login_frm = new Tlogin_frm(db, anamenu_frm, terminalKey());
    int result = 0;
    try {
        login_frm->exec();
    } catch (const DbError &e) {
        showWarning(nullptr, QStringLiteral("D İ K K A T . . ."), e.message());
        result = 1;
    }
    delete login_frm;
    delete anamenu_frm;
    delete dorek_data_frm;
    return result;
}

} // namespace molvet
