/*
 * Turns a template text and named datasets into a flat list of lines, and writes that list out as
 * plain text, HTML, PDF, ODF, JPEG pages or a spreadsheet. Template::parse builds a tree of bands,
 * which load caches by file content, and bind stores the datasets by name. Renderer walks the
 * bands, formats each cell to text and appends the lines. toPlainText and exportXlsx read these
 * lines directly; the other formats go through toHtml. The lines are not kept, so a template and
 * its data must be in place before an export is called.
 */
#include "report.h"

#include "report/cell_text.h"
#include "report/spreadsheet.h"
#include "report/template_fields.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextDocumentWriter>

#include <cerrno>
#include <map>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace molvet::report {

namespace {

// Splits a directive line into words; "double quotes" hold blanks.
QStringList words(const QString &line) {
    QStringList out;
    QString word;
    // any remembers that a quote was seen, so "" still yields a word: column no "" sum gives four
    // words, the third one empty. A quote left open takes in the rest of the line.
    bool quoted = false, any = false;
    for (const QChar c : line) {
        if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if (c.isSpace() && !quoted) {
            if (any || !word.isEmpty())
                out << word;
            word.clear();
            any = false;
        } else {
            word += c;
        }
    }
    if (any || !word.isEmpty())
        out << word;
    return out;
}

// The text after the directive's keyword.
QString rest(const QString &line) {
    // Works on the raw line and not on words(), so quotes and inner blanks of a title or caption
    // stay as written. A keyword with no space after it gives an empty text.
    const int space = int(line.indexOf(u' '));
    return space < 0 ? QString() : line.mid(space + 1).trimmed();
}

// rows holds indices into data.rows, and at() needs each of them to be valid. A field the dataset
// lacks sums to 0, and a value that does not convert to a number, such as a null, adds 0.
double sumOf(const Dataset &data, const QList<int> &rows, const QString &field) {
    const int f = data.fieldIndex(field);
    double total = 0;
    if (f < 0)
        return total;
    for (int r : rows)
        total += data.rows.at(r).value(f).toDouble();
    return total;
}

// One rendering of one template. It holds references to the template and the datasets, so both
// must outlive it, and it keys its caches by the address of a band, so the template must not
// change meanwhile. Make a new one for each rendering: run appends to m_lines without clearing it
// first.
class Renderer {
public:
    Renderer(const Template &t, const QMap<QString, Dataset> &datasets) : m_template(t), m_datasets(datasets) {}

    // Parse errors come first, as plain text, so a faulty template shows its problems at the top
    // of the report. Title, texts and top-level bands follow; detail bands are reached through
    // their master rows in renderRows.
    QList<Line> run() {
        // A line per row, and a few around each band.
        qsizetype expected = 16 + m_template.errors.size() + m_template.texts.size();
        for (const Band &band : m_template.bands)
            expected += dataset(band.dataset).rows.size() + 8;
        // Only a hint: the rows of detail bands are not counted, and the list grows by itself when
        // they exceed it.
        m_lines.reserve(expected);
        for (const QString &error : m_template.errors)
            add(Line::Text, 0, {error});
        if (!m_template.title.isEmpty())
            add(Line::Title, 0, {expand(m_template.title)});
        for (const QString &text : m_template.texts)
            add(Line::Text, 0, {expand(text)});
        for (const Band &band : m_template.bands) {
            const Dataset &data = dataset(band.dataset);
            QList<int> all;
            for (int i = 0; i < data.rows.size(); ++i)
                all << i;
            // A top-level band shows even without rows, so its captions and a total of zero still
            // appear. Detail bands without rows are left out instead.
            renderBand(band, data, all, 0, true);
        }
        return m_lines;
    }

private:
    // An unbound name gives one shared empty dataset, so callers can go on with a valid reference
    // and find neither rows nor fields.
    const Dataset &dataset(const QString &name) const {
        static const Dataset none;
        const auto it = m_datasets.constFind(name);
        return it == m_datasets.constEnd() ? none : *it;
    }

    // For lines that do not follow the band's columns, such as titles, captions and counts: no
    // number marks, no formats, a span of 1.
    void add(Line::Kind kind, int level, const QStringList &cells) { m_lines.append({kind, level, cells, {}, {}, 1}); }
    // A line of a band: its cells in the band's columns.
    void add(Line::Kind kind, int level, QStringList cells, const Band &band) {
        // Sums are part of the key because a summed column without a format of its own takes
        // "#,##0.00" on footer and total lines but stays without a format on rows.
        const bool sums = kind == Line::Footer || kind == Line::Total;
        // The band's column marks are the same on each of its lines: made once and shared.
        auto &marks = m_marks[{&band, sums}];
        // A new entry is empty, so its size differs from the column count and it is filled once. A
        // band without columns matches at 0 and needs no filling.
        if (marks.first.size() != band.columns.size()) {
            marks = {};
            for (const Column &c : band.columns) {
                marks.first << isNumberFormat(c.format);
                marks.second << (c.sum && sums && c.format.isEmpty() ? QStringLiteral("#,##0.00") : c.format);
            }
        }
        m_lines.append({kind, level, std::move(cells), marks.first, marks.second, int(band.columns.size())});
    }

    // The position of each of the band's column fields in the dataset's rows (-1 where it has none).
    // The position of each of the band's column fields in the dataset's rows (-1 where it has none); a
    // column of a day and a time ("tarih+Saat") has the time's position beside it, others -1.
    static QList<std::pair<int, int>> fieldPositions(const Band &band, const Dataset &data) {
        QList<std::pair<int, int>> out;
        for (const Column &c : band.columns) {
            const qsizetype plus = c.field.indexOf(u'+');
            if (plus < 0) {
                out.append({data.fieldIndex(c.field), -1});
                continue;
            }
            const int day = data.fieldIndex(c.field.left(plus).trimmed());
            const int time = data.fieldIndex(c.field.mid(plus + 1).trimmed());
            // With tarih at position 2 and Saat at position 5 this gives (2, 5). When either half
            // is missing both become -1, so the cell stays empty instead of showing a day or a
            // time alone.
            out.append(day < 0 || time < 0 ? std::pair(-1, -1) : std::pair(day, time));
        }
        return out;
    }
    static QVariant cell(const Dataset &data, int row, int position) {
        return position < 0 ? QVariant() : data.rows.at(row).value(position);
    }

    // [name.field|format], [sum(name.field)|format], [count(name)]: the first row's value, a sum, a count.
    // A placeholder is "[", a name without "[", "]" or "|", optionally "|" and a format without "[" or
    // "]", then "]"; any other "[" is text.
    QString expand(const QString &text) const {
        const qsizetype n = text.size();
        qsizetype open = text.indexOf(u'[');
        if (open < 0)
            return text;
        const auto plain = [](QChar c, bool bar) { return c != u'[' && c != u']' && (!bar || c != u'|'); };
        QString out;
        qsizetype at = 0;
        // at marks the first character not yet copied. A "[" that opens no placeholder moves only
        // the search on, so it is copied later with the text around it. In "a[[m.x|0]" the bracket
        // at 1 has no name and is passed over; the one at 2 gives the name "m.x" and the format
        // "0", and out receives "a[" and then the value.
        for (; open >= 0; open = text.indexOf(u'[', open + 1)) {
            qsizetype end = open + 1;
            while (end < n && plain(text.at(end), true))
                ++end;
            if (end == open + 1 || end == n)
                continue;
            const qsizetype nameEnd = end;
            if (text.at(end) == u'|') {
                ++end;
                while (end < n && plain(text.at(end), false))
                    ++end;
            }
            if (end == n || text.at(end) != u']')
                continue;
            out += QStringView(text).mid(at, open - at);
            const QString what = text.mid(open + 1, nameEnd - open - 1).trimmed();
            const QString format = nameEnd < end ? text.mid(nameEnd + 1, end - nameEnd - 1).trimmed() : QString();
            // The value goes into out while the search runs over text, so a bracket inside the
            // data is not expanded again.
            out += placeholder(what, format);
            at = end + 1;
            open = end;
        }
        out += QStringView(text).mid(at);
        return out;
    }

    QString placeholder(const QString &what, const QString &format) const {
        static const QRegularExpression call(QStringLiteral(R"(^(sum|count)\((.*)\)$)"));
        // This cheap test of prefix and ending decides whether the pattern runs at all; a plain
        // name.field placeholder never reaches it.
        const bool maybeCall =
            (what.startsWith(QLatin1String("sum(")) || what.startsWith(QLatin1String("count("))) && what.endsWith(u')');
        if (const auto m = maybeCall ? call.match(what) : QRegularExpressionMatch(); m.hasMatch()) {
            const QString arg = m.captured(2).trimmed();
            if (m.captured(1) == QLatin1String("count"))
                return QString::number(dataset(arg).rows.size());
            const int dot = int(arg.indexOf(u'.'));
            const Dataset &data = dataset(arg.left(dot));
            QList<int> all;
            for (int i = 0; i < data.rows.size(); ++i)
                all << i;
            // Rows of 1000 and 234.5 pass 1234.5 on to formatValue, with the amount format when
            // the placeholder names none.
            return formatValue(sumOf(data, all, arg.mid(dot + 1)),
                               format.isEmpty() ? QStringLiteral("#,##0.00") : format);
        }
        const int dot = int(what.indexOf(u'.'));
        if (dot < 0)
            return {};
        // An empty dataset leaves an empty text here, while sum and count above still show a zero.
        const Dataset &data = dataset(what.left(dot));
        return data.rows.isEmpty() ? QString() : formatValue(data.value(0, what.mid(dot + 1)), format);
    }

    // The band's column formats, read once per rendering, with the numbers each has shown.
    struct Formats {
        // Both lists run parallel to the band's columns: entry i belongs to column i.
        QList<CellFormat> formats;
        QList<NumberTexts> numbers;
    };
    Formats &formatsOf(const Band &band) {
        Formats &f = m_formats[&band];
        if (f.formats.size() != band.columns.size()) {
            f = {};
            for (const Column &c : band.columns)
                f.formats << CellFormat(c.format);
            f.numbers.resize(band.columns.size());
        }
        return f;
    }

    // Adds one line per row and, right below it, the detail bands of that row, so master and
    // detail lines alternate. Field positions are looked up once before the loop, since fieldIndex
    // compares names one by one.
    void renderRows(const Band &band, const Dataset &data, const QList<int> &rows, int level) {
        if (rows.isEmpty())
            return;
        const auto positions = fieldPositions(band, data);
        Formats &f = formatsOf(band);
        const qsizetype width = band.columns.size();
        for (int r : rows) {
            const QVariantList &values = data.rows.at(r);
            QStringList cells;
            cells.reserve(width);
            for (qsizetype i = 0; i < width; ++i) {
                const auto [at, time] = positions.at(i);
                // A time of -1 passes this test because both sides are signed; it marks a column
                // without a time part. A row shorter than the field list gives an empty cell.
                if (at < 0 || at >= values.size() || time >= values.size())
                    cells << QString();
                else if (time >= 0)
                    cells << joinedText(values.at(at), values.at(time), f.formats.at(i));
                else
                    cells << cellText(values.at(at), f.formats.at(i), &f.numbers[i]);
            }
            add(Line::Row, level, std::move(cells), band);
            for (const Band &detail : band.details) {
                const Dataset &child = dataset(detail.dataset);
                // Each master row goes through all child rows, so the cost is the product of both:
                // 200 masters and 1,000 child rows mean 200,000 checks. All key pairs must match;
                // a detail band without pairs takes every child row under each master.
                QList<int> own;
                for (int d = 0; d < child.rows.size(); ++d) {
                    bool match = true;
                    for (const auto &[childField, masterField] : detail.masterKeys)
                        match = match && sameKey(child.value(d, childField), data.value(r, masterField));
                    if (match)
                        own << d;
                }
                renderBand(detail, child, own, level + 1, !own.isEmpty());
            }
        }
    }

    // Keys may come from columns of different types, so two values that both convert to numbers
    // are compared as numbers: the integer 7 equals the text "7.0". The small tolerance absorbs
    // rounding in floating-point keys. Otherwise the trimmed texts must be the same, case
    // included, so "A1 " equals "A1" but not "a1". Two null values both read as empty text and
    // match.
    static bool sameKey(const QVariant &a, const QVariant &b) {
        bool na = false, nb = false;
        const double x = a.toDouble(&na), y = b.toDouble(&nb);
        if (na && nb)
            return qAbs(x - y) < 1e-9;
        return a.toString().trimmed() == b.toString().trimmed();
    }

    // Adds up the rows given, so the same method serves a group's subtotal, a band's total and the
    // grand total; kind tells the writers which of these they have. Columns without a sum get an
    // empty cell, which keeps the later ones in their place.
    void footer(const Band &band, const Dataset &data, const QList<int> &rows, int level, const QString &label,
                Line::Kind kind = Line::Footer) {
        bool any = false;
        QStringList cells;
        cells.reserve(band.columns.size());
        // A sum without a format of its own shows as an amount. A band without rows has read no column
        // formats, and reads only those of its sums.
        static const CellFormat amount(QStringLiteral("#,##0.00"));
        const Formats *f = rows.isEmpty() ? nullptr : &formatsOf(band);
        for (qsizetype i = 0; i < band.columns.size(); ++i) {
            const Column &c = band.columns.at(i);
            any = any || c.sum;
            if (!c.sum)
                cells << QString();
            else if (c.format.isEmpty())
                cells << cellText(sumOf(data, rows, c.field), amount);
            else
                cells << cellText(sumOf(data, rows, c.field), f ? f->formats.at(i) : CellFormat(c.format));
        }
        // A band with no summed column gets no footer line, not even the label.
        if (!any)
            return;
        // The label takes the first cell only when that cell is empty. A sum in the first column
        // keeps its place, and the line then goes without a label.
        if (!cells.isEmpty() && cells.front().isEmpty())
            cells.front() = label;
        add(kind, level, cells, band);
    }

    void captions(const Band &band, int level) {
        QStringList captions;
        for (const Column &c : band.columns)
            captions << c.caption;
        if (!captions.isEmpty())
            add(Line::Header, level, captions, band);
    }

    // Writes one band at one depth: caption, then rows with captions and totals, either in one
    // piece or by group, then the count. It calls renderRows, which calls it again for detail
    // bands one level deeper, so the depth of the template's nesting is the depth of the
    // recursion.
    void renderBand(const Band &band, const Dataset &data, const QList<int> &rows, int level, bool show) {
        if (!show)
            return;
        if (!band.caption.isEmpty())
            add(Line::Caption, level, {expand(band.caption)});
        // With no rows there would be no group to carry the captions, so a grouped band without
        // rows takes the plain path and still shows captions and total.
        if (band.groupField.isEmpty() || rows.isEmpty()) {
            captions(band, level);
            renderRows(band, data, rows, level);
            footer(band, data, rows, level, QStringLiteral("Toplam"));
        } else {
            // The hash keeps no order, so order records the keys as they first appear. Rows 0, 1
            // and 2 with the keys B, A and B give the order B, A with rows 0 and 2 under B: the
            // rows need not arrive sorted.
            QStringList order;
            QHash<QString, QList<int>> groups;
            const int groupPosition = data.fieldIndex(band.groupField);
            static const CellFormat asWritten;
            for (int r : rows) {
                // Groups form by the text of the value. When the dataset lacks the group field the
                // position is -1, every row gets the same key, and a single group results.
                const QString key = cellText(cell(data, r, groupPosition), asWritten);
                auto it = groups.find(key);
                if (it == groups.end()) {
                    order << key;
                    it = groups.insert(key, {});
                }
                it->append(r);
            }
            // Each group under its heading and the captions; the band's total after the last group.
            for (const QString &key : order) {
                add(Line::GroupHeader, level, {key}, band);
                captions(band, level);
                renderRows(band, data, groups.value(key), level);
                footer(band, data, groups.value(key), level, QStringLiteral("Ara Toplam"));
            }
            // Summed again from all rows and not from the subtotals. The kind Total lets toHtml
            // set it apart from the last group.
            footer(band, data, rows, level, QStringLiteral("Toplam"), Line::Total);
        }
        // Counts the rows handed to this call: for a detail band those of one master row, not the
        // whole dataset.
        if (!band.countCaption.isEmpty())
            add(Line::Count, level, {band.countCaption, QString::number(rows.size())});
    }

    const Template &m_template;
    // Held by reference, not copied; Report::lines keeps both alive for the length of the run.
    const QMap<QString, Dataset> &m_datasets;
    QList<Line> m_lines;
    // Number marks and formats by column, keyed by the band's address and by whether the line
    // shows sums.
    std::map<std::pair<const Band *, bool>, std::pair<QList<bool>, QStringList>> m_marks;
    // A std::map, because renderRows holds a reference to an entry while nested detail bands add
    // theirs; entries of a std::map stay where they are when others are inserted.
    std::map<const Band *, Formats> m_formats;
};

// Titles and cell texts pass through here on their way into the HTML, so a "<" or "&" in the data
// shows as a character and does not start markup.
QString escaped(const QString &text) {
    return text.toHtmlEscaped();
}

// A page image: A4 at 96 dots per inch, the document laid out on it with a margin of about 1 cm.
const QSize PageImageSize = QPageSize(QPageSize::A4).sizePixels(96);

// jpegPages and exportJpeg must share this layout: one counts the pages and names the files, the
// other draws them. A margin of 38 dots at 96 per inch is 38 / 96 × 2.54, or about 1.005 cm.
void layOutOnPageImages(QTextDocument &doc) {
    doc.setDocumentMargin(38);
    doc.setPageSize(QSizeF(PageImageSize));
}

// The whole file at path: opened, read to its end and closed, without more asking of the file system
// (a window loads its template at each opening).
bool readWhole(const QString &path, QByteArray &bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bytes.resize(16 * 1024);
    qsizetype size = 0;
    for (;;) {
        // The buffer must have room before each read: a read of zero bytes returns 0 and would
        // look like the end of the file. A file of 40 KB takes the buffer from 16 to 32 and then
        // to 64 KB.
        if (size == bytes.size())
            bytes.resize(size * 2);
        const ssize_t n = ::read(fd, bytes.data() + size, size_t(bytes.size() - size));
        // A signal can interrupt the read before any byte arrives; that is no failure, so it is
        // tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            // Cuts the buffer down to the bytes really read. Here n is 0 at the end of the file
            // and negative on an error, so false can come with part of the content in bytes.
            bytes.resize(size);
            return n == 0;
        }
        size += n;
    }
}

} // namespace

// Field names come from the first record, so all records must have the same columns in the same
// order. With no records the dataset has no fields either, and columns that ask for them show
// empty cells.
Dataset Dataset::fromRecords(const QString &name, const QList<QSqlRecord> &records) {
    Dataset d;
    d.name = name;
    if (!records.isEmpty())
        for (int i = 0; i < records.front().count(); ++i)
            d.fields << records.front().fieldName(i);
    for (const QSqlRecord &r : records) {
        QVariantList row;
        row.reserve(r.count());
        for (int i = 0; i < r.count(); ++i)
            row << r.value(i);
        d.rows << row;
    }
    return d;
}

// Case does not matter, so a template may write a column's name differently from the database. Of
// two fields with the same name the first is found.
int Dataset::fieldIndex(const QString &field) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// An unknown field, a row out of range or a row that is too short gives an invalid QVariant, so
// callers need no check of their own.
QVariant Dataset::value(int row, const QString &field) const {
    const int f = fieldIndex(field);
    return f < 0 || row < 0 || row >= rows.size() ? QVariant() : rows.at(row).value(f);
}

// Reads the template line by line, with the innermost open band receiving its directives. A line
// that is not understood does not stop the parse: it goes into errors with its number, counted
// from 1, and the rest is read on.
Template Template::parse(const QString &text) {
    Template t;
    // The open bands, innermost last.
    QList<Band *> open;
    const QStringList lines = text.split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList w = words(line);
        // The line is not blank, so there is at least one word to take; even a lone quote counts
        // as an empty one.
        const QString key = w.front();
        Band *band = open.isEmpty() ? nullptr : open.back();
        const auto refuse = [&] {
            t.errors << QStringLiteral("Şablon satırı %1 anlaşılmadı: %2").arg(n + 1).arg(line);
        };
        if (key == QLatin1String("report") && !band) {
            t.title = rest(line);
        } else if (key == QLatin1String("text") && !band) {
            t.texts << rest(line);
        } else if (key == QLatin1String("band") && w.size() >= 2) {
            Band b;
            b.dataset = w.at(1);
            if (w.size() >= 4 && w.at(2) == QLatin1String("master") && band) {
                // In band kalem master fisId=id,yil=yil the left side of each pair is a field of
                // the detail's dataset and the right side one of the master's. renderRows relies
                // on that order.
                for (const QString &pair : w.at(3).split(u',')) {
                    const QStringList sides = pair.split(u'=');
                    if (sides.size() == 2)
                        b.masterKeys.append({sides.at(0).trimmed(), sides.at(1).trimmed()});
                }
            } else if (w.size() != 2) {
                refuse();
                continue;
            }
            if (band) {
                band->details.append(b);
                // The pointers in open stay valid because a list grows only while none of its
                // elements is open: the earlier details of the innermost band have been closed,
                // and t.bands grows only when no band is open at all.
                open.append(&band->details.back());
            } else {
                t.bands.append(b);
                open.append(&t.bands.back());
            }
        } else if (key == QLatin1String("caption") && band) {
            band->caption = rest(line);
        } else if (key == QLatin1String("column") && band && w.size() >= 3) {
            Column c{w.at(1), w.at(2), QString(), false};
            // Words from the fourth on may come in either order: sum "#,##0.00" and "#,##0.00" sum
            // give the same column. Of several format words the last one stays.
            for (int i = 3; i < w.size(); ++i) {
                if (w.at(i) == QLatin1String("sum"))
                    c.sum = true;
                else
                    c.format = w.at(i);
            }
            band->columns.append(c);
        } else if (key == QLatin1String("group") && band && w.size() == 2) {
            band->groupField = w.at(1);
        } else if (key == QLatin1String("count") && band && w.size() == 2) {
            band->countCaption = w.at(1);
        } else if (key == QLatin1String("end") && band) {
            open.removeLast();
        } else {
            refuse();
        }
    }
    // A band joins the template when it opens, so one that is never closed is still rendered; the
    // error names the innermost one.
    if (!open.isEmpty())
        t.errors << QStringLiteral("Şablonda kapanmayan bant: %1").arg(open.back()->dataset);
    // Comes last, when the bands and texts it is given are complete.
    t.reads = fieldsRead(t);
    return t;
}

Report::Report(const QString &objectName, QObject *parent) : QObject(parent) {
    setObjectName(objectName);
}

// Leaves the bound datasets alone, so a template loaded later can use data bound before it.
void Report::clear() {
    m_fileName.clear();
    m_text.clear();
    m_template = Template();
}

bool Report::load(const QString &path) {
    clear();
    // Set before the read, so a file that cannot be read still leaves a name for saveText to write
    // to.
    m_fileName = path;
    QByteArray bytes;
    if (!readWhole(path, bytes))
        return false;
    // The templates parsed so far, by their text: a window opens the same few reports again and again,
    // and a file changed since is a text not seen yet.
    static QMutex mutex;
    static QHash<QByteArray, std::pair<QString, Template>> parsed;
    {
        const QMutexLocker lock(&mutex);
        // The key is the whole content and not the path, so two files with the same text share an
        // entry. An entry holds no datasets, only text and template.
        const auto it = parsed.constFind(bytes);
        if (it != parsed.constEnd()) {
            m_text = it->first;
            m_template = it->second;
            return true;
        }
    }
    // Parsed without the lock, so other loads need not wait for it. Two threads may then parse the
    // same text, and the later insert just replaces an equal entry.
    loadText(QString::fromUtf8(bytes), path);
    const QMutexLocker lock(&mutex);
    // Keeps the cache bounded: with 256 texts stored it is emptied as a whole before the next one
    // goes in. Reports keep their own copy of text and template and are not affected.
    if (parsed.size() >= 256)
        parsed.clear();
    parsed.insert(bytes, {m_text, m_template});
    return true;
}

void Report::loadText(const QString &text, const QString &path) {
    clear();
    m_fileName = path;
    m_text = text;
    m_template = Template::parse(text);
}

bool Report::saveText(const QString &text) {
    if (m_fileName.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the template at commit, so a failure at
    // any of these steps leaves the old file as it was. The report's loaded template is not
    // touched then either.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return false;
    loadText(text, m_fileName);
    return true;
}

// Replaces the whole set, while the overload for a single dataset adds to it.
void Report::bind(const QList<Dataset> &datasets) {
    m_datasets.clear();
    for (const Dataset &d : datasets)
        bind(d);
}

// A dataset bound under a name already in use replaces the earlier one. Unlike field names,
// dataset names are matched with their case.
void Report::bind(const Dataset &dataset) {
    m_datasets.insert(dataset.name, dataset);
}

// Rendered anew at each call, so a caller that needs the lines twice should keep the list, as
// toPlainText and exportXlsx do.
QList<Line> Report::lines() const {
    if (isEmpty())
        return {};
    return Renderer(m_template, m_datasets).run();
}

QString Report::toPlainText() const {
    const QList<Line> all = lines();
    // Written into one text: a report of thousands of rows makes no text per line.
    qsizetype size = 0;
    for (const Line &line : all) {
        // Room for the indent, the line break and a separator of three characters per cell,
        // slightly more than needed: three cells at level 1 reserve 2 + 1 + 9 = 12 beside their
        // text and use 2 + 1 + 6 = 9.
        size += line.level * 2 + 1 + 3 * line.cells.size();
        for (const QString &cell : line.cells)
            size += cell.size();
    }
    QString out;
    out.reserve(size);
    for (const Line &line : all) {
        for (int i = 0; i < line.level * 2; ++i)
            out.append(u' ');
        QStringView separator = u" | ";
        switch (line.kind) {
        case Line::GroupHeader:
        case Line::Title:
        case Line::Text:
        case Line::Caption:
            separator = {};
            break;
        case Line::Count:
            separator = u": ";
            break;
        default:
            break;
        }
        for (qsizetype i = 0; i < line.cells.size(); ++i) {
            if (i > 0)
                out.append(separator);
            out.append(line.cells.at(i));
        }
        out.append(u'\n');
    }
    return out;
}

// Goes through the lines once and keeps two facts between them: whether a table is open and at
// which level. Titles, texts, captions and counts close the table; a line of a band continues it
// or opens one at its own depth.
QString Report::toHtml() const {
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>")
                       .arg(escaped(m_template.title));
    bool tableOpen = false;
    int tableLevel = 0;
    const auto close = [&] {
        if (tableOpen)
            html += QStringLiteral("</table>");
        tableOpen = false;
    };
    // A band's lines share one table, so its columns line up from its captions to its total.
    const auto open = [&](int level) {
        // A change of level starts a new table with its own margin. A master row, its detail rows
        // and the next master row therefore stand in three tables.
        if (tableOpen && tableLevel == level)
            return;
        close();
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                               "style=\"margin-left:%1px; border-collapse:collapse\">")
                    .arg(level * 24);
        tableOpen = true;
        tableLevel = level;
    };
    const auto spanningRow = [&](int span, const QString &content, const QString &attributes) {
        html += QStringLiteral("<tr><td colspan=\"%1\"%2>%3</td></tr>").arg(span).arg(attributes, content);
    };
    for (const Line &line : lines()) {
        const int margin = line.level * 24;
        switch (line.kind) {
        case Line::Title:
            close();
            html += QStringLiteral("<h2>%1</h2>").arg(escaped(line.cells.join(QString())));
            break;
        case Line::Text:
        case Line::Caption:
        case Line::Count: {
            close();
            const bool bold = line.kind != Line::Text;
            html += QStringLiteral("<p style=\"margin-left:%1px\">%2%3%4</p>")
                        .arg(margin)
                        .arg(bold ? QStringLiteral("<b>") : QString())
                        .arg(escaped(line.cells.join(line.kind == Line::Count ? QStringLiteral(": ") : QString())))
                        .arg(bold ? QStringLiteral("</b>") : QString());
            break;
        }
        case Line::GroupHeader:
            open(line.level);
            // A band without columns has a span of 0, so at least one column is asked for.
            spanningRow(qMax(1, line.span), QStringLiteral("<b>%1</b>").arg(escaped(line.cells.join(QString()))),
                        QStringLiteral(" bgcolor=\"#e0e0e0\""));
            break;
        case Line::Header:
        case Line::Row:
        case Line::Footer:
        case Line::Total: {
            open(line.level);
            // The grand total stands apart from the last group.
            if (line.kind == Line::Total)
                spanningRow(qMax(1, line.span), QString(), QString());
            const QString cell = line.kind == Line::Header ? QStringLiteral("th") : QStringLiteral("td");
            html += QStringLiteral("<tr>");
            for (int i = 0; i < line.cells.size(); ++i) {
                const bool right = i < line.numeric.size() && line.numeric.at(i);
                QString content = escaped(line.cells.at(i));
                if (line.kind == Line::Footer || line.kind == Line::Total)
                    content = QStringLiteral("<b>%1</b>").arg(content);
                // Filling all places in a single call matters: a cell text that holds "%2" is then
                // not taken for a place to fill. %1 stands in both the opening and the closing
                // tag.
                html += QStringLiteral("<%1%2>%3</%1>")
                            .arg(cell, right ? QStringLiteral(" align=\"right\"") : QString(), content);
            }
            html += QStringLiteral("</tr>");
            break;
        }
        }
    }
    // The last line may belong to a band, which leaves its table open.
    close();
    return html + QStringLiteral("</body></html>");
}

// An empty report gives an empty document and not a null pointer, so the callers use the result
// without a check.
std::unique_ptr<QTextDocument> Report::document() const {
    auto doc = std::make_unique<QTextDocument>();
    if (!isEmpty())
        doc->setHtml(toHtml());
    return doc;
}

void Report::print(QPagedPaintDevice *device) const {
    document()->print(device);
}

bool Report::exportPdf(const QString &path) const {
    {
        // print returns no result, so this is where an unwritable path is noticed. The probe
        // empties an existing file, and its scope closes it before the writer opens the same path.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            return false;
    }
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setTitle(m_template.title);
    print(&writer);
    return true;
}

bool Report::exportHtml(const QString &path) const {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(toHtml().toUtf8()) >= 0 && file.commit();
}

bool Report::exportOdf(const QString &path) const {
    // The format is named here, so the path's suffix plays no part in choosing it.
    QTextDocumentWriter writer(path, "odf");
    return writer.write(document().get());
}

bool Report::exportText(const QString &path) const {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(toPlainText().toUtf8()) >= 0 && file.commit();
}

// Names the files exportJpeg writes, and lays the whole report out to count its pages. The first
// page takes the path itself: r.jpg with three pages gives r.jpg, r-2.jpg and r-3.jpg.
QStringList Report::jpegPages(const QString &path) const {
    const std::unique_ptr<QTextDocument> doc = document();
    layOutOnPageImages(*doc);
    const QFileInfo info(path);
    const QString suffix = info.suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0 ||
                                   info.suffix().compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0
                               ? info.suffix()
                               : QString();
    // Takes off the suffix and its dot: for a.jpeg that leaves 6 - 4 - 1 = 1 character, "a".
    // Another suffix stays part of the name, so r.v2 continues as r.v2-2.jpg.
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    QStringList pages{path};
    for (int page = 2; page <= doc->pageCount(); ++page)
        pages << QStringLiteral("%1-%2.%3").arg(stem).arg(page).arg(suffix.isEmpty() ? QStringLiteral("jpg") : suffix);
    return pages;
}

bool Report::exportJpeg(const QString &path) const {
    const std::unique_ptr<QTextDocument> doc = document();
    layOutOnPageImages(*doc);
    const QStringList pages = jpegPages(path);
    for (int page = 0; page < pages.size(); ++page) {
        QImage image(PageImageSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The scope ends the painter before the image is saved.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            // The pages lie one below the other in the document. For the third page, index 2, the
            // window starts at twice the page height and the painter is moved up by the same
            // amount, which brings it to the top of the image.
            const QRectF shown(0, page * PageImageSize.height(), PageImageSize.width(), PageImageSize.height());
            painter.translate(0, -shown.top());
            doc->drawContents(&painter, shown);
        }
        QSaveFile file(pages.at(page));
        // Stops at the first page that fails; the pages before it are already on disk.
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "JPG", 90) || !file.commit())
            return false;
    }
    return true;
}

bool Report::exportXlsx(const QString &path) const {
    const QList<Line> all = lines();
    // Column widths from the longest text of each column (band cells start at their band's depth).
    QList<int> widths;
    for (const Line &line : all) {
        // Titles, texts, captions, group headings and counts are left out, so a long one does not
        // widen the column it stands in.
        if (line.kind != Line::Header && line.kind != Line::Row && line.kind != Line::Footer &&
            line.kind != Line::Total)
            continue;
        for (int i = 0; i < line.cells.size(); ++i) {
            // Detail cells are shifted right by their depth: the second cell at level 1 lands in
            // column 2, counted from 0. The cells below are written with the same sum.
            const int column = line.level + i;
            while (widths.size() <= column)
                widths << 0;
            widths[column] = qMax(widths.at(column), int(line.cells.at(i).size()));
        }
    }
    // Written beside the file and put in its place when complete, so a failed export leaves no half file.
    const QString partial = path + QStringLiteral(".yaziliyor");
    {
        // Finds out whether the file can be created before the sheet is built on it.
        QFile probe(partial);
        if (!probe.open(QIODevice::WriteOnly))
            return false;
    }
    bool written = false;
    {
        Spreadsheet sheet(partial, m_template.title);
        // Two characters of air, within limits: a longest text of 5 gives 7 and is raised to 8, 20
        // gives 22, and 100 gives 102 and is cut to 60.
        for (int c = 0; c < widths.size(); ++c)
            sheet.setColumnWidth(c, qBound(8, widths.at(c) + 2, 60));
        for (int row = 0; row < all.size(); ++row) {
            const Line &line = all.at(row);
            switch (line.kind) {
            case Line::Title:
            case Line::Caption:
            case Line::GroupHeader:
                sheet.text(row, line.level, line.cells.join(QString()), true);
                break;
            case Line::Text:
                sheet.text(row, line.level, line.cells.join(QString()));
                break;
            case Line::Count:
                sheet.text(row, line.level, line.cells.join(QStringLiteral(": ")), true);
                break;
            case Line::Header:
                for (int i = 0; i < line.cells.size(); ++i)
                    sheet.text(row, line.level + i, line.cells.at(i), true);
                break;
            case Line::Row:
            case Line::Footer:
            case Line::Total: {
                const bool bold = line.kind != Line::Row;
                for (int i = 0; i < line.cells.size(); ++i) {
                    const QString &text = line.cells.at(i);
                    const QString format = line.formats.value(i);
                    bool ok = false;
                    // The lines hold text only, so a cell with a number format is read back into a
                    // number, with no more digits than it shows. A text that does not parse, such
                    // as an empty cell or a total's label, is written as text.
                    const double number = isNumberFormat(format) ? turkish().toDouble(text, &ok) : 0;
                    if (ok)
                        sheet.number(row, line.level + i, number, format, bold);
                    else
                        sheet.text(row, line.level + i, text, bold);
                }
                break;
            }
            }
        }
        written = sheet.close();
    }
    // The file at path has not been touched up to here, so a failed export keeps the earlier one.
    if (!written) {
        QFile::remove(partial);
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the old one has to go first.
    QFile::remove(path);
    return QFile::rename(partial, path);
}

} // namespace molvet::report
