/*
 * Builds the table editors for products, groups, their options and menu components, and answers
 * the lookups their window needs. Each editor names its table, key, fields and the column values
 * its rows are bound to, such as URUN 1 for sold products. Two editors also carry a hook that runs
 * before a write: it can change the values or refuse the write by throwing. The hooks and lookups
 * go through the catalogue's own database reference, so the catalogue must outlive the editors
 * that carry hooks.
 */
#include "products.h"

#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/numbers.h"
#include "platform/clock.h"

#include <QSqlRecord>

#include <cmath>

namespace molvet {

namespace {

using K = EditField::Kind;

EditField text(const char *name, const QString &caption, int width, bool trim = false) {
    return {QString::fromLatin1(name), caption, K::Text, width, false, trim};
}
EditField number(const char *name, const QString &caption) {
    return {QString::fromLatin1(name), caption, K::Number};
}
EditField flag(const char *name, const QString &caption) {
    return {QString::fromLatin1(name), caption, K::Flag};
}

// Returns the first column of each row as text, in the query's order; a NULL becomes an empty
// text.
QStringList column(Db &db, const QString &sql) {
    QStringList out;
    for (const QSqlRecord &r : db.rows(sql))
        out << r.value(0).toString();
    return out;
}

// The letters that tell apart products made in one second (the stamp has 19 of the code's 20 characters).
const QString kSecondLetters = QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

} // namespace

std::shared_ptr<TableEditor> ProductCatalogue::products() {
    auto editor = std::make_shared<TableEditor>(
        m_db, QStringLiteral("Q_ITEMS"), QStringLiteral("URUN_ID"),
        QList<EditField>{
            text("ADI", QStringLiteral("Ürün Adı"), 100),
            text("GRUP", QStringLiteral("Grup"), 30),
            amountField(QStringLiteral("SFIYAT"), QStringLiteral("Fiyat1")),
            number("KDV", QStringLiteral("Kdv")),
            text("DEPARTMENT", QStringLiteral("Departman Y.Kasa"), 20, true),
            text("BIRIM", QStringLiteral("Birim"), 20),
            text("ACIKLAMA", QStringLiteral("Açıklama"), 100),
            number("BGNSAT", QStringLiteral("Günlük Satış Miktarı")),
            number("SATNO", QStringLiteral("Hızlı Satış Nosu")),
            flag("terazi", QStringLiteral("Terazi Entg.")),
            flag("secenek", QStringLiteral("Secenek Zorunlu")),
            amountField(QStringLiteral("sfiyat2"), QStringLiteral("Fiyat2")),
            amountField(QStringLiteral("sfiyat3"), QStringLiteral("Fiyat3")),
            amountField(QStringLiteral("sfiyat4"), QStringLiteral("Fiyat4")),
            text("BARKOD", QStringLiteral("Barkod"), 50),
            flag("satis_dur", QStringLiteral("Satışı Durdur")),
            flag("fixmenu", QStringLiteral("Fix Menu / Bedelsiz")),
            text("KODU", QStringLiteral("Kodu"), 20),
            text("receno", QStringLiteral("Reçete No"), 20),
        },
        TableEditor::Options{{{QStringLiteral("URUN"), 1}}, QStringLiteral("URUN_ID"), true});
    // The hook holds a plain pointer to its editor: a shared pointer kept inside the editor's own
    // hook would keep the editor alive for ever.
    TableEditor *self = editor.get();
    // A missing key means a new row. The VAT check runs first for new and changed rows alike, then
    // the code columns are set or taken out.
    editor->setBeforeWrite([this, self](QVariantMap &values, const std::optional<QVariant> &key) {
        const QString dep = QStringLiteral("DEPARTMENT"), kdv = QStringLiteral("KDV");
        QString department;
        double rate = 0;
        if (key) {
            // Only the changed columns come; the check reads the stored ones for the rest.
            const QList<QSqlRecord> stored =
                m_db.rows(QStringLiteral("SELECT DEPARTMENT, KDV FROM Q_ITEMS WHERE URUN_ID = ?"), {*key});
            // If only KDV is changed to 20, the department still comes from the stored row, and
            // the pair is checked together. A row that is gone leaves an empty department, which
            // passes the check.
            if (!stored.isEmpty()) {
                department = stored.first().value(0).toString();
                rate = stored.first().value(1).toDouble();
            }
        }
        if (values.contains(dep))
            department = values.value(dep).toString();
        // The value goes through the editor's own conversion for KDV before it is compared as a
        // number.
        if (values.contains(kdv))
            rate = self->convert(kdv, values.value(kdv)).toDouble();
        // The refusal comes before the lock, so a refused new product neither locks the table nor
        // looks for a code.
        if (const auto refusal = vatRefusal(department, rate))
            throw EditRefused(*refusal);
        if (!key) {
            // The lock must come before the search: otherwise two writers could both find the same
            // code free.
            m_db.dialect().lockTable(m_db, QStringLiteral("Q_ITEMS"));
            const QString code = freeProductCode(Clock::now());
            // Whatever was given for the two columns is replaced, so code and recipe number start
            // out equal.
            values[QStringLiteral("KODU")] = code;
            values[QStringLiteral("receno")] = code;
        } else {
            // The code is the product's key for its options, recipes and order lines: it stays.
            values.remove(QStringLiteral("KODU"));
            // The recipe number was set from the code at creation and is kept on later writes in
            // the same way.
            values.remove(QStringLiteral("receno"));
        }
    });
    return editor;
}

// The options are tied to the product by its code, not by URUN_ID, so the caller has to look the
// code up first.
std::shared_ptr<TableEditor> ProductCatalogue::productOptions(const QString &productCode) {
    return std::make_shared<TableEditor>(
        m_db, QStringLiteral("Q_ITEMS_DETAYX"), QStringLiteral("O_ID"),
        QList<EditField>{text("DETAY", QStringLiteral("DETAY"), 200),
                         amountField(QStringLiteral("FIYAT"), QStringLiteral("FIYAT"))},
        TableEditor::Options{{{QStringLiteral("receno"), productCode}}, QStringLiteral("O_ID"), true});
}

// STOK 0 keeps the stock groups out of this list. The picture is a field of bytes here, while
// setGroupPicture writes it directly.
std::shared_ptr<TableEditor> ProductCatalogue::groups() {
    return std::make_shared<TableEditor>(
        m_db, QStringLiteral("Q_Grups"), QStringLiteral("GRUP_ID"),
        QList<EditField>{
            {QStringLiteral("GRUP"), QStringLiteral("Grup"), K::Text, 30, true, true},
            text("CATEGORY", QStringLiteral("Kategori"), 20),
            flag("xchol", QStringLiteral("Alkol")),
            text("fatura", QStringLiteral("Fatura/Kasa"), 20),
            {QStringLiteral("resim"), QStringLiteral("Resim"), K::Bytes},
        },
        TableEditor::Options{{{QStringLiteral("STOK"), 0}}, QStringLiteral("GRUP_ID"), true});
}

// The rows are tied to the group by its name, held in their ADI column, and not by GRUP_ID.
std::shared_ptr<TableEditor> ProductCatalogue::groupOptions(const QString &group) {
    return std::make_shared<TableEditor>(
        m_db, QStringLiteral("Q_ITEMS_ORTAK"), QStringLiteral("O_ID"),
        QList<EditField>{text("OZELLIK", QStringLiteral("OZELLIK"), 50),
                         amountField(QStringLiteral("FIYAT"), QStringLiteral("FIYAT"))},
        TableEditor::Options{{{QStringLiteral("ADI"), group}}, QStringLiteral("O_ID"), true});
}

std::shared_ptr<TableEditor> ProductCatalogue::menuComponents() {
    auto editor = std::make_shared<TableEditor>(m_db, QStringLiteral("Q_Items_D_Urun"), QStringLiteral("MD_ID"),
                                                QList<EditField>{text("GRUP", QStringLiteral("GRUP"), 30),
                                                                 text("ADI", QStringLiteral("ADI"), 100),
                                                                 text("KODU", QStringLiteral("KODU"), 20)},
                                                TableEditor::Options{{}, QStringLiteral("MD_ID"), true});
    editor->setBeforeWrite([this](QVariantMap &values, const std::optional<QVariant> &) {
        const QString adi = QStringLiteral("ADI");
        // A write that leaves the name alone does not look the code up again.
        if (!values.contains(adi))
            return;
        // The component is sold as the product of its name; a name of no product has no code, so a
        // renamed component never keeps the code of the product it named before.
        const QVariant code =
            m_db.scalar(QStringLiteral("SELECT KODU FROM Q_ITEMS WHERE URUN = 1 AND ADI = ? ORDER BY URUN_ID"),
                        {values.value(adi)});
        values[QStringLiteral("KODU")] = code.isValid() ? code.toString() : QString();
    });
    return editor;
}

QString ProductCatalogue::productCode(const QVariant &productKey) {
    return m_db.scalar(QStringLiteral("SELECT KODU FROM Q_ITEMS WHERE URUN_ID = ?"), {productKey}).toString();
}

QString ProductCatalogue::groupName(const QVariant &groupKey) {
    return m_db.scalar(QStringLiteral("SELECT GRUP FROM Q_Grups WHERE GRUP_ID = ?"), {groupKey}).toString();
}

// This writes past the groups' editor, so a grid that already shows the group has to be loaded
// again to show the change.
void ProductCatalogue::setGroupPicture(const QVariant &groupKey, const QByteArray &picture) {
    m_db.exec(QStringLiteral("UPDATE Q_Grups SET resim = ? WHERE GRUP_ID = ?"),
              {picture.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(picture), groupKey});
}

// A group without a picture and a group that is gone both give empty bytes.
QByteArray ProductCatalogue::groupPicture(const QVariant &groupKey) {
    return m_db.scalar(QStringLiteral("SELECT resim FROM Q_Grups WHERE GRUP_ID = ?"), {groupKey}).toByteArray();
}

// The same STOK filter as in groups(), so the names offered are those of the groups edited there.
QStringList ProductCatalogue::groupNames() {
    return column(m_db, QStringLiteral("SELECT GRUP FROM Q_Grups WHERE STOK = 0 ORDER BY GRUP"));
}

QStringList ProductCatalogue::categories() {
    return column(m_db, QStringLiteral("SELECT DISTINCT CATEGORY FROM Q_CATEGORY ORDER BY CATEGORY"));
}

QStringList ProductCatalogue::registerDepartments() {
    QStringList out;
    // The blanks are cut here as in vatRefusal, so a name picked from this list matches its
    // register row there.
    for (const QString &d : column(m_db, QStringLiteral("SELECT DEPARTMENT FROM Q_yazarkasa_dep ORDER BY ID_B")))
        out << d.trimmed();
    return out;
}

QStringList ProductCatalogue::productNames() {
    return column(m_db, QStringLiteral("SELECT DISTINCT ADI FROM Q_ITEMS WHERE URUN = 1 ORDER BY ADI"));
}

// The first register row with the department's name decides. If its rate is 10, a product with 10
// passes and one with 20 gets the refusal text; later rows of the same name are not looked at.
std::optional<QString> ProductCatalogue::vatRefusal(const QString &department, double kdv) {
    const QString name = department.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    // The register's names may be padded: they are compared without their blanks.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT DEPARTMENT, kdv FROM Q_yazarkasa_dep ORDER BY ID_B"))) {
        if (r.value(0).toString().trimmed() != name)
            continue;
        // The rates are doubles, so a difference up to 1e-9 counts as equal.
        if (std::abs(r.value(1).toDouble() - kdv) > 1e-9)
            return KdvOranlariFarkli;
        return std::nullopt;
    }
    return std::nullopt;
}

QString ProductCatalogue::freeProductCode(const QDateTime &at) {
    const auto taken = [this](const QString &code) {
        // The count has no URUN filter, so a code held by any row of Q_ITEMS is taken, not just
        // one of a sold product.
        return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Q_ITEMS WHERE KODU = ?"), {code}).toLongLong() > 0;
    };
    // Each second offers 36 codes: the bare stamp and 35 with a letter. If the stamp ending in
    // 14:07:09 is taken, the next tries end in 14:07:091 and 14:07:092; after the Z comes
    // 14:07:10. The loop ends at the first free code.
    for (int second = 0;; ++second) {
        // addSecs carries into the minute, the hour and the day, so the stamp stays a real time.
        const QString stamp = at.addSecs(second).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        if (!taken(stamp))
            return stamp;
        for (const QChar letter : kSecondLetters) {
            const QString code = stamp + letter;
            if (!taken(code))
                return code;
        }
    }
}

} // namespace molvet
