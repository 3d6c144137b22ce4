#include "rate_rows.h"

namespace molvet {

std::shared_ptr<TableEditor> rateEditor(Db &db) {
    using K = EditField::Kind;
    auto editor = std::make_shared<TableEditor>(
        db, QStringLiteral("kur"), QStringLiteral("auto_no"),
        QList<EditField>{
            {QStringLiteral("kurdate"), QStringLiteral("Tarih"), K::Day, 0, true},
            {QStringLiteral("kisa"), QStringLiteral("Döviz Adı"), K::Text, 10, true, true},
            {QStringLiteral("tlal"), QStringLiteral("Alış Fiyatı"), K::Number},
            {QStringLiteral("tlsat"), QStringLiteral("Satış Fiyatı"), K::Number},
        },
        TableEditor::Options{{}, QStringLiteral("kurdate, kisa, auto_no"), true});
    editor->setBeforeWrite([](QVariantMap &values, const std::optional<QVariant> &) {
        if (values.contains(QStringLiteral("kisa")))
            values[QStringLiteral("kisa")] = values.value(QStringLiteral("kisa")).toString().trimmed().toUpper();
    });
    return editor;
}

} // namespace molvet
