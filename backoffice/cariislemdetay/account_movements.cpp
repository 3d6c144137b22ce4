/*
 * Builds the SQL and column definitions of an account's four lists, and reads their rows. Each
 * list is one Dataset, a parameterised SELECT kept together with its grid columns, so a window can
 * lay out a grid from the same object that later fills it. The row functions pass that object and
 * the account number to record::datasetRows. The report dataset reuses the movement list's SQL, so
 * print-out and screen follow one query.
 */
#include "account_movements.h"

#include "app/db/db.h"
#include "app/db/record.h"

#include <QSqlRecord>

namespace molvet::account_movements {

namespace {

using Format = GridColumn::Format;
using Footer = GridColumn::Footer;

// Captions are decoded as UTF-8 because some hold Turkish letters, as in "Hesap Adı"; fromLatin1
// would garble them. Field names are plain ASCII.
GridColumn col(const char *field, const char *caption, Format format = Format::Text, Footer footer = Footer::None) {
    return gridColumn(QString::fromLatin1(field), QString::fromUtf8(caption), format, footer);
}

GridColumn sum(const char *field, const char *caption) {
    return col(field, caption, Format::Money, Footer::Sum);
}

} // namespace

const Dataset &movementList() {
    // A function-local static is built at the first call and then shared, so the returned
    // reference stays valid. The columns follow the SELECT's fields in the same order; change both
    // together.
    static const Dataset d{
        QStringLiteral(
            "SELECT HESNO, HESADI, Tarih, Saat, ads, Detay, Q_odemetipi, Borc, Alacak FROM Q_Customer_details "
            "WHERE HESNO = ? ORDER BY Tarih, Saat, KAYIT_NO"),
        {col("HESNO", "Hesap No", Format::Text, Footer::Count), col("HESADI", "Hesap Adı"),
         col("Tarih", "Tarih", Format::Date), col("Saat", "saat"), col("ads", "Ads", Format::Integer),
         col("Detay", "detay"), col("Q_odemetipi", "Ödeme Tipi"), sum("Borc", "borc"), sum("Alacak", "alacak")}};
    return d;
}

const Dataset &monthlyList() {
    static const Dataset d{
        QStringLiteral("SELECT Ay, yil, HESADI, Borc, Alacak, indirim, Bakiye FROM Q_CUSTOMER_MONTHLY2 "
                       "WHERE HESNO = ? ORDER BY yil, ayno"),
        {col("Ay", "Ay"), col("yil", "Yıl"), col("HESADI", "Hesap Adı"), sum("Borc", "Borc"), sum("Alacak", "Alacak"),
         sum("indirim", "indirim"), sum("Bakiye", "Bakiye")}};
    return d;
}

const Dataset &openInvoiceList() {
    static const Dataset d{
        QStringLiteral("SELECT Ay, yil, HESNO, HESADI, Borc FROM Q_invoice_open WHERE HESNO = ? ORDER BY yil, ayno"),
        {col("Ay", "Ay"), col("yil", "yil"), col("HESNO", "Hesap No"), col("HESADI", "Hesap Adı"),
         sum("Borc", "Borc")}};
    return d;
}

const Dataset &yearlyList() {
    // The year is the first four characters of the date's text, so 2024-03-15 counts under 2024.
    // COALESCE on Q_odemetipi keeps movements without a payment type: NULL NOT IN (...) is not
    // true and would drop them. MAX(HESADI) gives one row per year even if the name differs
    // between movements. With Borc 500 and Alacak 300, Bakiye is 200; indirim stays outside it.
    static const Dataset d{
        QStringLiteral("SELECT t.yil, t.HESNO, t.HESADI, t.Borc, t.Alacak, t.indirim, t.Borc - t.Alacak AS Bakiye "
                       "FROM (SELECT n.yil, n.HESNO, MAX(n.HESADI) AS HESADI, COALESCE(SUM(n.Borc), 0) AS Borc, "
                       "COALESCE(SUM(n.Alacak), 0) AS Alacak, COALESCE(SUM(n.indirim), 0) AS indirim "
                       "FROM (SELECT d.HESNO, d.HESADI, d.Borc, d.Alacak, d.indirim, "
                       "CAST(SUBSTR(CAST(d.Tarih AS VARCHAR(10)), 1, 4) AS INTEGER) AS yil FROM Q_Customer_details d "
                       "WHERE d.HESNO = ? AND d.Tarih IS NOT NULL "
                       "AND COALESCE(d.Q_odemetipi, '') NOT IN ('ODENMEZ', 'IKRAM')) n "
                       "GROUP BY n.yil, n.HESNO) t ORDER BY t.yil"),
        {col("yil", "Yıl"), col("HESNO", "Hesap No"), col("HESADI", "Hesap Adı"), sum("Borc", "Borc"),
         sum("Alacak", "Alacak"), sum("indirim", "indirim"), sum("Bakiye", "Bakiye")}};
    return d;
}

QList<QVariantList> movements(Db &db, const QString &hesno) {
    return record::datasetRows(db, movementList(), {}, {hesno});
}

QList<QVariantList> monthly(Db &db, const QString &hesno) {
    return record::datasetRows(db, monthlyList(), {}, {hesno});
}

QList<QVariantList> openInvoices(Db &db, const QString &hesno) {
    return record::datasetRows(db, openInvoiceList(), {}, {hesno});
}

QList<QVariantList> yearly(Db &db, const QString &hesno) {
    return record::datasetRows(db, yearlyList(), {}, {hesno});
}

report::Dataset movementsDataset(Db &db, const QString &hesno) {
    // The database records themselves go into the report, not the column-shaped rows that the
    // grids get.
    return report::Dataset::fromRecords(QStringLiteral("cariislemdetay"), db.rows(movementList().sql, {hesno}));
}

} // namespace molvet::account_movements
