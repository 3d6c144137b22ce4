#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace molvet {

class Db;
class TableEditor;

namespace users {

// The roles a user is given; only a "Kasiyer" logs in and gets a cash box.
inline const QString Kasiyer = QStringLiteral("Kasiyer");
inline const QString Garson = QStringLiteral("Garson");
inline const QString Admin = QStringLiteral("Admin");
inline const QStringList Roles = {Kasiyer, Garson, Admin};

// The name no user may take.
inline const QString ReservedName = QStringLiteral("ADMIN");

// The longest user name and code the entries take (Q_userkontrol.username, and the code dialog's
// 18 digits: a longer code could never be typed there).
inline constexpr int NameWidth = 50;
inline constexpr int CodeDigits = 18;

// The refusals of adding a user, in the order they are checked.
inline const QString NoNameText = QStringLiteral("Lütfen Kullanıcı Adını Boş Bırakmayınız");
inline const QString ReservedNameText = QStringLiteral("Kullanıcı Adı ADMIN OLAMAZ");
inline const QString NoCodeText = QStringLiteral("Lütfen Şifreyi Boş Bırakmayınız");
inline const QString CodeFormText =
    QStringLiteral("Kullanıcı Kodu 1 ile 18 Arası Rakamdan Oluşmalı ve 0 ile Başlamamalıdır");
inline const QString NameExistsSuffix = QStringLiteral("   İsimli Kullanıcı Zaten Mevcut (Mükerrer Kayıt)");
inline const QString CodeExistsText = QStringLiteral("Kullanıcı Kodu Zaten Mevcut (Mükerrer Kayıt)");
inline const QString CashBoxNameText = QStringLiteral("Kasa İşlemleri İçin İsim Mükrerrer");

// The delete question (after the name) and the notice that the user's form rights went with it.
inline const QString DeleteQuestionSuffix = QStringLiteral("  :İsimli Kaydı Silmek İstediğinizden Emin misiniz?");
inline const QString FormRightsDeletedText = QStringLiteral("Kullanıcı Kayıtları Silindi !!!");

// The cash box's note of a cashier's box.
inline const QString CashBoxNote = QStringLiteral("Kasiyer");

// The entry a refusal puts the focus on.
enum class Focus { None, Name, Code };

struct Refusal {
    QString text;
    Focus focus = Focus::None;
};

// The text of a code that is not 1 to 18 digits or begins with 0 (the code dialog answers "0" for
// refused and cannot take a code that begins with a single 0), or nothing when its form is right. The
// code itself never appears in the text. The installer's codes follow the same rule.
inline std::optional<QString> codeFormRefusal(const QString &code) {
    static const QRegularExpression form(QStringLiteral("^[1-9][0-9]{0,%1}$").arg(CodeDigits - 1));
    if (form.match(code).hasMatch())
        return std::nullopt;
    return CodeFormText;
}

// Adds a user: the checks in their order (name, reserved name, code, the code's form, a user of this
// name, a user of this code, a cash box of this name), then the user's row with every right off and,
// for a "Kasiyer", a cash box named after the user, in one transaction that holds the users table
// against other writers while it decides. Name and code are taken trimmed. Returns the refusal, or
// nothing when the user was added. A duplicate code is told without the code.
std::optional<Refusal> addUser(Db &db, const QString &name, const QString &code, const QString &role);

// What deleting a user did.
struct Deleted {
    int users = 0;
    bool formRights = false; // the user's Q_frm rows were there and are gone
};

// Deletes the users of this name and their form rights in one transaction; their cash box and its
// cash book stay. An empty name deletes nothing.
Deleted deleteUser(Db &db, const QString &name);

// The refusal of a code typed into the user list for the user of key auto_no: empty, not 1 to 18
// digits, or another user's. Reads under the users table's lock when called inside a transaction.
std::optional<QString> codeChangeRefusal(Db &db, const QVariant &autoNo, const QString &code);

// The editor of the user list: key auto_no, then username, bolum, pwd and the right switches in the
// list's order, ordered by username. Only pwd and the switches are written; a code is checked by
// codeChangeRefusal before it is written.
std::shared_ptr<TableEditor> userListEditor(Db &db);

// The right switches the list shows, in its order, with their captions.
struct RightColumn {
    const char *field;
    const char *caption;
};
const QList<RightColumn> &rightColumns();

// The editor of the service staff list (Q_U_Arac): key Q_UID, then ARACNO, in the order of entry.
std::shared_ptr<TableEditor> serviceStaffEditor(Db &db);

} // namespace users

} // namespace molvet
