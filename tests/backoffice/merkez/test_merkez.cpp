// The stock-card import from the external back-office database (an SQLite file holding its five
// tables): the lookups of each card on its own, the fresh import and the update, a failed connection
// that changes nothing, and the settings grids of the window.
#include "support/fixtures.h"

#include "app/db/db.h"
#include "app/dorek_data_frm.h"
#include "app/install.h"
#include "backoffice/merkez/merkez_frm.h"
#include "backoffice/merkez/stock_import.h"
#include "platform/data_grid.h"
#include "platform/dialog_answers.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlRecord>

using namespace molvet;

namespace {

// The name under which the import registers its connection. The tests look the connection up by
// it, so it must stay the same as the one connectExternal uses.
const QString ExternalName = QStringLiteral("ibmdata");
// SQLite does not enforce the length in NVARCHAR(24), so this code can be stored in the external
// table and reach the import's own limit of 20.
const QString LongCode = QStringLiteral("KODU-YIRMI-KARAKTERI-ASAN"); // 25 characters

// The external database: A with one barcode, B with three (the second points at price number 3),
// C with its sale stopped, D without a price row nor a VAT row, after A; a card whose code is too long.
void fillExternal(const QString &file) {
    {
        // The handle and the Db live in an inner block, so that both are gone when removeDatabase
        // is called for their connection.
        QSqlDatabase x = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        x.setDatabaseName(file);
        // ASSERT_TRUE returns from this helper, not from the test that called it, and needs a
        // function that returns void.
        ASSERT_TRUE(x.open());
        Db ext(x);
        // The gaps in the data are deliberate. D names VAT number 9, which has no row, and has
        // neither price nor barcode. B and D have no extension row and must still come in as on
        // sale, while C has one with ACTIVE 0.
        for (const char *sql :
             {"CREATE TABLE STOCK_CARD (ID BIGINT, CODE NVARCHAR(24), DESCRIPTION NVARCHAR(100), UNIT_DIVISOR BIGINT, "
              "FK_DEPARTMENT_VAT BIGINT, OTHER INT)",
              "CREATE TABLE STOCK_PRICE (ID INTEGER PRIMARY KEY, FK_STOCK_CARD BIGINT, NUM SMALLINT, UNIT_PRICE MONEY)",
              "CREATE TABLE VAT (NUM TINYINT, PERCENTAGE FLOAT)",
              "CREATE TABLE STOCK_BARCODE (ID INTEGER PRIMARY KEY, FK_STOCK_CARD BIGINT, BARCODE NVARCHAR(24), "
              "CK_STOCK_PRICE_NO BIGINT)",
              "CREATE TABLE STOCK_CARD_EXTENSION (FK_STOCK_CARD BIGINT, ACTIVE TINYINT)",
              "INSERT INTO STOCK_CARD VALUES (1, 'A', 'Alfa', 1, 2, 0), (2, 'B', 'Beta', 1000, 1, 0), "
              "(3, 'C', 'Ceta', 1, 1, 0), (4, 'D', 'Delta', 1, 9, 0), (5, 'KODU-YIRMI-KARAKTERI-ASAN', 'Uzun', 1, 1, "
              "0)",
              // Rows in an order of their own: the first price of a card is its lowest NUM.
              "INSERT INTO STOCK_PRICE (FK_STOCK_CARD, NUM, UNIT_PRICE) VALUES (1, 2, 99), (1, 1, 12.5), (2, 3, 7), "
              "(2, 1, 5), (2, 2, 6), (3, 1, 4), (5, 1, 1)",
              "INSERT INTO VAT VALUES (1, 8), (2, 18)",
              "INSERT INTO STOCK_BARCODE (FK_STOCK_CARD, BARCODE, CK_STOCK_PRICE_NO) VALUES (1, '869A', 1), "
              "(2, 'B-1', 1), (2, 'B-2', 3), (2, 'B-3', 2)",
              "INSERT INTO STOCK_CARD_EXTENSION VALUES (1, 1), (3, 0)"})
            ext.exec(QString::fromLatin1(sql));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

// Each test gets an external file of its own beside the test database, and reaches it through the
// same settings that the window reads.
class StockImportTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        externalFile = database.dir() + QStringLiteral("/genius.db");
        fillExternal(externalFile);
        // With the driver set to QSQLITE, FK_DATABASE is the path of a file. The server address is
        // not used to open it, but it must not be empty, as an import without a server is refused.
        Installation::setSetting(db(), "ibm_surucu", QStringLiteral("QSQLITE"));
        link(QStringLiteral("10.0.0.5"), externalFile);
        win = windows.merkez_frm;
    }
    // The import leaves its connection open under a fixed name. Without this cleanup the next test
    // could meet a connection that still points at the old file.
    void TearDown() override {
        win->hide();
        if (QSqlDatabase::contains(ExternalName)) {
            // The argument false keeps Qt from opening a closed connection just to hand it out.
            QSqlDatabase::database(ExternalName, false).close();
            QSqlDatabase::removeDatabase(ExternalName);
        }
        FloorTest::TearDown();
    }
    // The update has no WHERE and so sets every row of Q_IBM_ENT; the table holds one.
    void link(const QString &server, const QString &file) {
        db().exec(QStringLiteral("UPDATE Q_IBM_ENT SET FK_IP_NUM = ?, FK_DATABASE = ?"), {server, file});
    }
    // Runs "Çalıştır" in a mode ("ial", "ign" or none) and answers its message.
    void run(const char *mode) {
        win->show();
        for (const char *name : {"ial", "ign"}) {
            auto *radio = test::child<QRadioButton>(win, name);
            // An exclusive radio button cannot be unchecked by setChecked(false) while it is the
            // checked one of its group. Exclusivity is lifted for the change, so that a null mode
            // really leaves both buttons off.
            radio->setAutoExclusive(false);
            radio->setChecked(mode && qstrcmp(mode, name) == 0);
            radio->setAutoExclusive(true);
        }
        DialogAnswers::push(AnswerOk);
        test::child<QPushButton>(win, "Button1")->click();
    }
    // Gives an empty record for an unknown code, which the callers test with isEmpty().
    QSqlRecord product(const char *kodu) {
        const QList<QSqlRecord> rows = db().rows(
            QStringLiteral("SELECT KODU, ADI, TANIMI, GRUP, SFIYAT, URUN, KDV, receno, BARKOD, STOK, AFIYAT, SIRA, "
                           "KALITE, BIRIM, satis_dur FROM Q_ITEMS WHERE KODU = ?"),
            {QString::fromLatin1(kodu)});
        return rows.isEmpty() ? QSqlRecord() : rows.first();
    }
    int count(const char *table) {
        // A table name cannot be bound as a parameter, so it is put into the text; the callers
        // pass literals.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
    }

    QString externalFile;
    Tmerkez_frm *win = nullptr;
};

// The columns an import sets, per card.
struct Expected {
    // TANIMI takes the external card's ID, KALITE the number of its VAT row and BIRIM its unit
    // divisor. They are compared as text.
    const char *kodu, *adi, *tanimi, *barkod, *kalite, *birim;
    // KDV is the percentage and not the VAT number: A has number 2, so KALITE is "2" and KDV 18.
    double sfiyat, kdv;
    int satisDur;
};
// A costs 12.5, its price with NUM 1, although 99 with NUM 2 was inserted first. B's barcode and
// price belong together: B-2 points at NUM 3, which costs 7, not at the 5 of NUM 1. D gets 0 for
// what it lacks.
const Expected Cards[] = {
    {"A", "Alfa", "1", "869A", "2", "1", 12.5, 18, 0},
    {"B", "Beta", "2", "B-2", "1", "1000", 7, 8, 0},
    {"C", "Ceta", "3", "", "1", "1", 4, 8, 1},
    {"D", "Delta", "4", "", "0", "1", 0, 0, 0},
};

void expectCard(const QSqlRecord &r, const Expected &e) {
    SCOPED_TRACE(e.kodu);
    // A missing product ends the check here, rather than failing once for each column; the
    // caller's loop goes on with the next card.
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.value("ADI").toString(), QString::fromLatin1(e.adi));
    EXPECT_EQ(r.value("TANIMI").toString(), QString::fromLatin1(e.tanimi));
    EXPECT_EQ(r.value("BARKOD").toString(), QString::fromLatin1(e.barkod));
    EXPECT_EQ(r.value("KALITE").toString(), QString::fromLatin1(e.kalite));
    EXPECT_EQ(r.value("BIRIM").toString(), QString::fromLatin1(e.birim));
    EXPECT_DOUBLE_EQ(r.value("SFIYAT").toDouble(), e.sfiyat);
    EXPECT_DOUBLE_EQ(r.value("KDV").toDouble(), e.kdv);
    EXPECT_EQ(r.value("satis_dur").toInt(), e.satisDur);
}

} // namespace

TEST_F(StockImportTest, FreshImportReplacesTheProductTables) {
    // Rows are planted in both tables, so that the zero counts below show a real deletion.
    db().exec(QStringLiteral("INSERT INTO Q_ITEMS_ORTAK (ADI, OZELLIK) VALUES ('Çorbalar', 'Limon')"));
    db().exec(QStringLiteral("INSERT INTO Q_ITEMS_DETAY (ReceteKodu, StokKodu) VALUES ('1001', 'X')"));
    run("ial");
    EXPECT_EQ(DialogAnswers::lastShown().text,
              merkez::DoneText + QStringLiteral("\nAktarılmayan kartlar (kodu 20 karakterden uzun ya da tekrarlı): ") +
                  LongCode);
    EXPECT_EQ(count("Q_Grups"), 0);
    EXPECT_EQ(count("Q_ITEMS_ORTAK"), 0);
    EXPECT_EQ(count("Q_ITEMS_DETAY"), 0);
    // Five external cards less the one with the long code, which is left out whole and named in
    // the message, not shortened.
    EXPECT_EQ(count("Q_ITEMS"), 4);
    for (const Expected &e : Cards) {
        const QSqlRecord r = product(e.kodu);
        expectCard(r, e);
        // Columns without an external source get fixed starting values, and receno repeats the
        // card's code.
        EXPECT_EQ(r.value("GRUP").toString(), QStringLiteral("EXTRA"));
        EXPECT_EQ(r.value("receno").toString(), QString::fromLatin1(e.kodu));
        EXPECT_EQ(r.value("URUN").toInt(), 1);
        EXPECT_EQ(r.value("STOK").toInt(), 0);
        EXPECT_DOUBLE_EQ(r.value("AFIYAT").toDouble(), 1);
        EXPECT_EQ(r.value("SIRA").toInt(), 0);
    }
    // The link stays connected after the import.
    EXPECT_TRUE(QSqlDatabase::database(ExternalName, false).isOpen());
}

TEST_F(StockImportTest, UpdateKeepsTheProductsOwnColumnsAndAddsTheNewCards) {
    // Each value of A differs from what a fresh import would set, such as group "Çorbalar" against
    // "EXTRA" and AFIYAT 3.5 against 1, so a column overwritten by mistake shows up. ADI and
    // SFIYAT are stale on purpose and must change.
    db().exec(QStringLiteral("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, SIRA, AFIYAT, URUN, STOK, receno, SFIYAT) "
                             "VALUES ('A', 'Eski Alfa', 'Çorbalar', 7, 3.5, 0, 1, 'R-A', 1)"));
    // Counted after A was added: A is updated in place and does not raise the number.
    const int before = count("Q_ITEMS");
    run("ign");
    EXPECT_EQ(count("Q_ITEMS"), before + 3); // B, C and D are new; the sample's products stay
    EXPECT_EQ(count("Q_Grups"), 4);
    for (const Expected &e : Cards)
        expectCard(product(e.kodu), e);
    const QSqlRecord a = product("A");
    EXPECT_EQ(a.value("GRUP").toString(), QStringLiteral("Çorbalar"));
    EXPECT_EQ(a.value("SIRA").toInt(), 7);
    EXPECT_DOUBLE_EQ(a.value("AFIYAT").toDouble(), 3.5);
    EXPECT_EQ(a.value("URUN").toInt(), 0);
    EXPECT_EQ(a.value("STOK").toInt(), 1);
    EXPECT_EQ(a.value("receno").toString(), QStringLiteral("R-A"));
    EXPECT_EQ(product("B").value("GRUP").toString(), QStringLiteral("EXTRA"));
    // The external database has no card 1001, and an update does not delete what is missing there.
    EXPECT_FALSE(product("1001").isEmpty());
}

TEST_F(StockImportTest, NoConnectionChangesNothing) {
    const int products = count("Q_ITEMS");
    const struct {
        QString server, file;
    } cases[] = {
        {QString(), externalFile},                                       // no server set
        {QStringLiteral("10.0.0.5"), database.dir() + "/yok/genius.db"}, // cannot connect
    };
    for (const auto &c : cases) {
        link(c.server, c.file);
        DialogAnswers::clear();
        // "ial" is the mode that empties the product tables, so unchanged counts prove that the
        // connection is tried before anything is deleted.
        run("ial");
        EXPECT_EQ(DialogAnswers::lastShown().text, merkez::ConnectFailedText) << c.file.toStdString();
        EXPECT_EQ(count("Q_ITEMS"), products);
        EXPECT_EQ(count("Q_Grups"), 4);
    }
    // Connected, but without a mode: nothing is imported.
    link(QStringLiteral("10.0.0.5"), externalFile);
    run(nullptr);
    // The message is the bare text, without the list of skipped cards, since no card was handled.
    EXPECT_EQ(DialogAnswers::lastShown().text, merkez::DoneText);
    EXPECT_EQ(count("Q_ITEMS"), products);
}

TEST_F(StockImportTest, AnExternalTableThatCannotBeReadWritesNothing) {
    {
        QSqlDatabase x = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("drop"));
        x.setDatabaseName(externalFile);
        ASSERT_TRUE(x.open());
        Db(x).exec(QStringLiteral("DROP TABLE STOCK_CARD_EXTENSION"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("drop"));
    // Reads the settings from the test database and registers the connection that the next line
    // fetches by name.
    ASSERT_TRUE(merkez::connectExternal(db()));
    Db external(QSqlDatabase::database(ExternalName, false));
    // A table that cannot be read throws instead of giving cards with gaps. Reading is a step of
    // its own that is handed just the external database.
    EXPECT_THROW(merkez::readCards(external), DbError);
    EXPECT_EQ(count("Q_Grups"), 4);
}

TEST_F(StockImportTest, SettingsGridsAreEditedInPlace) {
    QString asked;
    win->setFolderPicker([&](QWidget *, const QString &current) {
        asked = current;
        return QStringLiteral("/srv/aktarim/stok");
    });
    win->show();
    // One row of paths and one branch to edit.
    EXPECT_EQ(count("Q_GTF"), 1);
    EXPECT_GE(count("Q_sube"), 1);

    // The chosen folder is stored at once, with no separate saving step; the query below reads it
    // from the table.
    test::child<QPushButton>(win, "stokSec")->click();
    EXPECT_TRUE(asked.isEmpty()); // the picker starts at the folder the row holds
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT stok FROM Q_GTF")).toString(), QStringLiteral("/srv/aktarim/stok"));

    auto *linkGrid = test::child<DataGrid>(win, "ibmal12");
    ASSERT_EQ(linkGrid->rowCount(), 1);
    const int server = linkGrid->column(QStringLiteral("FK_IP_NUM"));
    linkGrid->setCurrentRow(0);
    // Blanks around a typed value are cut off before it is stored.
    linkGrid->editCell(0, server, QStringLiteral("  10.1.1.9 "));
    ASSERT_TRUE(linkGrid->post());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT FK_IP_NUM FROM Q_IBM_ENT")).toString(), QStringLiteral("10.1.1.9"));

    // A value that does not fit its column is refused in Turkish and nothing is written.
    linkGrid->setCurrentRow(0);
    linkGrid->editCell(0, linkGrid->column(QStringLiteral("FK_POS")), QStringLiteral("abc"));
    DialogAnswers::clear();
    DialogAnswers::push(AnswerOk);
    EXPECT_FALSE(linkGrid->post());
    EXPECT_TRUE(DialogAnswers::lastShown().text.contains(QStringLiteral("FK_POS")))
        << DialogAnswers::lastShown().text.toStdString();
    // The refused row is still being edited, so the edit is dropped before the stored value is
    // checked.
    linkGrid->cancelEdits();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT FK_POS FROM Q_IBM_ENT")).toInt(), 0);
}
