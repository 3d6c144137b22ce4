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

#include <algorithm>
#include <cmath>
#include <vector>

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

namespace {

// One key of a dataset's order (DatasetQuery::order) and where its column stands in the rows read.
struct OrderKey {
    QString column;
    bool descending = false;
    int position = -1;
};

QList<OrderKey> orderKeys(const QStringList &order) {
    QList<OrderKey> keys;
    for (const QString &key : order) {
        const QStringList words = key.split(u' ', Qt::SkipEmptyParts);
        keys.append(
            {words.value(0), words.size() > 1 && words.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0});
    }
    return keys;
}

// A key's value as the sort takes it: a number, or NULL; false for anything else.
bool sortValue(const QVariant &v, double &value, bool &null) {
    null = v.isNull();
    if (null)
        return true;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        value = v.toDouble();
        return !std::isnan(value);
    default:
        return false;
    }
}

// The rows read, with the values of their order's keys beside them.
struct RowsRead {
    report::Dataset data;
    std::vector<double> keys;   // keyCount per row
    std::vector<char> nullKeys; // idem
    bool sortable = true;       // every key a number or NULL
};

// With sortHere off, the keys' columns are placed (and left out as below) but their values not kept.
RowsRead readRows(Db &db, const QString &sql, const QVariantList &values, QList<OrderKey> &keys,
                  const QSet<QString> *fieldsRead, bool sortHere) {
    RowsRead out;
    out.sortable = sortHere;
    report::Dataset &d = out.data;
    QList<int> kept; // the positions the dataset carries
    bool first = true;
    db.forEachRow(sql, values, [&](const QSqlQuery &row) {
        if (first) {
            first = false;
            const QSqlRecord r = row.record();
            for (int i = 0; i < r.count(); ++i) {
                const QString name = r.fieldName(i);
                bool key = false;
                for (OrderKey &k : keys)
                    if (k.column.compare(name, Qt::CaseInsensitive) == 0) {
                        k.position = i;
                        key = true;
                    }
                // A key the template does not read was added for the order alone.
                if (!key || !fieldsRead || fieldsRead->contains(name.toLower())) {
                    kept << i;
                    d.fields << name;
                }
            }
            if (kept.isEmpty() && r.count() > 0) {
                kept << 0;
                d.fields << r.fieldName(0);
            }
            for (const OrderKey &k : keys)
                out.sortable = out.sortable && k.position >= 0;
        }
        QVariantList cells;
        cells.reserve(kept.size());
        for (int i : kept)
            cells << row.value(i);
        d.rows << std::move(cells);
        if (!out.sortable)
            return;
        for (const OrderKey &k : keys) {
            double value = 0;
            bool null = false;
            if (!sortValue(row.value(k.position), value, null)) {
                out.sortable = false;
                return;
            }
            out.keys.push_back(value);
            out.nullKeys.push_back(null);
        }
    });
    return out;
}

// The rows in the order of their keys, NULL below every number on SQLite and above every number on
// PostgreSQL, as each database sorts them.
void putInOrder(RowsRead &read, const QList<OrderKey> &keys, bool nullIsLeast) {
    const qsizetype count = read.data.rows.size(), width = keys.size();
    std::vector<qsizetype> order(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        for (qsizetype k = 0; k < width; ++k) {
            const auto x = static_cast<size_t>(a * width + k), y = static_cast<size_t>(b * width + k);
            int c = 0;
            if (read.nullKeys[x] != read.nullKeys[y])
                c = (read.nullKeys[x] != 0) == nullIsLeast ? -1 : 1;
            else if (!read.nullKeys[x] && read.keys[x] != read.keys[y])
                c = read.keys[x] < read.keys[y] ? -1 : 1;
            if (c != 0)
                return keys.at(k).descending ? c > 0 : c < 0;
        }
        return false;
    });
    QList<QVariantList> rows;
    rows.reserve(count);
    for (qsizetype i : order)
        rows << std::move(read.data.rows[i]);
    read.data.rows = std::move(rows);
}

} // namespace

report::Dataset readDataset(Db &db, const DatasetQuery &query, const Period &period, const QSet<QString> *fieldsRead) {
    // Read by position, without a record per row: a report's dataset may hold thousands of rows. The
    // fields are those of the first row, none without rows (as Dataset::fromRecords has them).
    QList<OrderKey> keys = orderKeys(query.order);
    QSet<QString> offered;
    if (fieldsRead) {
        offered = *fieldsRead;
        for (const OrderKey &k : keys)
            offered.insert(k.column.toLower());
    }
    const QString sql = fieldsRead ? narrowed(db, statement(db, query), offered) : statement(db, query);
    const QVariantList bound = values(query, period);
    RowsRead read = readRows(db, sql, bound, keys, fieldsRead, !keys.isEmpty());
    if (!keys.isEmpty()) {
        if (read.sortable)
            putInOrder(read, keys, db.isSqlite());
        else
            // A key of another kind (a text in a number column) or not read: the database's own order.
            read = readRows(db, sql + QStringLiteral(" ORDER BY ") + query.order.join(QStringLiteral(", ")), bound,
                            keys, fieldsRead, false);
    }
    read.data.name = query.reportName;
    return std::move(read.data);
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
