/*
 * Adds and deletes users and checks a code changed in the user list. Each check that depends on
 * stored rows is a query made after holdUsers, inside the same transaction as the write it guards,
 * so two terminals cannot both pass it with the same name or code. Refusals are returned as
 * values, not thrown.
 */
#include "users.h"

#include "app/db/db.h"
#include "app/db/dialect.h"

#include <QRegularExpression>

namespace molvet::users {

namespace {

const QString UsersTable = QStringLiteral("Q_userkontrol");

// Holds the users table against other writers until the transaction ends, so that the checks of a
// name or a code and the write that follows see the same users on every terminal.
void holdUsers(Db &db) {
    // A table lock lasts no longer than its transaction, so outside one it would protect nothing.
    if (db.inTransaction())
        db.dialect().lockTable(db, UsersTable);
}

bool exists(Db &db, const QString &sql, const QVariantList &values) {
    // The queries select the constant 1, so an invalid value can only mean that no row matched.
    return db.scalar(sql, values).isValid();
}

} // namespace

std::optional<Refusal> addUser(Db &db, const QString &nameEntry, const QString &codeEntry, const QString &role) {
    const QString name = nameEntry.trimmed();
    const QString code = codeEntry.trimmed();
    if (name.isEmpty())
        return Refusal{NoNameText, Focus::Name};
    if (name == ReservedName)
        return Refusal{ReservedNameText, Focus::Name};
    if (code.isEmpty())
        return Refusal{NoCodeText, Focus::Code};
    if (const auto form = codeFormRefusal(code))
        return Refusal{*form, Focus::Code};

    // Filled from inside the lambda by reference; a return there ends only the lambda, before
    // anything is written.
    std::optional<Refusal> refusal;
    db.transaction([&] {
        holdUsers(db);
        if (exists(db, QStringLiteral("SELECT 1 FROM Q_userkontrol WHERE username = ?"), {name})) {
            refusal = Refusal{name + NameExistsSuffix, Focus::Name};
            return;
        }
        if (exists(db, QStringLiteral("SELECT 1 FROM Q_userkontrol WHERE pwd = ?"), {code})) {
            refusal = Refusal{CodeExistsText, Focus::Code};
            return;
        }
        // Checked for every role, not just for a cashier.
        if (exists(db, QStringLiteral("SELECT 1 FROM Q_Kasa WHERE KASAADI = ?"), {name})) {
            refusal = Refusal{CashBoxNameText, Focus::None};
            return;
        }
        db.exec(QStringLiteral("INSERT INTO Q_userkontrol (username, pwd, bolum, yonetim, ind, servis, htrans, iade, "
                               "uikram, fdegis, hesap, cari, utrans, odenmez) "
                               "VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
                {name, code, role});
        if (role == Kasiyer)
            db.exec(QStringLiteral("INSERT INTO Q_Kasa (KASAADI, ACIKLAMA) VALUES (?, ?)"), {name, CashBoxNote});
    });
    return refusal;
}

Deleted deleteUser(Db &db, const QString &nameEntry) {
    const QString name = nameEntry.trimmed();
    Deleted done;
    if (name.isEmpty())
        return done;
    db.transaction([&] {
        done.users = db.exec(QStringLiteral("DELETE FROM Q_userkontrol WHERE username = ?"), {name}).numRowsAffected();
        // Looked up before the delete so that the result can tell whether there were form rights.
        if (exists(db, QStringLiteral("SELECT 1 FROM Q_frm WHERE PR_INFO = ?"), {name})) {
            db.exec(QStringLiteral("DELETE FROM Q_frm WHERE PR_INFO = ?"), {name});
            done.formRights = true;
        }
    });
    return done;
}

std::optional<QString> codeChangeRefusal(Db &db, const QVariant &autoNo, const QString &codeEntry) {
    const QString code = codeEntry.trimmed();
    if (code.isEmpty())
        return NoCodeText;
    if (const auto form = codeFormRefusal(code))
        return form;
    holdUsers(db);
    // The user's own row is left out: user 7 may keep code 123, while user 8 is refused it.
    if (exists(db, QStringLiteral("SELECT 1 FROM Q_userkontrol WHERE pwd = ? AND auto_no <> ?"),
               {code, autoNo.toLongLong()}))
        return CodeExistsText;
    return std::nullopt;
}

} // namespace molvet::users
