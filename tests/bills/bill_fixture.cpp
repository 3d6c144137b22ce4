/*
 * Writes fixed bills into the sample database and fills a Context to match, so that output can be
 * compared byte for byte with stored golden files. One builder makes a bill with discounts,
 * service and a customer; the other makes a plain bill of a chosen length on a given table. Both
 * write the rows in a transaction first and set the context afterwards. The test fixture runs the
 * first builder in its setup, once the sample data is there, because the builders update existing
 * hall and table rows. The remaining helpers read the two sides of a comparison and describe where
 * they part.
 */
#include "bill_fixture.h"

#include "app/db/db.h"

#include <QDir>
#include <QFile>

#include <sstream>

namespace molvet::test {

namespace {

// One order line for Q_master_detay. The price is per unit, and the line total is not kept here
// because the insert derives it as price times quantity.
struct Line {
    const char *code;
    const char *name;
    double price;
    double quantity;
    const char *note;
    const char *department;
    const char *fatura;
};

// Sets what both bills have in common. The bill number, the panel and the amounts differ, so each
// builder sets them after this call.
void putContext(Context &context, const QString &hall, const QString &table, const QString &terminal) {
    context.pos_ed = hall;
    context.masano = table;
    context.cash_ed = QString::fromUtf8(SampleRestaurant::CashierName);
    context.lblpcadi = terminal;
}

} // namespace

// The amounts are literals that must agree with the lines. The lines add up to 1105, and kuv_tut
// 60 makes the total 1165. Taking off 10 percent (116.5) and then manindyuz 20 leaves 1028.5; 5
// percent service on that is 51.43, which gives the subtotal 1079.93. Anyone who changes a price
// or quantity has to work these out again, here and in the context below.
void GoldenBill::build(Db &db, Context &context, const QString &terminal) {
    db.transaction([&] {
        db.exec(QStringLiteral("UPDATE Q_Admin SET caption1 = ?, caption2 = ?, caption3 = ?, DVZ = 1, malifis = 1, "
                               "cariadres = 1, adisyonyaz = 1 WHERE hall_name = ?"),
                {QStringLiteral("Çınar Lokantası"), QStringLiteral("Kadıköy İskele"),
                 QStringLiteral("Yine Bekleriz Güle Güle"), Hall});
        db.exec(QStringLiteral("UPDATE Q_Customer SET Adres = ? WHERE HESADI = ?"),
                {QStringLiteral("Moda Caddesi No: 5 Daire: 3 Kadıköy İstanbul"), QStringLiteral("Deniz Yılmaz")});
        // Gives the line with code 2004 below an item of the same name and price.
        db.exec(QStringLiteral("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, BIRIM, SFIYAT, KDV, URUN) "
                               "VALUES ('2004', ?, 'Ana Yemekler', 'Adet', 450, 10, 1)"),
                {QStringLiteral("Karışık Izgara Tabağı Özel Soslu")});
        db.exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, pax = 4, kuv_tut = 60, gelissaat = '12:05:00', "
                               "HESADI = ?, masaadi = 'Pencere', total = 1165, subtotal = 1079.93, indpercent = 10, "
                               "indtotal = 116.5, manindyuz = 20, servpercent = 5, servtotal = 51.43, Adsno = ?, "
                               "adisyaz = 0 WHERE hall_name = ? AND Masa = ?"),
                {QStringLiteral("Ümit Işık"), QStringLiteral("Deniz Yılmaz"), BillNo, Hall, Table});
        // In order of entry. The extra of the meatballs is written before its line, with the note as its
        // name and no price, as order entry writes it.
        const Line lines[] = {
            {"1001", "Mercimek Çorbası", 90, 1, "", "MUTFAK", "Yiyecek"},
            {"2004", "Karışık Izgara Tabağı Özel Soslu", 450, 1, "", "MUTFAK", "Yiyecek"},
            {"3002", "Künefe", 160, 0.5, "", "MUTFAK", "Yiyecek"},
            {"9001", "Acılı", 0, 1, "Acılı", "MUTFAK", "Yiyecek"},
            {"2001", "Izgara Köfte", 320, 1, "Acılı", "MUTFAK", "Yiyecek"},
            {"4001", "Çay", 25, 3, "", "BAR", "İçecek"},
            {"1001", "Mercimek Çorbası", 90, 1, "", "MUTFAK", "Yiyecek"},
        };
        // Incremented before use, so the lines get 501 to 507 in order of entry. The long bill
        // starts at 601, which keeps the two ranges apart.
        int link = 500;
        // Code 1001 is written twice as separate lines, and the half portion of 3002 gives 160 *
        // 0.5 = 80.
        for (const Line &l : lines)
            db.exec(QStringLiteral("INSERT INTO Q_master_detay (sil, hall_name, Masa, ReceteKodu, ReceteAdi, "
                                   "department, bfiyat, adet, total, yaz, ozellik, fatura, waiter, Adsno) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
                    {++link, Hall, Table, QString::fromLatin1(l.code), QString::fromUtf8(l.name),
                     QString::fromLatin1(l.department), l.price, l.quantity, l.price * l.quantity,
                     QString::fromUtf8(l.note), QString::fromUtf8(l.fatura), QStringLiteral("Ümit Işık"), BillNo});
        // The rates are dated by the program's clock, so they stay current on whatever day the
        // tests run.
        const QDate today = Clock::today();
        // GBP has a rate of 0 today and 44.1 the day before, so the data holds a currency whose
        // latest row has no usable rate.
        db.exec(QStringLiteral("INSERT INTO kur (kurdate, kisa, tlsat) VALUES (?, 'EUR', 36.5), (?, 'USD', 34.25), "
                               "(?, 'GBP', 0), (?, 'GBP', 44.1)"),
                {today, today, today, today.addDays(-1)});
        // Emptied first, so that the table holds exactly the one row inserted next.
        db.exec(QStringLiteral("DELETE FROM Q_IBM_ENT"));
        db.exec(QStringLiteral("INSERT INTO Q_IBM_ENT (masa) VALUES ('45')"));
        db.exec(QStringLiteral("UPDATE Q_admin_c SET ibmaktar = 1, servisgoster = 1 WHERE clnum = ?"), {terminal});
    });
    putContext(context, Hall, Table, terminal);
    context.adi_ed = BillNo;
    context.panel.cari_ed = QStringLiteral("Deniz Yılmaz");
    // This is the discount as an amount, equal to indtotal, whereas servis_ed on the next line is
    // the percentage and not the 51.43 it comes to.
    context.panel.ind_ed = 116.5;
    context.panel.servis_ed = 5;
    context.kuvtut_ed = 0;
    context.edtodemetipi1 = QStringLiteral("NAKIT 1079,93");
}

// Line i costs 10 * i, so the total is 5 * count * (count + 1): 3 lines give 10 + 20 + 30 = 60.
// With a count of 0 the table has no new lines and its totals stay 0.
void GoldenBill::buildLong(Db &db, Context &context, const QString &terminal, const QString &table, int count) {
    db.transaction([&] {
        db.exec(QStringLiteral("UPDATE Q_master_table SET waiter = ?, pax = 2, gelissaat = '12:10:00', "
                               "masaadi = 'Bahçe', total = ?, subtotal = ?, Adsno = ?, adisyaz = 0 "
                               "WHERE hall_name = ? AND Masa = ?"),
                {QStringLiteral("Ümit Işık"), 0, 0, BillNo + 1, Hall, table});
        double sum = 0;
        for (int i = 1; i <= count; ++i) {
            const double price = 10.0 * i;
            sum += price;
            // The number in the name is padded to two digits, as in "Şiş Ürün 07". The code is
            // empty, so these lines refer to no item.
            db.exec(
                QStringLiteral("INSERT INTO Q_master_detay (sil, hall_name, Masa, ReceteKodu, ReceteAdi, "
                               "department, bfiyat, adet, total, yaz, waiter) "
                               "VALUES (?, ?, ?, '', ?, 'MUTFAK', ?, 1, ?, 1, 'Ümit Işık')"),
                {600 + i, Hall, table, QStringLiteral("Şiş Ürün %1").arg(i, 2, 10, QLatin1Char('0')), price, price});
        }
        // The totals were written as 0 above and are set now that the sum is known.
        db.exec(QStringLiteral("UPDATE Q_master_table SET total = ?, subtotal = ? WHERE hall_name = ? AND Masa = ?"),
                {sum, sum, Hall, table});
    });
    putContext(context, Hall, table, terminal);
    context.adi_ed = BillNo + 1;
    // Clears the customer, discount and service that build left in the same context; otherwise
    // they would carry over to this bill.
    context.panel = {};
    context.kuvtut_ed = 0;
}

// The sample database has to come first, since build updates rows that it provides.
void BillTest::SetUp() {
    SampleDbTest::SetUp();
    GoldenBill::build(db(), context, Terminal);
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray BillTest::fileBytes(const QString &name) const {
    QFile file(QDir(database.dir()).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The format is stored per hall, so it applies to both bills, which share GoldenBill::Hall.
void BillTest::setFormat(int format) {
    db().exec(QStringLiteral("UPDATE Q_Admin SET which_prnt = ? WHERE hall_name = ?"), {format, GoldenBill::Hall});
}

QByteArray golden(const QString &name) {
    QFile file(QDir(QStringLiteral(MOLVET_BILL_GOLDEN_DIR)).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns an empty string when the arrays are equal. If one is the beginning of the other, the
// position is the length of the shorter: "AB" against "ABC" differs at byte 2.
std::string firstDifference(const QByteArray &actual, const QByteArray &expected) {
    if (actual == expected)
        return {};
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    // Shows up to 80 bytes starting 40 before the difference, or from the beginning when it lies
    // nearer: byte 100 gives 60 to 139, byte 10 gives 0 to 79. Control bytes are percent-encoded,
    // so an escape byte appears as %1B instead of acting on the terminal.
    const auto around = [at](const QByteArray &bytes) {
        const qsizetype from = std::max<qsizetype>(0, at - 40);
        return bytes.mid(from, 80).toPercentEncoding(" :.,-/()%+=*#").toStdString();
    };
    std::ostringstream out;
    out << "first difference at byte " << at << " (actual " << actual.size() << " bytes, expected " << expected.size()
        << ")\n  actual:   " << around(actual) << "\n  expected: " << around(expected);
    return out.str();
}

} // namespace molvet::test
