#pragma once

// The adjustments of the current table's bill: a line's new unit price, the service and the discount
// by amount or percentage, the covers and the cover price, and an item put on the house. Each
// operation is one transaction that first locks the table's header row (then the lines), writes the
// header and the line relatively to what they hold, leaves its audit row and runs the totals
// recomputation. No widgets: the main window asks the questions and refreshes its panel afterwards.

#include <QString>
#include <QtGlobal>

#include <functional>

namespace molvet {

class Db;
struct Context;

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

class BillAdjustments {
public:
    // Works on the context's current table (pos_ed, masano). recompute is the totals recomputation of
    // that table; it runs inside the operation's transaction. Without one, Totals recomputes.
    BillAdjustments(Db &db, Context &ctx, std::function<void()> recompute = {});

    // The line (QD_ID) of the current table gets the unit price and the total quantity × price; the
    // header's total and amount due move by the difference. Nothing changes (false) when the price is not
    // above 0, equals the line's total, leaves the line's total as it is, or would bring the table's
    // total or amount due to 0 or below.
    bool changePrice(qint64 line, double price);

    // The service entered as an amount (manser) or a percentage (servpercent); 0 removes it.
    void setService(AdjustmentKind kind, double value);

    // The discount as a percentage (indpercent, with its amount rounded half up in indtotal) or an amount
    // (manindyuz), authorised by authoriser, who becomes the table's discount giver; 0 removes both kinds
    // and the discount giver.
    void setDiscount(AdjustmentKind kind, double value, const QString &authoriser);

    // The covers: the cover charge becomes the hall's cover price (the table's own when the hall's is 0)
    // times covers, and the amount due follows it. No audit row and no recomputation; the bill stays
    // printed. False when the covers are not above 0.
    bool setCovers(double covers);

    // The table's own cover price: the cover charge becomes covers (as shown) × price. The bill stays
    // printed.
    void setCoverPrice(double price, double covers);

    // The line (QD_ID) is put on the house: its name gets the prefix "IKRAM ", its price and total
    // become 0, and the header's total and amount due lose its total. Nothing changes (false) when the
    // line is already on the house or its total exceeds the amount due.
    bool putOnTheHouse(qint64 line);

private:
    void lockHeader();
    void recompute();

    Db &m_db;
    Context &m_ctx;
    std::function<void()> m_recompute;
};

} // namespace molvet
