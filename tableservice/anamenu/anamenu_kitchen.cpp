// Kitchen sending, the food ticket and the course call of the main window.
#include "anamenu_frm.h"

#include "app/data/hall_settings.h"
#include "app/db/db.h"
#include "platform/messages.h"
#include "tableservice/anamenu/main_screen.h"
#include "tableservice/anamenu/table_panel_view.h"
#include "tableservice/common/kitchen.h"
#include "tableservice/mars/mars_frm.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace molvet {

namespace {

// How long the notice about a printer that could not be written stays on the screen.
constexpr int PrinterNoticeMs = 4000;

void showTicket(QPlainTextEdit *memo, const LineBuffer &lines) {
    if (memo)
        memo->setPlainText(lines.lines().join(QLatin1Char('\n')));
}

} // namespace

void Tanamenu_frm::btnGonderClick() {
    if (!m_db || m_context.masano.isEmpty())
        return;
    // The terminal's row again: a food-ticket printer prints the food ticket first.
    m_izinler = readTerminal(*m_db, m_context.lblpcadi);
    if (!m_izinler.abiyer.isEmpty())
        abiyer();

    const bool printingOff = yazdirma && yazdirma->isChecked();
    KitchenSend::Result result;
    try {
        result = KitchenSend(*m_db, m_context.currentTable()).send(printingOff);
    } catch (const SpoolFileError &e) {
        showWarning(this, QStringLiteral("Hata"), e.message());
        masa_yenile();
        return;
    }
    if (!result.tickets.isEmpty())
        showTicket(mmo1, result.tickets.last().lines);

    if (printingOff) {
        servis_auto();
        masa_yenile(); // draws the map too
        return;
    }
    // A kitchen order is never lost without a word: the rows of a printer that failed wait for the next send.
    if (!result.failedDepartments.isEmpty())
        showNotice(this,
                   QStringLiteral("Yazıcıya yazılamadı: %1\nSiparişler bekliyor, tekrar Gönder'e basınız.")
                       .arg(result.failedDepartments.join(QStringLiteral(", "))),
                   PrinterNoticeMs);
    if (result.returnsStage)
        mssdetya->setPaymentEnabled(false);
    masa_yenile();
}

void Tanamenu_frm::abiyer() {
    if (!m_db || m_context.masano.isEmpty())
        return;
    const QString printer = m_izinler.abiyer;
    if (printer.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        if (const std::optional<KitchenTicket> ticket =
                KitchenSend(*m_db, m_context.currentTable()).printFoodTicket(printer)) {
            showTicket(mmo1, ticket->lines);
            if (ticket->result != PrintResult::Printed)
                showNotice(this, kitchen::foodTicketFailed(*ticket), PrinterNoticeMs);
        }
    } catch (const SpoolFileError &e) {
        showWarning(this, QStringLiteral("Hata"), e.message());
    }
}

void Tanamenu_frm::btn18Click() {
    if (!m_db || !mars_frm || m_context.masano.isEmpty())
        return;
    if (!readHall(*m_db, m_context.pos_ed).ask_mrs)
        return;
    mars_frm->exec();
}

} // namespace molvet
