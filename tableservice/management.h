#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>

namespace molvet {

class Db;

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
// Shown when the account balances have been recomputed.
inline const QString AccountsUpdated = QStringLiteral("Cari Bilgileri Güncellendi!!!");

} // namespace management

// Recomputes every account card's balance from its movements: Borc and Alacak of each Q_Customer row
// become the sums of Borc and Alacak of the Q_Customer_details rows with its HESNO, Bakiye their
// difference; a card without movements gets 0 in all three. One transaction: either every card is
// recomputed or none is.
void recomputeAccountBalances(Db &db);

// The rows of Q_admin_c as the terminal settings window edits them: one terminal per row, keyed by
// the terminal key clnum, which the window neither shows nor changes.
class TerminalSettings {
public:
    // One row of the settings grid: its caption and the column it edits.
    struct Field {
        enum class Kind {
            Identity,    // the row identity, never edited
            Text,        // text of at most width characters, stored trimmed
            Number,      // a number; empty is 0
            WholeNumber, // a whole number; empty is 0
            Flag,        // yes/no, stored as 0/1
            Unbound,     // a read-only row bound to no column
        };
        QString caption;
        QString column; // empty for the unbound row
        Kind kind = Kind::Text;
        int width = 0;
        bool hidden = false;
        bool masked = false; // a code: its editor never shows what it holds
    };

    // The grid's rows in their order, the hidden ones included.
    static const QList<Field> &fields();

    explicit TerminalSettings(Db &db) : m_db(db) {}

    // Every terminal's row with all its columns, in the order of their identity.
    QList<QSqlRecord> rows();
    // Writes the edited columns (by column name, typed as the fields give) of the row with this identity.
    // Columns not in the fields (the key among them) are left as they are.
    void save(qint64 id, const QVariantMap &values);
    // Deletes the row with this identity: that terminal then works as one without settings.
    void remove(qint64 id);

private:
    Db &m_db;
};

} // namespace molvet
