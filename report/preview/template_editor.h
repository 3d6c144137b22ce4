#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace molvet::report {

class Report;

// The report designer: the loaded template's text in an editor; "Kaydet" writes it to the template's
// file and loads it again into the report. A report without a file name has nothing to save to.
class TemplateEditor : public QDialog {
    Q_OBJECT
public:
    TemplateEditor(Report &report, QWidget *parent = nullptr);

public Q_SLOTS:
    void kaydetClick();

private:
    Report &m_report;
    QLabel *dosya = nullptr;
    QPlainTextEdit *sablon = nullptr;
    QPushButton *kaydet = nullptr;
    QPushButton *kapat = nullptr;
};

// Opens the designer modally on report.
void designReport(Report &report, QWidget *parent);

} // namespace molvet::report
