#pragma once

#include <QHash>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace molvet::report {

// An XLSX workbook of one sheet, written through libxlsxwriter. Rows are written in order (the sheet is
// streamed to the file, its texts inline); nothing is on disk until close(), which says whether the
// file was written.
class Spreadsheet {
public:
    Spreadsheet(const QString &path, const QString &sheetName);
    ~Spreadsheet();
    Spreadsheet(const Spreadsheet &) = delete;
    Spreadsheet &operator=(const Spreadsheet &) = delete;

    // The sheet name as the format allows it: at most 31 characters, none of []:*?/\, never empty.
    static QString sheetName(const QString &wanted);

    // Widths in characters; set before the rows.
    void setColumnWidth(int column, double width);
    void text(int row, int column, const QString &text, bool bold = false);
    // A number with an Excel number format ("#,##0.00"); the reader shows it in its own locale.
    void number(int row, int column, double value, const QString &numberFormat, bool bold = false);
    bool close();

private:
    lxw_format *format(const QString &numberFormat, bool bold);

    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QHash<QString, lxw_format *> m_formats;
};

} // namespace molvet::report
