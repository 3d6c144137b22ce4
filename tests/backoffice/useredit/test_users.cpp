// Adding and deleting users: the add checks in their order with the entry they point at, the new
// user's row and a cashier's cash box, the code checks of the list, and what a delete takes with it.
#include "support/fixtures.h"

#include "app/db/db.h"
#include "backoffice/useredit/users.h"

#include <QSqlRecord>

using namespace molvet;
using users::Focus;

namespace {

// Most tests here compare counts before and after a call, because the sample database already
// holds users and cash boxes of its own.
class UsersTest : public test::SampleDbTest {
protected:
    // The values are bound to the question marks of the statement in their order.
    qint64 count(const char *sql, const QVariantList &values = {}) {
        return db().scalar(QString::fromUtf8(sql), values).toLongLong();
    }
    qint64 usersCount() { return count("SELECT COUNT(*) FROM Q_userkontrol"); }
    qint64 boxesCount() { return count("SELECT COUNT(*) FROM Q_Kasa"); }
    // The result stays a QVariant for two reasons: it is invalid when nobody has the name, which
    // the delete test uses to see that a user is gone, and it is passed on unchanged as the key of
    // codeChangeRefusal.
    QVariant autoNo(const char *name) {
        return db().scalar(QStringLiteral("SELECT auto_no FROM Q_userkontrol WHERE username = ?"),
                           {QString::fromUtf8(name)});
    }
};

} // namespace

// Several rows break more than one rule at once, and the expected text then shows which check
// comes first. "   " with an empty code gets NoNameText and "ADMIN" with an empty code gets
// ReservedNameText, so both name checks precede the code check.
TEST_F(UsersTest, AddChecksInTheirOrderWriteNothing) {
    // The box is inserted directly, so a box of this name exists without a user of the same name.
    // Only then can the cash box check be told apart from the check for an existing user.
    db().exec("INSERT INTO Q_Kasa (KASAADI, ACIKLAMA) VALUES (?, ?)", {QString::fromUtf8("Bar Kasası"), ""});
    const QString nameExists = QString::fromUtf8("Ayşe Kasiyer") + users::NameExistsSuffix;
    struct Case {
        const char *name;
        const char *code;
        const char *role;
        QString text;
        Focus focus;
    };
    // Blanks around a name or code are ignored, so " ADMIN " counts as reserved and " 3333 " as
    // taken. A code must also not begin with 0, and its length is limited: the 19 digits here are
    // refused although they fit a signed 64-bit number, while the next test adds a user with 18.
    const Case cases[] = {
        {"", "5678", "Kasiyer", users::NoNameText, Focus::Name},
        {"   ", "", "Garson", users::NoNameText, Focus::Name},
        {"ADMIN", "", "Admin", users::ReservedNameText, Focus::Name},
        {" ADMIN ", "5678", "Admin", users::ReservedNameText, Focus::Name},
        {"Can", "", "Garson", users::NoCodeText, Focus::Code},
        {"Can", "  ", "Garson", users::NoCodeText, Focus::Code},
        {"Can", "12a4", "Garson", users::CodeFormText, Focus::Code},
        {"Can", "0123", "Garson", users::CodeFormText, Focus::Code},
        {"Can", "0", "Garson", users::CodeFormText, Focus::Code},
        {"Can", "1234567890123456789", "Garson", users::CodeFormText, Focus::Code},
        // A user of this name, before a user of this code.
        {"Ayşe Kasiyer", "2222", "Kasiyer", nameExists, Focus::Name},
        {" Ayşe Kasiyer", "5678", "Garson", nameExists, Focus::Name},
        // A user of this code, before a cash box of this name.
        {"Bar Kasası", "1111", "Garson", users::CodeExistsText, Focus::Code},
        {"Can", " 3333 ", "Garson", users::CodeExistsText, Focus::Code},
        // A cash box of this name refuses every role.
        {"Bar Kasası", "5678", "Garson", users::CashBoxNameText, Focus::None},
        {"Bar Kasası", "5678", "Kasiyer", users::CashBoxNameText, Focus::None},
    };
    // The counts are taken once and compared after each case, so a refused add that still wrote a
    // row is reported under its own case.
    const qint64 users0 = usersCount(), boxes0 = boxesCount();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.code + " / " + c.role);
        const auto refusal =
            users::addUser(db(), QString::fromUtf8(c.name), QString::fromLatin1(c.code), QString::fromLatin1(c.role));
        // This has to be an ASSERT, since the lines below read through the optional, which is
        // undefined when it is empty.
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->text, c.text);
        EXPECT_EQ(refusal->focus, c.focus);
        // The refusal never shows the code.
        if (QString::fromLatin1(c.code).trimmed().size() > 1) {
            // Codes of one character or none are left out: an empty string is contained in every
            // text, and a single digit could occur in a message by chance.
            EXPECT_FALSE(refusal->text.contains(QString::fromLatin1(c.code).trimmed()));
        }
        EXPECT_EQ(usersCount(), users0);
        EXPECT_EQ(boxesCount(), boxes0);
    }
}

TEST_F(UsersTest, NewUserHasNoRightAndOnlyACashierGetsABox) {
    const qint64 boxes0 = boxesCount();
    struct Case {
        const char *name;
        const char *code;
        const char *role;
        bool box;
    };
    // The cases share one database, so each needs a name and a code of its own. An empty role is
    // accepted as well and is stored as it is.
    const Case cases[] = {
        {"Ali", "1234", "Kasiyer", true},
        {"admin", "5678", "Garson", false}, // only "ADMIN" is reserved
        {"Nur", "987654321098765432", "Admin", false},
        {"Ece", "777", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty optional means that the user was added; a refusal would convert to true and end
        // the test here.
        ASSERT_FALSE(
            users::addUser(db(), QString::fromUtf8(c.name), QString::fromLatin1(c.code), QString::fromLatin1(c.role)));
        // The right columns are added up in SQL, so with the others at 0 a single right set to 1
        // makes the sum 1 and fails the check.
        const QList<QSqlRecord> rows =
            db().rows("SELECT pwd, bolum, yonetim + ind + servis + htrans + iade + uikram + fdegis + hesap + cari + "
                      "utrans + odenmez FROM Q_userkontrol WHERE username = ?",
                      {QString::fromUtf8(c.name)});
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].value(0).toString(), QString::fromLatin1(c.code));
        EXPECT_EQ(rows[0].value(1).toString(), QString::fromLatin1(c.role));
        EXPECT_EQ(rows[0].value(2).toInt(), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Q_Kasa WHERE KASAADI = ? AND ACIKLAMA = 'Kasiyer'",
                        {QString::fromUtf8(c.name)}),
                  c.box ? 1 : 0);
    }
    // Of the four users just Ali brings a box. The total also catches a box written under another
    // name or description, which the count inside the loop would miss.
    EXPECT_EQ(boxesCount(), boxes0 + 1);
    // Stored trimmed: the name is found as typed without its blanks.
    ASSERT_FALSE(users::addUser(db(), QStringLiteral("  Deniz "), QStringLiteral(" 4321 "), users::Garson));
    // The code is trimmed like the name: " 4321 " is stored as 4321.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_userkontrol WHERE username = 'Deniz' AND pwd = '4321'"), 1);
}

TEST_F(UsersTest, DeleteTakesTheFormRightsAndLeavesTheCashBook) {
    ASSERT_FALSE(users::addUser(db(), QStringLiteral("Ali"), QStringLiteral("1234"), users::Kasiyer));
    db().exec("INSERT INTO Q_Kasa_Detay (HESADI, Alacak) VALUES ('Ali', 50)");
    // Ali gets two rows, so a delete that removed just one of them would be noticed.
    for (int id : {1, 2})
        db().exec("INSERT INTO Q_frm (PR_ID, PR_NAME, PR_INFO, YAZ) VALUES (?, 'ayarlar_frm', 'Ali', 1)", {id});
    // This row belongs to another user through PR_INFO and must survive: of the three rows exactly
    // one is left after the delete.
    db().exec("INSERT INTO Q_frm (PR_ID, PR_NAME, PR_INFO, YAZ) VALUES (3, 'ayarlar_frm', 'Veli Garson', 1)");

    const users::Deleted deleted = users::deleteUser(db(), QStringLiteral("Ali"));
    EXPECT_EQ(deleted.users, 1);
    EXPECT_TRUE(deleted.formRights);
    EXPECT_FALSE(autoNo("Ali").isValid());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_frm"), 1);
    // The cash box and its entries are found by the user's name, not by the deleted row, and both
    // stay in place.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_Kasa WHERE KASAADI = 'Ali'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_Kasa_Detay WHERE HESADI = 'Ali'"), 1);

    // A user without form rights; a name nobody has; no name at all, even where a nameless user exists.
    EXPECT_FALSE(users::deleteUser(db(), QStringLiteral("Ali Garson")).formRights);
    EXPECT_EQ(users::deleteUser(db(), QStringLiteral("Yok")).users, 0);
    // The nameless user is inserted by SQL because addUser refuses an empty name. Trimming "  "
    // gives the empty string, which would match this row if deleteUser did not stop first.
    db().exec("INSERT INTO Q_userkontrol (username, pwd) VALUES ('', '8888')");
    // Counted after the deletes and the insert above, so the comparison covers the blank name
    // alone.
    const qint64 before = usersCount();
    EXPECT_EQ(users::deleteUser(db(), QStringLiteral("  ")).users, 0);
    EXPECT_EQ(usersCount(), before);
}

// The user is identified by auto_no so that the user's own code does not count as a duplicate.
// "1111" is refused in the add test because Ayşe Kasiyer has it, yet it is accepted here for her
// own row.
TEST_F(UsersTest, CodeChangedInTheListIsCheckedAgainstTheOthers) {
    const QVariant ayse = autoNo("Ayşe Kasiyer");
    struct Case {
        const char *code;
        std::optional<QString> refusal;
    };
    // Outer blanks are dropped before the comparison, so " 2222" is a duplicate, while the blank
    // inside "12 4" stays and breaks the form. A refusal here is a text alone, without the entry
    // to focus that addUser gives.
    const Case cases[] = {
        {"2222", users::CodeExistsText}, {" 2222", users::CodeExistsText}, {"", users::NoCodeText},
        {"12 4", users::CodeFormText},   {"0999", users::CodeFormText},    {"1111", std::nullopt},
        {"5151", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(users::codeChangeRefusal(db(), ayse, QString::fromLatin1(c.code)), c.refusal);
    }
    // The database refuses a duplicate whatever writes it.
    EXPECT_THROW(db().exec("UPDATE Q_userkontrol SET pwd = '2222' WHERE auto_no = ?", {ayse}), DbError);
}
