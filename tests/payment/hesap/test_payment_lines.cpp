// The payment lines of a table being paid, on both databases.
#include "support/fixtures.h"

#include "app/db/db.h"
#include "app/numbers.h"
#include "payment/hesap/payment_lines.h"

#include <gtest/gtest.h>

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);

class PaymentLinesTest : public test::SampleDbTest {
protected:
    QStringList types(PaymentLines &lines) {
        QStringList out;
        for (const PaymentRow &row : lines.rows())
            out << row.odeme;
        return out;
    }
    int count(const QString &table) {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Q_sanal WHERE hall_name = ? AND Masa = ?"), {Salon, table})
            .toInt();
    }
};

// One line per type offered at the till, in the types' order (not the order they were entered in), none
// of the types the till does not offer, and each line empty.
TEST_F(PaymentLinesTest, PrepareWritesOneEmptyLinePerOfferedTypeInTheirOrder) {
    db().exec(QStringLiteral("UPDATE Q_odemetipi SET SIRA = 9 WHERE odemetipi = 'NAKIT'"));
    db().exec(QStringLiteral("UPDATE Q_odemetipi SET POS = 0 WHERE odemetipi = 'YEMEK CEKI'"));
    PaymentLines lines(db(), {Salon, QStringLiteral("1")});
    lines.prepare();
    EXPECT_EQ(types(lines), (QStringList{"KREDI KARTI", "KREDI", "NAKIT"}));
    for (const PaymentRow &row : lines.rows()) {
        EXPECT_FALSE(row.tutar.has_value()) << row.odeme.toStdString();
        EXPECT_FALSE(row.hasAmount());
    }
    EXPECT_FALSE(lines.storedSum().has_value());
}

// Preparing again starts afresh: the amounts entered before are gone, another table's lines stay.
TEST_F(PaymentLinesTest, PrepareStartsAfreshAndLeavesOtherTablesAlone) {
    PaymentLines one(db(), {Salon, QStringLiteral("1")});
    PaymentLines two(db(), {Salon, QStringLiteral("2")});
    one.prepare();
    two.prepare();
    ASSERT_TRUE(two.setAmount(1, 40));
    ASSERT_TRUE(one.setAmount(2, 60));
    one.prepare();
    EXPECT_EQ(count(QStringLiteral("1")), 4);
    EXPECT_FALSE(one.storedSum().has_value());
    ASSERT_TRUE(two.storedSum().has_value());
    EXPECT_EQ(cents(*two.storedSum()), 4000);
    one.drop();
    EXPECT_EQ(count(QStringLiteral("1")), 0);
    EXPECT_EQ(count(QStringLiteral("2")), 4);
}

// The lines as the close takes them, in their order, and "Kalan": what is still to pay, the whole amount
// when nothing is stored, every stored amount counted; a negative amount is never stored.
TEST_F(PaymentLinesTest, AmountsSumsAndWhatRemains) {
    PaymentLines lines(db(), {Salon, QStringLiteral("3")});
    lines.prepare();
    EXPECT_EQ(cents(lines.remaining(100)), 10000);
    ASSERT_TRUE(lines.setAmount(1, 40));
    ASSERT_TRUE(lines.setAmount(2, 0));
    EXPECT_EQ(cents(lines.remaining(100)), 6000);
    ASSERT_TRUE(lines.setAmount(3, 60.01));
    EXPECT_EQ(cents(lines.remaining(100)), -1);
    EXPECT_FALSE(lines.setAmount(3, -5));
    EXPECT_EQ(cents(*lines.storedSum()), 10001);
    ASSERT_TRUE(lines.setAmount(3, std::nullopt));
    EXPECT_EQ(cents(*lines.storedSum()), 4000);

    const QList<PaymentRow> rows = lines.rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].hasAmount());
    EXPECT_FALSE(rows[1].hasAmount()) << "0 pays nothing";
    EXPECT_FALSE(rows[2].tutar.has_value());
    const QList<PaymentLine> taken = lines.lines();
    ASSERT_EQ(taken.size(), 4);
    EXPECT_EQ(taken[0].odeme, "NAKIT");
    EXPECT_EQ(cents(taken[0].tutar), 4000);
    EXPECT_EQ(cents(taken[2].tutar), 0);
}

} // namespace
