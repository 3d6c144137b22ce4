#pragma once

#include <QString>

namespace molvet {

// What a caller hands to the audit-log writer. The values keep their value between calls: a caller
// sets every value it needs before it calls the writer.
struct AuditLogValues {
    QString LogReason;      // the operation's name ("U.Trans" and "H.Trans" also fill the transfer texts)
    QString LogItem;        // product name or a short text about the operation
    double LogQuantity = 0; // quantity or figure; callers that have none clear it
    QString LogDetail;      // free detail text
    double LogService = 0;  // the figure of the discount operations; never cleared
    double LogDiscount = 0; // set by no operation
};

// What a close hands to the fiscal-register bridge, and the bridge's answer.
struct RegisterValues {
    QString result = QStringLiteral("11"); // "12" printed or no register configured; "11" not printed
    QString paymentCode;                   // the register's payment code of a single payment
    double amount = 0;                     // the amount of that payment
    QString bankIndex;                     // the register's bank index of that payment; may be empty
};

} // namespace molvet
