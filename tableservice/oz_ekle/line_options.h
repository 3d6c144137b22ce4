#pragma once

#include "app/data/table_ref.h"
#include "app/handoff_values.h"

#include <QDate>
#include <QList>
#include <QString>

namespace molvet {

class Db;

// One option that can be ticked on the line being added: a group option or one of the product's own.
struct LineOption {
    QString text;
    double price = 0;
};

// A component of a set menu that can be chosen with the line.
struct MenuComponent {
    QString kodu;
    QString adi;
};

// What the ticked options add to the line: the note gets " " + each option's text, the extra price per
// unit each option's price, in list order.
struct TickedOptions {
    QString note;
    double edttop = 0;
};
TickedOptions addTickedOptions(const QString &note, double edttop, const QList<LineOption> &ticked);

// The component chooser's text when no component is chosen.
inline const QString NoMenuChoice = QStringLiteral("Menu Secim");

// The table the options window works on, the waiter taking the order, and what the audit row of an item
// put on the house names.
struct LineOptionsRequest {
    TableRef table;
    QString currentWaiter;  // the waiter taking the order
    double bill = 0;        // the table's bill number
    QString operatorName;   // the operator the audit row names
    AuditLogValues log;     // the audit hand-off values as they stand; they keep their value between operations
    double headerTotal = 0; // the table's total as its header was last read (0 when it was not)
};

// What the audit row of an item put on the house changed besides the tables.
struct LineOptionsResult {
    AuditLogValues log; // the audit hand-off values it set
    QDate logDay;       // the day of the audit row
};

// The data of the options window: what it offers, and the component line it writes on the request's table.
class LineOptions {
public:
    LineOptions(Db &db, LineOptionsRequest request) : m_db(db), m_request(std::move(request)) {}

    // The group's options, then, when productCode is not empty, the product's own options by their text.
    QList<LineOption> offered(const QString &group, const QString &productCode);
    // The menu components of the group.
    QList<MenuComponent> components(const QString &group);
    // The waiter of the table: the header's waiter, or the waiter taking the order when the header has
    // none.
    QString tableWaiter();

    // Writes the chosen component of the group as a zero-priced "BAR" line of the quantity on the table,
    // with its print-queue row, under a new line-link number. The line and the queue row carry the
    // main product's name as their note. A name that is not among the group's components (any more)
    // writes nothing; returns whether it wrote.
    bool writeMenuComponent(const QString &group, const QString &componentName, const QString &productName,
                            double quantity, const QString &waiter);

    // The audit row of an item put on the house from the options window.
    LineOptionsResult logComplimentary(const QString &productName, double quantity);

private:
    Db &m_db;
    LineOptionsRequest m_request;
};

// A number as the general number text of the program: at most 15 significant digits, no thousands
// separator, the Turkish decimal comma, no trailing zeros.
QString generalNumberText(double value);

} // namespace molvet
