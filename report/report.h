#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

class QPagedPaintDevice;
class QTextDocument;

namespace molvet::report {

// One dataset as a report sees it: its rows under the report's name for it (the name its template
// uses, e.g. "tah-ted"). Field names are looked up case-insensitively, as the databases report them.
struct Dataset {
    QString name;
    QStringList fields;
    QList<QVariantList> rows;

    static Dataset fromRecords(const QString &name, const QList<QSqlRecord> &records);
    int fieldIndex(const QString &field) const;
    QVariant value(int row, const QString &field) const;
};

// A value in a template format: "#,##0.00", "#,##0.##", "#,##0", "0", "0.00" (numbers, Turkish locale),
// "dd.MM.yyyy", "HH:mm:ss", "dd.MM.yyyy HH:mm:ss" (days and times); an empty format gives the value's
// own text (days "dd.MM.yyyy", numbers in the general format).
QString formatValue(const QVariant &value, const QString &format);

// A column of a band: the field, its caption, its format and whether the band's footer sums it.
struct Column {
    QString field;
    QString caption;
    QString format;
    bool sum = false;
};

// A band prints the rows of one dataset: a caption line, the column captions, one line per row and a
// footer with its sums and its row count. A detail band sits inside its master band and prints, after
// each master row, only its rows whose key fields equal the master row's. A band with a group field
// prints its rows group by group (groups in the order they first appear), each headed by its value and
// the column captions and closed by its own sums, the band's sums after the last group.
struct Band {
    QString dataset;
    QString caption;
    QList<Column> columns;
    QString groupField;
    QString countCaption;                      // empty: no count line
    QList<QPair<QString, QString>> masterKeys; // (detail field, master field)
    QList<Band> details;
};

// A parsed template (the format is described in report/README.md).
struct Template {
    QString title;
    QStringList texts; // head lines, with [dataset.field|format] placeholders
    QList<Band> bands;
    QStringList errors; // lines that were not understood, each with its line number
    // What it reads of each dataset (report::fieldsRead), found once when it is parsed: a window opens
    // the same template again and again, and each opening cuts its datasets' columns by it.
    QHash<QString, QSet<QString>> reads;

    static Template parse(const QString &text);
};

// One printed line of a report, kept with its kind so that the text and the paged renderings agree.
// A grouped band is one table on the page: each group's heading (GroupHeader, spanning the band's
// columns) with the column captions under it, its rows and its subtotal (Footer), then the band's
// grand total (Total) below the last group.
struct Line {
    enum Kind { Title, Text, Caption, Header, Row, GroupHeader, Footer, Total, Count };
    Kind kind = Text;
    int level = 0; // nesting depth of the band
    QStringList cells;
    QList<bool> numeric; // per cell: a number column (right-aligned on the page)
    QStringList formats; // per cell of a band line: its column's format
    int span = 1;        // the band's column count (a group heading spans them)
};

// A report: a template loaded by file name and the datasets bound to it by their report names. Loading
// clears the template first; a file that cannot be read leaves the report empty, without a message,
// and an empty report renders to nothing.
class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(const QString &objectName = QString(), QObject *parent = nullptr);

    // Clears the template (the bound datasets stay).
    void clear();
    // Clears, then reads the template from path (relative to the current directory). False when the file
    // could not be read: the report is then empty.
    bool load(const QString &path);
    // Clears, then takes the template from text; fileName() becomes path.
    void loadText(const QString &text, const QString &path = QString());
    // Writes text to the template's file and loads it (the designer's save). False when it cannot.
    bool saveText(const QString &text);

    QString fileName() const { return m_fileName; }
    QString templateText() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    const Template &parsed() const { return m_template; }

    // Binds the datasets, replacing every earlier binding.
    void bind(const QList<Dataset> &datasets);
    // Binds or replaces one dataset.
    void bind(const Dataset &dataset);
    const QMap<QString, Dataset> &datasets() const { return m_datasets; }
    QStringList datasetNames() const { return m_datasets.keys(); }

    QList<Line> lines() const;
    QString toPlainText() const;
    QString toHtml() const;
    // The paged document of the report (one table per band); empty for an empty report.
    std::unique_ptr<QTextDocument> document() const;
    // Prints the document on device (a printer, a PDF writer).
    void print(QPagedPaintDevice *device) const;

    // Exports; each returns false when the file cannot be written.
    bool exportPdf(const QString &path) const;
    bool exportHtml(const QString &path) const;
    bool exportOdf(const QString &path) const;
    bool exportText(const QString &path) const;
    // The pages as JPEG images: the first page at path, page n at "<path without .jpg>-n.jpg".
    bool exportJpeg(const QString &path) const;
    // An XLSX workbook of one sheet: a line per report line, the band cells in columns, numbers as
    // numbers in their column's format.
    bool exportXlsx(const QString &path) const;
    // The files exportJpeg writes for path, one per page.
    QStringList jpegPages(const QString &path) const;

private:
    QString m_fileName;
    QString m_text;
    Template m_template;
    QMap<QString, Dataset> m_datasets;
};

} // namespace molvet::report
