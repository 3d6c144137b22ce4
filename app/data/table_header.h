#pragma once

// The header row of a table (Q_master_table): one per table of a hall, kept for the table's whole life.

#include "app/data/table_ref.h"
#include "app/db/db.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>
#include <QString>

#include <optional>

namespace molvet {

class Db;

// How a reader takes its row: as it stands, or locked for the rest of the transaction where the dialect
// locks rows (PostgreSQL); on SQLite the transaction holds the only write lock and nothing is taken.
enum class RowLock { None, ForUpdate };

// The waiter text of a blocked table's header.
inline constexpr const char *BlockedWaiter = "BLOKE";

struct TableHeader {
    bool exists = false; // the hall has this table; every other field is empty or 0 when not

    double Q_ID = 0;
    QString hall_name;
    QString Masa;
    QString masaadi;
    QString RNK;  // the map cell's colour number
    int sira = 0; // position on the map
    QString waiter;
    QString waipwd;
    double pax = 0;     // covers
    double kuv_tut = 0; // cover charge (price per cover times covers)
    double harici_kuv_tut = 0;
    std::optional<int> adisyaz; // bill printed (1) or not (0); empty when the mark is NULL
    double Adsno = 0;           // bill number
    QString HESADI;             // the customer's account name, a room number or a note
    double total = 0;
    double subtotal = 0; // amount due
    double servpercent = 0;
    double servtotal = 0;
    double manser = 0; // service entered as an amount
    double indpercent = 0;
    double indtotal = 0;
    double manindyuz = 0; // discount entered as an amount
    double on_odeme = 0;
    double payfor = 0;
    QString gelissaat; // opening time "HH:mm:ss"
    QDate today;
    bool ILAVESIP = false;
    bool ma_baslik = false;
    // The close under way: the terminal that handed the table's receipt to the fiscal register and when
    // (kapanis_pc, kapanis_zamani); empty when no close is under way.
    QString kapanis_pc;
    QDateTime kapanis_zamani;

    // The amounts the panel refresh refuses when the row holds them empty (NULL or an empty text); each
    // reads 0 then.
    struct EmptyAmounts {
        bool subtotal = false;
        bool indtotal = false;
        bool servtotal = false;
    } empty;

    bool isBlocked() const { return waiter == QLatin1String(BlockedWaiter); }
    // A close of another terminal than closingTerminal is under way and its mark is fresh at now.
    bool closingElsewhere(const QString &closingTerminal, const QDateTime &now) const;

    static TableHeader from(const QSqlRecord &row);
};

// How long a close's mark holds the table: the fiscal register's wait (9 s) and the questions the close
// asks after it, with room to spare. An older mark is that of a terminal that ended mid-close, and is
// passed over.
inline constexpr qint64 ClosingMarkLifetimeMs = 70000;

// The refusal of an operation on a table whose close is under way on another terminal (the register is
// printing its receipt): thrown under the header's lock, so the operation's transaction is rolled back
// and nothing of it is written; the error box shows the text.
inline const QString TableClosingText = QStringLiteral("Masa Kapanıyor, Lütfen Bekleyiniz");
class TableClosingError : public DbError {
public:
    TableClosingError();
};

// The first lock of every operation that writes a table's header or lines: its header row (then the
// customer's card, the products, the lines), so that two terminals working on one table take their locks
// in one order and never wait on each other in a circle.
// Under the lock, a fresh closing mark of another terminal refuses the operation (TableClosingError).
void lockHeader(Db &db, const TableRef &table);

// The header row of the table, read fresh; with RowLock::ForUpdate under its lock, and refused like
// lockHeader while another terminal's close is under way. Only a close passes closingTerminal, its own
// terminal, whose own mark it goes on under.
TableHeader readHeader(Db &db, const TableRef &table, RowLock lock = RowLock::None,
                       const QString &closingTerminal = {});

// The header of the open table that holds bill number Adsno (not 0); exists is false when no open
// table holds it. With RowLock::ForUpdate under its lock.
TableHeader readHeaderOfBill(Db &db, double Adsno, RowLock lock = RowLock::None);

// A header column as the table panel's grid shows it: amounts "#,##0.00", the other figures in the
// general number format, the day "dd.MM.yyyy", texts as they are. Empty for a missing row, an empty
// amount and a column the header does not have.
QString headerFieldText(const TableHeader &header, const QString &column);

} // namespace molvet
