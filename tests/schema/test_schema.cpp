// The shared schema: every table and view with its columns, idempotent creation, upgrades of older
// tables, defaults, keys, and the meaning of the views. Runs on SQLite, and on PostgreSQL when
// MOLVET_TEST_PG names a server.
#include "support/test_database.h"

#include "app/db/db.h"
#include "app/db/dialect.h"
#include "schema/schema.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTime>

#include <gtest/gtest.h>

#include <iterator>

using molvet::Db;
using molvet::DbError;
using molvet::Schema;
using molvet::test::TestDatabase;

namespace {

// Splits on blanks and drops empty parts, so a stray double blank or a trailing one adds no empty
// name. The lists below are built from adjacent string literals that the compiler joins without a
// separator, so a piece that continues on the next line must end in a blank. Without it the last
// name of one piece and the first of the next would fuse into one column that no table has.
QStringList words(const char *text) {
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The columns every reader of the database relies on. Written out here, not read back from the .sql files, so
// that a column missing from a definition fails the test.
const char *const kAdisyon = "ADS_NO adisyon islem tarih saat kasiyer garson cari carikod tutar ind servis kuver pax "
                             "detay hall_name masa PC_NAME PC_USER PC_TARIHI";
// Serves both the table Q_Kasa_Detay and the view Q_kasa_sorgu, which must offer these columns
// plus zaman. A name added here is therefore demanded of both.
const char *const kKasaDetay = "KAYIT_NO HESADI Tarih Saat Detay Islem Q_odemetipi Alacak Borc Bakiye CARIHESAP_ID "
                               "HESNO Grup AHESAP AADI AGRUP DOVIZ_ID ADEGIS FDETAY tfol SIRKET bileklik subeonay "
                               "PC_NAME PC_USER PC_TARIHI";
// Shared in the same way by Q_Items_mov and Q_ITEMS_MOVE_PRODUCT; the view has to add zaman, the
// two net figures, sirket and sube.
const char *const kItemsMov =
    "S_ID tarih Saat Islem adsno hall_name waiter HESNO HESADI hesgrup StokKodu StokAdi Grup department Olcu Birim "
    "BIRIMMIK AMBMIKTAR Adet Giren Cikan Zayi tuketim urun Maliyet Fiyat Tutar Kdv KdvTutari Vade afiyat ack "
    "subeonay ozet fno irsno receno uretno ISKONTO1 ISKONTO2 ISKTUTAR1 ISKTUTAR2 PC_NAME PC_USER PC_TARIHI ReceteAdi";

// One expected table or view. Names keep the spelling of the definitions; the tests lower them
// before comparing, because the dialect lists relations and columns in lower case.
struct Relation {
    const char *name;
    QStringList columns;
};

// A list of the least that must be there, not an exact image: the tests look up these columns in
// the database, so a further column there passes. Q_SETUP, for example, names SILME_NO here, while
// the catalogue test further down also finds adisyon_no in it. A new column that readers depend on
// has to be added here by hand to be guarded.
QList<Relation> expectedTables() {
    return {
        // Open tables and orders.
        {"Q_master_table",
         words("Q_ID hall_name Masa masaadi RNK sira waiter waipwd pax kuv_tut harici_kuv_tut adisyaz Adsno HESADI "
               "total subtotal servpercent servtotal manser indpercent indtotal manindyuz on_odeme payfor gelissaat "
               "today ILAVESIP ma_baslik")},
        {"Q_master_detay",
         words("QD_ID hall_name Masa sil ReceteKodu ReceteAdi categori department mal bfiyat adet total yaz ma_yaz "
               "sip_time bit_time waiter ozellik fatura payfor garson_cagir Adsno PC_NAME PC_USER")},
        {"Q_master_delete", words("QT_ID hall_name masa sil ReceteKodu ReceteAdi category department adet total "
                                  "ozellik articel_id gndr iade pda")},
        {"Q_master_detay_MA", words("MD_ID hall_name Masa ReceteKodu ReceteAdi categori department adet total ma_yaz")},
        {"Q_mars", words("KDR_ID hall_name Masa MADI adet YAZ")},
        {"Q_SETUP", words("SILME_NO")},
        {"Q_disc_kdr", words("auto_no waiter hall_name masa")},
        {"Q_sanal", words("S_ID sira odeme tutar hall_name Masa pwd fis")},
        {"Q_Pda_screen", words("ReceteAdi hall_name masa department adet ozellik PRNT_PATH garson")},
        {"Q_bugs", words("S_ID GUN ZAMAN garson username sebep URUN_ADI ADET hall_name masa total adisyon item_trans "
                         "bill_trans deta indirim servis ind_geri servis_geri silindi iade PCNAME")},
        {"mesaj", words("kime mesaj")},
        // Settings and master data.
        {"Q_Admin",
         words("hall_id hall_name hall_pwd view_table caption1 caption2 caption3 auto_print ask_del ask_back ask_disc "
               "ask_ser ask_mrs ask_bill_trnsfer ask_item_trnsfer ask_waiter_pwd auto_cust_ind which_port which_prnt "
               "table_count waiter_prim_percent add_service_percent fiyat_degisim fiyat_degisim_askpwd odenmez_ikram "
               "takeaway DVZ kuversor cariadres otel adisyonyaz masaac odenmezcari urunind which_portad sure RNK "
               "pdahesapkapat pdakasa kuverfiyat hesapkapanis servisac serviskota dcolumn drow malifis harfsize "
               "harffontsize onodeme aqua fiyattipi azyuzde dubleyuzde")},
        {"Q_admin_c",
         words("ID_MS clnum pcadi dpos abiyer odemebutonu kolon grupfont urunfont kritik mixedmod yonetim urunikr "
               "iade ind cari transfer ismemasa hizlisatis selfservis iadenot ortakdepo zayi sorusure teraziport "
               "sifreliodeme tektiklama servisgoster garsonkodu ibmaktar callerid sipyazfont adsyazfont masayanot "
               "selfmantik")},
        {"Q_Admin_Details", words("ADMIN_ID hall_name DEPARTMENT PRNT_PATH BASLIK")},
        {"Q_Admin_Second", words("D_ID hall_name GRUP DEPARTMENT articel_id")},
        {"Q_CONSTANT", words("CONSTANT bassat bitsaat")},
        {"Q_oyun", words("oyun sure fiyat ekfiyat herbirsure")},
        {"Q_Terazi_par", words("T_ID Baslama stokkodu kilo gram barkodsayisi ikidbarcode")},
        {"Q_Yazarkasa", words("KASA limit kasadurumdetay kasaaktif urunadyaz id zaman")},
        {"Q_yazarkasa_dep", words("ID_B DEPARTMENT kdv KSM")},
        {"Q_odemetipi", words("auto_no odemetipi ask_pwd SIRA FIS POS bank kasasira")},
        {"Q_userkontrol", words("auto_no username pwd bolum sirket yonetim ind servis htrans iade uikram fdegis "
                                "hesap cari utrans odenmez")},
        {"Q_ITEMS",
         words("URUN_ID KODU BARKOD ADI TANIMI BIRIM BIRIMAGR BIRIMMIK BRMKATSAYI AMBMIKTAR GRUP DURUM STOKTAKIP "
               "ADOVIZ_ID DOVIZ_FIYAT AFIYAT SFIYAT sfiyat2 sfiyat3 sfiyat4 MINFIYAT KALITE AMBBARKOD ACIKLAMA SIRA "
               "URUN STOK MALZ YARIMAMUL KDV MIN_MIK URETICI MALIYET KULL_MIK receno BGNSAT ENHIT SATNO terazi "
               "secenek fixmenu satis_dur DEPARTMENT resim")},
        {"Q_Grups", words("GRUP_ID GRUP CATEGORY TYPE STOK xchol fatura sirket resim")},
        {"Q_CATEGORY", words("CATEGORY")},
        {"Q_ITEMS_DETAY", words("U_ID ReceteKodu StokKodu StokAdi Fiyati Miktar Tutar AMBMIKTAR URUN_IDNO KDV "
                                "receno afiyat bmiktar oran firemik firetut")},
        {"Q_ITEMS_DETAYX", words("O_ID receno DETAY FIYAT KODU ADI miktar")},
        {"Q_ITEMS_ORTAK", words("O_ID ADI OZELLIK FIYAT KODU AMBMIKTAR miktar")},
        {"Q_Items_D_Urun", words("MD_ID GRUP KODU ADI")},
        {"Q_Department", words("DEPO_ID DEPARTMENT")},
        {"Q_ITEMS_IND", words("U_ID ADI SFIYAT")},
        {"Q_IBM_ENT", words("Q_I FK_POS FK_USER FK_STORE KASA FK_IP_NUM FK_DATABASE masa kasano")},
        {"Q_sube", words("numara sube tarih saat Subekodu")},
        {"kur", words("auto_no kurdate kisa ad tlal tlsat ex1 ex2 ex3 ex4 ex5 ex6 ex7 ex8 ex9 ex10")},
        {"A_Pool", words("C_ID")},
        // Journals and ledgers.
        {"Q_adisyon", words(kAdisyon)},
        {"Q_Customer",
         words("CARIHESAP_ID HESNO HESADI MUHHESAP_ID muhasebekodu Grup auto_ind tarih Telefon Fax Verda Verno Adres "
               "Adres2 Adres3 Adres4 Adres5 mail ustlimit usedkredi Borc Alacak Bakiye garson_maxodenmez "
               "garson_maxodenmez1 garson_primsure garson_kota garson_kotaprim garson_kotaaltiprim garson_yuzde maas "
               "bastar borclandirma fandbind ice yiye aktif")},
        {"Q_Customer_details",
         words("KAYIT_NO CARIHESAP_ID HESNO HESADI Grup DOVIZ_ID irsno fno Tarih Saat ads Detay Islem Q_odemetipi "
               "Borc Alacak Garson Salon Pax indirim mahsup toplu PC_NAME sirket sube subeonay")},
        {"Q_Kasa", words("KASA_ID KASAADI ACIKLAMA SIRKET KASANO DOVIZ_ID HESAP_ID KOD devirtop")},
        {"Q_Kasa_Detay", words(kKasaDetay)},
        {"Q_Items_mov", words(kItemsMov)},
        {"Q_Items_zayi", words("tarih Saat Islem StokKodu StokAdi Grup department Olcu Birim BIRIMMIK Adet Fiyat "
                               "Tutar urun waiter Maliyet")},
        {"Q_yazarkasa_C", words("ID adsno TUTAR odemetipi BankaIndex")},
        {"Q_Yazarkasa_total", words("K_ID adsno onay hatakodu DEPARTMENT TUTAR Adet Fiyat StokAdi odemetipi "
                                    "BankaIndex TaksitSayisi fistutar HESADI verda verno")},
        {"exchanget", words("kisa kisacevir toplam kur miktar istar emp")},
        {"folioex", words("auto_folex rezno odano musteriadi tar emp aciklama borc alacak kalan topboc topalacak "
                          "grup ex1 ex2 ex3 ex4 ex5 PC_NAME PC_USER PC_TARIHI")},
        {"folioextra", words("auto_no rezno odano musteriadi tar emp ack detay borc alacak kalan topborc topalacak "
                             "ex1 ex2 ex3 ex4 ex5")},
    };
}

// The views are described like the tables, reusing the column lists of the journals they are built
// on and adding the computed columns.
QList<Relation> expectedViews() {
    // Q_Ads is not required to show carikod, although its table Q_adisyon has it. The rest of the
    // journal's columns are expected in the view, plus zaman.
    QStringList ads = words(kAdisyon);
    ads.removeAll(QStringLiteral("carikod"));
    return {
        {"Q_table_time", words("hall_name masa sonsip")},
        {"Q_FAST_SALE", words("ADI GRUP CATEGORY KODU MALIYET SFIYAT SATNO DEPARTMENT")},
        {"Q_master_detay_w_n", words("hall_name masa total")},
        {"Q_master_detay_w_y", words("hall_name masa total")},
        {"Q_Ads", ads + words("zaman")},
        {"Q_kasa_sorgu", words(kKasaDetay) + words("zaman")},
        {"Q_ITEMS_MOVE_PRODUCT", words(kItemsMov) + words("zaman kdvsizfiyfat kdvsiztutfat sirket sube")},
        {"Q_acikmasa", words("hall_name toplam oran")},
        {"Q_YAZARKASA_POS", words("toplam hall_name masa KDV DEPARTMENT KSM ReceteAdi adet bfiyat total Adsno")},
    };
}

// Returns a lowered copy, so that names spelled as in the definitions can be looked up among the
// lower-case names the dialect reports.
QStringList lower(const QStringList &names) {
    QStringList out;
    for (const QString &n : names)
        out << n.toLower();
    return out;
}

// Every relation of the schema with its columns, lower case and sorted.
QMap<QString, QStringList> snapshot(Db &db) {
    // Two snapshots are equal when they hold the same relations with the same column names. The
    // columns are sorted first, so a mere change of column order does not count as a difference;
    // an added, lost or renamed column does.
    QMap<QString, QStringList> out;
    for (const QString &relation : db.dialect().relations(db)) {
        QStringList columns = db.dialect().columns(db, relation);
        columns.sort();
        out.insert(relation, columns);
    }
    return out;
}

// Runs a query that must give at least one row and returns it already standing on the first one,
// so callers read values without calling next(). The check is EXPECT and not ASSERT because
// googletest's ASSERT macros return without a value, which a function with a result cannot do.
// After a failure the caller therefore carries on with a query that stands on no row, and its
// values read as empty.
QSqlQuery row(Db &db, const QString &sql, const QVariantList &values = {}) {
    QSqlQuery q = db.exec(sql, values);
    EXPECT_TRUE(q.next()) << sql.toStdString();
    return q;
}

} // namespace

// Compares the hand-written lists with a freshly created database. TestDatabase without an
// argument comes with the schema in place; the test of an older table passes false and starts
// without it.
TEST(Schema, EveryTableAndViewHasItsColumns) {
    TestDatabase t;
    Db &db = t.db();
    const QStringList relations = db.dialect().relations(db);
    const QStringList tables = lower(Schema::tableNames());
    const QStringList views = lower(Schema::viewNames());
    // One loop serves both kinds: the first pass takes the tables, the second the views. The list
    // chosen by the conditional is a temporary that the range-for keeps alive until its pass ends.
    for (const bool isView : {false, true}) {
        for (const Relation &r : isView ? expectedViews() : expectedTables()) {
            const QString name = QString::fromLatin1(r.name).toLower();
            SCOPED_TRACE(r.name);
            // A missing relation ends the test here, since its column checks would only repeat the
            // same failure. Missing columns are reported with EXPECT, so one run names the lot for
            // the relations it reaches.
            ASSERT_TRUE(relations.contains(name));
            // The dialect lists tables and views together, so presence alone does not tell which
            // kind a name is. Looking it up in the list of the schema's own definitions catches a
            // view that has been defined as a table, or the reverse.
            EXPECT_TRUE((isView ? views : tables).contains(name)) << (isView ? "not defined as a view" : "not a table");
            const QStringList have = db.dialect().columns(db, name);
            for (const QString &column : r.columns)
                EXPECT_TRUE(have.contains(column.toLower())) << "missing column " << column.toStdString();
        }
    }
    // Tables of the external back-office database are not part of this one.
    for (const char *outside : {"check_header", "check_line", "stock_card"})
        EXPECT_FALSE(relations.contains(QLatin1String(outside))) << outside;
}

// Schema::ensure() has to be repeatable on a database in use. The row stored before the second run
// shows that the tables are neither emptied nor built anew, and the snapshots show that no
// relation or column came or went.
TEST(Schema, SecondRunChangesNothing) {
    TestDatabase t;
    Db &db = t.db();
    db.exec("INSERT INTO Q_master_table (hall_name, Masa, sira, waiter, subtotal) VALUES (?, ?, ?, ?, ?)",
            {"Salon", "7", 3, "Ayşe", 42.5});
    // Taken after the insert and before ensure(), so the run in between is the one thing that can
    // make the two snapshots differ.
    const auto before = snapshot(db);
    Schema::ensure(db);
    EXPECT_EQ(snapshot(db), before);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q_master_table").toInt(), 1);
    QSqlQuery q =
        row(db, "SELECT waiter, subtotal FROM Q_master_table WHERE hall_name = ? AND Masa = ?", {"Salon", "7"});
    EXPECT_EQ(q.value(0).toString(), "Ayşe");
    // 42.5 has an exact binary form, so reading back the same number does not depend on rounding
    // in the driver.
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 42.5);
}

// Upgrade path: the table exists with three columns and one row before ensure() runs for the first
// time. ensure() must add the remaining columns to that table and create everything else around
// it, without losing the row.
TEST(Schema, OlderTableGetsItsMissingColumns) {
    TestDatabase t(false);
    Db &db = t.db();
    // The type of the numbered key is taken from the dialect, because SQLite and PostgreSQL
    // declare a self-numbering column differently.
    db.exec(QStringLiteral("CREATE TABLE Q_master_table (Q_ID %1, hall_name VARCHAR(50), Masa VARCHAR(80))")
                .arg(db.dialect().identityColumn()));
    db.exec("INSERT INTO Q_master_table (hall_name, Masa) VALUES (?, ?)", {"Salon", "3"});
    Schema::ensure(db);

    const QStringList have = db.dialect().columns(db, "Q_master_table");
    // Picks the one entry for Q_master_table out of the full list, so the upgraded table is
    // measured by the same columns as a newly created one.
    for (const Relation &r : expectedTables()) {
        if (QLatin1String(r.name) != QLatin1String("Q_master_table"))
            continue;
        for (const QString &column : r.columns)
            EXPECT_TRUE(have.contains(column.toLower())) << column.toStdString();
    }
    // The old row takes the defaults of the added columns: a free table.
    QSqlQuery q = row(db, "SELECT waiter, subtotal, adisyaz, HESADI FROM Q_master_table WHERE Masa = ?", {"3"});
    EXPECT_EQ(q.value(0).toString(), "");
    EXPECT_EQ(q.value(1).toDouble(), 0.0);
    EXPECT_EQ(q.value(2).toInt(), 0);
    EXPECT_EQ(q.value(3).toString(), "");
    // The rest of the schema is there too, views included.
    EXPECT_TRUE(db.dialect().relations(db).contains("q_acikmasa"));
}

// An insert may name just the hall, the table number and the order on the map. The remaining
// columns then have to read as a table nobody sits at: no waiter, no account, zero sums and flags.
TEST(Schema, HeaderRowWithOnlyItsKeyReadsAsFreeTable) {
    TestDatabase t;
    Db &db = t.db();
    db.exec("INSERT INTO Q_master_table (hall_name, Masa, sira) VALUES (?, ?, ?)", {"Bahçe", "12", 4});
    QSqlQuery q = row(db,
                      "SELECT waiter, waipwd, subtotal, total, adisyaz, Adsno, HESADI, RNK, pax, ma_baslik, gelissaat "
                      "FROM Q_master_table WHERE hall_name = ? AND Masa = ?",
                      {"Bahçe", "12"});
    EXPECT_EQ(q.value("waiter").toString(), "");
    EXPECT_EQ(q.value("waipwd").toString(), "");
    EXPECT_EQ(q.value("subtotal").toDouble(), 0.0);
    EXPECT_EQ(q.value("total").toDouble(), 0.0);
    EXPECT_EQ(q.value("adisyaz").toInt(), 0);
    EXPECT_EQ(q.value("Adsno").toDouble(), 0.0);
    EXPECT_EQ(q.value("HESADI").toString(), "");
    EXPECT_EQ(q.value("pax").toDouble(), 0.0);
    EXPECT_EQ(q.value("ma_baslik").toInt(), 0);
    // toString() gives an empty text for NULL as well, so the comparisons above cannot tell the
    // two apart. isNull() can, and the difference matters to SQL: a condition such as waiter = ''
    // does not match a NULL.
    EXPECT_FALSE(q.value("waiter").isNull());
    EXPECT_FALSE(q.value("gelissaat").isNull());
    // The free-table listing of the settings window finds it.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q_master_table WHERE Masa <> '0' AND subtotal = 0").toInt(), 1);
}

// Programs may look up one row by these columns, so the database itself has to refuse a second row
// with the same key. For each key a first row goes in, then a second that agrees in the key and
// differs elsewhere.
TEST(Schema, ReliedOnKeysAreUnique) {
    TestDatabase t;
    Db &db = t.db();
    // A row, then another row with the same key (and otherwise different values).
    struct Key {
        // One statement serves both rows. Only the values outside the key may differ between first
        // and duplicate; for Q_master_table the key is the pair of hall and table number, so both
        // rows say Salon and 1 and differ in sira.
        const char *insert;
        QVariantList first;
        QVariantList duplicate;
    };
    const QList<Key> keys = {
        {"INSERT INTO Q_userkontrol (username, pwd, bolum) VALUES (?, ?, ?)",
         {"Ali", "4711", "Garson"},
         {"Veli", "4711", "Kasiyer"}},
        {"INSERT INTO Q_Admin (hall_name, caption1) VALUES (?, ?)", {"Salon", "A"}, {"Salon", "B"}},
        {"INSERT INTO Q_admin_c (clnum, dpos) VALUES (?, ?)", {"WD-123", "Salon"}, {"WD-123", "Teras"}},
        {"INSERT INTO Q_master_table (hall_name, Masa, sira) VALUES (?, ?, ?)", {"Salon", "1", 1}, {"Salon", "1", 2}},
        {"INSERT INTO Q_ITEMS (KODU, ADI) VALUES (?, ?)", {"20260315120000", "Çay"}, {"20260315120000", "Kahve"}},
        {"INSERT INTO Q_Grups (GRUP, CATEGORY) VALUES (?, ?)", {"Sıcak", "İçecek"}, {"Sıcak", "Yiyecek"}},
        {"INSERT INTO Q_odemetipi (odemetipi, SIRA) VALUES (?, ?)", {"NAKIT", 1}, {"NAKIT", 2}},
    };
    for (const Key &key : keys) {
        SCOPED_TRACE(key.insert);
        // The first row must go in without an error, otherwise the refusal on the next line could
        // have another cause than the key. Both inserts use the same text, so the duplicate cannot
        // fail for a misspelled column.
        db.exec(key.insert, key.first);
        EXPECT_THROW(db.exec(key.insert, key.duplicate), DbError);
    }
    // The same table number in another hall is another table.
    db.exec("INSERT INTO Q_master_table (hall_name, Masa, sira) VALUES (?, ?, ?)", {"Teras", "1", 1});
    // A bill has several journal rows.
    db.exec("INSERT INTO Q_adisyon (adisyon, islem, tutar) VALUES (?, ?, ?)", {7.0, "NAKIT", 10.0});
    db.exec("INSERT INTO Q_adisyon (adisyon, islem, tutar) VALUES (?, ?, ?)", {7.0, "KREDI", 5.0});
    // Both rows carry bill number 7 and both must remain, so the bill number in the journal may
    // not be given a unique key.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = 7").toInt(), 2);
}

// Texts put together from other columns need room for the sum of their parts at full width. On
// PostgreSQL a text longer than its declared width is refused with an error, so an insert that
// passes already proves the fit there; SQLite does not enforce the widths.
TEST(Schema, WidenedTextsFit) {
    TestDatabase t;
    Db &db = t.db();
    const QString hall(50, QLatin1Char('H'));
    const QString table(80, QLatin1Char('9'));
    // With a hall of 50 characters, two blanks and a table name of 80, a transfer text reaches 132
    // characters.
    const QString transfer = hall + QStringLiteral("  ") + table;
    // The two fixed pieces have 8 characters each, so this text comes to 8 + 50 + 8 + 80 = 146
    // characters and has to fit in URUN_ADI.
    const QString item = QStringLiteral("P.O.S.: ") + hall + QStringLiteral(" MasaNo:") + table;
    db.exec("INSERT INTO Q_bugs (hall_name, masa, item_trans, bill_trans, URUN_ADI) VALUES (?, ?, ?, ?, ?)",
            {hall, table, transfer, transfer, item});
    QSqlQuery q = row(db, "SELECT item_trans, bill_trans, URUN_ADI FROM Q_bugs");
    EXPECT_EQ(q.value(0).toString(), transfer);
    EXPECT_EQ(q.value(1).toString(), transfer);
    EXPECT_EQ(q.value(2).toString(), item);
    // Product names as long as an order line's go into the stock, waste and held-item rows.
    const QString name(100, QLatin1Char('N'));
    // The note column takes a text of 50 and one of 100 characters joined, 150 in all. From here
    // on there is nothing to read back: exec() throws when a text is refused, and that fails the
    // test.
    db.exec("INSERT INTO Q_Items_mov (StokAdi, ack) VALUES (?, ?)", {name, QString(50, 'W') + QString(100, 'R')});
    db.exec("INSERT INTO Q_Items_zayi (StokAdi) VALUES (?)", {name});
    db.exec("INSERT INTO Q_mars (hall_name, Masa, MADI) VALUES (?, ?, ?)", {hall, table, name});
    db.exec("INSERT INTO Q_disc_kdr (waiter, hall_name, masa) VALUES (?, ?, ?)", {QString(50, 'U'), hall, table});
    db.exec("INSERT INTO Q_Customer_details (Detay) VALUES (?)", {QStringLiteral("ODENMEZ  ") + QString(100, 'R')});
}

// What the order road composes fits where it goes: a product name of 100 characters with the widest
// portion (" 1.5") in every row that carries an order line's name, and a note of 200 characters as the
// name of a ticked extra's line.
TEST(Schema, ComposedOrderTextsFit) {
    TestDatabase t;
    Db &db = t.db();
    // 100 letters and the 4 characters of the portion make 104. The letter takes two bytes in
    // UTF-8, so the text has 204 bytes; PostgreSQL counts VARCHAR widths in characters, and a
    // column is wide enough from 104 on.
    const QString portioned = QString(100, QChar(u'Ş')) + QStringLiteral(" 1.5");
    const QString note(200, QChar(u'ğ'));
    db.exec("INSERT INTO Q_master_detay (ReceteAdi, ozellik) VALUES (?, ?)", {portioned, note});
    // Here the note stands in the name column too, so ReceteAdi needs room for 200 characters and
    // not just for the 104 of a product with its portion.
    db.exec("INSERT INTO Q_master_detay (ReceteAdi, ozellik) VALUES (?, ?)", {note, note});
    db.exec("INSERT INTO Q_master_delete (ReceteAdi, ozellik) VALUES (?, ?)", {portioned, note});
    db.exec("INSERT INTO Q_master_delete (ReceteAdi) VALUES (?)", {note});
    db.exec("INSERT INTO Q_master_detay_MA (ReceteAdi) VALUES (?)", {note});
    db.exec("INSERT INTO Q_mars (MADI) VALUES (?)", {portioned});
    db.exec("INSERT INTO Q_Pda_screen (ReceteAdi, ozellik) VALUES (?, ?)", {portioned, note});
    db.exec("INSERT INTO Q_bugs (URUN_ADI) VALUES (?)", {note});
    db.exec("INSERT INTO Q_Items_mov (StokAdi) VALUES (?)", {note});
    // Two rows were written to this table. Sorting by the numbered key puts the portioned product
    // first, which is the row whose text is compared.
    EXPECT_EQ(db.scalar("SELECT ReceteAdi FROM Q_master_detay ORDER BY QD_ID").toString(), portioned);
    EXPECT_EQ(db.scalar("SELECT MADI FROM Q_mars").toString(), portioned);
}

// Checks the sum and the percentage of open tables that Q_acikmasa gives per hall. The three halls
// cover the ordinary case, a hall with nothing on the map and a hall without a single table row;
// the last two must not fail on a division by zero.
TEST(Schema, OpenTablesPerHall) {
    TestDatabase t;
    Db &db = t.db();
    for (const char *hall : {"Bahçe", "Teras", "Boş"})
        db.exec("INSERT INTO Q_Admin (hall_name) VALUES (?)", {hall});
    struct Table {
        const char *hall;
        const char *masa;
        double subtotal;
    };
    // Table 0 is left out when tables are counted, but its subtotal still belongs to the hall's
    // sum. Bahçe has eight rows, of which seven count for the percentage; 1, 2 and 6 have a
    // subtotal and are open.
    const QList<Table> tables = {
        {"Bahçe", "0", 0},
        {"Bahçe", "1", 25.5},
        {"Bahçe", "2", 14.5},
        {"Bahçe", "3", 0},
        {"Bahçe", "4", 0},
        {"Bahçe", "5", 0},
        {"Bahçe", "6", 10},
        {"Bahçe", "7", 0},
        // A hall whose only table is "0", which is never on the map.
        {"Teras", "0", 30},
    };
    int sira = 0;
    for (const Table &table : tables)
        db.exec("INSERT INTO Q_master_table (hall_name, Masa, sira, subtotal) VALUES (?, ?, ?, ?)",
                {table.hall, table.masa, ++sira, table.subtotal});

    QMap<QString, QPair<double, double>> got;
    QSqlQuery q = db.exec("SELECT hall_name, toplam, oran FROM Q_acikmasa ORDER BY hall_name");
    while (q.next())
        got.insert(q.value(0).toString(), {q.value(1).toDouble(), q.value(2).toDouble()});
    // Must come before the lookups below: operator[] on a QMap that is not const inserts a missing
    // key with zeros, so a hall absent from the view would look like one with zero sums.
    ASSERT_EQ(got.size(), 3);
    // 25.5 + 14.5 + 10 = 50.
    EXPECT_DOUBLE_EQ(got["Bahçe"].first, 50.0);
    EXPECT_DOUBLE_EQ(got["Bahçe"].second, 3 * 100.0 / 7); // 3 of the 7 tables on the map are open
    // The 30 of table 0 is in the sum, while the percentage stays 0 because the hall has no table
    // that counts.
    EXPECT_DOUBLE_EQ(got["Teras"].first, 30.0);
    EXPECT_DOUBLE_EQ(got["Teras"].second, 0.0);
    // No row in Q_master_table belongs to this hall. It still has to appear, with zeros and not
    // NULL, so the view must start from the halls and not from the tables.
    EXPECT_DOUBLE_EQ(got["Boş"].first, 0.0);
    EXPECT_DOUBLE_EQ(got["Boş"].second, 0.0);
}

// A row of 15.03.2026 12:30:00 lies inside 12:00-13:00 of that day and outside 13:00-14:00, in every
// view that reports by period; a blank time counts as midnight and a blank-padded time is read.
TEST(Schema, DateTimeViewsFilterPeriods) {
    TestDatabase t;
    Db &db = t.db();
    // Names a view with the table beneath it and that table's date and time columns, so the same
    // steps can run over three journals that spell them differently.
    struct View {
        const char *view;
        const char *table;
        const char *day;
        const char *time;
    };
    const QDate day(2026, 3, 15);
    const auto at = [&](int h, int m) { return QDateTime(day, QTime(h, m)); };
    // Counts the rows of a view whose zaman lies in a period. The view's name is put into the text
    // because placeholders can stand for values but not for names; the two ends are bound, so the
    // test also covers how the driver passes a QDateTime to be compared with zaman.
    const auto inPeriod = [&](const View &v, const QDateTime &from, const QDateTime &to) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE zaman BETWEEN ? AND ?").arg(v.view), {from, to})
            .toInt();
    };
    for (const View &v :
         {View{"Q_Ads", "Q_adisyon", "tarih", "saat"}, View{"Q_kasa_sorgu", "Q_Kasa_Detay", "Tarih", "Saat"},
          View{"Q_ITEMS_MOVE_PRODUCT", "Q_Items_mov", "tarih", "Saat"}}) {
        SCOPED_TRACE(v.view);
        const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(v.table, v.day, v.time);
        // The table holds one row at a time in this loop. The deletes further down clear it before
        // the next time text is tried, so a count of 1 can only mean the row just inserted.
        db.exec(insert, {day, "12:30:00"});
        EXPECT_EQ(inPeriod(v, at(12, 0), at(13, 0)), 1);
        EXPECT_EQ(inPeriod(v, at(13, 0), at(14, 0)), 0);
        EXPECT_EQ(inPeriod(v, at(12, 30), at(12, 30)), 1); // both ends included
        // The same hours one day earlier find nothing, which shows that zaman carries the date and
        // is not compared by time of day alone.
        EXPECT_EQ(inPeriod(v, QDateTime(day.addDays(-1), QTime(12, 0)), QDateTime(day.addDays(-1), QTime(13, 0))), 0);

        db.exec(QStringLiteral("DELETE FROM %1").arg(v.table));
        db.exec(insert, {day, ""});
        // A blank time must become 00:00 of its own day, which lies at the lower end of this
        // period. Were it NULL, the row would drop out of reports by period.
        EXPECT_EQ(inPeriod(v, at(0, 0), at(0, 1)), 1);
        db.exec(QStringLiteral("DELETE FROM %1").arg(v.table));
        // Two blanks follow the time, as in a text padded to a fixed width; the view has to trim
        // before it reads the time.
        db.exec(insert, {day, "09:05:00  "});
        EXPECT_EQ(inPeriod(v, at(9, 0), at(9, 10)), 1);
        db.exec(QStringLiteral("DELETE FROM %1").arg(v.table));
    }
}

// Follows a few products through the quick-sale list, the latest order per table, the split by
// discount and the net prices. The products and the order lines are shared by the first three
// parts, so changing one of them moves several expected figures.
TEST(Schema, OrderViews) {
    TestDatabase t;
    Db &db = t.db();
    // Products, one excluded from discount, two with quick-sale numbers.
    db.exec("INSERT INTO Q_Grups (GRUP, CATEGORY) VALUES (?, ?)", {"Sıcak", "İçecek"});
    db.exec("INSERT INTO Q_Admin_Second (hall_name, GRUP, DEPARTMENT) VALUES (?, ?, ?)", {"Salon", "Sıcak", "BAR"});
    // SATNO decides the quick-sale list. Tea with 5 and Salep with 7 are in it, in that order,
    // while coffee with 0 is left out.
    db.exec("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, SFIYAT, MALIYET, SATNO) VALUES (?, ?, ?, ?, ?, ?)",
            {"C1", "Çay", "Sıcak", 10.0, 2.0, 5.0});
    db.exec("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, SFIYAT, MALIYET, SATNO) VALUES (?, ?, ?, ?, ?, ?)",
            {"K1", "Kahve", "Sıcak", 30.0, 6.0, 0.0});
    db.exec("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, SFIYAT, MALIYET, SATNO) VALUES (?, ?, ?, ?, ?, ?)",
            {"S1", "Salep", "Yok", 25.0, 5.0, 7.0});
    db.exec("INSERT INTO Q_ITEMS_IND (ADI, SFIYAT) VALUES (?, ?)", {"Kahve", 30.0});

    // Sorted by SATNO because a view promises no order of its own, and the checks below take the
    // rows one after the other.
    QSqlQuery fast = db.exec("SELECT KODU, CATEGORY, DEPARTMENT, SFIYAT, MALIYET FROM Q_FAST_SALE ORDER BY SATNO");
    ASSERT_TRUE(fast.next());
    EXPECT_EQ(fast.value(0).toString(), "C1");
    EXPECT_EQ(fast.value(1).toString(), "İçecek");
    EXPECT_EQ(fast.value(2).toString(), "BAR");
    EXPECT_DOUBLE_EQ(fast.value(3).toDouble(), 10.0);
    ASSERT_TRUE(fast.next());
    // The group Yok has a row neither in Q_Grups nor in Q_Admin_Second. The product must stay in
    // the list all the same, so the view may not drop products whose group finds no partner.
    EXPECT_EQ(fast.value(0).toString(), "S1"); // a group without category or department: empty texts
    EXPECT_EQ(fast.value(1).toString(), "");
    EXPECT_EQ(fast.value(2).toString(), "");
    EXPECT_FALSE(fast.next());

    // Table 4 of Salon: two teas, one coffee (excluded from discount, even renamed); table 5 only coffee.
    struct Line {
        const char *masa;
        const char *kodu;
        const char *adi;
        double total;
        const char *time;
    };
    // The second line is called Kahve (büyük), while the exclusion list says Kahve. A match on the
    // line's own name would miss it; its code K1 leads to the product and from there to the
    // excluded name.
    for (const Line &l : {Line{"4", "C1", "Çay", 10, "23:50:00"}, Line{"4", "K1", "Kahve (büyük)", 30, "23:55:10"},
                          Line{"4", "C1", "Çay", 10, "00:05:00"}, Line{"5", "K1", "Kahve", 30, "11:00:00"}})
        db.exec("INSERT INTO Q_master_detay (hall_name, Masa, ReceteKodu, ReceteAdi, total, sip_time) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {"Salon", l.masa, l.kodu, l.adi, l.total, l.time});

    // The latest order of table 4 is the one after midnight.
    EXPECT_EQ(db.scalar("SELECT sonsip FROM Q_table_time WHERE hall_name = ? AND masa = ?", {"Salon", "4"}).toString(),
              "00:05:00");
    // Four order lines lie on two tables, so the view must give one row per table and not one per
    // line.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q_table_time").toInt(), 2);

    // The two teas of 10 each form the sum that a discount applies to; the coffee of 30 is kept
    // out of it.
    EXPECT_DOUBLE_EQ(
        db.scalar("SELECT total FROM Q_master_detay_w_n WHERE hall_name = ? AND masa = ?", {"Salon", "4"}).toDouble(),
        20.0);
    // The excluded part of the same table, the one coffee of 30. Together with the 20 above it
    // makes up the 50 ordered there. Summing over the view gives the same figure whether it holds
    // one row for the table or several.
    EXPECT_DOUBLE_EQ(
        db.scalar("SELECT SUM(total) FROM Q_master_detay_w_y WHERE hall_name = ? AND masa = ?", {"Salon", "4"})
            .toDouble(),
        30.0);
    // A table with nothing to discount has no base row.
    EXPECT_FALSE(
        db.scalar("SELECT total FROM Q_master_detay_w_n WHERE hall_name = ? AND masa = ?", {"Salon", "5"}).isValid());

    // Net-of-VAT figures of the stock movements.
    db.exec("INSERT INTO Q_Items_mov (tarih, Saat, Fiyat, Tutar, Kdv) VALUES (?, ?, ?, ?, ?)",
            {QDate(2026, 3, 15), "12:00:00", 118.0, 236.0, 18.0});
    QSqlQuery net = row(db, "SELECT kdvsizfiyfat, kdvsiztutfat, sirket, sube FROM Q_ITEMS_MOVE_PRODUCT");
    // The stored prices include 18 percent VAT: 118 / 1.18 = 100 and 236 / 1.18 = 200. The
    // division is not exact in binary, hence a tolerance and not an equality.
    EXPECT_NEAR(net.value(0).toDouble(), 100.0, 1e-9);
    EXPECT_NEAR(net.value(1).toDouble(), 200.0, 1e-9);
    EXPECT_EQ(net.value(2).toString(), "");
    EXPECT_EQ(net.value(3).toString(), "");
}

// A time text that is no time of day gives no time, the same on both databases, and every other row of
// the view is still read.
TEST(Schema, MalformedTimeGivesNoTimeInsteadOfFailingTheView) {
    TestDatabase t;
    Db &db = t.db();
    const QDate day(2026, 3, 15);
    struct Case {
        const char *time;
        QTime want; // invalid: NULL
    };
    // The accepted forms are two-digit HH:MM with or without two-digit seconds, blanks around them
    // allowed, and a blank text for midnight. The refused ones include values out of range
    // (25:99:00, 24:30:00, 12:60:00), missing digits (9:05, 12:30:5), a missing colon and a
    // trailing zone offset. Four of the twelve are accepted, and the count at the end of the loop
    // depends on that number.
    const Case cases[] = {
        {"12:30:00", QTime(12, 30)}, {"12:30", QTime(12, 30)}, {" 23:59 ", QTime(23, 59)},
        {"", QTime(0, 0)},           {"xx", QTime()},          {"25:99:00", QTime()},
        {"24:30:00", QTime()},       {"12:60:00", QTime()},    {"9:05", QTime()},
        {"12:30+02", QTime()},       {"12:30:5", QTime()},     {"1230", QTime()},
    };
    for (const char *view : {"Q_Ads", "Q_kasa_sorgu", "Q_ITEMS_MOVE_PRODUCT"}) {
        SCOPED_TRACE(view);
        // Finds the table under the view, since rows are inserted there. The insert below can
        // write tarih and saat for all three, because SQL does not distinguish case in unquoted
        // column names.
        const QString table = QString::fromLatin1(view) == "Q_Ads"          ? "Q_adisyon"
                              : QString::fromLatin1(view) == "Q_kasa_sorgu" ? "Q_Kasa_Detay"
                                                                            : "Q_Items_mov";
        // The numbered key of each table. Sorting by it returns the rows in the order they were
        // inserted, which is what lets row i be compared with case i.
        const QString key = table == "Q_adisyon" ? "ADS_NO" : table == "Q_Kasa_Detay" ? "KAYIT_NO" : "S_ID";
        for (const Case &c : cases)
            db.exec(QStringLiteral("INSERT INTO %1 (tarih, saat) VALUES (?, ?)").arg(table), {day, c.time});
        const QList<QSqlRecord> rows =
            db.rows(QStringLiteral("SELECT zaman FROM %1 ORDER BY %2").arg(QString::fromLatin1(view), key));
        // Equal sizes are needed before the loop indexes the rows. It also shows that a malformed
        // time does not remove its row from the view.
        ASSERT_EQ(rows.size(), std::size(cases));
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].time);
            const QVariant zaman = rows[static_cast<int>(i)].value(0);
            // An invalid QTime in the list stands for NULL. Such a row has to be present with an
            // empty zaman, and there is nothing further to compare.
            if (!cases[i].want.isValid()) {
                EXPECT_TRUE(zaman.isNull()) << zaman.toString().toStdString();
                continue;
            }
            // The databases may hand over the moment as text or as a date-time value, whose text
            // form can have a T in the middle and fractions of a second at the end. The first 19
            // characters with a blank for the T bring both to yyyy-MM-dd HH:mm:ss.
            EXPECT_EQ(QDateTime::fromString(zaman.toString().left(19).replace('T', ' '), "yyyy-MM-dd HH:mm:ss"),
                      QDateTime(day, cases[i].want));
        }
        // Filtering a period still works, and finds the well-formed rows only.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE zaman BETWEEN ? AND ?").arg(view),
                            {QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59, 59))})
                      .toInt(),
                  4);
    }
}

// A unique key the rows do not allow (outside programs share the users table) is left out and told,
// the users who share a code named by their names, never by the code; once the rows are put right the
// next connect creates it.
TEST(Schema, UniqueKeyThatTheRowsDoNotAllowIsToldNotFatal) {
    TestDatabase t;
    Db &db = t.db();
    // A newly created schema has no rows in conflict, so the list of keys left out is empty. This
    // is the starting point for the later comparison.
    EXPECT_TRUE(Schema::ensure(db).isEmpty());
    // The three keys are removed so that rows breaking two of them can be stored. The third, on
    // hall and table number, gets no conflicting rows and must be created again by the next
    // ensure() in spite of the trouble with the others.
    for (const char *index : {"ux_q_userkontrol_pwd", "ux_q_items_kodu", "ux_q_master_table_hall_masa"})
        db.exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)));
    // Three users share one code, two share another and Tek has one alone. Veli is entered before
    // Can, so the expected group Ali, Can, Veli also shows that names within a group are sorted.
    const QVariantList users[] = {{"Ali", "5151"}, {"Veli", "5151"}, {"Can", "5151"},
                                  {"Ece", "6262"}, {"Nur", "6262"},  {"Tek", "7373"}};
    for (const QVariantList &u : users)
        db.exec("INSERT INTO Q_userkontrol (username, pwd, bolum) VALUES (?, ?, 'Garson')", u);
    db.exec("INSERT INTO Q_ITEMS (KODU, ADI) VALUES ('C1', 'Çay'), ('C1', 'Kahve')");

    const QList<molvet::DuplicateKey> keys = Schema::ensure(db);
    ASSERT_EQ(keys.size(), 2);
    // The order in which the two keys are reported is not laid down here, so they are told apart
    // by table name.
    const molvet::DuplicateKey &codes = keys.value(0).table == "Q_userkontrol" ? keys.value(0) : keys.value(1);
    const molvet::DuplicateKey &items = keys.value(0).table == "Q_userkontrol" ? keys.value(1) : keys.value(0);
    EXPECT_EQ(codes.groups, (QStringList{"Ali, Can, Veli", "Ece, Nur"}));
    EXPECT_EQ(items.columns, QStringList{"KODU"});
    // For products the shared value itself is reported, unlike the users table, where names stand
    // in for the code.
    EXPECT_EQ(items.groups, QStringList{"C1"});
    const QString text = Schema::duplicateKeysText(keys);
    for (const char *name : {"Ali", "Veli", "Can", "Ece", "Nur", "C1"})
        EXPECT_TRUE(text.contains(QLatin1String(name))) << name;
    // The first two are shared codes, which must not show up in the message. Tek is a user name:
    // this user shares a code with nobody and so has no place in it.
    for (const char *code : {"5151", "6262", "Tek"})
        EXPECT_FALSE(text.contains(QLatin1String(code))) << code;
    // The keys the rows allow are there again; the others refuse nothing meanwhile.
    EXPECT_THROW(db.exec("INSERT INTO Q_master_table (hall_name, Masa) VALUES ('Salon', '1'), ('Salon', '1')"),
                 DbError);
    // This third product with code C1 goes in, because the key on KODU could not be created while
    // the duplicates were there.
    db.exec("INSERT INTO Q_ITEMS (KODU, ADI) VALUES ('C1', 'Su')");

    // Gives the five users who share codes their own names as codes, which are distinct. Tek keeps
    // 7373, so the key can be created again.
    db.exec("UPDATE Q_userkontrol SET pwd = username WHERE pwd IN ('5151', '6262')");
    db.exec("DELETE FROM Q_ITEMS WHERE KODU = 'C1'");
    EXPECT_TRUE(Schema::ensure(db).isEmpty());
    // Ali has the code Ali since the update above, so a new user with that code must be refused.
    // The refusal proves that the key exists again, which the empty list from ensure() alone would
    // not.
    EXPECT_THROW(db.exec("INSERT INTO Q_userkontrol (username, pwd) VALUES ('Yeni', 'Ali')"), DbError);
    EXPECT_TRUE(Schema::duplicateKeysText({}).isEmpty());
}

// An older database: a text that became wider is widened in place (PostgreSQL keeps widths; SQLite has
// none), its rows and the views over it kept; a hall name fits the stock journal's account column.
TEST(Schema, TextsOfAnOlderDatabaseAreWidenedAndViewsMadeAgain) {
    TestDatabase t;
    Db &db = t.db();
    const QString hall(50, QChar(u'Ş'));
    db.exec("INSERT INTO Q_Items_mov (HESNO, StokAdi) VALUES (?, 'Çay')", {hall});
    EXPECT_EQ(db.scalar("SELECT HESNO FROM Q_ITEMS_MOVE_PRODUCT").toString(), hall);
    // The 50-character text has to go before the column is narrowed below, since PostgreSQL does
    // not change a column to a width that a stored value exceeds.
    db.exec("DELETE FROM Q_Items_mov");
    if (!db.isSqlite()) {
        // An older database's views over the journal, of which only one is left here.
        for (const QString &view : Schema::viewNames())
            db.exec(db.dialect().dropView(view));
        // PostgreSQL refuses to change the type of a column that a view uses, which is why the
        // views were dropped first. ensure() meets the same obstacle when it widens the column
        // with the view of the next line in place.
        db.exec("ALTER TABLE Q_Items_mov ALTER COLUMN HESNO TYPE VARCHAR(20)");
        // This view has just two columns. The query for StokAdi after ensure() therefore works
        // only if the view was made anew with its full definition.
        db.exec("CREATE VIEW Q_ITEMS_MOVE_PRODUCT AS SELECT S_ID, HESNO FROM Q_Items_mov");
        db.exec("INSERT INTO Q_Items_mov (HESNO, StokAdi) VALUES ('K-1', 'Çay')");
        // Confirms that the narrow width is in force: 50 characters do not fit in 20. Otherwise
        // the insert after ensure() would prove nothing.
        EXPECT_THROW(db.exec("INSERT INTO Q_Items_mov (HESNO) VALUES (?)", {hall}), DbError);
        Schema::ensure(db);
        db.exec("INSERT INTO Q_Items_mov (HESNO) VALUES (?)", {hall});
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q_ITEMS_MOVE_PRODUCT WHERE HESNO = ?", {hall}).toInt(), 1);
        // The row written while the column was narrow must still be there, so the widening may not
        // rebuild the table without its contents.
        EXPECT_EQ(db.scalar("SELECT StokAdi FROM Q_ITEMS_MOVE_PRODUCT WHERE HESNO = 'K-1'").toString(), "Çay");
    }
    // A view from an earlier definition is made again: the change of definition is what counts.
    db.exec("DROP VIEW Q_Ads");
    db.exec("CREATE VIEW Q_Ads AS SELECT ADS_NO FROM Q_adisyon");
    // Q_Ads exists again by name, so its presence alone gives ensure() no reason to touch it. This
    // entry records which view definitions were last applied; a value that matches none makes
    // ensure() create the views again, and zaman comes back.
    db.exec("UPDATE Q_kurulum SET deger = 'eski' WHERE anahtar = 'sema_gorunumleri'");
    Schema::ensure(db);
    EXPECT_TRUE(db.dialect().columns(db, "Q_Ads").contains("zaman"));
}

// Menu components are numbered by the database, so they keep the order in which they were entered.
TEST(Schema, MenuComponentsAreNumberedInOrderOfEntry) {
    TestDatabase t;
    Db &db = t.db();
    for (const char *name : {"Ayran", "Kola", "Su"})
        db.exec("INSERT INTO Q_Items_D_Urun (GRUP, KODU, ADI) VALUES ('MENU', '', ?)", {name});
    QStringList names;
    QList<qint64> ids;
    // The inserts leave out MD_ID, so the numbers come from the database. Sorting by them must
    // give the names in the order of entry.
    for (const QSqlRecord &r : db.rows("SELECT MD_ID, ADI FROM Q_Items_D_Urun ORDER BY MD_ID")) {
        ids << r.value(0).toLongLong();
        names << r.value(1).toString();
    }
    EXPECT_EQ(names, (QStringList{"Ayran", "Kola", "Su"}));
    ASSERT_EQ(ids.size(), 3);
    // Numbers start above 0 and rise strictly, but they need not follow each other without gaps.
    EXPECT_GT(ids[0], 0);
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_LT(ids[1], ids[2]);
}

// The catalogue the schema check reads is one statement, whatever the number of tables, and holds what
// the database's own per-table listing holds: each table's columns in order (a dropped one left out),
// the indexes and, on PostgreSQL, the declared text widths.
TEST(Schema, CatalogueIsOneStatementAndMatchesEachTable) {
    TestDatabase t;
    Db &db = t.db();
    const molvet::Dialect &dialect = db.dialect();
    for (int i = 0; i < 20; ++i)
        db.exec(QStringLiteral("CREATE TABLE ek_%1 (kod INTEGER, ad VARCHAR(20), eski INTEGER)").arg(i));
    // PostgreSQL keeps an entry for a dropped column in its own catalogue and marks it as dropped.
    // A reader that ignores the mark would list the column still, so one table is put in that
    // state.
    if (!db.isSqlite())
        db.exec("ALTER TABLE ek_7 DROP COLUMN eski");

    // The counter keeps running for the connection, so the cost of a call is the difference of two
    // readings. With twenty more tables in place, a read per table would show at once.
    const auto before = db.counts();
    const molvet::Catalogue all = dialect.catalogue(db);
    EXPECT_EQ(db.counts().executed - before.executed, 1u);
    // Works on its own copy and joins the names into one text, which makes two lists comparable
    // whatever their order and readable in a failure message.
    const auto sorted = [](QStringList names) {
        names.sort();
        return names.join(QLatin1Char(' ')).toStdString();
    };
    for (const QString &table : lower(Schema::tableNames()) + QStringList{"ek_0", "ek_7"})
        EXPECT_EQ(sorted(all.tableColumns.value(table)), sorted(dialect.columns(db, table))) << table.toStdString();
    // The comparison above ignores order, so the order of the columns as declared is checked here
    // on its own.
    EXPECT_EQ(all.tableColumns.value("ek_0"), (QStringList{"kod", "ad", "eski"}));
    EXPECT_TRUE(all.relations.contains("q_acikmasa"));
    EXPECT_TRUE(all.indexes.contains("ux_q_master_table_hall_masa"));
    if (!db.isSqlite()) {
        EXPECT_EQ(all.tableColumns.value("ek_7"), (QStringList{"kod", "ad"}));
        // Widths are filed under table.column in lower case. A column that is not a text, such as
        // pax, has no entry at all.
        EXPECT_EQ(all.textWidths.value("ek_3.ad"), 20);
        EXPECT_EQ(all.textWidths.value("q_master_table.hall_name"), 50);
        EXPECT_FALSE(all.textWidths.contains("q_master_table.pax"));
    }

    // Named, it holds only those.
    const molvet::Catalogue named = dialect.catalogue(db, {"ek_1", "q_setup", "ux_q_master_table_hall_masa", "yok"});
    // The names passed may be tables or indexes. One that does not exist, here yok, is left out
    // without an error, and asking for an index does not bring in the table it belongs to.
    EXPECT_EQ(sorted(named.relations), "ek_1 q_setup");
    EXPECT_EQ(named.indexes, QStringList{"ux_q_master_table_hall_masa"});
    EXPECT_EQ(named.tableColumns.value("q_setup"), (QStringList{"silme_no", "adisyon_no"}));
}

// Checking a database that is up to date runs two statements, outside any transaction: one read of the
// catalogue, and the views' digest with the check of the keys that became numbered; tables outside the
// schema change nothing.
TEST(Schema, CheckOfAnUpToDateDatabaseIsAFixedNumberOfStatements) {
    TestDatabase t;
    Db &db = t.db();
    // Runs one check and returns how many statements it took. ensure() must also report no
    // conflicting keys, so the number belongs to a run that found nothing wrong.
    const auto check = [&] {
        const auto before = db.counts();
        EXPECT_TRUE(Schema::ensure(db).isEmpty());
        return db.counts().executed - before.executed;
    };
    const quint64 expected = 2;
    EXPECT_EQ(check(), expected);
    for (int i = 0; i < 20; ++i)
        db.exec(QStringLiteral("CREATE TABLE ek_%1 (kod INTEGER)").arg(i));
    // The same number with twenty more tables shows that the cost does not grow with the database.
    EXPECT_EQ(check(), expected);
}

// The check that finds the database up to date looks at everything the definitions hold: each thing
// taken away from an up-to-date database is made again at the next check.
TEST(Schema, WhatAnUpToDateDatabaseLostIsMadeAgain) {
    TestDatabase t;
    Db &db = t.db();
    // A removal and a query that needs the removed thing. The cases run one after the other on the
    // same database, so each starts from what ensure() restored after the one before; Q_mars first
    // loses a column and then goes altogether.
    const struct {
        const char *removal;
        const char *check;
    } cases[] = {
        {"DROP VIEW Q_Ads", "SELECT COUNT(*) FROM Q_Ads"},
        {"DROP INDEX ix_q_adisyon_tarih", nullptr},
        {"ALTER TABLE Q_mars DROP COLUMN adet", "SELECT COUNT(adet) FROM Q_mars"},
        {"DROP TABLE Q_mars", "SELECT COUNT(adet) FROM Q_mars"},
        {"DELETE FROM Q_kurulum WHERE anahtar = 'sema_gorunumleri'",
         "SELECT COUNT(*) FROM Q_kurulum WHERE anahtar = 'sema_gorunumleri'"},
    };
    for (const auto &c : cases) {
        db.exec(QString::fromUtf8(c.removal));
        EXPECT_TRUE(Schema::ensure(db).isEmpty()) << c.removal;
        // A missing index makes no query fail, so that case has no query and relies on the
        // catalogue check below.
        if (c.check) {
            EXPECT_NO_THROW(db.scalar(QString::fromUtf8(c.check))) << c.removal;
        }
        // Looked up after each case, not just after the index was dropped, so a repair of
        // something else may not lose it either.
        EXPECT_TRUE(db.dialect().catalogue(db).indexes.contains("ix_q_adisyon_tarih")) << c.removal;
    }
}
