/*
 * Gives windows that run a report over a period their common form and run sequence. A subclass
 * calls buildForm for the period fields, one radio button per option and a run button, which it
 * has to place and connect itself. produce takes the fields as text through PeriodEdits, has
 * checkPeriod judge them, loads the selected option's template, binds the datasets read for it and
 * opens the preview.
 */
#include "period_report_window.h"

#include "platform/clock.h"
#include "platform/style.h"
#include "platform/touch_entry.h"
#include "report/preview/report_preview.h"
#include "report/report.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

namespace molvet {

namespace {

// PeriodEdits parses and compares times in this same format, so a change here has to be made in
// show and showEndTime too.
QTimeEdit *timeField(QWidget *parent, const char *name) {
    auto *field = new QTimeEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    field->setMinimumHeight(40);
    return field;
}

QLineEdit *dateField(QWidget *parent, const char *name) {
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    field->setMaxLength(10);
    field->setMinimumHeight(40);
    // Room for a whole date beside the time field and its steps.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16);
    setTouchEntryDigits(field);
    return field;
}

} // namespace

PeriodEdits makePeriodEdits(QWidget *parent, QGridLayout *grid) {
    // Braces evaluate left to right, so the fields are created, and by Qt's default tabbed
    // through, in the order start day, start time, end day, end time.
    PeriodEdits e{dateField(parent, "sbastar"), timeField(parent, "sbassaat"), dateField(parent, "sbittar"),
                  timeField(parent, "sbitsaat")};
    auto *startLabel = new QLabel(QStringLiteral("Başlangıç Tarihi"), parent);
    startLabel->setObjectName(QStringLiteral("Label1"));
    auto *endLabel = new QLabel(QStringLiteral("Bitiş Tarihi"), parent);
    endLabel->setObjectName(QStringLiteral("Label2"));
    grid->addWidget(startLabel, 0, 0);
    grid->addWidget(e.sbastar, 0, 1);
    grid->addWidget(e.sbassaat, 0, 2);
    grid->addWidget(endLabel, 1, 0);
    grid->addWidget(e.sbittar, 1, 1);
    grid->addWidget(e.sbitsaat, 1, 2);
    return e;
}

void PeriodEdits::show(const reports::PeriodFields &fields) const {
    sbastar->setText(fields.startDate);
    sbassaat->setTime(QTime::fromString(fields.startTime, QStringLiteral("HH:mm:ss")));
    sbittar->setText(fields.endDate);
    sbitsaat->setTime(QTime::fromString(fields.endTime, QStringLiteral("HH:mm:ss")));
}

// When the check has turned 00:00:00 into 23:59:00, the field moves to the new time; an unchanged
// time such as 05:59:00 is not set again.
void PeriodEdits::showEndTime(const QString &time) const {
    if (time != sbitsaat->text())
        sbitsaat->setTime(QTime::fromString(time, QStringLiteral("HH:mm:ss")));
}

reports::PeriodFields PeriodEdits::read() const {
    return {sbastar->text(), sbassaat->text(), sbittar->text(), sbitsaat->text()};
}

// The options are kept by reference, so the list has to outlive the window; a temporary would
// leave m_options dangling.
PeriodReportWindow::PeriodReportWindow(const QString &objectName, const QString &title, Db &db,
                                       const QList<reports::ReportOption> &options, QWidget *parent)
    : MolvetWindow(objectName, title, {.translated = true, .escapeCloses = true, .taskDialog = true}, parent), m_db(db),
      m_options(options) {
    dorek = new report::Report(QStringLiteral("dorek"), this);
}

QPushButton *PeriodReportWindow::buildForm(QGridLayout *periodGrid, QGridLayout *optionGrid, int rowsPerColumn,
                                           const QString &buttonName, const QString &buttonCaption) {
    m_period = makePeriodEdits(this, periodGrid);
    attachTouchEntry(this);

    for (int i = 0; i < m_options.size(); ++i) {
        auto *button = new TouchRadioButton(m_options.at(i).caption, this);
        button->setObjectName(m_options.at(i).component);
        button->setMinimumHeight(28);
        // Fills column by column, counting from 0: with rowsPerColumn 5, option 7 lands in row 2
        // of column 1. rowsPerColumn has to be at least 1, as it divides.
        optionGrid->addWidget(button, i % rowsPerColumn, i / rowsPerColumn);
        m_buttons << button;
    }
    auto *run = new QPushButton(buttonCaption, this);
    run->setObjectName(buttonName);
    run->setMinimumHeight(48);
    run->setAutoDefault(false);
    return run;
}

const reports::ReportOption *PeriodReportWindow::selectedOption() const {
    // Button i stands for option i, since buildForm adds the buttons in list order; the result
    // points into m_options.
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons.at(i)->isChecked())
            return &m_options.at(i);
    return nullptr;
}

void PeriodReportWindow::FormShow() {
    m_period.show(reports::defaultPeriod(Clock::today()));
}

void PeriodReportWindow::produce() {
    const reports::PeriodCheck check = reports::checkPeriod(m_period.read());
    // On a refusal checkPeriod returns before it fills the period, so the period must not be used
    // until this test has passed.
    if (check.refusal) {
        tell(*check.refusal);
        return;
    }
    m_period.showEndTime(check.period.endTime);
    // Asked for after the period check, so a wrong date is reported even when no report is
    // selected; without a selection the run ends with no message.
    const reports::ReportOption *option = selectedOption();
    if (!option)
        return;
    // The template first: its datasets read the columns it shows.
    dorek->load(reports::templatePath(option->templateName));
    // The parsed template narrows each dataset to the columns it reads, and openDatasets adds the
    // period record as the last one.
    dorek->bind(reports::openDatasets(m_db, *option, check.period, &dorek->parsed()));
    report::showPreview(*dorek, this);
}

} // namespace molvet
