#include "report_preview.h"

#include "report/report.h"

#include <QAction>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QToolBar>

#include <memory>

namespace molvet::report {

namespace {

void addExport(QPrintPreviewDialog &dialog, QToolBar *bar, const QString &caption, const QString &objectName,
               const QString &filter, bool (Report::*write)(const QString &) const, const Report &report) {
    auto *action = new QAction(caption, &dialog);
    action->setObjectName(objectName);
    QObject::connect(action, &QAction::triggered, &dialog, [&dialog, &report, filter, write] {
        const QString path = QFileDialog::getSaveFileName(&dialog, QStringLiteral("Dışa Aktar"), QString(), filter);
        if (!path.isEmpty())
            (report.*write)(path);
    });
    if (bar)
        bar->addAction(action);
    else
        dialog.addAction(action);
}

} // namespace

void showPreview(const Report &report, QWidget *parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("preview"));
    dialog.setWindowTitle(report.parsed().title.isEmpty() ? QStringLiteral("Önizleme") : report.parsed().title);
    const std::shared_ptr<QTextDocument> doc = report.document();
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [doc](QPrinter *target) { doc->print(target); });
    QToolBar *bar = dialog.findChild<QToolBar *>();
    if (bar)
        bar->addSeparator();
    addExport(dialog, bar, QStringLiteral("PDF"), QStringLiteral("exportPdf"), QStringLiteral("PDF (*.pdf)"),
              &Report::exportPdf, report);
    addExport(dialog, bar, QStringLiteral("HTML"), QStringLiteral("exportHtml"), QStringLiteral("HTML (*.html)"),
              &Report::exportHtml, report);
    addExport(dialog, bar, QStringLiteral("ODF"), QStringLiteral("exportOdf"), QStringLiteral("ODF (*.odt)"),
              &Report::exportOdf, report);
    addExport(dialog, bar, QStringLiteral("Metin"), QStringLiteral("exportText"), QStringLiteral("Metin (*.txt)"),
              &Report::exportText, report);
    addExport(dialog, bar, QStringLiteral("JPEG"), QStringLiteral("exportJpeg"), QStringLiteral("JPEG (*.jpg)"),
              &Report::exportJpeg, report);
    addExport(dialog, bar, QStringLiteral("XLSX"), QStringLiteral("exportXlsx"), QStringLiteral("Excel (*.xlsx)"),
              &Report::exportXlsx, report);
    dialog.exec();
}

} // namespace molvet::report
