#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>

class QStyle;

namespace molvet {

// A grid whose column 0 is a product name, its columns sized to its viewport (fit): the name takes the
// width of its longest text, the other columns their contents. When the grid is too narrow for all, the
// other columns give way in giveWay's order, each down to its caption's width with its texts elided; a
// column that cannot keep its caption is left out until the grid is wide enough again. What is left over
// goes to the name.
//
// Measuring a cell shapes its text, so widths are kept from one fitting to the next, per Rows:
// AppendedRows measures only the rows appended since (a table's lines), EachRow measures again only the
// rows told changed (rowChanged; the totals per product).
class NameGrid : public QTableView {
public:
    enum class Rows { AppendedRows, EachRow };
    NameGrid(Rows rows, QList<int> giveWay, QWidget *parent = nullptr);

    void fit();
    // Every row is measured again at the next fitting.
    void forgetWidths();
    // Row r is measured again at the next fitting (EachRow).
    void rowChanged(int r);

    // The narrowest a column other than the name is made when the grid is too narrow for all of them.
    static constexpr int NarrowColumn = 24;

private:
    using TextWidths = QHash<QString, int>;

    int cellWidth(int row, int column) const;
    int rowsWidth(int column, int from, int to, TextWidths &byText) const;
    int namePadding() const;
    QList<int> measuredContents(const QList<int> &hiddenMeasured) const;
    QList<int> appendedRowsContents(const QList<int> &hiddenMeasured);
    QList<int> eachRowContents(const QList<int> &leftOut);
    void keepCaptions();
    int captionWidth(int c);

    Rows m_rows;
    QList<int> m_giveWay;
    // The columns that the last fitting left out (their captions did not fit).
    QList<int> m_leftOut;
    // The widths the header asks for its sections, measured once for its font, style and captions.
    struct CaptionWidths {
        QFont font;
        const QStyle *style = nullptr;
        int minimum = 0;
        QStringList captions;
        QList<int> widths; // -1: not measured yet
    } m_captions;
    // AppendedRows: what the cells ask for per column, as far as the rows have been measured, and per
    // column the width of each text met (a text measured before in the same column is not measured again).
    struct MeasuredRows {
        int rows = 0;
        QFont font;
        const QStyle *style = nullptr;
        QList<int> widths;
        QList<TextWidths> texts;
    } m_appended;
    // EachRow: per row its columns' widths; an empty row is to be measured.
    struct MeasuredEachRow {
        QFont font;
        QList<QList<int>> rows;
    } m_each;
};

} // namespace molvet
