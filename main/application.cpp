#include "application.h"

#include "app/db/db.h"
#include "app/printer.h"
#include "platform/messages.h"

namespace molvet {

namespace {
// While one error box is open (the refresh timer goes on ticking under it), further errors of the
// same trouble are not stacked on top of it. The box always names the error.
void showError(const QString &text) {
    static bool showing = false;
    if (showing)
        return;
    showing = true;
    showWarning(nullptr, QStringLiteral("Hata"),
                text.trimmed().isEmpty() ? QStringLiteral("Veritabanı işlemi yapılamadı.") : text);
    showing = false;
}
} // namespace

bool Application::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        showError(e.message());
    } catch (const SpoolFileError &e) {
        showError(e.message());
    }
    return false;
}

} // namespace molvet
