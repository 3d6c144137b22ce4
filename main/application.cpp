#include "application.h"

#include "app/data/table_header.h"
#include "app/db/db.h"
#include "app/printer.h"
#include "platform/messages.h"

#include <QWidget>

namespace molvet {

namespace {
constexpr int StalledNoticeMs = 4000;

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

QString withDetail(const QString &text, const QString &detail) {
    return detail.trimmed().isEmpty() ? text : text + QStringLiteral("\n\n") + detail.trimmed();
}
} // namespace

QString errorText(const DbError &error) {
    // 13: SQLITE_FULL; 4874: SQLITE_IOERR_SHMSIZE, what a full disk gives in WAL mode; 53100: disk_full.
    const QString &code = error.code();
    if (code == QLatin1String("13") || code == QLatin1String("4874") || code == QLatin1String("53100") ||
        error.message().contains(QLatin1String("database or disk is full")))
        return withDetail(DiskFullText, error.message());
    return error.message();
}

QString errorText(const SpoolFileError &error) {
    if (error.message().contains(QLatin1String("No space left on device")))
        return withDetail(DiskFullText, error.message());
    return error.message();
}

bool Application::notify(QObject *receiver, QEvent *event) {
    // A widget is polished (the style sheet applied) at the latest when its window is shown, which
    // polishes the window and all its children. The early polish that a new widget asks for is left
    // out while its window is not on the screen: the windows that exist from start but are not open
    // cost neither the style sheet's time nor its memory.
    if (event->type() == QEvent::PolishRequest && receiver->isWidgetType() &&
        !static_cast<QWidget *>(receiver)->window()->isVisible())
        return true;
    bool handled = false;
    try {
        handled = QApplication::notify(receiver, event);
    } catch (const TableClosingError &e) {
        showWarning(nullptr, QStringLiteral("D I K K A T"), e.message());
    } catch (const DbError &e) {
        showError(errorText(e));
    } catch (const SpoolFileError &e) {
        showError(errorText(e));
    }
    // A touch or a key has run its operation: the printers that did not take its print-outs are told.
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease || type == QEvent::KeyPress || type == QEvent::TouchEnd) {
        if (const QStringList stalled = takeStalledPrinters(); !stalled.isEmpty())
            showNotice(activeWindow(), stalledPrinterNotice(stalled), StalledNoticeMs);
    }
    return handled;
}

} // namespace molvet
