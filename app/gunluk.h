#pragma once

#include "app/context.h"

namespace molvet {

class Db;

// The audit-log writer: appends one Q_bugs row for an operation on the current table. The caller sets
// the hand-off values in ctx.log first and has the context (hall, table, bill number, header row) on
// the table the operation concerns; the writer adds the date, the time and the operator. It sets
// ctx.tarih to today. Database errors are not caught.
void gunluk(Db &db, Context &ctx);

// Where an audit row is written and whom it names, for logic that is handed its inputs.
struct AuditPlace {
    TableRef table;
    double bill = 0;      // the table's bill number
    QString operatorName; // logOperator() of the context
};

// The same row without a context: the hand-off values log, headerTotal the header's total (0 when it
// was not read). Returns the day written (today), which the context keeps as its tarih.
QDate gunluk(Db &db, const AuditPlace &place, const AuditLogValues &log, double headerTotal);

// The operator the log names: the user of the last passed rights check, or the logged-in cashier
// while no check has passed ("1").
QString logOperator(const Context &ctx);

} // namespace molvet
