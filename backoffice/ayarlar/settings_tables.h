#pragma once

#include "app/db/table_editor.h"
#include "platform/grid_column.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace molvet {

class Db;

// The settings window's tables: one editor per grid, the picking lists, the table generator, the free
// tables, the fiscal-register row and the first-line price.
namespace ayarlar {

// Texts of the window.
inline const QString WarningCaption = QStringLiteral("D I K K A T");
inline const QString TablesAddedText = QStringLiteral("Masalar Eklendi <b> OK </b>  <a href=\"\"></a>");
inline const QString RegisterDoneText = QStringLiteral("TAMAMLANDI ");
inline const QString TableBusyText =
    QStringLiteral("Masa şu an açık (hesabı var); açık bir masa burada değiştirilemez ya da silinemez.");
inline const QString HallBusyText =
    QStringLiteral("Salonda açık masa var (hesabı olan); açık masası olan bir salon silinemez.");
inline const QString RegisterModels[] = {QStringLiteral("Profilo"), QStringLiteral("Ingenico IDE 280"),
                                         QStringLiteral("Beko")};

// The editors of the grids, each over its table with the columns the page edits.
std::shared_ptr<TableEditor> hallEditor(Db &db);               // saln: Q_Admin, one row per hall
std::shared_ptr<TableEditor> menuGroupEditor(Db &db);          // mgrp: Q_Admin_Second by hall
std::shared_ptr<TableEditor> menuProductEditor(Db &db);        // urunler: sold products, SIRA only
std::shared_ptr<TableEditor> printerEditor(Db &db);            // oku: Q_Admin_Details
std::shared_ptr<TableEditor> paymentTypeEditor(Db &db);        // ode: Q_odemetipi
std::shared_ptr<TableEditor> departmentEditor(Db &db);         // depo: Q_Department
std::shared_ptr<TableEditor> favouriteEditor(Db &db);          // hitisler: sold products, ENHIT only
std::shared_ptr<TableEditor> expensePlaceEditor(Db &db);       // masraf: Q_masraflar
std::shared_ptr<TableEditor> registerDepartmentEditor(Db &db); // stogr: Q_yazarkasa_dep
std::shared_ptr<TableEditor> registerPaymentEditor(Db &db);    // odetp: the register's side of Q_odemetipi
std::shared_ptr<TableEditor> timedItemEditor(Db &db);          // oyun: Q_oyun, keyed by the product name
std::shared_ptr<TableEditor> scaleEditor(Db &db);              // terazi: Q_Terazi_par
std::shared_ptr<TableEditor> undiscountedEditor(Db &db);       // indsiz: Q_ITEMS_IND by name

// Deletes the hall of a key (its Q_Admin row), refused with EditRefused(HallBusyText) while one of its tables
// is open. The hall's tables are locked and checked in the delete's transaction, so a table another
// terminal opens meanwhile either waits for the delete or makes it refuse.
void removeHall(Db &db, const QVariant &key);

// Changes the key of a row whose key is its name (a timed item): refused when another row has the new name.
void renameKey(Db &db, const TableEditor &editor, const QString &from, const QString &to);

// The caption of a hall column in the "Pos" sheet (the column's name when it has none).
QString hallCaption(const QString &column);

// The picking lists, sorted by name.
QStringList hallNames(Db &db);       // salonbul, hname
QStringList departmentNames(Db &db); // depbul, dep
QStringList menuGroupNames(Db &db);  // grp: the groups that are not stock groups
QStringList productNames(Db &db);    // urunlersz: the sold products

// A printer path that names one of the program's own files (its database, connection, language or spool
// files): the refusal to show; empty when the path is fine.
QString printerPathRefusal(const QString &path);

// "Masa Ekle": tables "X1" … "Xn" with sira 1 … n for a hall, in one transaction. A number the hall
// already has is skipped (also one another terminal adds at the same moment), so a second run adds
// nothing. Returns how many were added.
int addTables(Db &db, const QString &hall, int count);

// The free tables of "Masa Tanımları": every hall's tables other than "0" whose subtotal is 0, by hall
// and number. A table is changed or deleted only while it is free: the statement's own condition checks
// it, so a table another terminal opened meanwhile is left as it is and EditRefused(TableBusyText) says
// so. A table is free here when its subtotal is 0, it has no waiter and no order lines.
class FreeTables {
public:
    explicit FreeTables(Db &db);

    // The list: the key Q_ID, then hall_name, Masa, sira and RNK with their captions.
    static const Dataset &list();
    // The fields the list edits, with their widths and kinds: hall_name, Masa, sira, RNK.
    const QList<EditField> &fields() const;
    // The list's rows, each value read by its column's field.
    QList<QVariantList> rows() const;
    // Converts and checks the values (width, numbers, a number the hall already has) and writes them.
    QVariant insert(const QVariantMap &values);
    void update(const QVariant &key, const QVariantMap &changed);
    void remove(const QVariant &key);

private:
    QVariantMap checked(const QVariantMap &values) const;
    void refuseDuplicate(const QVariant &key, const QVariantMap &values);

    Db &m_db;
    TableEditor m_types;
};

// The fiscal-register row (kdetay) as the page shows it.
struct RegisterSettings {
    QString model;             // KASA
    double limit = 0;          // "limit"
    bool productNames = false; // urunadyaz
};
std::optional<RegisterSettings> registerSettings(Db &db);

// "Onayla": nothing unless the model and the limit are given and the limit is not "0"; then the row
// takes the model, the limit and the product-name switch (created when there is none: from then on a
// register is configured). Returns whether it was stored.
bool confirmRegister(Db &db, const QString &model, const QString &limitText, bool productNames);

// The first-line price (Q_CONSTANT.CONSTANT), empty without a row; setFirstLinePrice creates the row when
// there is none.
std::optional<double> firstLinePrice(Db &db);
void setFirstLinePrice(Db &db, double value);

} // namespace ayarlar

} // namespace molvet
