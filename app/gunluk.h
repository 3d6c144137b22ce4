#pragma once

#include "app/data/table_ref.h"
#include "app/handoff_values.h"

#include <QDate>
#include <QString>

namespace molvet {

class Db;

// Where an audit row is written and whom it names.
struct AuditPlace {
    TableRef table;
    double bill = 0;      // the table's bill number
    QString operatorName; // the operator the row names (logOperator() of the window's context)
};

// The audit-log writer: appends one Q_bugs row for an operation on a table with the hand-off values
// log; headerTotal is the header's total (0 when it was not read). The writer adds the date, the time
// and the operator. Returns the day written (today), which the window's context keeps as its tarih.
// Database errors are not caught.
QDate gunluk(Db &db, const AuditPlace &place, const AuditLogValues &log, double headerTotal);

} // namespace molvet
