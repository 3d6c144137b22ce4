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
    QLineEdit *sbastar = nullptr;
    QTimeEdit *sbassaat = nullptr;
    QLineEdit *sbittar = nullptr;
    QTimeEdit *sbitsaat = nullptr;
};

} // namespace molvet
