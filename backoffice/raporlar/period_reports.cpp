#include "period_reports.h"

#include "app/db/db.h"
#include "app/db/dialect.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

namespace molvet::reports {

namespace {

const QString DateFormat = QStringLiteral("dd.MM.yyyy");
const QString TimeFormat = QStringLiteral("HH:mm:ss");

QDate readDate(const QString &text) {
    return QDate::fromString(text.trimmed(), DateFormat);
}

QTime readTime(const QString &text) {
    const QString t = text.trimmed();
    QTime time = QTime::fromString(t, TimeFormat);
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("HH:mm"));
    return time.isValid() ? time : QTime(0, 0);
}

} // namespace

QString templatePath(const QString &templateName) {
    // The cashier report's list template lies in the current directory itself, every other one in reports/.
    if (templateName == CashierListTemplate)
        return templateName;
    return QStringLiteral("reports/") + templateName;
}

PeriodFields defaultPeriod(const QDate &today) {
    return {today.toString(DateFormat), QStringLiteral("07:00:00"), today.addDays(1).toString(DateFormat),
            QStringLiteral("05:59:00")};
}

PeriodCheck checkPeriod(const PeriodFields &fields, bool midnightEndIsLate) {
    PeriodCheck check;
    const QDate start = readDate(fields.startDate);
    const QDate end = readDate(fields.endDate);
    if (!start.isValid()) {
        check.refusal = fields.startDate.trimmed().isEmpty() ? StartDateEmpty : StartDateInvalid;
        return check;
    }
    if (!end.isValid()) {
        check.refusal = fields.endDate.trimmed().isEmpty() ? EndDateEmpty : EndDateInvalid;
        return check;
    }
    if (start > end) {
        check.refusal = StartAfterEnd;
        return check;
    }
    Period &p = check.period;
    p.endTime = midnightEndIsLate && fields.endTime.trimmed() == QLatin1String("00:00:00") ? QStringLiteral("23:59:00")
                                                                                           : fields.endTime.trimmed();
    p.start = QDateTime(start, readTime(fields.startTime));
    p.end = QDateTime(end, readTime(p.endTime));
    p.dorektar1 = (fields.startDate.trimmed() + u' ' + fields.startTime.trimmed()).left(30);
    p.dorektar2 = (fields.endDate.trimmed() + u' ' + p.endTime).left(30);
    return check;
}

report::Dataset periodRecord(const Period &period) {
    report::Dataset d;
    d.name = PeriodRecord;
    d.fields = {QStringLiteral("dorektar1"), QStringLiteral("dorektar2")};
    d.rows = {{period.dorektar1, period.dorektar2}};
    return d;
}

QVariantList values(const DatasetQuery &query, const Period &period) {
    QVariantList once;
    switch (query.period) {
    case PeriodKind::DateTime:
        once << period.start << period.end;
        break;
    case PeriodKind::Days:
        once << period.start.date() << period.end.date();
        break;
    case PeriodKind::DaysThenDateTime:
        once << period.start.date() << period.end.date() << period.start << period.end;
        break;
    case PeriodKind::Exact:
        once << period.start.date() << period.end.date() << period.start.date() << period.start.time()
             << period.end.date() << period.end.time() << period.start << period.end;
        break;
    case PeriodKind::None:
        break;
    }
    QVariantList out;
    for (int i = 0; i < query.periodTimes; ++i)
        out << once;
    return out << query.extra;
}

QString statement(const Db &db, const DatasetQuery &query) {
    if (query.period != PeriodKind::Exact)
        return query.sql;
    static const QRegularExpression token(
        QStringLiteral(R"(@PERIOD\(\s*([\w.]+)\s*,\s*([\w.]+)\s*,\s*([\w.]+)\s*\)@)"));
    QString sql = query.sql;
    for (QRegularExpressionMatch m = token.match(sql); m.hasMatch(); m = token.match(sql))
        sql.replace(m.capturedStart(), m.capturedLength(),
                    db.dialect().periodTest(m.captured(1), m.captured(2), m.captured(3)));
    return sql;
}

report::Dataset readDataset(Db &db, const DatasetQuery &query, const Period &period) {
    // Read by position, without a record per row: a report's dataset may hold thousands of rows. The
    // fields are those of the first row, none without rows (as Dataset::fromRecords has them).
    report::Dataset d;
    d.name = query.reportName;
    qsizetype width = 0;
    db.forEachRow(statement(db, query), values(query, period), [&](const QSqlQuery &row) {
        if (d.rows.isEmpty()) {
            const QSqlRecord r = row.record();
            width = r.count();
            for (qsizetype i = 0; i < width; ++i)
                d.fields << r.fieldName(int(i));
        }
        QVariantList cells;
        cells.reserve(width);
        for (qsizetype i = 0; i < width; ++i)
            cells << row.value(int(i));
        d.rows << std::move(cells);
    });
    return d;
}

QList<report::Dataset> openDatasets(Db &db, const ReportOption &option, const Period &period) {
    QList<report::Dataset> out;
    for (const DatasetQuery &q : option.datasets)
        out << readDataset(db, q, period);
    out << periodRecord(period);
    return out;
}

} // namespace molvet::reports
