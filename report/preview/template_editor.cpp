/*
 * Shows the report's template text in a dialog and, on request, writes it back through
 * Report::saveText, which also parses it again for the report's next rendering. The dialog holds a
 * reference to the report, so the report must outlive it. designReport meets this by running the
 * dialog on its own stack and returning after it closes. The label over the text carries the
 * message when a save fails.
 */
#include "template_editor.h"

#include "report/report.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace molvet::report {

TemplateEditor::TemplateEditor(Report &report, QWidget *parent) : QDialog(parent), m_report(report) {
    setObjectName(QStringLiteral("designer"));
    setWindowTitle(QStringLiteral("Rapor Tasarım"));
    resize(760, 560);
    dosya = new QLabel(report.fileName().isEmpty() ? QStringLiteral("(şablon yüklenmedi)") : report.fileName(), this);
    dosya->setObjectName(QStringLiteral("dosya"));
    sablon = new QPlainTextEdit(report.templateText(), this);
    sablon->setObjectName(QStringLiteral("sablon"));
    sablon->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    kaydet->setObjectName(QStringLiteral("kaydet"));
    kaydet->setEnabled(!report.fileName().isEmpty());
    kaydet->setMinimumHeight(48);
    kapat = new QPushButton(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("kapat"));
    kapat->setMinimumHeight(48);
    connect(kaydet, &QPushButton::clicked, this, &TemplateEditor::kaydetClick);
    connect(kapat, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(kaydet);
    buttons->addWidget(kapat);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dosya);
    layout->addWidget(sablon, 1);
    layout->addLayout(buttons);
}

// A failed save returns before the new text is parsed, so the report keeps its old template and
// the edits stay in the editor.
void TemplateEditor::kaydetClick() {
    if (m_report.saveText(sablon->toPlainText()))
        dosya->setText(m_report.fileName());
    else
        dosya->setText(QStringLiteral("%1: kaydedilemedi").arg(m_report.fileName()));
}

void designReport(Report &report, QWidget *parent) {
    TemplateEditor editor(report, parent);
    editor.exec();
}

} // namespace molvet::report
