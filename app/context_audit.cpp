/*
 * Ties the context to the audit log: it picks the operator to name, takes over what an operation
 * has logged, and supplies the writer with the current table's values.
 */
#include "context_audit.h"

#include "app/gunluk.h"

namespace molvet {

QString logOperator(const Context &context) {
    return context.islemyapan == QLatin1String("1") ? context.cash_ed : context.islemyapan;
}

void keepAudit(Context &context, const std::optional<AuditLogValues> &log, const std::optional<QDate> &logDay) {
    if (log)
        context.log = *log;
    if (logDay)
        context.tarih = *logDay;
}

void gunluk(Db &db, Context &context) {
    // This calls the overload from app/gunluk.h, not itself; tarih changes only once that call has
    // returned.
    context.tarih =
        gunluk(db, {context.currentTable(), context.adi_ed, logOperator(context)}, context.log, context.masahar.total);
}

} // namespace molvet
