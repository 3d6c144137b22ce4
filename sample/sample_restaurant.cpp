/*
 * Inserts a small working restaurant through one db.transaction call, from halls and tables to
 * users and the terminal row. The rows refer to each other by name, so the same constants and
 * arrays feed several steps: the hall names recur in the tables, the department printers and the
 * group settings. Nothing here looks for rows already present, so the caller has to make sure that
 * the database holds no restaurant yet.
 */
#include "sample_restaurant.h"

#include "app/db/db.h"

#include <QDir>

namespace molvet {

namespace {
// Rights come from two flags: all sets each right column, discountAndService just ind and servis.
struct User {
    const char *name;
    const char *code;
    const char *role;
    bool all;
    bool discountAndService;
};

// group has to equal a name in the groups array of load(), since that text is what links Q_ITEMS
// to Q_Grups.
struct Product {
    const char *code;
    const char *name;
    const char *group;
    double price;
    double cost;
    double vat;
    int quickNo;
    int favourite;
};
} // namespace

QString SampleRestaurant::printerPath(const QString &printerDir, const QString &name) {
    // The file name is in lower case: "MUTFAK" gives mutfak.txt in printerDir.
    return QDir(printerDir).filePath(name.toLower() + QStringLiteral(".txt"));
}

void SampleRestaurant::load(Db &db, const QString &printerDir, const QString &terminalKey) {
    db.transaction([&] {
        const QString halls[] = {QString::fromUtf8(Hall), QString::fromUtf8(Garden), QString::fromUtf8(TakeAway)};
        const QString billPrinters[] = {QStringLiteral("adisyon1"), QStringLiteral("adisyon2"),
                                        QStringLiteral("paket")};
        // h ties the arrays together: hall h prints its bills to billPrinters[h], and 2 is the
        // take-away hall. h + 1 numbers the halls' accounts 100.1 to 100.3.
        for (int h = 0; h < 3; ++h) {
            // The halls differ in name, bill printer, table count (12, 6 and 1) and take-away
            // flag; they share the resmi printer file and the fixed settings.
            db.exec(QStringLiteral(
                        "INSERT INTO Q_Admin (hall_name, caption1, caption2, caption3, which_port, which_prnt, "
                        "which_portad, table_count, takeaway, servisac, add_service_percent, kuverfiyat, sure, "
                        "adisyonyaz, hesapkapanis, fiyattipi, azyuzde, odenmez_ikram, fiyat_degisim, ask_mrs, "
                        "dcolumn, drow, harfsize, harffontsize) "
                        "VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, 0, 0, 0, 30, 1, 0, 1, 80, 1, 1, 1, 120, 80, 18, 10)"),
                    {halls[h], QStringLiteral("MOLVET RESTORAN"), QStringLiteral("Afiyet olsun"),
                     QStringLiteral("Yine bekleriz"), printerPath(printerDir, billPrinters[h]),
                     printerPath(printerDir, QStringLiteral("resmi")), h == 2 ? 1 : (h == 0 ? 12 : 6), h == 2 ? 1 : 0});
            // The hall's own account takes its walk-in customers' postings.
            db.exec(QStringLiteral("INSERT INTO Q_Customer (HESNO, HESADI, Grup, ustlimit) VALUES (?, ?, 'Kasa', -1)"),
                    {QStringLiteral("100.%1").arg(h + 1), halls[h]});
        }
        // Runs on across both halls, so table 12 has sira 12 and table 21 has sira 13. The two
        // loops make 12 and 6 tables, which has to agree with table_count above.
        int sira = 0;
        for (int t = 1; t <= 12; ++t)
            db.exec(QStringLiteral("INSERT INTO Q_master_table (hall_name, Masa, sira) VALUES (?, ?, ?)"),
                    {halls[0], QString::number(t), ++sira});
        for (int t = 21; t <= 26; ++t)
            db.exec(QStringLiteral("INSERT INTO Q_master_table (hall_name, Masa, sira) VALUES (?, ?, ?)"),
                    {halls[1], QString::number(t), ++sira});

        // Each department gets a row per hall, 2 x 3 = 6 in all. The path depends on the
        // department alone, so the three halls share its printer file.
        for (const char *department : {"MUTFAK", "BAR"}) {
            // fromLatin1 is enough because these names are plain ASCII; a name with Turkish
            // letters needs fromUtf8, as the group names below do.
            const QString dep = QString::fromLatin1(department);
            db.exec(QStringLiteral("INSERT INTO Q_Department (DEPARTMENT) VALUES (?)"), {dep});
            for (const QString &hall : halls)
                db.exec(QStringLiteral("INSERT INTO Q_Admin_Details (hall_name, DEPARTMENT, PRNT_PATH, BASLIK) "
                                       "VALUES (?, ?, ?, ?)"),
                        {hall, dep, printerPath(printerDir, dep), dep});
        }

        struct Group {
            const char *name;
            const char *category;
            const char *department;
        };
        // department has to be one of the two inserted above. The category is also written as
        // fatura.
        const Group groups[] = {{"Çorbalar", "Yiyecek", "MUTFAK"},
                                {"Ana Yemekler", "Yiyecek", "MUTFAK"},
                                {"Tatlılar", "Yiyecek", "MUTFAK"},
                                {"İçecekler", "İçecek", "BAR"}};
        int order = 0;
        for (const Group &g : groups) {
            db.exec(QStringLiteral("INSERT INTO Q_Grups (GRUP, CATEGORY, fatura) VALUES (?, ?, ?)"),
                    {QString::fromUtf8(g.name), QString::fromUtf8(g.category), QString::fromUtf8(g.category)});
            // Raised once per group and not per hall, so a group has the same articel_id in each
            // hall: 1 for the first group, 4 for the last.
            ++order;
            for (const QString &hall : halls)
                db.exec(QStringLiteral("INSERT INTO Q_Admin_Second (hall_name, GRUP, DEPARTMENT, articel_id) "
                                       "VALUES (?, ?, ?, ?)"),
                        {hall, QString::fromUtf8(g.name), QString::fromLatin1(g.department), order});
        }

        // Values stand in the order of Product's fields: "4001" sells at 25, costs 4, has vat 20,
        // quickNo 8 and favourite 1. The quickNo values run from 1 to 11 without a repeat.
        const Product products[] = {
            {"1001", "Mercimek Çorbası", "Çorbalar", 90, 25, 10, 1, 1},
            {"1002", "Ezogelin Çorbası", "Çorbalar", 90, 25, 10, 2, 0},
            {"2001", "Izgara Köfte", "Ana Yemekler", 320, 140, 10, 3, 1},
            {"2002", "Tavuk Şiş", "Ana Yemekler", 280, 110, 10, 4, 1},
            {"2003", "Karışık Izgara", "Ana Yemekler", 450, 210, 10, 5, 0},
            {"3001", "Sütlaç", "Tatlılar", 110, 35, 10, 6, 0},
            {"3002", "Künefe", "Tatlılar", 160, 60, 10, 7, 1},
            {"4001", "Çay", "İçecekler", 25, 4, 20, 8, 1},
            {"4002", "Türk Kahvesi", "İçecekler", 70, 15, 20, 9, 1},
            {"4003", "Ayran", "İçecekler", 40, 10, 20, 10, 0},
            {"4004", "Maden Suyu", "İçecekler", 35, 9, 20, 11, 0},
        };
        // The single price fills all four price columns, so the product costs the same whichever
        // of them is read.
        for (const Product &p : products)
            db.exec(
                QStringLiteral("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, BIRIM, SFIYAT, sfiyat2, sfiyat3, sfiyat4, "
                               "MALIYET, KDV, SATNO, ENHIT, URUN) VALUES (?, ?, ?, 'Adet', ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                {QString::fromLatin1(p.code), QString::fromUtf8(p.name), QString::fromUtf8(p.group), p.price, p.price,
                 p.price, p.price, p.cost, p.vat, p.quickNo, p.favourite});

        struct PaymentType {
            const char *name;
            const char *registerCode;
            int order;
        };
        const PaymentType payments[] = {
            {"NAKIT", "1", 1}, {"KREDI KARTI", "2", 2}, {"KREDI", "3", 3}, {"YEMEK CEKI", "4", 4}};
        // registerCode is stored in ask_pwd, and order in both SIRA and kasasira.
        for (const PaymentType &p : payments)
            db.exec(QStringLiteral("INSERT INTO Q_odemetipi (odemetipi, ask_pwd, SIRA, POS, kasasira) "
                                   "VALUES (?, ?, ?, 1, ?)"),
                    {QString::fromLatin1(p.name), QString::fromLatin1(p.registerCode), p.order, p.order});

        const User users[] = {{CashierName, CashierCode, "Kasiyer", true, false},
                              {"Kemal Kasiyer", PlainCashierCode, "Kasiyer", false, false},
                              {"Mehmet Müdür", AdminCode, "Admin", true, false},
                              {"Ali Garson", WaiterCode, "Garson", false, false},
                              {"Veli Garson", RightsWaiterCode, "Garson", false, true}};
        for (const User &u : users) {
            const int all = u.all ? 1 : 0;
            // all includes the smaller right: the Admin user gets ds 1 although discountAndService
            // is false. The last waiter has all 0 and ds 1, so just ind and servis are set.
            const int ds = (u.all || u.discountAndService) ? 1 : 0;
            db.exec(QStringLiteral("INSERT INTO Q_userkontrol (username, pwd, bolum, yonetim, ind, servis, htrans, "
                                   "iade, uikram, fdegis, hesap, cari, utrans, odenmez) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QString::fromUtf8(u.name), QString::fromLatin1(u.code), QString::fromLatin1(u.role), all, ds, ds,
                     all, all, all, all, all, all, all, all});
            // The role text decides who gets a cash box, and the box takes the user's name: the
            // first two users get one.
            if (QString::fromLatin1(u.role) == QLatin1String("Kasiyer"))
                db.exec(QStringLiteral("INSERT INTO Q_Kasa (KASAADI) VALUES (?)"), {QString::fromUtf8(u.name)});
        }

        // The number lies outside the halls' 100.n accounts, and the limit is 1000 where those
        // have -1.
        db.exec(QStringLiteral(
            "INSERT INTO Q_Customer (HESNO, HESADI, Grup, ustlimit, Telefon, Adres) "
            "VALUES ('120.001', 'Deniz Yılmaz', 'Müşteri', 1000, '0555 000 00 00', 'Moda Cad. 5 Kadıköy')"));

        // clnum takes the caller's terminalKey, so the settings belong to that terminal; dpos
        // names the first hall inserted above.
        db.exec(QStringLiteral(
                    "INSERT INTO Q_admin_c (clnum, pcadi, dpos, odemebutonu, kolon, grupfont, urunfont, mixedmod, "
                    "yonetim, urunikr, iade, ind, cari, transfer, hizlisatis, zayi, sorusure) "
                    "VALUES (?, 'KASA-1', ?, 'NAKIT', 6, 4, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0)"),
                {terminalKey, QString::fromUtf8(Hall)});
    });
}

} // namespace molvet
