// Ratelki, the exchange-rate tool: fetches the day's rates, stores them in `kur` and ends. Molvet's
// login starts it at every start of the program; it reads ayar.INI from the current directory.
#include "ratetool/ratelki_form.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // The application's name only: a display name would be appended to the window's caption.
    QApplication::setApplicationName(QStringLiteral("Ratelki"));
    molvet::TRatelkiForm RatelkiForm({.dir = QDir::currentPath()});
    if (!RatelkiForm.FormCreate())
        return 1;
    RatelkiForm.exec();
    return RatelkiForm.stored() ? 0 : 1;
}
