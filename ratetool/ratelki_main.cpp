// Ratelki, the exchange-rate tool: fetches the day's rates, stores them in `kur` and ends. Molvet's
// login starts it at every start of the program; it reads ayar.INI from the current directory.
#include "platform/style.h"
#include "ratetool/ratelki_form.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // The application's name only: a display name would be appended to the window's caption.
    QApplication::setApplicationName(QStringLiteral("Ratelki"));
    // Qt's own texts (the standard buttons, the edits' menus) in Turkish, as in Molvet.
    molvet::useTurkishInterface(app);

    const bool companion = molvet::TRatelkiForm::startedAsCompanion();
    molvet::TRatelkiForm RatelkiForm({.dir = QDir::currentPath(), .companion = companion});
    if (!RatelkiForm.FormCreate()) {
        if (!companion || RatelkiForm.shownError().isEmpty())
            return 1;
        // The companion says why it ends in its own window, below the login, until that is closed.
        QObject::connect(&RatelkiForm, &QDialog::finished, &app, &QCoreApplication::quit);
        RatelkiForm.showBelow();
        app.exec();
        return 1;
    }
    if (!companion) {
        RatelkiForm.exec();
        return RatelkiForm.stored() ? 0 : 1;
    }
    // Not modal: a modal window takes the focus when it maps, and the login must keep it.
    QObject::connect(&RatelkiForm, &QDialog::finished, &app, &QCoreApplication::quit);
    RatelkiForm.showBelow();
    app.exec();
    return RatelkiForm.stored() ? 0 : 1;
}
