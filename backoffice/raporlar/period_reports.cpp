#include "period_reports.h"

#include "app/db/db.h"
#include "app/db/dialect.h"
#include "app/numbers.h"

#include <QDate>
#include <QHash>
#include <QMutex>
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
    // Written out once per statement and database kind: the reports' statements are a fixed few.
    static QMutex mutex;
    static QHash<QString, QString> written[2];
    QHash<QString, QString> &known = written[db.isSqlite() ? 0 : 1];
    const QMutexLocker lock(&mutex);
    if (const auto it = known.constFind(query.sql); it != known.constEnd())
        return *it;
    static const QRegularExpression token(
        QStringLiteral(R"(@PERIOD\(\s*([\w.]+)\s*,\s*([\w.]+)\s*,\s*([\w.]+)\s*\)@)"));
    QString sql = query.sql;
    for (QRegularExpressionMatch m = token.match(sql); m.hasMatch(); m = token.match(sql))
        sql.replace(m.capturedStart(), m.capturedLength(),
                    db.dialect().periodTest(m.captured(1), m.captured(2), m.captured(3)));
    if (known.size() >= 1024)
        known.clear();
    known.insert(query.sql, sql);
    return sql;
}

namespace {

// The columns a statement "SELECT * FROM <view> ..." or "SELECT <column>, <column>... FROM <view> ..."
// offers (the view's as the database names them, or those listed), each also in lower case as a
// template's fields are compared with them, and the statement's text after its select list.
struct SelectShape {
    bool plain = false; // false: a list with anything but plain column names, left as it is
    QStringList offered;
    QStringList lower;
    QString from; // " FROM <view>..." to the end
};

// Read once per connection and statement: a view's columns are asked of the database.
SelectShape selectShape(Db &db, const QString &sql) {
    static QMutex mutex;
    static QHash<QString, SelectShape> known;
    const QString key = db.connection().connectionName() + u'\n' + sql;
    {
        const QMutexLocker lock(&mutex);
        if (const auto it = known.constFind(key); it != known.constEnd())
            return *it;
    }
    static const QRegularExpression select(QStringLiteral(R"(^SELECT (\*|\w+(?:, \w+)*) FROM (\w+)\b)"));
    SelectShape shape;
    if (const QRegularExpressionMatch m = select.match(sql); m.hasMatch()) {
        shape.plain = true;
        if (m.capturedView(1) == QLatin1String("*")) {
            QSqlQuery probe = db.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(m.captured(2)));
            const QSqlRecord r = probe.record();
            for (int i = 0; i < r.count(); ++i)
                shape.offered << r.fieldName(i);
        } else {
            shape.offered = m.captured(1).split(QStringLiteral(", "));
        }
        for (const QString &column : shape.offered)
            shape.lower << column.toLower();
        shape.from = QStringLiteral(" FROM ") + m.captured(2) + sql.mid(m.capturedEnd());
    }
    const QMutexLocker lock(&mutex);
    if (known.size() >= 1024)
        known.clear();
    known.insert(key, shape);
    return shape;
}

// The statement selecting only the offered columns among `fields` (lower case), in the offered
// order: every offered column stays there for a template to read, and a row carries what its template
// shows. The names put into the statement are the database's or the statement's own, never the
// template's text. A dataset its template reads no field of keeps the first column, so that its rows
// still count. A list with anything but plain column names is left as it is.
QString narrowed(Db &db, const QString &sql, const QSet<QString> &fields) {
    const SelectShape shape = selectShape(db, sql);
    if (!shape.plain)
        return sql;
    QStringList chosen;
    for (qsizetype i = 0; i < shape.offered.size(); ++i)
        if (fields.contains(shape.lower.at(i)))
            chosen << shape.offered.at(i);
    if (chosen.isEmpty() && !shape.offered.isEmpty())
        chosen << shape.offered.first();
    if (chosen.isEmpty())
        return sql;
    return QStringLiteral("SELECT ") + chosen.join(QStringLiteral(", ")) + shape.from;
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
    if (!isNumberValue(v))
        return false;
    value = v.toDouble();
    return !std::isnan(value);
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
    static const QSet<QString> none;
    out.reserve(option.datasets.size() + 1);
    for (const DatasetQuery &q : option.datasets) {
        const QSet<QString> *fields = nullptr;
        if (reads) {
            const auto it = reads->reads.constFind(q.reportName);
            fields = it == reads->reads.constEnd() ? &none : &*it;
        }
        out << readDataset(db, q, period, fields);
    }
    out << periodRecord(period);
    return out;
}

} // namespace molvet::reports
