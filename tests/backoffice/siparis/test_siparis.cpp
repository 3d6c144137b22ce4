// The order window: the stock groups and their cards, the quantity entry and its refusals, the stock
// left per department of a clicked card, and "Onayla" storing the pending list in its order.
#include "support/fixtures.h"

#include "app/db/db.h"
#include "backoffice/siparis/purchase_order.h"
#include "backoffice/siparis/siparis_frm.h"
#include "platform/data_grid.h"
#include "platform/dialog_answers.h"

#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlRecord>
#include <QTest>

using namespace molvet;

namespace {

// Runs readQuantity over one table: a comma and a dot both mark the decimals, blanks around the
// number are ignored, and a second dot as in "1.2.3" makes the text no number at all.
TEST(OrderQuantity, TypedQuantities) {
    using Kind = siparis::Quantity::Kind;
    const struct {
        const char *typed;
        Kind kind;
        double value;
    } cases[] = {
        {"2,5", Kind::Valid, 2.5},   {"2.5", Kind::Valid, 2.5},     {" 3 ", Kind::Valid, 3},
        {"0", Kind::NotPositive, 0}, {"-1", Kind::NotPositive, -1}, {"abc", Kind::NotNumber, 0},
        {"", Kind::NotNumber, 0},    {"1.2.3", Kind::NotNumber, 0},
    };
    for (const auto &c : cases) {
        const siparis::Quantity q = siparis::readQuantity(QString::fromLatin1(c.typed));
        EXPECT_EQ(q.kind, c.kind) << c.typed;
        // The value is compared for Valid and NotPositive, so "-1" must come back as -1 and not as
        // 0. For NotNumber the 0 in the table is only a filler and the returned value is left
        // open.
        if (c.kind != Kind::NotNumber) {
            EXPECT_DOUBLE_EQ(q.value, c.value) << c.typed;
        }
    }
}

// Fills the stock tables before the window is shown, so the first test can read the cards of
// "Depo" without picking a group. A test that adds groups later has to hide and show the window
// again.
class OrderWindowTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO Q_Grups (GRUP, STOK) VALUES ('Depo', 1), ('Sebze', 1)"));
        // Stock items and materials of the group "Depo"; a sold item and a product of another group stay out.
        const struct {
            // A product is offered when STOK or MALZ is set: S2 gets in by MALZ alone, S4 has
            // neither. S5 qualifies too, but belongs to "Sebze".
            const char *kodu, *adi, *grup;
            int stok, malz;
            double afiyat;
        } products[] = {{"S1", "Un", "Depo", 1, 0, 12.5},
                        {"S2", "Tuz", "Depo", 0, 1, 30},
                        {"S3", "Ayçiçek Yağı", "Depo", 1, 0, 80},
                        {"S4", "Satılık", "Depo", 0, 0, 5},
                        {"S5", "Domates", "Sebze", 1, 0, 20}};
        for (const auto &p : products)
            db().exec(QStringLiteral("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, STOK, MALZ, AFIYAT, BIRIM, BIRIMAGR, URUN) "
                                     "VALUES (?, ?, ?, ?, ?, ?, 'Kg', 1, 0)"),
                      {QString::fromUtf8(p.kodu), QString::fromUtf8(p.adi), QString::fromUtf8(p.grup), p.stok, p.malz,
                       p.afiyat});
        // All movements are of S1, with Zayi NULL in each row and one Cikan NULL. BAR has 10 + 5 =
        // 15 in, 2 out and 13 left; MUTFAK has 4 - 1 = 3 left. A sum that let a NULL through would
        // lose these figures.
        const struct {
            const char *department;
            QVariant giren, cikan;
        } moves[] = {{"BAR", 10, 2}, {"BAR", 5, QVariant()}, {"MUTFAK", 4, 1}};
        for (const auto &m : moves)
            db().exec(QStringLiteral("INSERT INTO Q_Items_mov (StokKodu, department, Giren, Cikan, Zayi) "
                                     "VALUES ('S1', ?, ?, ?, NULL)"),
                      {QString::fromLatin1(m.department), m.giren, m.cikan});
        win = windows.siparis_frm;
        win->show();
    }
    void TearDown() override {
        win->hide();
        FloorTest::TearDown();
    }
    // Cards are numbered from 0 in shown order and are replaced when the group changes, so look a
    // card up anew instead of keeping its pointer. Where a card must be absent, the tests ask
    // findChild directly and expect nullptr.
    QPushButton *card(int i) { return test::child<QPushButton>(win, QStringLiteral("kart_%1").arg(i)); }
    // The text is queued before the click because the input box asks for it while click() is still
    // running. An entry that also brings up a message, such as "0", needs a second answer and is
    // therefore queued by hand.
    void clickCard(int i, const QString &typed) {
        DialogAnswers::pushText(typed);
        card(i)->click();
    }
    DataGrid *grid(const char *name) { return test::child<DataGrid>(win, QString::fromLatin1(name)); }

    Tsiparis_frm *win = nullptr;
};

} // namespace

TEST_F(OrderWindowTest, CardsOfTheStockGroupWithTheirPrice) {
    auto *groups = test::child<QListWidget>(win, "gruplar");
    ASSERT_EQ(groups->count(), 2);
    EXPECT_EQ(groups->item(0)->text(), QStringLiteral("Depo"));
    // By name: the sold item S4 is not offered.
    EXPECT_EQ(card(0)->text(), QStringLiteral("Ayçiçek Yağı\nFiyat:80,00"));
    EXPECT_EQ(card(1)->text(), QStringLiteral("Tuz\nFiyat:30,00"));
    EXPECT_EQ(card(2)->text(), QStringLiteral("Un\nFiyat:12,50"));
    EXPECT_EQ(win->findChild<QPushButton *>(QStringLiteral("kart_3")), nullptr);

    win->gruplarClick(groups->item(1));
    EXPECT_EQ(card(0)->text(), QStringLiteral("Domates\nFiyat:20,00"));
    // findChild also finds hidden buttons, so the second card of "Depo" must be gone from the
    // window by the time gruplarClick returns.
    EXPECT_EQ(win->findChild<QPushButton *>(QStringLiteral("kart_1")), nullptr);
}

// The letter bar jumps to the first card that begins with its letter, case aside the Turkish way: "i"
// finds "İLKER", never "Irmak" (I pairs with ı).
TEST_F(OrderWindowTest, TheLetterBarJumpsTheTurkishWay) {
    db().exec(QStringLiteral("INSERT INTO Q_Grups (GRUP, STOK) VALUES ('Peynir', 1), ('Su', 1)"));
    for (const char *group : {"Peynir", "Su"})
        for (int i = 1; i <= 60; ++i)
            db().exec(QStringLiteral("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, STOK, MALZ, AFIYAT, BIRIM, BIRIMAGR, URUN) "
                                     "VALUES (?, ?, ?, 1, 0, 1, 'Kg', 1, 0)"),
                      {QStringLiteral("%1%2").arg(QString::fromLatin1(group)).arg(i),
                       QStringLiteral("Arpa %1").arg(i, 2, 10, QLatin1Char('0')), QString::fromLatin1(group)});
    db().exec(QStringLiteral("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, STOK, MALZ, AFIYAT, BIRIM, BIRIMAGR, URUN) "
                             "VALUES ('P99', 'İLKER Peyniri', 'Peynir', 1, 0, 1, 'Kg', 1, 0), "
                             "('S99', 'Irmak Suyu', 'Su', 1, 0, 1, 'Lt', 1, 0)"));
    win->hide();
    win->resize(800, 600);
    win->show();
    auto *area = test::child<QScrollArea>(win, "cardArea");
    auto *groups = test::child<QListWidget>(win, "gruplar");
    // A card counts as shown when any part of it lies in the viewport. A name without a card is
    // reported as a failure of its own, since the false returned would otherwise satisfy an
    // EXPECT_FALSE.
    const auto shownCard = [&](const QString &name) {
        for (QPushButton *c : area->widget()->findChildren<QPushButton *>())
            if (c->text().startsWith(name))
                return QRect(c->mapTo(area->viewport(), QPoint()), c->size()).intersects(area->viewport()->rect());
        ADD_FAILURE() << "no card " << name.toStdString();
        return false;
    };
    const auto openGroup = [&](const char *group) {
        win->gruplarClick(groups->findItems(QString::fromLatin1(group), Qt::MatchExactly).value(0));
        // The new cards laid out inside the area, the last one below its sight.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Applies the pending layout at once; until the new cards have their places, their
                // positions say nothing about what is in sight.
                area->widget()->layout()->activate();
                auto *last = area->widget()->findChild<QPushButton *>(QStringLiteral("kart_60"));
                return last && last->y() > area->viewport()->height();
            },
            2000));
    };

    openGroup("Peynir");
    ASSERT_FALSE(shownCard(QStringLiteral("İLKER"))) << "the card area is tall enough to show every card";
    test::child<QPushButton>(win, "harf_i")->click();
    EXPECT_TRUE(shownCard(QStringLiteral("İLKER")));
    test::child<QPushButton>(win, "harf_a")->click();
    EXPECT_TRUE(shownCard(QStringLiteral("Arpa 01")));

    openGroup("Su");
    // No card of "Su" answers to "i", so the area stays at its top with "Arpa 01" in sight.
    test::child<QPushButton>(win, "harf_i")->click();
    EXPECT_FALSE(shownCard(QStringLiteral("Irmak")));
    EXPECT_TRUE(shownCard(QStringLiteral("Arpa 01")));
}

TEST_F(OrderWindowTest, QuantityEntryAndTheStockLeftOfTheCard) {
    // Two answers are needed: the text for the input box, then OK for the refusal message. The
    // stock grid is read afterwards, so a refused quantity still shows the stock of the clicked
    // card.
    DialogAnswers::pushText(QStringLiteral("0"));
    DialogAnswers::push(AnswerOk);
    card(2)->click();
    EXPECT_EQ(DialogAnswers::lastShown().text, siparis::QuantityWrongText);
    // The stock left of "Un" per department, a missing quantity counted as 0.
    DataGrid *left = grid("kalan");
    ASSERT_EQ(left->rowCount(), 2);
    EXPECT_EQ(left->value(0, 0).toString(), QStringLiteral("BAR"));
    EXPECT_DOUBLE_EQ(left->value(0, 1).toDouble(), 15);
    EXPECT_DOUBLE_EQ(left->value(0, 2).toDouble(), 2);
    EXPECT_DOUBLE_EQ(left->value(0, 3).toDouble(), 13);
    EXPECT_DOUBLE_EQ(left->value(1, 3).toDouble(), 3);

    // Empties the record of shown dialogs, so that the count below covers the "abc" click alone.
    // Unlike "0", a text that is no number is dropped without a message.
    DialogAnswers::clear();
    clickCard(2, QStringLiteral("abc"));
    EXPECT_EQ(DialogAnswers::shown().size(), 1); // the input box alone
    DialogAnswers::push(AnswerCancel);
    card(2)->click();
    EXPECT_TRUE(win->pending().isEmpty());

    clickCard(2, QStringLiteral("2,5"));
    clickCard(2, QStringLiteral("1.5"));
    ASSERT_EQ(win->pending().size(), 2); // the same card twice: two rows
    EXPECT_DOUBLE_EQ(win->pending().at(0).adet, 2.5);
    // The last dialog is still the input box, so an accepted quantity brings up no further one.
    EXPECT_EQ(DialogAnswers::lastShown().title, siparis::QuantityTitle);
    EXPECT_EQ(DialogAnswers::lastShown().text, QStringLiteral("Un"));
    DataGrid *list = grid("sanal");
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->value(0, 0).toString(), QStringLiteral("16.12.2026"));
    EXPECT_EQ(list->value(0, 1).toString(), QStringLiteral("Un"));
    EXPECT_DOUBLE_EQ(list->value(1, 4).toDouble(), 1.5);
}

// S1 is ordered, then S3, then S1 again: lines sorted by code or merged per product would not
// match the expected list.
TEST_F(OrderWindowTest, OnaylaStoresThePendingRowsInTheirOrder) {
    clickCard(2, QStringLiteral("4"));
    clickCard(0, QStringLiteral("2,5"));
    clickCard(2, QStringLiteral("1"));
    test::child<QPushButton>(win, "btn3")->click();

    const QList<QSqlRecord> lines = db().rows(QStringLiteral(
        "SELECT SIPTAR, KODU, ADI, BIRIM, BIRIMAGR, AFIYAT, BIRIMMIK FROM Q_ORDER_DETAY ORDER BY OD_ID"));
    ASSERT_EQ(lines.size(), 3);
    const struct {
        const char *kodu;
        double afiyat, adet;
    } expected[] = {{"S1", 12.5, 4}, {"S3", 80, 2.5}, {"S1", 12.5, 1}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].value("SIPTAR").toString(), QStringLiteral("16.12.2026"));
        EXPECT_EQ(lines[i].value("KODU").toString(), QString::fromLatin1(expected[i].kodu));
        EXPECT_EQ(lines[i].value("BIRIM").toString(), QStringLiteral("Kg"));
        EXPECT_DOUBLE_EQ(lines[i].value("BIRIMAGR").toDouble(), 1);
        // AFIYAT is stored as the card's price, not multiplied by the quantity: 2.5 of S3 keeps
        // 80.
        EXPECT_DOUBLE_EQ(lines[i].value("AFIYAT").toDouble(), expected[i].afiyat);
        EXPECT_DOUBLE_EQ(lines[i].value("BIRIMMIK").toDouble(), expected[i].adet);
    }
    EXPECT_TRUE(win->pending().isEmpty());
    EXPECT_EQ(grid("sanal")->rowCount(), 0);
    DataGrid *all = grid("detay");
    ASSERT_EQ(all->rowCount(), 3);
    EXPECT_EQ(all->value(1, 0).toString(), QStringLiteral("Ayçiçek Yağı"));
    EXPECT_DOUBLE_EQ(all->value(1, 1).toDouble(), 2.5);

    // Closing drops what was not stored.
    clickCard(1, QStringLiteral("7"));
    // The 7 of "Tuz" is still pending here, so the count has to stay at 3 and not become 4.
    test::child<QPushButton>(win, "btn1")->click();
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_ORDER_DETAY")).toInt(), 3);
}
