// An empty code matches no one: not at the login, not in any code check, not as a hall password, even
// when a user row or a hall was stored without one (outside programs share the users table).
#include "support/test_database.h"

#include "app/login/login.h"
#include "app/rights.h"

#include <gtest/gtest.h>

using namespace molvet;

TEST(Codes, EmptyCodeNeverMatches) {
    test::TestDatabase t;
    Db &db = t.db();
    db.exec("INSERT INTO Q_userkontrol (username, pwd, bolum, yonetim, ind, servis, htrans, iade, uikram, fdegis, "
            "hesap, cari) VALUES (?, '', ?, 1, 1, 1, 1, 1, 1, 1, 1, 1)",
            {"Kodsuz", QString::fromLatin1(Login::CashierRole)});
    db.exec("INSERT INTO Q_Admin (hall_name, hall_pwd) VALUES ('Salon', '')");
    db.exec("INSERT INTO Q_userkontrol (username, pwd, bolum) VALUES (?, '8181', ?)",
            {"Kasiyer", QString::fromLatin1(Login::CashierRole)});

    for (const char *role : {"Kasiyer", "Admin", "Garson"})
        for (const QString &entry : {QString(), QStringLiteral(""), QStringLiteral(" ")}) {
            SCOPED_TRACE(role);
            SCOPED_TRACE(entry.toStdString());
            db.exec("UPDATE Q_userkontrol SET bolum = ? WHERE username = 'Kodsuz'", {role});
            EXPECT_FALSE(Login::findCashier(db, entry).has_value());
            DbCodeLookup lookup(db);
            const UserRequirement requirements[] = {
                {},
                {Right::yonetim, {}},
                {Right::ind, {}},
                {Right::iade, {}},
                {Right::hesap, {}},
                {Right::None, QStringLiteral("Admin")},
                {Right::None, QString::fromLatin1(Login::CashierRole)},
            };
            for (const UserRequirement &r : requirements)
                EXPECT_FALSE(lookup.findUser(entry, r).has_value());
            EXPECT_FALSE(lookup.hallPasswordMatches(QStringLiteral("Salon"), entry));
        }
    // A code still finds its user.
    EXPECT_EQ(Login::findCashier(db, "8181").value_or(QString()), "Kasiyer");
    EXPECT_TRUE(DbCodeLookup(db).findUser("8181", {}).has_value());
}
