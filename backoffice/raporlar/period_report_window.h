#pragma once

#include "backoffice/raporlar/period_reports.h"
#include "platform/window_base.h"

#include <QList>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace molvet {

class Db;

namespace report {
class Report;
}

// The period fields of the report windows: the start day and time (sbastar, sbassaat) and the end day
// and time (sbittar, sbitsaat), a day typed as "dd.MM.yyyy", a time of day "HH:mm:ss".
struct PeriodEdits {
    QLineEdit *sbastar = nullptr;
    QTimeEdit *sbassaat = nullptr;
    QLineEdit *sbittar = nullptr;
    QTimeEdit *sbitsaat = nullptr;

    void show(const reports::PeriodFields &fields) const;
    // The end time as a check used it ("00:00:00" read as "23:59:00").
    void showEndTime(const QString &time) const;
    reports::PeriodFields read() const;
};
// Makes the fields with their labels in two rows of grid.
PeriodEdits makePeriodEdits(QWidget *parent, QGridLayout *grid);

// A window that runs one of its reports for a period: the period fields (sbastar, sbassaat, sbittar,
// sbitsaat), one option button per report (none selected at first; the choice stays while the program
// runs), a run button, the period record and the window's own report dorek.
class PeriodReportWindow : public MolvetWindow {
    Q_OBJECT
public:
    report::Report &report() const { return *dorek; }
    // The option whose button is selected, or nullptr.
    const reports::ReportOption *selectedOption() const;

protected:
    PeriodReportWindow(const QString &objectName, const QString &title, Db &db,
                       const QList<reports::ReportOption> &options, QWidget *parent);

    // Builds the period fields and the option buttons into grid (columns options per column) and the run
    // button; the subclass names and connects the button.
    QPushButton *buildForm(QGridLayout *periodGrid, QGridLayout *optionGrid, int rowsPerColumn,
                           const QString &buttonName, const QString &buttonCaption);
    // The period checks, the period record, the selected report's datasets, its template and the preview.
    void produce();
    void FormShow() override;

private:
    Db &m_db;
    const QList<reports::ReportOption> &m_options;
    QList<QRadioButton *> m_buttons;
    report::Report *dorek = nullptr;
    PeriodEdits m_period;
};

} // namespace molvet
