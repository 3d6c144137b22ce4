// The rates document read from its raw bytes, and the day's rates stored in `kur`.
#include "rates_fixture.h"

#include "support/fixtures.h"

#include "app/db/db.h"
#include "ratetool/rates_document.h"
#include "ratetool/rates_store.h"

#include <gtest/gtest.h>

using namespace molvet;
using test::DocCurrency;

namespace {

QStringList codes(const QList<RateRow> &rows) {
    QStringList out;
    for (const RateRow &r : rows)
        out << r.CurrencyCode;
    return out;
}

} // namespace

// The declared encoding holds; bytes that break it, an unknown encoding, a cut or a document without
// currencies are refused with the line and column, keeping the rows read before the fault.
TEST(RatesDocument, ValidityByEncodingAndShape) {
    const QByteArray day = test::ratesDocument(test::dayCurrencies());
    const QByteArray oneCurrency = test::ratesDocument({{"USD", "1", "ABD DOLARI", "34.3132", "34.3750"}});
    QByteArray utf8Day = day;
    utf8Day.replace("ISO-8859-9", "UTF-8");
    QByteArray unknown = day;
    unknown.replace("ISO-8859-9", "x-kur-9");
    struct Case {
        const char *name;
        QByteArray bytes;
        bool valid;
        QStringList rows;
        QString error;
    };
    const Case cases[] = {
        {"latin-5", day, true, {"USD", "EUR", "GBP", "JPY", "KWD"}, ""},
        {"utf-8 declared over latin-5", utf8Day, false, {}, "Kur belgesi okunamadı: satır"},
        {"unknown encoding", unknown, false, {}, "Kur belgesi okunamadı: satır 1, sütun"},
        {"cut inside a currency",
         day.left(day.indexOf("<ForexSelling>43.7982")),
         false,
         {"USD", "EUR"},
         "Kur belgesi okunamadı: satır"},
        {"broken", QByteArray(oneCurrency).replace("</Unit>", "</Birim>"), false, {}, "Kur belgesi okunamadı: satır 5"},
        {"no rates document",
         "<?xml version=\"1.0\"?><html><body>Bak\xc4\xb1m</body></html>",
         false,
         {},
         "Belgede döviz kuru bulunamadı"},
        {"only XDR", test::ratesDocument({test::dayCurrencies()[4]}), false, {}, "Belgede döviz kuru bulunamadı"},
        {"empty", "", false, {}, "Kur belgesi okunamadı"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RatesDocument doc = RatesDocument::read(c.bytes);
        EXPECT_EQ(doc.valid, c.valid) << doc.error.toStdString();
        EXPECT_EQ(codes(doc.rows), c.rows);
        EXPECT_TRUE(c.error.isEmpty() ? doc.error.isEmpty() : doc.error.startsWith(c.error)) << doc.error.toStdString();
    }
    const RatesDocument doc = RatesDocument::read(day);
    ASSERT_EQ(doc.rows.size(), 5);
    EXPECT_EQ(doc.rows[2].Isim, "İNGİLİZ STERLİNİ");
    EXPECT_EQ(doc.rows[3].Unit, "100");
    EXPECT_EQ(doc.rows[0].ForexBuying, "34.3132");
    EXPECT_EQ(doc.rows[4].ForexSelling, "");
}

// Rates per one unit, read with the point; nothing below or at 0, nothing missing, no other separator.
TEST(RatesDocument, RatesPerUnit) {
    struct Case {
        QString unit, buying, selling;
        bool stored;
        double tlal, tlsat;
    };
    const Case cases[] = {
        {"1", "34.3132", "34.3750", true, 34.3132, 34.375},
        {"100", "22.3456", "22.4932", true, 0.223456, 0.224932},
        {"1", "34.31329876", "34.4", true, 34.31329876, 34.4},
        {"1", "111.4521", "", false, 0, 0},
        {"1", "", "1.5", false, 0, 0},
        {"1", "0", "1.5", false, 0, 0},
        {"1", "1.5", "-2", false, 0, 0},
        {"1", "34,3132", "34,3750", false, 0, 0},
        {"1", "1,234.5", "1,300", false, 0, 0},
        {"0", "1.5", "1.6", false, 0, 0},
        {"", "1.5", "1.6", false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.unit + " " + c.buying + " " + c.selling).toStdString());
        RateRow row{"USD", c.unit, "", c.buying, c.selling, "", ""};
        const auto rate = row.perUnit();
        ASSERT_EQ(rate.has_value(), c.stored);
        if (rate) {
            EXPECT_DOUBLE_EQ(rate->tlal, c.tlal);
            EXPECT_DOUBLE_EQ(rate->tlsat, c.tlsat);
        }
    }
    EXPECT_FALSE((RateRow{"", "1", "", "1", "1", "", ""}).perUnit()); // no code
}

class RatesStoreTest : public ::testing::Test {
protected:
    struct KurRow {
        QDate day;
        QString kisa, ad;
        double tlal, tlsat;
    };
    QList<KurRow> kur() {
        QList<KurRow> out;
        for (const QSqlRecord &r : db().rows("SELECT kurdate, kisa, ad, tlal, tlsat FROM kur ORDER BY kurdate, kisa"))
            out << KurRow{r.value(0).toDate(), r.value(1).toString(), r.value(2).toString(), r.value(3).toDouble(),
                          r.value(4).toDouble()};
        return out;
    }
    static QList<RateRow> rows(const QList<DocCurrency> &currencies) {
        return RatesDocument::read(test::ratesDocument(currencies)).rows;
    }
    Db &db() { return database.db(); }

    test::PinnedClock clock;
    test::TestDatabase database;
    const QDate today = Clock::today();
};

// A second run of the day changes only the selling rate of the day's rows, keeps the buying rate and
// the name (a name the rates grid gave, too), leaves earlier days alone and adds a new currency.
TEST_F(RatesStoreTest, SecondRunOfTheDayUpdatesSellingOnlyAndAddsNewCurrencies) {
    db().exec("INSERT INTO kur (kurdate, kisa, ad, tlal, tlsat) VALUES (?, 'USD', 'USD', 33.9, 34.0)",
              {today.addDays(-1)});
    RatesStore store(db());
    EXPECT_EQ(store.store(today, rows(test::dayCurrencies())), 4);
    const QList<KurRow> first = kur();
    ASSERT_EQ(first.size(), 5);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(first[i].day, today);
    EXPECT_EQ((QStringList{first[1].kisa, first[2].kisa, first[3].kisa, first[4].kisa}),
              (QStringList{"EUR", "GBP", "JPY", "USD"}));
    EXPECT_EQ(first[4].ad, "USD"); // the code, not the name
    EXPECT_DOUBLE_EQ(first[4].tlal, 34.3132);
    EXPECT_DOUBLE_EQ(first[4].tlsat, 34.375);
    EXPECT_DOUBLE_EQ(first[3].tlsat, 0.224932); // JPY per unit

    db().exec("UPDATE kur SET ad = 'Euro' WHERE kisa = 'EUR'");
    EXPECT_EQ(store.store(today, rows({{"EUR", "1", "EURO", "40.0", "41.5"},
                                       {"USD", "1", "ABD DOLARI", "35.0", "35.5"},
                                       {"CHF", "1", "\xddSV\xc7RE FRANGI", "38.1", "38.3"}})),
              3);
    const QList<KurRow> second = kur();
    ASSERT_EQ(second.size(), 6);
    EXPECT_DOUBLE_EQ(second[0].tlsat, 34.0); // yesterday's USD
    EXPECT_EQ(second[1].kisa, "CHF");
    EXPECT_DOUBLE_EQ(second[1].tlal, 38.1);
    EXPECT_EQ(second[2].kisa, "EUR");
    EXPECT_EQ(second[2].ad, "Euro");
    EXPECT_DOUBLE_EQ(second[2].tlal, 36.6243);
    EXPECT_DOUBLE_EQ(second[2].tlsat, 41.5);
    EXPECT_DOUBLE_EQ(second[3].tlsat, 43.7982); // GBP not in the second document
    EXPECT_DOUBLE_EQ(second[5].tlal, 34.3132);
    EXPECT_DOUBLE_EQ(second[5].tlsat, 35.5);
}

// A database whose rows did not allow the unique index (two rows of a day and code) is updated in
// place, without a further row.
TEST_F(RatesStoreTest, WithoutTheUniqueIndexTheStoreUpdatesInPlace) {
    db().exec("DROP INDEX ux_kur_kurdate_kisa");
    db().exec(
        "INSERT INTO kur (kurdate, kisa, ad, tlal, tlsat) VALUES (?, 'USD', 'USD', 1, 1), (?, 'USD', 'USD', 2, 2)",
        {today, today});
    RatesStore(db()).store(today, rows(test::dayCurrencies()));
    const QList<KurRow> after = kur();
    ASSERT_EQ(after.size(), 5);
    EXPECT_DOUBLE_EQ(after[3].tlsat, 34.375);
    EXPECT_DOUBLE_EQ(after[4].tlsat, 34.375);
    EXPECT_DOUBLE_EQ(after[4].tlal, 2);
}

// A statement that fails leaves no row of the run behind.
TEST_F(RatesStoreTest, ADatabaseErrorRollsTheWholeRunBack) {
    if (database.isPostgres()) {
        db().exec("CREATE FUNCTION kur_red() RETURNS trigger AS $$ BEGIN IF NEW.kisa = 'GBP' THEN "
                  "RAISE EXCEPTION 'red'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        db().exec("CREATE TRIGGER kur_red BEFORE INSERT ON kur FOR EACH ROW EXECUTE FUNCTION kur_red()");
    } else {
        db().exec("CREATE TRIGGER kur_red BEFORE INSERT ON kur WHEN NEW.kisa = 'GBP' BEGIN SELECT RAISE(ABORT, 'red'); "
                  "END");
    }
    EXPECT_THROW(RatesStore(db()).store(today, rows(test::dayCurrencies())), DbError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM kur").toInt(), 0);
}
