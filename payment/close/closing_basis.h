#pragma once

#include "app/data/table_header.h"

#include <QList>

#include <optional>

namespace molvet {

class Db;

// What a payment was entered or a close was decided against: the header's amount due, its bill mark and
// bill number, and the table's order lines. A close posts only when the table holds exactly this under
// its row locks; otherwise it stops and writes nothing, so that no line leaves a table unpaid and the
// register never gets other lines or another amount than the ones posted.
struct ClosingBasis {
    struct Line {
        double QD_ID = 0;
        double adet = 0;
        double total = 0;
    };

    bool exists = false; // the table has a header row
    double subtotal = 0;
    std::optional<int> adisyaz;
    double Adsno = 0;
    QList<Line> lines; // by QD_ID

    // The table as it stands now (the caller holds the header's lock where that matters).
    static ClosingBasis read(Db &db, const TableRef &table);
    // The same, handing back the header row it read.
    static ClosingBasis read(Db &db, const TableRef &table, TableHeader &header);
    static ClosingBasis of(const TableHeader &header, QList<Line> lines);

    // The same header figures (amounts to the cent) and the same lines (ids, quantities to the
    // thousandth, totals to the cent) in the same order.
    bool sameAs(const ClosingBasis &other) const;
};

} // namespace molvet
