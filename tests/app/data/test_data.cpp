// The readers of the shared rows: a present and a missing row of each, what a NULL keeps, and the
// header's columns as the table panel shows them.
#include "sample/sample_restaurant.h"
#include "support/test_database.h"

#include "app/data/customer_card.h"
#include "app/data/hall_settings.h"
#include "app/data/table_header.h"
#include "app/data/terminal_row.h"

#include <gtest/gtest.h>

#include <functional>

using namespace molvet;

namespace {

const QString Terminal = QStringLiteral("TERM-1");
const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);

struct DataFixture : ::testing::Test {
    test::TestDatabase t;
    Db &db = t.db();
    void SetUp() override { SampleRestaurant::load(db, t.dir(), Terminal); }
};

// Each reader on a row the sample restaurant has and on one it has not: whether it exists and a few
// of its columns, summed up as text.
TEST_F(DataFixture, EachReaderFindsItsRowOrSaysItIsMissing) {
    db.exec(QStringLiteral("UPDATE Q_master_table SET waiter = 'Ali Garson', pax = 3, subtotal = 412.5, adisyaz = 1, "
                           "today = ? WHERE hall_name = ? AND Masa = '4'"),
            {QDate(2026, 12, 16), Salon});
    const auto header = [this](const char *table) {
        const TableHeader h = readHeader(db, {Salon, QString::fromLatin1(table)});
        return QStringLiteral("%1 %2/%3 %4 %5 %6 %7 %8")
            .arg(h.exists)
            .arg(h.hall_name, h.Masa, h.waiter)
            .arg(h.pax)
            .arg(h.subtotal)
            .arg(h.adisyaz.value_or(-1))
            .arg(h.today.toString(Qt::ISODate));
    };
    const auto hall = [this](const QString &name) {
        const HallSettings h = readHall(db, name);
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(h.exists)
            .arg(h.hall_name)
            .arg(h.which_prnt.value_or(-1))
            .arg(h.sure)
            .arg(h.ask_mrs)
            .arg(h.azyuzde);
    };
    const auto terminal = [this](const char *key) {
        const TerminalRow r = readTerminal(db, QString::fromLatin1(key));
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(r.exists)
            .arg(r.dpos, r.odemebutonu)
            .arg(r.kolon.value_or(-1))
            .arg(r.urunfont)
            .arg(r.mixedmod);
    };
    const auto customer = [this](const char *name) {
        const CustomerCard c = readCustomer(db, QString::fromUtf8(name));
        return QStringLiteral("%1 %2 %3 %4 %5").arg(c.exists).arg(c.HESNO, c.Grup).arg(c.ustlimit).arg(c.Adres);
    };
    struct Case {
        const char *what;
        std::function<QString()> read;
        const char *expected;
    };
    const Case cases[] = {
        {"header", [&] { return header("4"); }, "1 SALON/4 Ali Garson 3 412.5 1 2026-12-16"},
        {"free header", [&] { return header("5"); }, "1 SALON/5  0 0 0 "},
        {"missing header", [&] { return header("99"); }, "0 /  0 0 -1 "},
        {"hall", [&] { return hall(Salon); }, "1 SALON 1 30 1 80"},
        {"missing hall", [&] { return hall(QStringLiteral("YOK")); }, "0  -1 0 0 0"},
        {"terminal", [&] { return terminal("TERM-1"); }, "1 SALON NAKIT 6 5 1"},
        {"missing terminal", [&] { return terminal("TERM-9"); }, "0   -1 0 0"},
        {"customer", [&] { return customer("Deniz Yılmaz"); }, "1 120.001 Müşteri 1000 Moda Cad. 5 Kadıköy"},
        {"hall's own account", [&] { return customer("SALON"); }, "1 100.1 Kasa -1 "},
        {"missing customer", [&] { return customer("Günlük Müsteri"); }, "0   0 "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.read().toStdString(), c.expected) << c.what;
}

// A NULL the logic tells from 0 stays told apart: the bill mark, the empty amounts of the panel
// refresh, the map columns and the bill format.
TEST_F(DataFixture, NullsThatMeanSomethingAreKept) {
    db.exec(QStringLiteral("UPDATE Q_master_table SET adisyaz = NULL, subtotal = NULL, servtotal = NULL "
                           "WHERE hall_name = ? AND Masa = '4'"),
            {Salon});
    const TableHeader nulls = readHeader(db, {Salon, QStringLiteral("4")});
    EXPECT_FALSE(nulls.adisyaz.has_value());
    EXPECT_TRUE(nulls.empty.subtotal);
    EXPECT_TRUE(nulls.empty.servtotal);
    EXPECT_FALSE(nulls.empty.indtotal);
    EXPECT_DOUBLE_EQ(nulls.subtotal, 0);
    const TableHeader zeros = readHeader(db, {Salon, QStringLiteral("5")});
    EXPECT_EQ(zeros.adisyaz, 0);
    EXPECT_FALSE(zeros.empty.subtotal);

    db.exec(QStringLiteral("UPDATE Q_admin_c SET kolon = NULL WHERE clnum = ?"), {Terminal});
    EXPECT_FALSE(readTerminal(db, Terminal).kolon.has_value());
    db.exec(QStringLiteral("UPDATE Q_admin_c SET kolon = 0 WHERE clnum = ?"), {Terminal});
    EXPECT_EQ(readTerminal(db, Terminal).kolon, 0.0);

    db.exec(QStringLiteral("UPDATE Q_Admin SET which_prnt = NULL WHERE hall_name = ?"), {Salon});
    EXPECT_FALSE(readHall(db, Salon).which_prnt.has_value());
}

// Two cards with one name: the first entered is the card.
TEST_F(DataFixture, CustomerCardIsTheFirstWithTheName) {
    db.exec(
        QStringLiteral("INSERT INTO Q_Customer (HESNO, HESADI, Grup) VALUES ('120.002', 'Deniz Yılmaz', 'İkinci')"));
    EXPECT_EQ(readCustomer(db, QStringLiteral("Deniz Yılmaz")).HESNO, QStringLiteral("120.001"));
}

// The table panel's grid: amounts with two decimals, figures in the general format, the day, texts as
// they are; nothing for an empty amount, a missing row or a column the header has not.
TEST_F(DataFixture, HeaderColumnsAsThePanelShowsThem) {
    db.exec(QStringLiteral("UPDATE Q_master_table SET subtotal = 1234.5, total = 1250, kuv_tut = 15, pax = 3, "
                           "Adsno = 17, servpercent = 2.5, HESADI = 'Deniz', gelissaat = '12:30:00', today = ?, "
                           "indtotal = NULL WHERE hall_name = ? AND Masa = '4'"),
            {QDate(2026, 12, 16), Salon});
    const TableHeader h = readHeader(db, {Salon, QStringLiteral("4")});
    const std::pair<const char *, const char *> expected[] = {
        {"subtotal", "1.234,50"}, {"total", "1.250,00"}, {"kuv_tut", "15,00"},   {"servtotal", "0,00"},
        {"indtotal", ""},         {"pax", "3"},          {"Adsno", "17"},        {"servpercent", "2,5"},
        {"HESADI", "Deniz"},      {"Masa", "4"},         {"hall_name", "SALON"}, {"gelissaat", "12:30:00"},
        {"today", "16.12.2026"},  {"waipwd", ""},
    };
    for (const auto &[column, text] : expected)
        EXPECT_EQ(headerFieldText(h, QString::fromLatin1(column)).toStdString(), text) << column;
    EXPECT_EQ(headerFieldText(readHeader(db, {Salon, QStringLiteral("99")}), QStringLiteral("subtotal")), QString());
}

} // namespace
