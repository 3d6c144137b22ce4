#pragma once

// The adjustments of the current table's bill: a line's new unit price, the service and the discount
// by amount or percentage, the covers and the cover price, and an item put on the house. Each
// operation is one transaction that first locks the table's header row (then the lines), writes the
// header and the line relatively to what they hold, leaves its audit row and runs the totals
// recomputation. No widgets: the main window asks the questions and refreshes its panel afterwards.

#include "app/data/table_header.h"
#include "app/data/table_ref.h"
#include "app/handoff_values.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace molvet {

class Db;

namespace adjust {
// The audit reasons.
inline const QString PriceReason = QStringLiteral("Fiyat Değişim");
inline const QString ServiceReason = QStringLiteral("Servis");
inline const QString DiscountPercentReason = QStringLiteral("indirim yüzde");
inline const QString DiscountAmountReason = QStringLiteral("Indirim Tut.");
inline const QString DiscountRemovedReason = QStringLiteral("indirim geri");
inline const QString OnTheHouseReason = QStringLiteral("Ikram işlendi");
// The name prefix of a line on the house.
inline const QString OnTheHouse = QStringLiteral("IKRAM");
} // namespace adjust

enum class AdjustmentKind { Amount, Percent };

// The table an adjustment works on and what its audit row names.
struct AdjustmentRequest {
    TableRef table;
    double bill = 0;      // the table's bill number
    QString operatorName; // the operator the audit row names
    AuditLogValues log;   // the audit hand-off values as they stand; they keep their value between operations
};

// What an adjustment changed besides the tables.
struct AdjustmentResult {
    bool changed = false;              // the operation wrote (for the operations that can refuse)
    std::optional<TableHeader> header; // the header as locked before the change, when it was read
    std::optional<AuditLogValues> log; // the audit hand-off values after the operation, when it set them
    std::optional<QDate> logDay;       // the day of the audit row, when one was written by the audit writer
};

class BillAdjustments {
public:
    // Works on the request's table. recompute is the totals recomputation of that table; it runs inside
    // the operation's transaction. Without one, Totals recomputes.
    BillAdjustments(Db &db, AdjustmentRequest request, std::function<void()> recompute = {});

    // The line (QD_ID) of the current table gets the unit price and the total quantity × price; the
    // header's total and amount due move by the difference. Nothing changes (not changed) when the price
    // is not above 0, equals the line's total, leaves the line's total as it is, or would bring the
    // table's total or amount due to 0 or below.
    AdjustmentResult changePrice(qint64 line, double price);

    // The service entered as an amount (manser) or a percentage (servpercent); 0 removes it.
    AdjustmentResult setService(AdjustmentKind kind, double value);

    // The discount as a percentage (indpercent, with its amount rounded half up in indtotal) or an amount
    // (manindyuz), authorised by authoriser, who becomes the table's discount giver; 0 removes both kinds
    // and the discount giver.
    AdjustmentResult setDiscount(AdjustmentKind kind, double value, const QString &authoriser);

    // The covers: the cover charge becomes the hall's cover price (the table's own when the hall's is 0)
    // times covers, and the amount due follows it. No audit row and no recomputation; the bill stays
    // printed. Not changed when the covers are not above 0.
    AdjustmentResult setCovers(double covers);

    // The table's own cover price: the cover charge becomes covers (as shown) × price. The bill stays
    // printed.
    AdjustmentResult setCoverPrice(double price, double covers);

    // The line (QD_ID) is put on the house: its name gets the prefix "IKRAM ", its price and total
    // become 0, and the header's total and amount due lose its total. Nothing changes (not changed) when
    // the line is already on the house or its total exceeds the amount due.
    AdjustmentResult putOnTheHouse(qint64 line);

private:
    void lockHeader();
    void recompute();
    // The audit row of an operation on the header h, its hand-off values kept in result.
    void writeLog(AdjustmentResult &result, const TableHeader &h, const QString &reason, const QString &item,
                  const QString &detail, double quantity);

    Db &m_db;
    AdjustmentRequest m_request;
    std::function<void()> m_recompute;
};

} // namespace molvet
