#pragma once

// The main screen's data: the terminal's settings and what they show, the hall list, the table map of a
// hall, the current table's panel, the gauges, the caption and the message board. No widgets: the main
// window paints what these return.

#include "app/data/table_header.h"
#include "app/data/terminal_row.h"
#include "app/numbers.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <optional>

namespace molvet {

class Db;
struct Context;

// Gauge text "0.00" in the Turkish locale, without thousands separator ("1234,50").
QString formatGauge(double value);

// The map columns of a terminal: its kolon when that is a whole number; -1 when the terminal has no
// settings row or kolon is not a whole number (the map cannot be drawn).
int mapColumns(const TerminalRow &terminal);
// The milliseconds after which the main screen's questions answer themselves: the terminal's sorusure
// when that is a whole number above 0, else 0 (never).
int questionTimeoutMs(const TerminalRow &terminal);

// What FormShow shows and hides, by component name, for a terminal and the number of halls in the hall
// list. Covers every component the terminal's switches decide (the panels of the navigation bar, the
// management page and its guarded buttons, the stage and adjustment buttons, the pages "Toplam" and
// "Extra"); design-time hidden components stay hidden whatever the switches say.
QMap<QString, bool> screenVisibility(const TerminalRow &terminal, int hallCount);

// A colour number as the settings store it (a whole number, blue in the high byte: 255 is red; "$FF0000"
// is blue too). Empty when the text is not such a number.
std::optional<QColor> colourNumber(const QString &text);

// Whole minutes from a "HH:mm:ss" time of day to now (negative when the time is later than now); empty
// when the time cannot be read.
std::optional<int> idleMinutes(const QString &sinceText, const QTime &now);

// Icons of the map's image list.
enum MapIcon { IconNone = -1, IconSent = 0, IconBilled = 1, IconUnsent = 2, IconNewTable = 4, IconBlocked = 5 };

// One cell of the table map, in fill order.
struct MapCell {
    int row = 0;
    int column = 0;
    QString masa;     // the table number; empty for the new-table cell
    QString text;     // the cell's text, lines separated by "\n"; begins with the table number and five blanks
    QString richText; // the same as rich text for painting
    int icon = IconNone;
    std::optional<QColor> background;
    bool newTableCell = false;
};

// The table map of a hall: grid size, cell sizes and the cells.
struct TableMap {
    int columns = 0;
    int rows = 0;
    int columnWidth = 0; // 0: the grid's own default
    int rowHeight = 0;
    int fontSize = 0;
    QList<MapCell> cells;
};

// The current table's panel: its header, lines, per-product totals and unsent lines.
struct TablePanel {
    TableHeader header;              // not existing when the hall has no such table
    QList<QSqlRecord> lines;         // Q_master_detay by QD_ID: QD_ID, ReceteAdi, ozellik, adet, total, mal,
                                     // sip_time, yaz, waiter
    QList<QSqlRecord> productTotals; // ReceteAdi, Miktar, Tutar, Mal
    int unsentLines = 0;             // Q_master_delete rows of the table
};

// The stage buttons of the table state: "Gönder" and "Adisyon", and the three payment buttons
// ("Hesap", "Nakit", "Hızlı Hesap"), which a header whose adisyaz is empty leaves as they are.
struct StageButtons {
    bool gonder = false;
    bool fis = false;
    std::optional<bool> payment;
};
StageButtons stageButtons(int unsentLines, const TableHeader &header);

// What a touch on a table of the map does, decided on the panel just read: a blocked table is refused;
// a table with lines is selected with its stage buttons ("Hesap Bölme" once every line is sent); a
// table without lines is opened (its questions: decideOpening in tableservice/common/table_opening.h).
struct TableClick {
    enum class Kind { Blocked, Occupied, Free };
    Kind kind = Kind::Free;
    StageButtons stage; // occupied
    bool split = false; // occupied: "Hesap Bölme"
};
TableClick decideClick(const TablePanel &panel);

// The sum of the panel's line totals (Q_master_detay.total).
double lineTotals(const TablePanel &panel);

// The management gauges. A figure that could not be read is empty; failed tells that reading stopped
// there (the occupancy gauge then shows 0).
struct Gauges {
    std::optional<double> total;     // all open subtotals of all halls (gosterge2)
    std::optional<double> average;   // average open subtotal over tables whose subtotal is not 0 (gosterge3)
    std::optional<double> occupancy; // percent of header rows that are open (gosterge)
    std::optional<QList<QPair<QString, double>>> bestSellers; // first three products by quantity (mybar)
    bool failed = false;
};

// A row of the message board.
struct BoardMessage {
    QString kime;
    QString mesaj;
};
// The message as the board shows it, and its mark-up for the alert window (set in Tahoma).
QString boardText(const BoardMessage &message);
QString boardMarkup(const BoardMessage &message);

// The main window's caption: long date, long time, open tables of the current hall and the cashier.
QString mainCaption(const QDateTime &now, int openTables, const QString &cashier);

// Translations of the grids' column and row captions from the grid localizer file (sorgu_ayar.ini):
// the "caption=translation" lines of the section "[<language>]". Empty when the file is missing.
QHash<QString, QString> gridLocalizer(const QString &file, int language);

// The reads of the main screen, each by bound statements.
class MainScreen {
public:
    explicit MainScreen(Db &db) : m_db(db) {}

    // The halls of the hall list (poslar): those that are not take-away, by name.
    QStringList halls();
    // The quick-sale cards (satfav): ADI, SFIYAT, grup, kodu, MALIYET of the favourite products.
    QList<QSqlRecord> quickSaleProducts();

    // The map of a hall for a number of columns at a time of day. Reads the hall with two statements
    // whatever its size: the hall's row, and its tables with their unsent lines and last order times.
    TableMap tableMap(const QString &hall, int columns, const QTime &now);

    // The whole panel of a table: header, lines, totals per product and unsent lines.
    TablePanel tablePanel(const QString &hall, const QString &table);
    // The header and the lines after lastLine (by QD_ID) of a table; no totals per product, no unsent count.
    TablePanel tablePanelAfter(const QString &hall, const QString &table, qlonglong lastLine);

    Gauges gauges();
    // Open tables of a hall: header rows whose subtotal is not 0 and whose waiter is not null.
    int openTables(const QString &hall);

    // The first row of the message board, if any; deleting removes one row with those values, for every
    // terminal (nothing when another terminal removed it first).
    std::optional<BoardMessage> firstMessage();
    void deleteMessage(const BoardMessage &message);

    // Connects the external back-office link "ibmdata" to the server of the installation's link row
    // (Q_IBM_ENT.FK_IP_NUM) with the Qt driver of the setting "ibm_surucu" (QODBC when unset). False
    // when the driver is missing or the connection fails.
    bool connectExternalLink();

private:
    Db &m_db;
};

// Loading the current table into the context (the panel refresh): the reset of step one, then the
// header's values. An existing header whose indtotal, subtotal or servtotal is empty stops with a
// conversion error (thrown as DbError, shown by the standard error box).
void resetPanelContext(Context &context);
void loadPanelContext(Context &context, const TableHeader &header);

} // namespace molvet
