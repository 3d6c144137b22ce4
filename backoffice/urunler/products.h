#pragma once
// The master data of the products window: sold products and their options, product groups and their
// common options, menu components. Each is a TableEditor over its table; the hooks hold the window's
// checks, so the window and the tests write through the same rules.
#include "app/db/table_editor.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace molvet {

class Db;

// A product whose VAT rate differs from the rate of its register department.
inline const QString KdvOranlariFarkli = QStringLiteral("KDV ORANLARI FARKLI");

class ProductCatalogue {
public:
    explicit ProductCatalogue(Db &db) : m_db(db) {}

    // Sold products (URUN 1), key URUN_ID. A new product gets a code of its creation time that no
    // other product holds (chosen under the table's lock) and the same text as its recipe number; a
    // product whose register department has another VAT rate is refused with KdvOranlariFarkli.
    std::shared_ptr<TableEditor> products();
    // Options of one product (receno = its code); a new option takes that code.
    std::shared_ptr<TableEditor> productOptions(const QString &productCode);
    // Product groups (STOK 0), key GRUP_ID.
    std::shared_ptr<TableEditor> groups();
    // Options common to one group (ADI = the group's name); a new option takes that name.
    std::shared_ptr<TableEditor> groupOptions(const QString &group);
    // Every menu component; its product code follows the product of its name (empty when none).
    std::shared_ptr<TableEditor> menuComponents();

    // The product code of a product row, empty when the row is gone.
    QString productCode(const QVariant &productKey);
    // The name of a group row, empty when the row is gone.
    QString groupName(const QVariant &groupKey);
    // Stores a group's picture at once (empty bytes clear it).
    void setGroupPicture(const QVariant &groupKey, const QByteArray &picture);
    QByteArray groupPicture(const QVariant &groupKey);

    // Lists of values of the lookup columns.
    QStringList groupNames();
    QStringList categories();
    QStringList registerDepartments();
    QStringList productNames();

    // The refusal of a product's rate and register department (nullopt: it may be saved). An empty
    // department, or one that is not a register department, saves whatever the rate.
    std::optional<QString> vatRefusal(const QString &department, double kdv);

    // A product code of the moment `at` that no product holds: the time stamp "dd.MM.yyyy HH:mm:ss",
    // then the stamp with one more letter, then the next seconds. Call it inside the write's
    // transaction with Q_ITEMS locked.
    QString freeProductCode(const QDateTime &at);

private:
    Db &m_db;
};

} // namespace molvet
