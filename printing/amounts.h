#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <initializer_list>

namespace molvet::printing {

// Numbers as the print-outs show them, in the Turkish locale (decimal comma, dot between thousands).
enum class NumberFormat {
    Grouped2,     // "#,##0.00": 1.234,50
    GroupedUpTo2, // "#,##0.##": 1.234,5; 1.234
    Fixed2,       // "#0.00": 1234,50
    General,      // the number's own text: at most 15 significant digits, no grouping, no trailing zeros
    GroupedWhole, // "#,##": the whole number, grouped, empty for 0: 1.234
    FixedUpTo2,   // "#0.##": 1234,5; 1234
};
QString numberText(double value, NumberFormat format);

// The name column of an item line: the first cut characters of the folded name, filled with fill up to
// width (dots on the tickets, blanks on the bills).
struct NameColumn {
    int cut = 0;
    int width = 0;
    QChar fill = u' ';
};

// A number column: before (a gap, often one blank), then the number right-aligned in width; a longer
// number is not cut, and width 0 prints it as it is.
struct NumberColumn {
    NumberFormat format = NumberFormat::General;
    int width = 0;
    QString before;
};

// The columns of the item lines of one print-out.
struct ItemLayout {
    NameColumn name;
    QList<NumberColumn> numbers;
};

// One item line: the name column, then one number per number column, in order. Values beyond the
// columns are left out; columns beyond the values print nothing.
QString itemLine(const ItemLayout &layout, const QString &name, std::initializer_list<double> values);

// quantity + " x " + the name folded, cut to cut characters when cut is not negative ("2 x Kunefe").
QString countLine(double quantity, const QString &name, int cut = -1);

// label + the number right-aligned in width: the totals lines ("  Ara Toplam     :  " + 1.234,50).
QString amountLine(const QString &label, double value, NumberFormat format, int width);

// The column header of an item list: text padded to width, a blank, heading right-aligned in
// headingWidth ("URUN ADI" ... "ADET").
QString columnHeader(const QString &text, int width, const QString &heading, int headingWidth);

} // namespace molvet::printing
