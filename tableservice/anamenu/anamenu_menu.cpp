// The management entries of the main window and its key gesture.
#include "anamenu_frm.h"

#include "app/db/db.h"
#include "app/install.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "platform/messages.h"
#include "tableservice/anamenu/account_balances.h"
#include "tableservice/anamenu/management.h"
#include "tableservice/anamenu/table_panel_view.h"
#include "tableservice/clayar/clayar_frm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace molvet {

namespace {

const QString TerminalSettingsWindow = QStringLiteral("clayar_frm");

// The hourglass for the length of a routine, also when it fails.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

// Every entry point reads its guard, its window and its timer rule from the table of entry points.
#define MOLVET_ENTRY(control)                                                                                          \
    do {                                                                                                               \
        const ManagementEntry &e = management::entry(QStringLiteral(control));                                         \
        guardedEntry(e.guard, e.window, e.timer == RefreshTimer::OffWhileOpen);                                        \
    } while (false)

void Tanamenu_frm::AdvGlowButton5Click() {
    MOLVET_ENTRY("AdvGlowButton5");
}
void Tanamenu_frm::barsayClick() {
    MOLVET_ENTRY("barsay");
}
void Tanamenu_frm::AdvGlowButton9Click() {
    MOLVET_ENTRY("AdvGlowButton9");
}
void Tanamenu_frm::subesipClick() {
    MOLVET_ENTRY("subesip");
}
void Tanamenu_frm::AdvGlowButton15Click() {
    MOLVET_ENTRY("AdvGlowButton15");
}
void Tanamenu_frm::AdvGlowButton7Click() {
    MOLVET_ENTRY("AdvGlowButton7");
}
void Tanamenu_frm::AdvGlowButton12Click() {
    MOLVET_ENTRY("AdvGlowButton12");
}
void Tanamenu_frm::AdvGlowButton14Click() {
    MOLVET_ENTRY("AdvGlowButton14");
}
void Tanamenu_frm::AdvGlowButton3Click() {
    MOLVET_ENTRY("AdvGlowButton3");
}
void Tanamenu_frm::AdvGlowButton10Click() {
    MOLVET_ENTRY("AdvGlowButton10");
}
void Tanamenu_frm::AdvGlowButton13Click() {
    MOLVET_ENTRY("AdvGlowButton13");
}
void Tanamenu_frm::clayarClick() {
    MOLVET_ENTRY("clayar");
}
void Tanamenu_frm::subeayarClick() {
    MOLVET_ENTRY("subeayar");
}
void Tanamenu_frm::yazarkasaClick() {
    MOLVET_ENTRY("yazarkasa");
}
void Tanamenu_frm::btnrezerveClick() {
    MOLVET_ENTRY("btnrezerve");
}
void Tanamenu_frm::AdvGlowButton6Click() {
    MOLVET_ENTRY("AdvGlowButton6");
}
void Tanamenu_frm::AdvGlowButton4Click() {
    MOLVET_ENTRY("AdvGlowButton4");
}
void Tanamenu_frm::ClientAyarlar1Click() {
    MOLVET_ENTRY("ClientAyarlar1");
}

#undef MOLVET_ENTRY

// "Cari Data Güncelle": every account's balance recomputed from its movements. A failure reaches the
// standard error box with the refresh timer still off.
void Tanamenu_frm::AdvGlowButton11Click() {
    if (!m_db)
        return;
    {
        WaitCursor wait;
        tmr->stop();
        recomputeAccountBalances(*m_db);
    }
    tmr->start();
    showMessage(this, management::AccountsUpdated);
}

// "Admin": the maintenance window, after which the screen no longer refreshes by itself until the
// program is started again.
void Tanamenu_frm::AdvGlowButton16Click() {
    const QString dorek = management::entry(QStringLiteral("AdvGlowButton16")).window;
    if (!entryWindowExists(CodeMode::ServiceCodePrompt, dorek)) {
        showNotice(this, management::NotAvailable);
        return;
    }
    if (!serviceCodeGiven())
        return;
    tmr->stop();
    setWindowTitle(management::PausedText);
    showMessage(this, management::PausedText);
    window(dorek)->exec();
}

// The window's key handler: it counts the Enter keys, and the third one asks for the service code and
// opens the terminal settings. Enter never presses a button of the main window.
// Every key pressed while the main window is active, seen before the control that has the focus.
void Tanamenu_frm::FormKeyPress(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        ++m_context.EnterPressCount;
    if (m_context.EnterPressCount == 3 && serviceCodeGiven() && clayar_frm)
        clayar_frm->exec();
}

// Enter on the window itself presses no default button.
void Tanamenu_frm::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Whether the window an entry shows is in this program: the closed-bills and cashier-report checks show
// theirs from the code dialog; an entry without a window runs a routine.
bool Tanamenu_frm::entryWindowExists(int mode, const QString &instanceName) const {
    if (mode == CodeMode::ClosedBillsCheck || mode == CodeMode::CashierReportCheck)
        return sifresor_frm && sifresor_frm->opensRoleWindow(mode);
    if (instanceName.isEmpty())
        return true;
    return instanceName == TerminalSettingsWindow ? clayar_frm != nullptr : window(instanceName) != nullptr;
}

// An entry whose window is not built yet asks nothing and gives the notice NotAvailable.
// An entry behind a code question: mode 0 asks none; the management and account rights (1903, 5858) ask
// for a user's code; the service-code prompt (3456) for the service code; the closed-bills and cashier
// report checks (4447, 44478) show their window from the code dialog itself, so nothing follows here.
// A refused or closed question opens nothing and says nothing.
void Tanamenu_frm::guardedEntry(int mode, const QString &instanceName, bool timerOff) {
    if (!entryWindowExists(mode, instanceName)) {
        showNotice(this, management::NotAvailable);
        return;
    }
    switch (mode) {
    case 0:
        break;
    case CodeMode::ClosedBillsCheck:
    case CodeMode::CashierReportCheck:
        if (sifresor_frm) {
            sifresor_frm->setTag(mode);
            sifresor_frm->exec();
        }
        return;
    case CodeMode::ServiceCodePrompt:
        if (!serviceCodeGiven())
            return;
        break;
    default:
        if (!sifresor_frm)
            return;
        sifresor_frm->setTag(mode);
        sifresor_frm->exec();
        if (sifresor_frm->result() == QLatin1String("0"))
            return;
        break;
    }
    QDialog *target = instanceName == TerminalSettingsWindow ? clayar_frm : window(instanceName);
    if (!target)
        return;
    if (timerOff) {
        tmr->stop();
        target->exec();
        tmr->start();
    } else {
        target->exec();
    }
}

// The service-code prompt: true when the typed entry is the installation's service code.
bool Tanamenu_frm::serviceCodeGiven() {
    if (!sifresor_frm || !m_db)
        return false;
    sifresor_frm->setTag(CodeMode::ServiceCodePrompt);
    sifresor_frm->exec();
    const QString entry = sifresor_frm->result();
    return entry != QLatin1String("0") && Installation::isServiceCode(*m_db, entry);
}

} // namespace molvet
