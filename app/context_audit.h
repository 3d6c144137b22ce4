#pragma once

// The audit-log values of the context: whom its audit rows name, the audit values and their day kept
// from an operation's result, and the audit-log writer on the context's current table.

#include "app/context.h"

#include <QDate>
#include <QString>

#include <optional>

namespace molvet {

class Db;

// The operator the log names: the user of the last passed rights check, or the logged-in cashier
// while no check has passed ("1").
QString logOperator(const Context &context);

// The audit values an operation wrote its audit row with and the row's day written into the context
// (its log and tarih); an absent one leaves the context's as it is.
void keepAudit(Context &context, const std::optional<AuditLogValues> &log, const std::optional<QDate> &logDay);

// The audit-log writer on the context's current table: one Q_bugs row with the hand-off values of
// context.log, the bill number context.adi_ed and the cached header's total (0 when it was not read),
// naming logOperator(); context.tarih becomes today. Database errors are not caught.
void gunluk(Db &db, Context &context);

} // namespace molvet
