/*
 * Shows a report in Qt's print preview and adds a row of buttons that export it or close the
 * window. The document is made once and printed again at each repaint, while an export calls the
 * report itself. The dialog is modal and lives on the stack, so everything its handlers refer to
 * has to last only until showPreview returns.
 */
#include "report_preview.h"

#include "platform/dialog_answers.h"
#include "platform/messages.h"
#include "platform/style.h"
#include "report/report.h"

#include <QBoxLayout>
#include <QDir>
#include <QHBoxLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>

#include <memory>

namespace molvet::report {

namespace {

// One export button: its texts and the Report method that writes the format. A new format needs
// only another entry in Exports, as the buttons are made from that table.
struct Export {
    const char *caption;
    const char *objectName;
    const char *filter;
    const char *suffix;
    bool (Report::*write)(const QString &) const;
};

const Export Exports[] = {
    {"PDF", "exportPdf", "PDF (*.pdf)", "pdf", &Report::exportPdf},
    {"HTML", "exportHtml", "HTML (*.html)", "html", &Report::exportHtml},
    {"ODF", "exportOdf", "ODF (*.odt)", "odt", &Report::exportOdf},
    {"Metin", "exportText", "Metin (*.txt)", "txt", &Report::exportText},
    {"JPEG", "exportJpeg", "JPEG (*.jpg)", "jpg", &Report::exportJpeg},
    {"XLSX", "exportXlsx", "Excel (*.xlsx)", "xlsx", &Report::exportXlsx},
};

// Asks for the file to write; a name typed without a suffix gets the format's own.
void runExport(QPrintPreviewDialog &dialog, const Report &report, const Export &format) {
    const QString path =
        FileChooser::saveFile(&dialog, QStringLiteral("Dışa Aktar"), QString::fromLatin1(format.filter),
                              QDir::currentPath(), QString::fromLatin1(format.suffix));
    if (path.isEmpty())
        return;
    // Calls the method the entry points to; its false result is the only failure reported to the
    // user.
    if (!(report.*format.write)(path))
        showWarning(&dialog, QStringLiteral("Hata"),
                    QStringLiteral("%1 yazılamadı").arg(QDir::toNativeSeparators(path)));
}

} // namespace

void showPreview(const Report &report, QWidget *parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("preview"));
    dialog.setWindowTitle(report.parsed().title.isEmpty() ? QStringLiteral("Önizleme") : report.parsed().title);
    const std::shared_ptr<QTextDocument> doc = report.document();
    // Qt asks for a repaint when the preview opens and when the page settings change. The lambda
    // holds its own share of the document, which keeps it alive for each of these.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [doc](QPrinter *target) { doc->print(target); });

    // The exports and the close in a row of touch buttons of their own under the pages: the toolbar
    // hides what does not fit its width behind a menu, and a full-screen preview has no title bar.
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("previewButtons"));
    for (const Export &format : Exports) {
        auto *button = new QPushButton(QString::fromLatin1(format.caption), &dialog);
        button->setObjectName(QString::fromLatin1(format.objectName));
        button->setMinimumHeight(TouchTargetHeight);
        // Buttons in a dialog are auto-default by default, so Enter could otherwise start an
        // export.
        button->setAutoDefault(false);
        // format refers to the entry in the static table, not to a loop copy, so it is still valid
        // when the click comes.
        QObject::connect(button, &QPushButton::clicked, &dialog,
                         [&dialog, &report, &format] { runExport(dialog, report, format); });
        row->addWidget(button);
    }
    row->addStretch();
    auto *close = new QPushButton(QStringLiteral("Kapat"), &dialog);
    close->setObjectName(QStringLiteral("btnKapat"));
    close->setMinimumHeight(TouchTargetHeight);
    close->setMinimumWidth(96);
    close->setAutoDefault(false);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    row->addWidget(close);
    // The row goes at the end of the layout Qt gave the dialog, which puts it under the pages.
    if (auto *layout = qobject_cast<QBoxLayout *>(dialog.layout()))
        layout->addLayout(row);
    dialog.exec();
}

} // namespace molvet::report
