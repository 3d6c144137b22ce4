/*
 * Builds a one-sheet XLSX workbook row by row through libxlsxwriter and finishes the file in
 * close(). The constructor opens the book and then its sheet; when either fails, the null handle
 * turns the later cell calls into no-ops and close() returns false. Cell formats belong to the
 * workbook, so the cache of them is emptied together with it.
 */
#include "spreadsheet.h"

#include <xlsxwriter.h>

namespace molvet::report {

Spreadsheet::Spreadsheet(const QString &path, const QString &sheetName) {
    // Constant memory: each row goes to the file as it is finished, and the texts stay in the sheet.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = path.toUtf8();
    m_book = workbook_new_opt(file.constData(), &options);
    if (m_book)
        m_sheet = workbook_add_worksheet(m_book, Spreadsheet::sheetName(sheetName).toUtf8().constData());
}

Spreadsheet::~Spreadsheet() {
    close();
}

QString Spreadsheet::sheetName(const QString &wanted) {
    QString name;
    for (const QChar c : wanted)
        if (!QStringLiteral("[]:*?/\\").contains(c))
            name += c;
    // Trimmed again after the cut, which can leave a blank as the 31st character.
    name = name.trimmed().left(31).trimmed();
    // An apostrophe at either end takes out all of them, so 'Ali's' becomes Alis; one that stands
    // only inside, as in Ali's, stays.
    if (name.startsWith(u'\'') || name.endsWith(u'\''))
        name.remove(u'\'');
    return name.isEmpty() ? QStringLiteral("Rapor") : name;
}

lxw_format *Spreadsheet::format(const QString &numberFormat, bool bold) {
    if (!m_book || (numberFormat.isEmpty() && !bold))
        return nullptr;
    // Bold has its own key: "0.00" and "0.00|b" are two formats.
    const QString key = numberFormat + (bold ? QStringLiteral("|b") : QString());
    if (lxw_format *f = m_formats.value(key))
        return f;
    lxw_format *f = workbook_add_format(m_book);
    if (!numberFormat.isEmpty())
        format_set_num_format(f, numberFormat.toUtf8().constData());
    if (bold)
        format_set_bold(f);
    m_formats.insert(key, f);
    return f;
}

void Spreadsheet::setColumnWidth(int column, double width) {
    if (m_sheet)
        worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr);
}

void Spreadsheet::text(int row, int column, const QString &text, bool bold) {
    if (m_sheet && !text.isEmpty())
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(),
                               format(QString(), bold));
}

void Spreadsheet::number(int row, int column, double value, const QString &numberFormat, bool bold) {
    if (m_sheet)
        worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, format(numberFormat, bold));
}

bool Spreadsheet::close() {
    if (!m_book)
        return false;
    // workbook_close also frees the book, so it runs once on either path and the handles are
    // cleared after it; a later call, such as the destructor's, returns false at once.
    const bool written = m_sheet && workbook_close(m_book) == LXW_NO_ERROR;
    if (!m_sheet)
        workbook_close(m_book);
    m_book = nullptr;
    m_sheet = nullptr;
    m_formats.clear();
    return written;
}

} // namespace molvet::report
