/*
 * Supplies the editors behind the two lists of the user window, and the table of right switches
 * from which the user list's editor draws its flag fields. A code changed in the user list passes
 * through a hook before the row is written, and a refusal leaves that hook as an EditRefused
 * exception.
 */
#include "users.h"

#include "app/db/table_editor.h"

namespace molvet::users {

namespace {

// The value of a field in a row's values, whatever the letter case of its name.
std::optional<QVariant> valueOf(const QVariantMap &values, const QString &field) {
    // QVariantMap looks keys up case-sensitively, so the entries are walked instead: a key "PWD"
    // answers for "pwd".
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key().compare(field, Qt::CaseInsensitive) == 0)
            return it.value();
    return std::nullopt;
}

} // namespace

const QList<RightColumn> &rightColumns() {
    // Static, so the returned reference stays valid after the call.
    static const QList<RightColumn> columns = {
        {"yonetim", "Yonetim"}, {"iade", "iade"},      {"htrans", "H.Transfer"},
        {"uikram", "U.Ikram"},  {"fdegis", "F.Degis"}, {"ind", "Ind"},
        {"servis", "Servis"},   {"hesap", "Hesap"},    {"cari", "Cari Kasa Yetki"},
    };
    return columns;
}

std::shared_ptr<TableEditor> userListEditor(Db &db) {
    using Kind = EditField::Kind;
    QList<EditField> fields = {
        {QStringLiteral("username"), QStringLiteral("Kullanıcı Adı"), Kind::Text, NameWidth},
        {QStringLiteral("bolum"), QStringLiteral("Görevi"), Kind::Text, 50},
        {QStringLiteral("pwd"), QStringLiteral("Kodu"), Kind::Text, CodeDigits, true, true},
    };
    for (const RightColumn &r : rightColumns())
        fields.append({QString::fromLatin1(r.field), QString::fromUtf8(r.caption), Kind::Flag});
    auto editor = std::make_shared<TableEditor>(db, QStringLiteral("Q_userkontrol"), QStringLiteral("auto_no"), fields,
                                                TableEditor::Options{{}, QStringLiteral("username, auto_no"), true});
    // The hook keeps a reference to db, so the Db must outlive the editor.
    editor->setBeforeWrite([&db](QVariantMap &values, const std::optional<QVariant> &key) {
        // The list adds no users; it changes codes and switches of the users it shows.
        if (!key)
            throw EditRefused(NoCodeText);
        // A write that carries no pwd, such as one of a right switch alone, skips the code check.
        if (const auto code = valueOf(values, QStringLiteral("pwd")))
            if (const auto refusal = codeChangeRefusal(db, *key, code->toString()))
                throw EditRefused(*refusal);
    });
    return editor;
}

std::shared_ptr<TableEditor> serviceStaffEditor(Db &db) {
    return std::make_shared<TableEditor>(
        db, QStringLiteral("Q_U_Arac"), QStringLiteral("Q_UID"),
        QList<EditField>{{QStringLiteral("ARACNO"), QStringLiteral("Personel"), EditField::Kind::Text, 50}},
        TableEditor::Options{{}, QStringLiteral("Q_UID"), true});
}

} // namespace molvet::users
