#pragma once

// Selecting and opening a table of the map, and adding a table to a hall: the reads and writes of the
// table's header row, the waiter of a terminal's fixed code, the cover charge, and the elapsed time and
// price preview of a timed item. No widgets: the main window and the new-table window ask and show.

#include "app/data/table_header.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace molvet {

class Db;
struct HallSettings;

// The longest table number the new-table window takes.
constexpr int TableNumberLength = 5;

// The table number of a map cell from the number the map keeps in the cell's data, trimmed (keys are
// stored trimmed); never from the cell's text, whose first characters need not be the whole number.
// Empty for the new-table cell and a cell without a table.
QString tableNumberFromCell(const QVariant &cellData);

// The users and the table's lines, read fresh on every call (another terminal may have changed them)
// by bound statements; the header, hall and terminal rows come from their readers in app/data.
class TableOpening {
public:
    explicit TableOpening(Db &db) : m_db(db) {}

    static bool isBlocked(const TableHeader &header) { return header.isBlocked(); }

    // Whether the table has order lines.
    bool hasLines(const QString &hall, const QString &table);
    // The total of the table's order lines when the header has a service percent (the service amount is
    // taken of it), else 0 without reading them.
    double serviceLineTotals(const TableHeader &header);

    // The terminal's fixed waiter code (Q_admin_c.garsonkodu); empty when the terminal has none.
    QString fixedWaiterCode(const QString &terminalKey);
    // The name of the user with this code; empty when no user has it.
    QString waiterWithCode(const QString &code);

    // The header's cover charge and covers, written in one statement keyed by hall and table so that
    // two terminals opening the same table leave one consistent pair.
    void writeCovers(const QString &hall, const QString &table, double coverCharge, double covers);
    // The header's note (HESADI); an empty text empties it.
    void writeNote(const QString &hall, const QString &table, const QString &note);

    // The first timed item (Q_oyun), if any.
    struct TimedItem {
        QString oyun;
        double sure = 0;       // minutes in the base price
        double fiyat = 0;      // base price
        double ekfiyat = 0;    // price of each further block
        double herbirsure = 0; // minutes of a block
    };
    std::optional<TimedItem> firstTimedItem();

private:
    Db &m_db;
};

// The order time (sip_time) of the first of the table's lines (Q_master_detay rows in order of entry,
// with ReceteAdi and sip_time) that is of the product, if there is one.
std::optional<QString> timedLineStart(const QList<QSqlRecord> &lines, const QString &product);

// The questions of opening a free table. Without a fixed waiter code the code dialog asks for the
// waiter's code, and goes on to the covers by itself when the hall asks for them; with one, the waiter is
// the user of that code and the dialog asks for the covers alone, when the hall asks for them. The
// charge is the hall's cover price.
struct FreeTableOpening {
    QString fixedWaiterCode;
    bool askWaiterCode = false;
    bool askCovers = false; // asked on their own, after a fixed waiter code
    double coverPrice = 0;
};
FreeTableOpening decideOpening(const HallSettings &hall, const QString &fixedWaiterCode);

// The cover charge and covers of a table being opened: price x covers when the hall asks the covers,
// else the price once for one cover.
struct CoverCharge {
    double kuv_tut = 0;
    double pax = 0;
};
CoverCharge coverCharge(bool asksCovers, double coverPrice, double covers);

// The elapsed time of a timed line from its order time to now (both "HH:mm:ss" texts).
struct TimedElapsed {
    bool readable = false; // both times could be read
    QString elapsedText;   // the absolute difference of the two times of day, "HH:mm:ss"
    int minutes = 0;       // whole minutes, with the night rule
};
// The minutes are the whole minutes of the absolute difference, except at night: a line started after
// 19:00:00 and seen before 04:00:00 counts the minutes to 23:59:00 plus those since 00:00:00.
TimedElapsed timedElapsed(const QString &startTime, const QString &nowTime);

// The price of a timed item after elapsed minutes: the base price, plus ekfiyat for each herbirsure
// minutes beyond sure (pro rata); rounded half up to a whole number for the preview.
double timedPrice(const TableOpening::TimedItem &item, int elapsedMinutes);
double timedPreview(const TableOpening::TimedItem &item, int elapsedMinutes);

// Adding a table to a hall (the new-table window's logic).
class NewTable {
public:
    explicit NewTable(Db &db) : m_db(db) {}

    enum class Outcome { Created, Empty, Exists };
    // Adds a free table with this number (trimmed) at the end of the hall's map: its display position is
    // one more than the hall's highest (1 in a hall without tables). An empty number or "0" is refused,
    // and so is a number the hall already has; nothing is written then.
    Outcome create(const QString &hall, const QString &number);

    // The table numbers used in the bill journal (Q_adisyon.masa), distinct and ordered.
    QStringList journalTableNumbers();

private:
    bool exists(const QString &hall, const QString &number);
    Db &m_db;
};

} // namespace molvet
