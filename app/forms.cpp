/*
 * Starts the program, connects its windows with one another, runs the login modally and tears
 * everything down. The main window is created first, then the data module, and only after a
 * successful connection the windows that take the database. Every return of runMolvet goes through
 * endStartup, which frees the objects behind the global pointers and resets them to null.
 */
#include "forms.h"

#include "app/db/db.h"
#include "app/dorek_data_frm.h"
#include "app/indt_frm.h"
#include "app/login_frm.h"
#include "app/sifresor_frm.h"
#include "platform/messages.h"
#include "platform/style.h"
#include "platform/terminal_key.h"
#include "tableservice/anamenu_frm.h"
#include "tableservice/clayar_frm.h"
#include "tableservice/ekle_frm.h"
#include "tableservice/mars_frm.h"
#include "tableservice/oz_ekle_frm.h"
#include "tableservice/yenimasa_frm.h"

#include <QApplication>
#include <QDir>

namespace molvet {

// These pointers are null until runMolvet creates each object, and null again after endStartup.
Tanamenu_frm *anamenu_frm = nullptr;
Tdorek_data_frm *dorek_data_frm = nullptr;
Tsifresor_frm *sifresor_frm = nullptr;
Tindt_frm *indt_frm = nullptr;
Tlogin_frm *login_frm = nullptr;

namespace {
// Frees the windows and the data module (closing the connections) in reverse order of creation.
int endStartup(int exitCode) {
    // Deleting null does nothing, so the early exits can come through here before a login window
    // exists.
    delete login_frm;
    login_frm = nullptr;
    // Owned by the main window.
    sifresor_frm = nullptr;
    indt_frm = nullptr;
    delete anamenu_frm;
    anamenu_frm = nullptr;
    // Last, because the windows were given a reference to the Db that this object owns.
    delete dorek_data_frm;
    dorek_data_frm = nullptr;
    return exitCode;
}
} // namespace

int runMolvet(QApplication &app, const StartupOptions &options) {
    QString styleError;
    // A style that cannot be applied only brings a warning; the start goes on.
    if (!applyWindowStyle(app, QStringLiteral("Iceberg Classico"), &styleError))
        showWarning(nullptr, QStringLiteral("Stil"), styleError);
    QApplication::setApplicationName(QStringLiteral("Molvet"));
    QApplication::setApplicationDisplayName(QStringLiteral("Molvet"));

    // The main window comes first: it keeps a second copy from running beside this one.
    anamenu_frm = new Tanamenu_frm(options.main);

    dorek_data_frm = new Tdorek_data_frm();
    // A missing file or a failed connection comes back as a result, while errors in preparing the
    // tables arrive as DbError. All of them end with exit code 1; ConnectFailed shows no window,
    // as its reason is already on standard error.
    try {
        switch (dorek_data_frm->DataModuleCreate(options.dir.isEmpty() ? QDir::currentPath() : options.dir)) {
        case Tdorek_data_frm::Result::FileMissing:
            showMessage(nullptr, QStringLiteral("File %1  BULUNAMADI").arg(QString::fromLatin1(AyarIni::FileName)));
            return endStartup(1);
        case Tdorek_data_frm::Result::ConnectFailed:
            return endStartup(1);
        case Tdorek_data_frm::Result::Connected:
            break;
        }
    } catch (const DbError &e) {
        showWarning(nullptr, QStringLiteral("D İ K K A T . . ."), e.message());
        return endStartup(1);
    }
    Db &db = dorek_data_frm->data();
    // The main window was built before there was a database, so it receives the pointer now.
    anamenu_frm->setData(&db);

    // The other windows, in their order; each lives until the program ends (the main window owns them).
    Context &context = anamenu_frm->context();
    auto *ekle_frm = new Tekle_frm(db, context, anamenu_frm, anamenu_frm);
    auto *oz_ekle_frm = new Toz_ekle_frm(db, context, anamenu_frm);
    sifresor_frm = new Tsifresor_frm(db, context, anamenu_frm);
    indt_frm = new Tindt_frm(context, anamenu_frm);
    auto *mars_frm = new Tmars_frm(db, context, anamenu_frm);
    auto *yenimasa_frm = new Tyenimasa_frm(db, context, anamenu_frm);
    auto *clayar_frm = new Tclayar_frm(db, anamenu_frm);

    // The windows refer to one another, so the links are set only after all of them have been
    // constructed.
    sifresor_frm->setNumericPad(indt_frm);
    oz_ekle_frm->setCodeDialog(sifresor_frm);
    ekle_frm->setCodeDialog(sifresor_frm);
    ekle_frm->setOptionsWindow(oz_ekle_frm);
    anamenu_frm->setCodeDialog(sifresor_frm);
    anamenu_frm->setCourseCallWindow(mars_frm);
    anamenu_frm->setNewTableWindow(yenimasa_frm);
    anamenu_frm->setTerminalSettingsWindow(clayar_frm);
    // The lambda copies the pointer, so it stays usable after this local variable is gone.
    anamenu_frm->setOrderEntry([ekle_frm] { ekle_frm->exec(); });

    login_frm = new Tlogin_frm(db, anamenu_frm, options.terminalKey.isEmpty() ? terminalKey() : options.terminalKey,
                               options.launcher);
    int result = 0;
    // A database error leaving the modal login is shown and turned into exit code 1, and the
    // teardown still runs.
    try {
        login_frm->exec();
    } catch (const DbError &e) {
        showWarning(nullptr, QStringLiteral("D İ K K A T . . ."), e.message());
        result = 1;
    }
    return endStartup(result);
}

} // namespace molvet
