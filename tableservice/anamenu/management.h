#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace molvet {

// What an entry of the management menu does with the main window's refresh timer.
enum class RefreshTimer {
    Runs,         // keeps running while the window is open
    OffWhileOpen, // off while the window (or the routine) runs, on again afterwards
    OffForGood,   // off until the program is started again
};

// One entry point of the back-office windows: which control opens what, behind which code question.
struct ManagementEntry {
    QString control; // object name of the button or menu item
    QString caption;
    int guard = 0;  // code dialog mode asked first (CodeMode); 0 = none
    QString window; // instance name of the window shown; empty where the code dialog shows the window
                    // itself (closed bills, cashier report) or the entry runs a routine
    RefreshTimer timer = RefreshTimer::Runs;
};

namespace management {

// Every entry point, in the order of the management page, then the table page and the popup menu.
const QList<ManagementEntry> &entries();
// The entry of a control by its object name; an entry without guard, window or timer rule when there is none.
const ManagementEntry &entry(const QString &control);

// The main window's caption and message while the maintenance window has stopped the refresh.
inline const QString PausedText = QStringLiteral("DURAKLATILDI YENIDEN BASLATANA KADAR");
// Shown, as a notice, by an entry or a button whose window is not in this program yet.
inline const QString NotAvailable = QStringLiteral("Bu işlem henüz kullanılamıyor");
// Shown when the account balances have been recomputed.
inline const QString AccountsUpdated = QStringLiteral("Cari Bilgileri Güncellendi!!!");

} // namespace management

} // namespace molvet
