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
    // The header and its lines in one read, so both are of one moment: the header's columns on every row
    // and one line on each (a single row without a line when the table has none).
    const QList<QSqlRecord> rows = db.rows(
        QStringLiteral("SELECT h.*, d.QD_ID AS basis_line_id, d.adet AS basis_line_adet, d.total AS basis_line_total "
                       "FROM Q_master_table h LEFT JOIN Q_master_detay d ON d.hall_name = h.hall_name AND "
                       "d.Masa = h.Masa WHERE h.hall_name = ? AND h.Masa = ? ORDER BY d.QD_ID"),
        {table.hall, table.table});
    header = TableHeader::from(rows.isEmpty() ? QSqlRecord() : rows.first());
    QList<Line> lines;
    for (const QSqlRecord &r : rows)
        if (!r.isNull(QStringLiteral("basis_line_id")))
            lines.append({record::number(r, "basis_line_id"), record::number(r, "basis_line_adet"),
                          record::number(r, "basis_line_total")});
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
