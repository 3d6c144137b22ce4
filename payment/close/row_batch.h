#pragma once

// The stock movements a posting writes, as one batch of rows.

#include "app/db/write_group.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <optional>

namespace molvet {

// The stock movements of a posting (Q_Items_mov): the sale row of an order line, the rows of its
// recipe's ingredients and the waste rows, each with every column the postings write. A column a
// kind of row leaves out is given its default ('' or 0), so the rows are as a row-by-row insert
// of those columns left them.
class MovementRows {
public:
    struct Common {
        QString HESADI, Saat;
        double adsno = 0;
        QString Islem;
        QVariant tarih;
        QString hesgrup, HESNO, hall_name;
        double Vade = 0;
        int subeonay = 0;
    };
    // Texts as QVariant: a text read as NULL is written as NULL, as the row-by-row inserts wrote it.
    struct Row {
        QVariant StokKodu, StokAdi, Grup;
        // The order line's name as it was shown and printed (its portion included); sale rows only.
        QVariant ReceteAdi = QStringLiteral("");
        QVariant department, Olcu, Birim;
        double BIRIMMIK = 0, Adet = 0, Giren = 0, Cikan = 0, Fiyat = 0, Tutar = 0, Kdv = 0;
        int urun = 0;
        double Maliyet = 0;
        QVariant ack = QStringLiteral("");
        // A waste row: movement kind "Zayi", no branch mark.
        bool waste = false;
        // The branch mark of this row where it is not the common one.
        std::optional<int> subeonay;
    };

    MovementRows();
    // The row of one ingredient of a recipe (a row of the recipe's table) for an order line of
    // `adet` units sold from `department`.
    static Row ingredient(const QSqlRecord &recipeRow, const QVariant &department, double adet);
    // The sale row of an order line of `product` (a row of the products table), shown as `shownName`
    // (NULL written as ''), `adet` units at `fiyat` for `tutar` in all.
    static Row sale(const QSqlRecord &product, const QString &shownName, const QVariant &department, double adet,
                    double fiyat, double tutar, double maliyet, const QVariant &ack);
    void add(const Common &common, const Row &row);
    qsizetype size() const { return m_batch.size(); }
    void write(Db &db) { m_batch.write(db); }

private:
    RowBatch m_batch;
};

} // namespace molvet
