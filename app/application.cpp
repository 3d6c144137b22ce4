#include "application.h"

#include "app/db/db.h"
#include "platform/messages.h"

namespace molvet {

bool Application::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        showWarning(nullptr, QStringLiteral("Hata"), e.message());
    }
    return false;
}

} // namespace molvet
