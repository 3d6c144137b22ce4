#pragma once

class QWidget;

namespace molvet::report {

class Report;

// Shows report in the modal print preview: zoom and pages, printing, and export as PDF, HTML, ODF,
// plain text, JPEG page images and an XLSX sheet. An empty report shows an empty page.
void showPreview(const Report &report, QWidget *parent);

} // namespace molvet::report
