#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <stdexcept>

namespace molvet {

// One entry of a lookup column: the value stored, the text shown.
struct GridChoice {
    QVariant value;
    QString text;
};

// One column of a DataGrid, in the grid's order.
struct GridColumn {
    enum class Format {
        Text,
        Number,  // "#,##0.##" in the Turkish locale
        Money,   // "#,##0.00"
        Integer, // "#,##0"
        Date,    // "dd.MM.yyyy"
        Flag,    // a check box over 0/1
        Picture, // image bytes, shown as a thumbnail
    };
    enum class Footer {
        None,
        Sum,   // the sum of the column's values, in the column's format
        Count, // the number of rows whose value is not empty (NULL or blank text)
    };
    QString field;
    QString caption;
    Format format = Format::Text;
    Footer footer = Footer::None;
    bool editable = false;
    // The editor takes at most this many characters (0: no limit): a column's width on both databases.
    int maxLength = 0;
    // Shown and edited as dots (user codes, passwords); the filter never matches on it.
    bool masked = false;
    // Not shown (a key the owner keeps in the row).
    bool hidden = false;
    // A lookup column: the editor is a drop-down of these choices; the cell shows a choice's text and
    // holds its value. Empty: a plain editor.
    QList<GridChoice> choices = {};
};

// A column as a list declares it: the field, its caption (empty: the field's name), format and footer.
inline GridColumn gridColumn(const QString &field, const QString &caption = {},
                             GridColumn::Format format = GridColumn::Format::Text,
                             GridColumn::Footer footer = GridColumn::Footer::None) {
    GridColumn c;
    c.field = field;
    c.caption = caption.isEmpty() ? field : caption;
    c.format = format;
    c.footer = footer;
    return c;
}

// The column of a field (letter case aside), -1 when the list has none.
inline int columnOf(const QList<GridColumn> &columns, const QString &field) {
    for (int c = 0; c < columns.size(); ++c)
        if (columns.at(c).field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// The column of a field, for a window that adds its visual settings to a list's columns. A field the
// list lacks is a mistake of the caller's, not of the data: it throws.
inline GridColumn &columnNamed(QList<GridColumn> &columns, const QString &field) {
    const int c = columnOf(columns, field);
    if (c < 0)
        throw std::logic_error("no column " + field.toStdString());
    return columns[c];
}

// Sets one switch (hidden, editable, masked) on the named columns.
inline void setOn(QList<GridColumn> &columns, const QStringList &fields, bool GridColumn::*flag) {
    for (const QString &field : fields)
        columnNamed(columns, field).*flag = true;
}

// A row of typed values by field as a grid with these columns holds it: one value per column. A column
// whose field the values lack is a mistake of the caller's: it throws.
inline QVariantList gridRow(const QVariantMap &values, const QList<GridColumn> &columns) {
    QVariantList row;
    row.reserve(columns.size());
    for (const GridColumn &c : columns) {
        const auto it = values.constFind(c.field);
        if (it == values.cend())
            throw std::logic_error("no value for column " + c.field.toStdString());
        row << *it;
    }
    return row;
}

// A list a grid shows, declared once: the statement and the columns of its rows. Each row holds one
// value per column, read from the result by the column's field, so the statement's fields and the
// grid's columns cannot drift apart. sql is the statement, or its head where the reader adds its own
// conditions and order.
struct Dataset {
    QString sql;
    QList<GridColumn> columns;

    QStringList fields() const {
        QStringList list;
        for (const GridColumn &c : columns)
            list << c.field;
        return list;
    }
    int column(const QString &field) const { return columnOf(columns, field); }
};

} // namespace molvet
