/*
 * Prints a grid by writing a small report template for it and binding the grid's texts as the data
 * set. The preview and the PDF both go through fillGridReport, so they get the same content.
 */
#include "grid_printer.h"

#include "report/preview/report_preview.h"
#include "report/report.h"

#include <QAbstractItemModel>

namespace molvet::report {

namespace {

// A caption as one template word: its quotes dropped.
QString word(QString text) {
    // A quote inside would end the word early and a line break would split the column's line:
    // Fiyat "TL" becomes "Fiyat TL".
    text.remove(u'"');
    text.replace(u'\n', u' ');
    return u'"' + text + u'"';
}

} // namespace

void fillGridReport(Report &report, const QAbstractItemModel &model, const QString &title) {
    Dataset grid;
    grid.name = QStringLiteral("grid");
    QString text = QStringLiteral("report %1\nband grid\n").arg(QString(title).replace(u'\n', u' '));
    for (int c = 0; c < model.columnCount(); ++c) {
        grid.fields << QStringLiteral("c%1").arg(c);
        // The caption goes in last, so a "%1" inside it stays as text.
        text += QStringLiteral("column c%1 %2\n").arg(c).arg(word(model.headerData(c, Qt::Horizontal).toString()));
    }
    text += QStringLiteral("end\n");
    // Counts the rows the model holds now; a model that fetches in steps must be loaded fully
    // first.
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < model.columnCount(); ++c)
            row << model.index(r, c).data(Qt::DisplayRole).toString();
        grid.rows << row;
    }
    report.bind(QList<Dataset>{grid});
    report.loadText(text);
}

void previewGrid(const QAbstractItemModel &model, const QString &title, QWidget *parent) {
    Report report;
    fillGridReport(report, model, title);
    showPreview(report, parent);
}

bool gridToPdf(const QAbstractItemModel &model, const QString &title, const QString &path) {
    Report report;
    fillGridReport(report, model, title);
    return report.exportPdf(path);
}

} // namespace molvet::report
