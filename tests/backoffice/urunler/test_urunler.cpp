// The products window: the VAT check against the register departments, the codes of new products,
// option rows that take their master's key, menu components that follow their product, a post that
// leaves the tills' daily count alone, refusals that keep the row in editing, the group picture, and
// the older menu-component table numbered anew without losing a row.
#include "support/fixtures.h"

#include "app/db/db.h"
#include "app/db/table_editor.h"
#include "backoffice/urunler/products.h"
#include "backoffice/urunler/urunler_frm.h"
#include "platform/clock.h"
#include "platform/data_grid.h"
#include "platform/dialog_answers.h"
#include "schema/schema.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>

using namespace molvet;

namespace {

class ProductsTest : public test::SampleDbTest {
protected:
    void SetUp() override {
        SampleDbTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO Q_yazarkasa_dep (DEPARTMENT, kdv, KSM) VALUES "
                                 "('GIDA                ', 8, '1'), ('ICECEK', 18, '2')"));
    }
    qint64 count(const QString &sql, const QVariantList &values = {}) { return db().scalar(sql, values).toLongLong(); }
    ProductCatalogue catalogue{db()};
};

} // namespace

// A product's rate against its register department: the rates as numbers, the department without its
// blanks; no department, or one the register does not know, saves whatever the rate.
TEST_F(ProductsTest, VatRateMustMatchTheRegisterDepartment) {
    struct Case {
        const char *department;
        QVariant kdv;
        bool saved;
    };
    const Case cases[] = {
        {"", 18, true},       {"GIDA", 18, false},   {"GIDA", 8, true},
        {"  GIDA ", 8, true}, {"GIDA", "8,0", true}, {"GIDA", "8.00", true},
        {"YOK", 18, true},    {"ICECEK", 8, false},  {"ICECEK", 18.0, true},
    };
    auto products = catalogue.products();
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.department) + " / " + c.kdv.toString().toStdString());
        const QString name = QStringLiteral("Deneme %1").arg(++n);
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Q_ITEMS"));
        try {
            products->insert({{QStringLiteral("ADI"), name},
                              {QStringLiteral("DEPARTMENT"), QString::fromLatin1(c.department)},
                              {QStringLiteral("KDV"), c.kdv}});
            EXPECT_TRUE(c.saved);
        } catch (const EditRefused &e) {
            EXPECT_FALSE(c.saved);
            EXPECT_EQ(e.message(), KdvOranlariFarkli);
        }
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Q_ITEMS")), before + (c.saved ? 1 : 0));
    }

    // A change of one of the two columns is checked against the stored other one.
    const QVariant key = products->insert({{QStringLiteral("ADI"), QStringLiteral("Su")},
                                           {QStringLiteral("DEPARTMENT"), QStringLiteral("GIDA")},
                                           {QStringLiteral("KDV"), 8}});
    EXPECT_THROW(products->update(key, {{QStringLiteral("KDV"), 18}}), EditRefused);
    EXPECT_THROW(products->update(key, {{QStringLiteral("DEPARTMENT"), QStringLiteral("ICECEK")}}), EditRefused);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT KDV FROM Q_ITEMS WHERE URUN_ID = ?"), {key}).toDouble(), 8);
    products->update(key, {{QStringLiteral("DEPARTMENT"), QString()}, {QStringLiteral("KDV"), 18}});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT KDV FROM Q_ITEMS WHERE URUN_ID = ?"), {key}).toDouble(), 18);
}

// A new product's code is the time stamp of its creation, also its recipe number, and it is a sold
// product; products made in the same second, on this terminal or another, get distinct codes of at
// most 20 characters. A later change keeps the code.
TEST_F(ProductsTest, ProductsMadeInOneSecondGetDistinctCodes) {
    auto products = catalogue.products();
    const QSqlDatabase other = database.openAnother(QStringLiteral("diger_kasa"));
    QStringList codes;
    {
        Db otherDb(other);
        ProductCatalogue otherCatalogue(otherDb);
        auto otherProducts = otherCatalogue.products();
        for (int i = 0; i < 3; ++i) {
            TableEditor &editor = i == 1 ? *otherProducts : *products;
            const QVariant key = editor.insert({{QStringLiteral("ADI"), QStringLiteral("Yeni %1").arg(i)}});
            const QSqlRecord r =
                db().rows(QStringLiteral("SELECT KODU, receno, URUN FROM Q_ITEMS WHERE URUN_ID = ?"), {key}).first();
            codes << r.value(0).toString();
            EXPECT_EQ(r.value(1).toString(), codes.last());
            EXPECT_EQ(r.value(2).toInt(), 1);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("diger_kasa"));
    EXPECT_EQ(codes, (QStringList{"16.12.2026 12:30:00", "16.12.2026 12:30:001", "16.12.2026 12:30:002"}));
    for (const QString &c : codes)
        EXPECT_LE(c.size(), 20);

    const QVariant key = db().scalar(QStringLiteral("SELECT URUN_ID FROM Q_ITEMS WHERE KODU = ?"), {codes[0]});
    products->update(key, {{QStringLiteral("KODU"), QStringLiteral("X")}, {QStringLiteral("SFIYAT"), 12}});
    EXPECT_EQ(catalogue.productCode(key), codes[0]);

    // Every letter of a second taken: the next second's stamp.
    for (const QChar letter : QStringLiteral("3456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        db().exec(QStringLiteral("INSERT INTO Q_ITEMS (KODU, URUN) VALUES (?, 1)"), {codes[0] + letter});
    EXPECT_EQ(catalogue.freeProductCode(Clock::now()), QStringLiteral("16.12.2026 12:30:01"));
}

// A menu component takes the code of the sold product of its name; a name of no product leaves it
// without a code, also after a rename.
TEST_F(ProductsTest, MenuComponentsFollowTheProductOfTheirName) {
    auto menu = catalogue.menuComponents();
    const QVariant key = menu->insert(
        {{QStringLiteral("GRUP"), QStringLiteral("Menü 1")}, {QStringLiteral("ADI"), QStringLiteral("Ayran")}});
    const auto code = [&] {
        return db().scalar(QStringLiteral("SELECT KODU FROM Q_Items_D_Urun WHERE MD_ID = ?"), {key}).toString();
    };
    EXPECT_EQ(code(), QStringLiteral("4003"));
    menu->update(key, {{QStringLiteral("ADI"), QStringLiteral("Limonata")}});
    EXPECT_EQ(code(), QString());
    menu->update(key, {{QStringLiteral("GRUP"), QStringLiteral("Menü 2")}});
    EXPECT_EQ(code(), QString());
}

namespace {

class ProductsWindowTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        win = windows.urunler_frm;
        win->show();
    }
    void TearDown() override {
        win->hide();
        FloorTest::TearDown();
    }
    DataGrid *grid(const char *name) { return test::child<DataGrid>(win, QString::fromLatin1(name)); }
    // The shown row of a value in a column, -1 when none.
    int rowOf(DataGrid *g, const QString &field, const QVariant &value) {
        const int col = g->column(field);
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->value(r, col) == value)
                return r;
        return -1;
    }
    void type(DataGrid *g, int row, const QString &field, const QVariant &value) {
        g->editCell(row, g->column(field), value);
    }

    Turunler_frm *win = nullptr;
};

} // namespace

// The option rows typed under a product take its code; those under a group take its name; each grid
// shows only its master's rows.
TEST_F(ProductsWindowTest, DetailRowsTakeTheMastersKey) {
    DataGrid *products = grid("urnGrid");
    const int kofte = rowOf(products, QStringLiteral("ADI"), QStringLiteral("Izgara Köfte"));
    ASSERT_GE(kofte, 0);
    products->setCurrentRow(kofte);
    DataGrid *options = grid("ozellikGrid");
    ASSERT_TRUE(options->isEnabled());
    type(options, options->rowCount(), QStringLiteral("DETAY"), QStringLiteral("Acılı"));
    type(options, options->rowCount() - 1, QStringLiteral("FIYAT"), QStringLiteral("5"));
    ASSERT_TRUE(options->post());
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT receno FROM Q_ITEMS_DETAYX WHERE DETAY = ?"), {QStringLiteral("Acılı")})
            .toString(),
        QStringLiteral("2001"));
    products->setCurrentRow(rowOf(products, QStringLiteral("ADI"), QStringLiteral("Tavuk Şiş")));
    EXPECT_EQ(grid("ozellikGrid")->rowCount(), 0);

    test::child<QTabWidget>(win, "NavBar1")->setCurrentIndex(1);
    DataGrid *groups = grid("stogrGrid");
    groups->setCurrentRow(rowOf(groups, QStringLiteral("GRUP"), QStringLiteral("Tatlılar")));
    DataGrid *common = grid("grpozGrid");
    type(common, common->rowCount(), QStringLiteral("OZELLIK"), QStringLiteral("Dondurmalı"));
    ASSERT_TRUE(common->post());
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT ADI FROM Q_ITEMS_ORTAK WHERE OZELLIK = ?"), {QStringLiteral("Dondurmalı")})
            .toString(),
        QStringLiteral("Tatlılar"));
}

// A price typed while a till counts the day's quantity down keeps the till's count: only the price is
// written.
TEST_F(ProductsWindowTest, PriceEditKeepsTheTillsDailyCount) {
    db().exec(QStringLiteral("UPDATE Q_ITEMS SET BGNSAT = 10 WHERE KODU = '4001'"));
    win->hide();
    win->show();
    DataGrid *products = grid("urnGrid");
    const int cay = rowOf(products, QStringLiteral("ADI"), QStringLiteral("Çay"));
    ASSERT_GE(cay, 0);
    products->setCurrentRow(cay);
    type(products, cay, QStringLiteral("SFIYAT"), QStringLiteral("30"));
    // The till sells two teas meanwhile.
    db().exec(QStringLiteral("UPDATE Q_ITEMS SET BGNSAT = BGNSAT - 2 WHERE KODU = '4001'"));
    ASSERT_TRUE(products->post());
    const QSqlRecord r = db().rows(QStringLiteral("SELECT SFIYAT, BGNSAT FROM Q_ITEMS WHERE KODU = '4001'")).first();
    EXPECT_EQ(r.value(0).toDouble(), 30);
    EXPECT_EQ(r.value(1).toDouble(), 8);
}

// A refused row stays in editing with its message, and nothing is written: a VAT rate other than its
// department's, a text in a number column, a group name held twice. A name typed too long is cut to
// the column's width by the grid; written past the grid, it is refused with the column's width.
TEST_F(ProductsWindowTest, RefusedRowsStayInEditing) {
    db().exec(QStringLiteral("INSERT INTO Q_yazarkasa_dep (DEPARTMENT, kdv) VALUES ('GIDA', 8)"));
    win->hide();
    win->show();
    DataGrid *products = grid("urnGrid");
    const qint64 before = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_ITEMS")).toLongLong();
    struct Case {
        const char *field;
        QVariant value;
        QString message; // a part of the message
    };
    const Case cases[] = {
        {"DEPARTMENT", QStringLiteral("GIDA"), KdvOranlariFarkli},
        {"SFIYAT", QStringLiteral("on beş"), QStringLiteral("sayı")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        DialogAnswers::clear();
        const int row = products->rowCount();
        type(products, row, QStringLiteral("ADI"), QStringLiteral("Gazoz"));
        type(products, row, QStringLiteral("KDV"), QStringLiteral("18"));
        type(products, row, QString::fromLatin1(c.field), c.value);
        DialogAnswers::push(AnswerOk);
        EXPECT_FALSE(products->post());
        EXPECT_TRUE(products->editing());
        const ShownDialog shown = DialogAnswers::lastShown();
        EXPECT_TRUE((shown.text + shown.content + shown.instruction).contains(c.message))
            << shown.text.toStdString() << shown.content.toStdString();
        products->cancelEdits();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_ITEMS")).toLongLong(), before);
    }

    test::child<QTabWidget>(win, "NavBar1")->setCurrentIndex(1);
    DataGrid *groups = grid("stogrGrid");
    DialogAnswers::clear();
    type(groups, groups->rowCount(), QStringLiteral("GRUP"), QStringLiteral("Tatlılar"));
    DialogAnswers::push(AnswerOk);
    EXPECT_FALSE(groups->post());
    EXPECT_TRUE(groups->editing());
    EXPECT_TRUE(DialogAnswers::lastShown().text.contains(QStringLiteral("Bu kayıt zaten var")) ||
                DialogAnswers::lastShown().content.contains(QStringLiteral("Bu kayıt zaten var")));
    groups->cancelEdits();

    ProductCatalogue catalogue(db());
    try {
        catalogue.products()->insert({{QStringLiteral("ADI"), QString(101, u'a')}});
        ADD_FAILURE() << "a name of 101 characters was stored";
    } catch (const EditRefused &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'Ürün Adı' en fazla 100 karakter olabilir"));
    }
}

// A new product typed in the grid is stored with its time-stamp code, and its options can follow.
TEST_F(ProductsWindowTest, NewProductGetsItsCodeAndItsOptions) {
    DataGrid *products = grid("urnGrid");
    const int row = products->rowCount();
    type(products, row, QStringLiteral("ADI"), QStringLiteral("Gazoz"));
    type(products, row, QStringLiteral("SFIYAT"), QStringLiteral("45,5"));
    ASSERT_TRUE(products->post());
    const QSqlRecord r =
        db().rows(QStringLiteral("SELECT KODU, SFIYAT, URUN FROM Q_ITEMS WHERE ADI = ?"), {QStringLiteral("Gazoz")})
            .first();
    EXPECT_EQ(r.value(0).toString(), QStringLiteral("16.12.2026 12:30:00"));
    EXPECT_EQ(r.value(1).toDouble(), 45.5);
    EXPECT_EQ(r.value(2).toInt(), 1);
    products->setCurrentRow(rowOf(products, QStringLiteral("ADI"), QStringLiteral("Gazoz")));
    DataGrid *options = grid("ozellikGrid");
    type(options, options->rowCount(), QStringLiteral("DETAY"), QStringLiteral("Buzlu"));
    ASSERT_TRUE(options->post());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT receno FROM Q_ITEMS_DETAYX WHERE DETAY = 'Buzlu'")).toString(),
              QStringLiteral("16.12.2026 12:30:00"));
}

// The group picture is stored at once as the file's bytes, and cleared.
TEST_F(ProductsWindowTest, GroupPictureIsStoredAsItsBytes) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString file = QDir(database.dir()).filePath(QStringLiteral("grup.png"));
    ASSERT_TRUE(image.save(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();

    test::child<QTabWidget>(win, "NavBar1")->setCurrentIndex(1);
    DataGrid *groups = grid("stogrGrid");
    groups->setCurrentRow(rowOf(groups, QStringLiteral("GRUP"), QStringLiteral("Çorbalar")));
    ASSERT_TRUE(win->loadGroupPicture(file));
    const auto stored = [&] {
        return db()
            .scalar(QStringLiteral("SELECT resim FROM Q_Grups WHERE GRUP = ?"), {QStringLiteral("Çorbalar")})
            .toByteArray();
    };
    EXPECT_EQ(stored(), bytes);
    DialogAnswers::push(AnswerOk);
    EXPECT_FALSE(win->loadGroupPicture(QDir(database.dir()).filePath(QStringLiteral("yok.png"))));
    EXPECT_EQ(stored(), bytes);
    win->resimSilClick();
    EXPECT_TRUE(stored().isEmpty());
}

// "Resim Yükle" stores the picture of the file chosen; a cancelled chooser changes nothing.
TEST_F(ProductsWindowTest, PictureButtonStoresTheFileChosen) {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString file = QDir(database.dir()).filePath(QStringLiteral("grup.png"));
    ASSERT_TRUE(image.save(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    test::child<QTabWidget>(win, "NavBar1")->setCurrentIndex(1);
    DataGrid *groups = grid("stogrGrid");
    groups->setCurrentRow(rowOf(groups, QStringLiteral("GRUP"), QStringLiteral("Çorbalar")));
    const auto stored = [&] {
        return db()
            .scalar(QStringLiteral("SELECT resim FROM Q_Grups WHERE GRUP = ?"), {QStringLiteral("Çorbalar")})
            .toByteArray();
    };
    const QByteArray before = stored();
    auto *button = test::child<QPushButton>(win, "btnResim");

    DialogAnswers::push(AnswerCancel);
    button->click();
    EXPECT_EQ(DialogAnswers::lastShown().kind, QStringLiteral("file"));
    EXPECT_EQ(DialogAnswers::lastShown().title, QStringLiteral("Resim Seç"));
    EXPECT_EQ(stored(), before);

    DialogAnswers::pushText(file);
    button->click();
    EXPECT_EQ(stored(), bytes);
}

// A database from before the menu components were numbered (every row 0) keeps its rows, in their
// listed order, each with a number of its own; new rows are numbered after them.
TEST(MenuComponentsUpgrade, RowsAreKeptAndNumbered) {
    test::TestDatabase t;
    Db &db = t.db();
    db.exec(QStringLiteral("DROP TABLE Q_Items_D_Urun"));
    db.exec(QStringLiteral("CREATE TABLE Q_Items_D_Urun (MD_ID BIGINT DEFAULT 0, GRUP VARCHAR(30) DEFAULT '', "
                           "KODU VARCHAR(20) DEFAULT '', ADI VARCHAR(100) DEFAULT '')"));
    db.exec(QStringLiteral("INSERT INTO Q_Items_D_Urun (GRUP, KODU, ADI) VALUES ('MENU', '4003', 'Su'), "
                           "('MENU', '4001', 'Ayran'), ('TATLI', '', 'Kola')"));
    db.exec(QStringLiteral("INSERT INTO Q_Items_D_Urun (MD_ID, GRUP, KODU, ADI) VALUES (7, 'MENU', '', 'Çay')"));
    Schema::ensure(db);
    Schema::ensure(db);
    db.exec(QStringLiteral("INSERT INTO Q_Items_D_Urun (GRUP, ADI) VALUES ('MENU', 'Yeni')"));
    QStringList rows;
    QList<qint64> ids;
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT MD_ID, GRUP, KODU, ADI FROM Q_Items_D_Urun ORDER BY MD_ID"))) {
        ids << r.value(0).toLongLong();
        rows << QStringLiteral("%1/%2/%3").arg(r.value(1).toString(), r.value(2).toString(), r.value(3).toString());
    }
    EXPECT_EQ(rows, (QStringList{"MENU/4001/Ayran", "TATLI//Kola", "MENU/4003/Su", "MENU//Çay", "MENU//Yeni"}));
    ASSERT_EQ(ids.size(), 5);
    EXPECT_GT(ids[0], 0);
    for (int i = 1; i < ids.size(); ++i)
        EXPECT_LT(ids[i - 1], ids[i]);
}

// At 1024×768 the names of the product and group lists are read whole ("Mercimek …" was cut): each shown
// column at least as wide as its widest text.
TEST_F(ProductsWindowTest, ListTextsAreWholeAt1024x768) {
    db().exec(QStringLiteral("UPDATE Q_ITEMS SET ADI = 'Mercimek Çorbası Büyük Porsiyon' WHERE KODU = '4001'"));
    win->hide();
    win->resize(1024, 768);
    win->show();
    for (const char *name : {"urnGrid", "stogrGrid"}) {
        test::child<QTabWidget>(win, "NavBar1")
            ->setCurrentIndex(QLatin1String(name) == QLatin1String("urnGrid") ? 0 : 1);
        QCoreApplication::processEvents();
        QTableView *view = grid(name)->view();
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            if (view->isColumnHidden(c))
                continue;
            for (int r = 0; r < grid(name)->rowCount(); ++r) {
                const QString text = view->model()->index(r, c).data().toString();
                EXPECT_GE(view->columnWidth(c), view->fontMetrics().horizontalAdvance(text))
                    << name << " " << c << " " << text.toStdString();
            }
        }
    }
}
