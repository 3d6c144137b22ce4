#pragma once

// The payment lines of a table being paid (Q_sanal): written afresh when the payment window is shown,
// one per payment type offered at the till, in the types' order; the amounts the cashier spreads the
// amount due over; dropped when the window is left without a close.

#include "app/data/table_ref.h"
#include "payment/close/closing.h"

#include <QList>
#include <QString>

#include <optional>

namespace molvet {

class Db;

// The longest reason of a complimentary or unpaid close: the customer movement's Detay (110
// characters) holds the kind "ODENMEZ", two blanks and the reason; the stock movement's ack (150) holds
// the kind and the reason.
inline constexpr int ReasonLimit = 110 - 9;

// One payment line as stored: a payment type offered at the till and the amount entered for it.
struct PaymentRow {
    int sira = 0; // position, the order the types are offered in
    QString odeme;
    std::optional<double> tutar; // empty until an amount is stored

    // Something is paid in this type: an amount other than 0.
    bool hasAmount() const;
};

// A payment type offered at the till (Q_odemetipi with POS set).
struct OfferedType {
    QString odemetipi;
    QString ask_pwd; // the register's payment code
    int kasasira = 0;
};

// The payment types offered at the till, ordered by SIRA.
QList<OfferedType> offeredTypes(Db &db);

// The payment lines of one table, kept while the table is being paid.
class PaymentLines {
public:
    PaymentLines(Db &db, TableRef table) : m_db(db), m_table(std::move(table)) {}

    // Drops the table's lines and writes one empty line per offered type, in the types' order.
    void prepare();
    // The table's lines in the order they were written.
    QList<PaymentRow> rows();
    // The same as the close takes them (an amount not stored is 0).
    QList<PaymentLine> lines();
    // Stores an amount (empty: none) on the line at that position. A negative amount is refused:
    // nothing is stored and false is returned.
    bool setAmount(int sira, std::optional<double> amount);
    // The sum of the stored amounts; empty when no line has one stored.
    std::optional<double> storedSum();
    // "Kalan": the amount due less the stored amounts (the whole amount when none is stored).
    double remaining(double due);
    // Drops the table's lines.
    void drop();

private:
    Db &m_db;
    TableRef m_table;
};

} // namespace molvet
