#include "closing_basis.h"

#include "app/db/db.h"
#include "app/db/record.h"
#include "app/numbers.h"

#include <QSqlRecord>

#include <cmath>

namespace molvet {

namespace {
// Quantities are compared to the thousandth, as they are entered.
qint64 thousandths(double quantity) {
    return std::llround(quantity * 1000);
}
} // namespace

ClosingBasis ClosingBasis::of(const TableHeader &header, QList<Line> lines) {
    ClosingBasis b;
    b.exists = header.exists;
    b.subtotal = header.subtotal;
    b.adisyaz = header.adisyaz;
    b.Adsno = header.Adsno;
    b.lines = std::move(lines);
    return b;
}

ClosingBasis ClosingBasis::read(Db &db, const TableRef &table) {
    TableHeader header;
    return read(db, table, header);
}

ClosingBasis ClosingBasis::read(Db &db, const TableRef &table, TableHeader &header) {
    QList<Line> lines;
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT QD_ID, adet, total FROM Q_master_detay WHERE hall_name = ? AND Masa = ? "
                                "ORDER BY QD_ID"),
                 {table.hall, table.table}))
        lines.append({record::number(r, "QD_ID"), record::number(r, "adet"), record::number(r, "total")});
    header = readHeader(db, table);
    return of(header, std::move(lines));
}

bool ClosingBasis::sameAs(const ClosingBasis &o) const {
    if (exists != o.exists || cents(subtotal) != cents(o.subtotal) || adisyaz != o.adisyaz ||
        std::llround(Adsno) != std::llround(o.Adsno) || lines.size() != o.lines.size())
        return false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &a = lines[i];
        const Line &b = o.lines[i];
        if (std::llround(a.QD_ID) != std::llround(b.QD_ID) || thousandths(a.adet) != thousandths(b.adet) ||
            cents(a.total) != cents(b.total))
            return false;
    }
    return true;
}

} // namespace molvet
