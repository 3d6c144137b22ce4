#include "application.h"

#include "app/db/db.h"
#include "platform/messages.h"

namespace molvet {

bool Application::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        // While one error box is open (the refresh timer goes on ticking under it), further errors
        // of the same trouble are not stacked on top of it.
        static bool showing = false;
        if (!showing) {
            showing = true;
            showWarning(nullptr, QStringLiteral("Hata"), e.message());
            showing = false;
        }
    }
    return false;
}

} // namespace molvet
