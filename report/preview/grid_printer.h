#pragma once

#include <QString>

class QAbstractItemModel;
class QWidget;

namespace molvet::report {

class Report;

// The rows of a grid as a report: one column per model column (its header caption, its displayed
// texts), under title.
void fillGridReport(Report &report, const QAbstractItemModel &model, const QString &title);
// The grid in the print preview.
void previewGrid(const QAbstractItemModel &model, const QString &title, QWidget *parent);
// The grid as a PDF file; false when the file cannot be written.
bool gridToPdf(const QAbstractItemModel &model, const QString &title, const QString &path);

} // namespace molvet::report
