/*
 * Fills a database with fixed rows for which the totals of a period can be worked out by hand.
 * Three small writers add one bill, stock movement or cash-book row each; loadReportDay calls them
 * and inserts the other tables directly. Rows of one close share bill number and time across the
 * tables, so a change to one usually needs the same change in the others. Nothing is cleared
 * first, so rows already present count too.
 */
#pragma once
// A day of business for the period reports: 01.03.2025 07:00:00 to 02.03.2025 05:59:00, with bills,
// stock movements, waste, account and cash-book rows just inside and just outside it.
#include "app/db/db.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace molvet::test {

// Inline constants are one object for the whole program, however many test files include this
// header.
inline const QDate Day1(2025, 3, 1);
inline const QDate Day2(2025, 3, 2);
inline const QDate Day3(2025, 3, 3);

// The hall is written twice, as hall_name and as the account in cari. Cashier, waiter and table
// are the same for each bill.
inline void bill(Db &db, double adisyon, const char *islem, const QDate &day, const char *time, double tutar,
                 const char *hall = "Salon", double ind = 0, double servis = 0, double pax = 0) {
    db.exec("INSERT INTO Q_adisyon (adisyon, islem, tarih, saat, kasiyer, garson, cari, tutar, ind, servis, pax, "
            "hall_name, masa) VALUES (?, ?, ?, ?, 'Ayse', 'Ali', ?, ?, ?, ?, ?, ?, '5')",
            {adisyon, QString::fromUtf8(islem), day, QString::fromLatin1(time), QString::fromUtf8(hall), tutar, ind,
             servis, pax, QString::fromUtf8(hall)});
}

// Filled by position in the calls below, so the order of the fields matters; a new one belongs at
// the end, with a default.
struct Move {
    const char *islem;
    QDate day;
    const char *time;
    const char *kod;
    const char *ad;
    const char *grup;
    double adet;
    double tutar;
    double maliyet = 0;
    // Set to 0 in one row, the Kıyma, which has a cost of 8 and no amount.
    int urun = 1;
    // The number of the bill the movement belongs to, 0 for none.
    double adsno = 0;
    double kdv = 10;
    const char *hesadi = "";
    const char *hesgrup = "";
};

// The unit price is derived: 100 for 2 pieces is 50. A quantity of 0 gives the price 0 instead of
// a division by zero.
inline void move(Db &db, const Move &m) {
    db.exec("INSERT INTO Q_Items_mov (Islem, tarih, Saat, StokKodu, StokAdi, Grup, department, Adet, Fiyat, Tutar, "
            "Maliyet, urun, adsno, Kdv, HESADI, hesgrup, waiter) VALUES (?, ?, ?, ?, ?, ?, 'Mutfak', ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, 'Ali')",
            {QString::fromUtf8(m.islem), m.day, QString::fromLatin1(m.time), QString::fromUtf8(m.kod),
             QString::fromUtf8(m.ad), QString::fromUtf8(m.grup), m.adet, m.adet == 0 ? 0.0 : m.tutar / m.adet, m.tutar,
             m.maliyet, m.urun, m.adsno, m.kdv, QString::fromUtf8(m.hesadi), QString::fromUtf8(m.hesgrup)});
}

// Without an expense a typed null is bound, so CARIHESAP_ID is NULL and not 0. Alacak is money
// into the box, Borc money out of it.
inline void cash(Db &db, const char *box, const QDate &day, const char *time, const char *detay, const char *type,
                 double alacak, double borc, const QVariant &expense = QVariant(), const char *ahesap = "",
                 const char *aadi = "", qint64 transfer = 0) {
    db.exec("INSERT INTO Q_Kasa_Detay (HESADI, Tarih, Saat, Detay, Q_odemetipi, Alacak, Borc, CARIHESAP_ID, AHESAP, "
            "AADI, DOVIZ_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {QString::fromUtf8(box), day, QString::fromLatin1(time), QString::fromUtf8(detay), QString::fromUtf8(type),
             alacak, borc, expense.isValid() ? expense : QVariant(QMetaType::fromType<qlonglong>()),
             QString::fromUtf8(ahesap), QString::fromUtf8(aadi), transfer});
}

// The period crosses midnight, so day and time have to be compared together: 01:00 on Day2 is
// inside, 06:00 on Day1 is not.
inline void loadReportDay(Db &db) {
    // Bills: the start and the end of the period are inside, a second before and after are not.
    bill(db, 101, "NAKIT", Day1, "06:59:59", 10, "Salon", 0, 0, 1);
    bill(db, 102, "NAKIT", Day1, "07:00:00", 100, "Salon", 5, 0, 2);
    // One bill paid in two ways has two rows, each with the full 3 covers. Adding up pax by row
    // would give 6 for this bill.
    bill(db, 103, "KREDI", Day1, "21:15:00", 50, "Bahçe", 0, 4, 3);
    bill(db, 103, "NAKIT", Day1, "21:15:00", 20, "Bahçe", 0, 0, 3);
    bill(db, 104, "IKRAM", Day2, "01:00:00", 30);
    bill(db, 105, "ODENMEZ", Day2, "05:59:00", 15);
    // 30 seconds past the end of the period. Inside it, bills 102 to 105 make 120 cash, 50 credit,
    // 30 IKRAM and 15 ODENMEZ, together 215.
    bill(db, 106, "NAKIT", Day2, "05:59:30", 40);
    bill(db, 107, "NAKIT", Day2, "08:00:00", 60);

    // The first pair is spelled out because the type of the list is deduced from it. Two of the
    // three groups share a category.
    for (const auto &[grup, category] :
         {std::pair{"G-Yemek", "Yiyecek"}, {"G-Tatli", "Yiyecek"}, {"G-Icecek", "Icecek"}})
        db.exec("INSERT INTO Q_Grups (GRUP, CATEGORY) VALUES (?, ?)",
                {QString::fromLatin1(grup), QString::fromLatin1(category)});
    // The sales inside the period come to 100 + 20 + 50 + 90 = 260. Those of bill 103 make 70, the
    // same as its two payments of 50 and 20.
    move(db, {"Satış", Day1, "07:30:00", "K1", "Köfte", "G-Yemek", 2, 100, 30, 1, 102, 10});
    move(db, {"Satış", Day1, "21:00:00", "K2", "Cay", "G-Icecek", 5, 20, 5, 1, 103, 20});
    move(db, {"Satış", Day1, "21:00:00", "K1", "Köfte", "G-Yemek", 1, 50, 15, 1, 103, 10});
    move(db, {"Satış", Day2, "05:00:00", "K3", "Baklava", "G-Tatli", 3, 90, 0, 1, 0, 10});
    // This row comes after the period and the next one before it, both on days that the period
    // touches.
    move(db, {"Satış", Day2, "06:30:00", "K2", "Cay", "G-Icecek", 10, 40, 0, 1, 0, 20});
    move(db, {"Satış", Day1, "06:00:00", "K1", "Köfte", "G-Yemek", 7, 350, 0, 1, 0, 10});
    move(db, {"Satış", Day1, "21:00:00", "KY", "Kıyma", "G-Yemek", 0.2, 0, 8, 0, 103, 10});
    move(db, {"IKRAM", Day2, "01:00:00", "K2", "Cay", "G-Icecek", 2, 8, 0, 1, 104, 20, "Ali Garson", "Personel"});
    move(db, {"ODENMEZ", Day2, "05:59:00", "K1", "Köfte", "G-Yemek", 1, 50, 0, 1, 105, 10, "Mehmet", "Müşteri"});
    // Both waste rows in this table are outside the period; those inside it are in Q_Items_zayi
    // below.
    move(db, {"Zayi", Day1, "06:00:00", "K3", "Baklava", "G-Tatli", 1, 30});
    move(db, {"Zayi", Day3, "00:10:00", "K1", "Köfte", "G-Yemek", 1, 50});

    // The first two rows are inside the period, the third is on Day2 at 07:00 and so after its
    // end.
    db.exec("INSERT INTO Q_Items_zayi (tarih, Saat, Islem, StokKodu, StokAdi, Grup, Adet, Tutar, urun, waiter) VALUES "
            "(?, '10:00:00', 'Zayi', 'K3', 'Baklava', 'G-Tatli', 2, 60, 1, 'Ali'), "
            "(?, '11:00:00', 'Tüketim', 'K2', 'Cay', 'G-Icecek', 1, 4, 1, 'Ali'), "
            "(?, '07:00:00', 'Zayi', 'K1', 'Köfte', 'G-Yemek', 1, 50, 1, 'Ali')",
            {Day1, Day1, Day2});

    // Account movements: the customer's credit, the hall's own row of the same close, and one outside;
    // every close's rows carry the bill's covers (Pax).
    db.exec("INSERT INTO Q_Customer (HESNO, HESADI, Grup) VALUES ('5550001', 'Mehmet', 'Müşteri')");
    const char *details = "INSERT INTO Q_Customer_details (HESNO, HESADI, Grup, Tarih, Saat, ads, Detay, Q_odemetipi, "
                          "Borc, Alacak, Salon, Pax) VALUES (?, ?, ?, ?, ?, 103, 'KREDI', 'KREDI', ?, ?, 'Bahçe', ?)";
    // The customer still owes these 50, while the hall's own row has 50 on both sides and comes to
    // 0. Both carry the 3 covers of bill 103.
    db.exec(details, {"5550001", "Mehmet", QString::fromUtf8("Müşteri"), Day1, "21:15:00", 50.0, 0.0, 3.0});
    db.exec(details,
            {QString::fromUtf8("Bahçe"), QString::fromUtf8("Bahçe"), "Kasa", Day1, "21:15:00", 50.0, 50.0, 3.0});
    db.exec(details, {"5550001", "Mehmet", QString::fromUtf8("Müşteri"), Day3, "10:00:00", 9.0, 0.0, 0.0});
    // The hall's rows of the walk-in closes (the cash collections are in the cash book).
    const char *hallRow =
        "INSERT INTO Q_Customer_details (HESNO, HESADI, Grup, Tarih, Saat, ads, Detay, Q_odemetipi, "
        "Borc, Alacak, Salon, Pax) VALUES ('Salon', 'Salon', 'Kasa', ?, ?, ?, ?, ?, ?, ?, 'Salon', ?)";
    db.exec(hallRow, {Day1, "06:59:59", 101.0, "NAKIT", "NAKIT", 10.0, 10.0, 1.0});
    db.exec(hallRow, {Day1, "07:00:00", 102.0, "NAKIT", "NAKIT", 100.0, 100.0, 2.0});
    // Bills 104 and 105 are booked here with 0 on both sides, although their amounts are 30 and
    // 15.
    db.exec(hallRow, {Day2, "01:00:00", 104.0, "IKRAM", "IKRAM", 0.0, 0.0, 0.0});
    db.exec(hallRow, {Day2, "05:59:00", 105.0, "ODENMEZ", "ODENMEZ", 0.0, 0.0, 0.0});
    db.exec(hallRow, {Day2, "05:59:30", 106.0, "NAKIT", "NAKIT", 40.0, 40.0, 0.0});
    db.exec(hallRow, {Day2, "08:00:00", 107.0, "NAKIT", "NAKIT", 60.0, 60.0, 0.0});

    // The cash book: bill collections, a customer's payment, an expense, a transfer between boxes.
    cash(db, "Ayse", Day1, "07:00:00", "102.Adisyon", "NAKIT", 100, 0);
    // In the period the box "Ayse" takes in 100 + 20 + 50 + 30 = 200 and gives out 12 + 40 = 52.
    cash(db, "Ayse", Day1, "21:15:00", "103.Adisyon", "NAKIT", 20, 0);
    cash(db, "Ayse", Day1, "21:15:00", "103.Adisyon", "KREDI", 50, 0);
    cash(db, "Ayse", Day1, "12:00:00", "Tahsilat", "NAKIT", 30, 0, QVariant(), "5550001", "Mehmet");
    cash(db, "Ayse", Day1, "13:00:00", "Temizlik", "NAKIT", 0, 12, qlonglong(1), "", "Market");
    // The two halves share the link 7 and cancel out over all boxes: 40 out of "Ayse", 40 into
    // "Veli".
    cash(db, "Ayse", Day1, "14:00:00", "Transfer", "NAKIT", 0, 40, QVariant(), "", "Veli", 7);
    cash(db, "Veli", Day1, "14:00:00", "Transfer", "NAKIT", 40, 0, QVariant(), "", "Ayse", 7);
    // One minute past the end of the period; 999 is large enough to stand out in a total that
    // wrongly includes it.
    cash(db, "Ayse", Day2, "06:00:00", "107.Adisyon", "NAKIT", 999, 0);

    // The time is 06:00:00 on each invoice, before the 07:00 start. Chosen by day alone, F-1 and
    // F-2 belong to Day1; chosen by day and time, neither is in the period.
    const char *invoice = "INSERT INTO Q_invoice (fatno, HESADI, Durum, kayit_tar, kayit_saat, Toplam) "
                          "VALUES (?, 'Mehmet', ?, ?, '06:00:00', ?)";
    db.exec(invoice, {"F-1", QString::fromUtf8("Kapalı"), Day1, 118.0});
    db.exec(invoice, {"F-2", QString::fromUtf8("Açık"), Day1, 50.0});
    db.exec(invoice, {"F-3", QString::fromUtf8("Kapalı"), Day3, 70.0});

    // The audit log: a return inside and one outside the period, a cancelled bill.
    const char *audit = "INSERT INTO Q_bugs (GUN, ZAMAN, garson, sebep, URUN_ADI, ADET, deta, adisyon, total) "
                        "VALUES (?, ?, 'Ali', ?, ?, 1, ?, ?, ?)";
    db.exec(audit, {Day1, "20:00:00", "Iade", QString::fromUtf8("Köfte"), "Soğuk", 0.0, 0.0});
    // 06:10 on Day2 is 11 minutes after the end, so the period has one return, the Köfte.
    db.exec(audit, {Day2, "06:10:00", "Iade", "Cay", "", 0.0, 0.0});
    db.exec(audit, {Day1, "22:00:00", "Adisyon Iptal", "Ads: 99", "Ads: 99Cari: Salon", 99.0, 25.0});

    // Open tables: one with an amount due, one free.
    db.exec("INSERT INTO Q_master_table (hall_name, Masa, subtotal) VALUES ('Teras', 'T1', 45), ('Teras', 'T2', 0)");
}

} // namespace molvet::test
