#pragma once

#include "app/context.h"

namespace molvet {

class Db;

// The audit-log writer: appends one Q_bugs row for an operation on the current table. The caller sets
// the hand-off values in ctx.log first and has the context (hall, table, bill number, header row) on
// the table the operation concerns; the writer adds the date, the time and the operator. It sets
// ctx.tarih to today. Database errors are not caught.
void gunluk(Db &db, Context &ctx);

// The operator the log names: the user of the last passed rights check, or the logged-in cashier
// while no check has passed ("1").
QString logOperator(const Context &ctx);

} // namespace molvet
