#include "period_reports.h"

#include "app/db/db.h"
#include "app/db/dialect.h"
#include "report/template_fields.h"

#include <QDate>
#include <QHash>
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

namespace {

// The columns of a view as the database names them, asked once per connection and view.
const QStringList &viewColumns(Db &db, const QString &view) {
    static QHash<QString, QStringList> known;
    const QString key = db.connection().connectionName() + u'/' + view.toLower();
    auto it = known.find(key);
    if (it == known.end()) {
        QStringList columns;
        QSqlQuery probe = db.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(view));
        const QSqlRecord r = probe.record();
        for (int i = 0; i < r.count(); ++i)
            columns << r.fieldName(i);
        it = known.insert(key, columns);
    }
    return *it;
}

// A statement "SELECT * FROM <view> ..." or "SELECT <column>, <column>... FROM <view> ..." selecting
// only the offered columns (the view's, or those listed) among `fields` (lower case), in the offered
// order: every offered column stays there for a template to read, and a row carries what its template
// shows. The names put into the statement are the database's or the statement's own, never the
// template's text. A dataset its template reads no field of keeps the first column, so that its rows
// still count. A list with anything but plain column names is left as it is.
QString narrowed(Db &db, const QString &sql, const QSet<QString> &fields) {
    static const QRegularExpression select(QStringLiteral(R"(^SELECT (\*|\w+(?:, \w+)*) FROM (\w+)\b)"));
    const QRegularExpressionMatch m = select.match(sql);
    if (!m.hasMatch())
        return sql;
    const QStringList offered = m.captured(1) == QLatin1String("*") ? viewColumns(db, m.captured(2))
                                                                    : m.captured(1).split(QStringLiteral(", "));
    QStringList chosen;
    for (const QString &column : offered)
        if (fields.contains(column.toLower()))
            chosen << column;
    if (chosen.isEmpty() && !offered.isEmpty())
        chosen << offered.first();
    if (chosen.isEmpty())
        return sql;
    return QStringLiteral("SELECT ") + chosen.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m.captured(2) +
           sql.mid(m.capturedEnd());
}

} // namespace

report::Dataset readDataset(Db &db, const DatasetQuery &query, const Period &period, const QSet<QString> *fieldsRead) {
    // Read by position, without a record per row: a report's dataset may hold thousands of rows. The
    // fields are those of the first row, none without rows (as Dataset::fromRecords has them).
    report::Dataset d;
    d.name = query.reportName;
    qsizetype width = 0;
    const QString sql = fieldsRead ? narrowed(db, statement(db, query), *fieldsRead) : statement(db, query);
    db.forEachRow(sql, values(query, period), [&](const QSqlQuery &row) {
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

QList<report::Dataset> openDatasets(Db &db, const ReportOption &option, const Period &period,
                                    const report::Template *reads) {
    QList<report::Dataset> out;
    const QHash<QString, QSet<QString>> fields = reads ? report::fieldsRead(*reads) : QHash<QString, QSet<QString>>();
    static const QSet<QString> none;
    for (const DatasetQuery &q : option.datasets) {
        const auto it = fields.constFind(q.reportName);
        out << readDataset(db, q, period, reads ? (it == fields.constEnd() ? &none : &*it) : nullptr);
    }
    out << periodRecord(period);
    return out;
}

} // namespace molvet::reports
