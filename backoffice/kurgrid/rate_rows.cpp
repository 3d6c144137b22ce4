/*
 * Sets up the table editor for the exchange rates in kur, with its four fields, its sort order and
 * a hook that tidies the currency code and checks both rates before a row is written.
 */
#include "rate_rows.h"

#include <utility>

namespace molvet {

std::shared_ptr<TableEditor> rateEditor(Db &db) {
    using K = EditField::Kind;
    auto editor = std::make_shared<TableEditor>(
        db, QStringLiteral("kur"), QStringLiteral("auto_no"),
        QList<EditField>{
            {QStringLiteral("kurdate"), QStringLiteral("Tarih"), K::Day, 0, true},
            {QStringLiteral("kisa"), QStringLiteral("Döviz Adı"), K::Text, 10, true, true},
            {QStringLiteral("tlal"), QStringLiteral("Alış Fiyatı"), K::Number, 0, true},
            {QStringLiteral("tlsat"), QStringLiteral("Satış Fiyatı"), K::Number, 0, true},
        },
        TableEditor::Options{{}, QStringLiteral("kurdate, kisa, auto_no"), true});
    // The hook gets the values by reference, so the code it rewrites, such as " eur " to "EUR", is
    // what goes on to be stored.
    editor->setBeforeWrite([](QVariantMap &values, const std::optional<QVariant> &) {
        if (values.contains(QStringLiteral("kisa")))
            values[QStringLiteral("kisa")] = values.value(QStringLiteral("kisa")).toString().trimmed().toUpper();
        // A bill or an exchange divides by the rate: one of 0 or below is never stored.
        for (const auto &[column, caption] : {std::pair{"tlal", "Alış Fiyatı"}, std::pair{"tlsat", "Satış Fiyatı"}}) {
            // A rate missing from the values is not checked. Text that is no number converts to 0
            // and is refused, and the negated test also catches NaN.
            const auto rate = values.constFind(QString::fromLatin1(column));
            if (rate != values.constEnd() && !(rate->toDouble() > 0))
                throw EditRefused(QStringLiteral("'%1' sıfırdan büyük olmalıdır").arg(QString::fromUtf8(caption)));
        }
    });
    return editor;
}

} // namespace molvet
