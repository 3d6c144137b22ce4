#pragma once

// The totals of an open table's header row (service, discount, cover charge, amount due) recomputed
// from its lines, its own adjustments and its hall's settings, and the repricing of timed lines from
// the elapsed minutes. No widgets: the main window calls these and refreshes its panel itself.

#include "app/data/hall_settings.h"
#include "app/data/table_header.h"

#include <QList>
#include <QString>

#include <optional>

namespace molvet {

class Db;

// The two halves of a table's lines for the per-product discount: the sum of the lines that may be
// discounted (view Q_master_detay_w_n) and the sum of those excluded (view Q_master_detay_w_y).
struct DiscountSplit {
    double discountable = 0;
    double excluded = 0;
};

enum class TotalsKind {
    CurrentTable,   // the table the main window works on
    TransferSource, // the table an item transfer has just taken lines from
};

struct TotalsResult {
    // False when the per-product discount would make the amount due negative: the header keeps its
    // service percentage, amount due and discount.
    bool write = true;
    double servpercent = 0;
    double subtotal = 0; // amount due
    double indtotal = 0; // discount amount
    // Set when the per-product discount applied: the sum of the lines excluded from discount.
    std::optional<double> nonDiscountTotal;
};

// The new header values. header holds the amounts to work from (for the current table the line sum
// already stands in total and subtotal); hall gives the switches (a hall without a row has every switch
// off); customerDiscount is the auto_ind of the table's customer when the hall applies it (0 for none);
// split is needed only when the hall's urunind is set.
TotalsResult computeTotals(const TableHeader &header, const HallSettings &hall, double customerDiscount,
                           const DiscountSplit &split, TotalsKind kind);

// A timed product (Q_oyun): its base price covers sure minutes; each further herbirsure minutes cost
// ekfiyat, charged in proportion.
struct TimedProduct {
    QString oyun;
    double sure = 0;
    double fiyat = 0;
    double ekfiyat = 0;
    double herbirsure = 0;
};

// The price of a timed line after the given elapsed minutes: rounded to cents, then half up to a whole
// number. A block of no minutes adds nothing.
double timedLinePrice(const TimedProduct &product, double minutes);

class Totals {
public:
    explicit Totals(Db &db) : m_db(db) {}

    // Recomputes the header of the table in the hall and writes it in one statement: the line sum into
    // total (when the table has lines) and the service percentage, amount due and discount. Returns the
    // values computed. A missing header row is left missing.
    TotalsResult recompute(const QString &hall, const QString &table, TotalsKind kind);

    // The recomputation of the current table inside an operation's transaction that has locked its header
    // and changed its lines, so that the amount due commits with the lines. A prepaid hall's amount due is
    // a credit kept from outside: it stays as the operation wrote it.
    void followLines(const QString &hall, const QString &table);

    // Every timed product, in the order the database returns them.
    QList<TimedProduct> timedProducts();
    // Reprices the first line (lowest QD_ID) of each timed product on the table from the same elapsed
    // minutes: mal and total become the price and ozellik the elapsed-time text. Returns the number of
    // lines repriced.
    int repriceTimedLines(const QString &hall, const QString &table, double minutes, const QString &elapsedText);

private:
    Db &m_db;
};

} // namespace molvet
