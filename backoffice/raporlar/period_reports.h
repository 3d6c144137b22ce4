#pragma once

#include "platform/task_text.h"
#include "report/report.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace molvet {

class Db;

namespace reports {

// How a dataset takes the period: its statement's first two values are the start and the end.
enum class PeriodKind {
    DateTime, // the start and end dates with their times, against a date-and-time column (zaman)
    Days,     // the two dates alone, against a day column: whole days, the start day included
    // The two dates against the row's day column first (its index narrows a long journal to the period's
    // days), then the dates with their times against zaman, which decides.
    DaysThenDateTime,
    // The exact test of the dialect (Dialect::periodTest) on the row's day, its time text and its zaman,
    // written in the statement as @PERIOD(day, time, zaman)@ and made by statement().
    Exact,
    None, // no period
};

// One dataset of a report option: the statement that fills it and the name its template finds it by.
struct DatasetQuery {
    QString dataset;    // the window's dataset
    QString reportName; // the report dataset's name in the template
    QString sql;        // '?' values: the period's two (unless None), then extra
    PeriodKind period = PeriodKind::DateTime;
    QVariantList extra;
    int periodTimes = 1; // a statement of several parts takes the period's values once per part
    // The rows' order, put by the program on the rows read rather than by the database (the statement
    // has no ORDER BY): columns of the statement, each "name" or "name DESC", the last one unique. The
    // database then sends the rows as its index finds them, with no sort of thousands of wide rows.
    // NULLs stand where the database would put them; a key that is not a number makes the database
    // order the rows after all.
    QStringList order = {};
};

// One report of a window: its option button, its datasets in the order they are opened, its template.
struct ReportOption {
    QString component;
    QString caption;
    QList<DatasetQuery> datasets;
    QString templateName; // the file's name; templatePath() says where it lies
};

// The report dataset of the period record.
inline const QString PeriodRecord = QStringLiteral("xxx");
// The cashier report's list template, the one template outside reports/.
inline const QString CashierListTemplate = QStringLiteral("kasiyer.fr3");
// Where a template is, relative to the current directory: reports/<name>, but kasiyer.fr3 beside the
// program (scripts/run.sh lays the folder out so).
QString templatePath(const QString &templateName);

// The period fields as they read.
struct PeriodFields {
    QString startDate; // "dd.MM.yyyy"
    QString startTime; // "HH:mm:ss"
    QString endDate;
    QString endTime;
};

// A period that passed the checks: its bounds and the period record's two texts.
struct Period {
    QDateTime start;
    QDateTime end;
    QString endTime; // the end time as used ("00:00:00" becomes "23:59:00")
    QString dorektar1;
    QString dorektar2;
};

// The values a dataset's statement takes for a period: the period's (periodTimes over), then extra.
QVariantList values(const DatasetQuery &query, const Period &period);
// The statement as it runs on the database of `db`: each @PERIOD(day, time, zaman)@ made that dialect's
// period test.
QString statement(const Db &db, const DatasetQuery &query);

// The notices that refuse a period.
inline const TaskText StartDateEmpty{QStringLiteral("Lütfen Başlangıç Tarihini Boş Bırakmayınız"), QString(), QString(),
                                     QStringLiteral("D I K K A T"), TaskIcon::Warning};
inline const TaskText EndDateEmpty{QStringLiteral("Lütfen Bitiş Tarihini Boş Bırakmayınız"), QString(), QString(),
                                   QStringLiteral("D I K K A T"), TaskIcon::Warning};
inline const TaskText StartDateInvalid{QStringLiteral("'Başlangıç Tarihi' geçerli bir tarih değil (gg.aa.yyyy)"),
                                       QString(), QString(), QStringLiteral("D I K K A T"), TaskIcon::Warning};
inline const TaskText EndDateInvalid{QStringLiteral("'Bitiş Tarihi' geçerli bir tarih değil (gg.aa.yyyy)"), QString(),
                                     QString(), QStringLiteral("D I K K A T"), TaskIcon::Warning};
inline const TaskText StartAfterEnd{QStringLiteral("Başlangıç Tarihi Bitiş Tarihinden Sonra Olamaz"),
                                    QStringLiteral("Lütfen Tarihleri Kontrol Ediniz"), QString(),
                                    QStringLiteral("D I K K A T"), TaskIcon::Warning};

// The default period of a day's business: today 07:00:00 to tomorrow 05:59:00.
PeriodFields defaultPeriod(const QDate &today);

// The checks in order: an empty or unreadable start date, an empty or unreadable end date (a date is
// "dd.MM.yyyy"; an unreadable one gets its own notice), a start date after the
// end date (the dates alone). On success the period with an end time "00:00:00" read as "23:59:00"
// (unless midnightEndIsLate is off: then the end time is used as it stands).
struct PeriodCheck {
    std::optional<TaskText> refusal;
    Period period;
};
PeriodCheck checkPeriod(const PeriodFields &fields, bool midnightEndIsLate = true);

// The period record: one row of dorektar1 and dorektar2 (each at most 30 characters).
report::Dataset periodRecord(const Period &period);

// One dataset of a report read for the period, under its report name. With fieldsRead (lower case), a
// statement "SELECT * FROM <view> ..." or "SELECT <columns> FROM <view> ..." reads only the columns
// among them.
report::Dataset readDataset(Db &db, const DatasetQuery &query, const Period &period,
                            const QSet<QString> *fieldsRead = nullptr);

// Opens the option's datasets for the period, in order, and returns them under their report names,
// followed by the period record. Given the template that will show them, a dataset over a whole view
// reads the columns that template reads (report::fieldsRead), so any column of the view serves a
// template and none is carried that nothing shows.
QList<report::Dataset> openDatasets(Db &db, const ReportOption &option, const Period &period,
                                    const report::Template *reads = nullptr);

} // namespace reports

} // namespace molvet
