// The data grid: rows read in pages, the footer over unread rows, the filter row, the formats shown,
// the navigator and editing per column.
#include "platform/data_grid.h"
#include "platform/dialog_answers.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace molvet;

namespace {

using Format = GridColumn::Format;
using Footer = GridColumn::Footer;

// n rows (name, amount = row + 1, day); counts what the grid asks for.
class CountingSource : public GridSource {
public:
    explicit CountingSource(int n, bool withTotals) : m_n(n), m_withTotals(withTotals) {}
    int rowCount() override { return m_n; }
    QList<QVariantList> rows(int first, int count) override {
        ++pagesRead;
        QList<QVariantList> out;
        for (int r = first; r < qMin(m_n, first + count); ++r)
            out << QVariantList{QStringLiteral("row %1").arg(r), double(r + 1), QDate(2026, 12, 1).addDays(r % 3)};
        return out;
    }
    QVariantList totals() override {
        ++totalsAsked;
        if (!m_withTotals)
            return {};
        return {QVariant(), double(m_n) * (m_n + 1) / 2, m_n};
    }
    int pagesRead = 0;
    int totalsAsked = 0;

private:
    int m_n;
    bool m_withTotals;
};

QList<GridColumn> threeColumns() {
    return {{QStringLiteral("name"), QStringLiteral("Ad")},
            {QStringLiteral("amount"), QStringLiteral("Tutar"), Format::Money, Footer::Sum},
            {QStringLiteral("day"), QStringLiteral("Gün"), Format::Date, Footer::Count}};
}

QToolButton *nav(DataGrid &grid, const char *name) {
    auto *b = grid.findChild<QToolButton *>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

} // namespace

TEST(DataGrid, ReadsALongResultInPagesWithTheSourcesTotalsInTheFooter) {
    DataGrid grid;
    grid.setColumns(threeColumns());
    grid.setPageSize(100);
    auto source = std::make_shared<CountingSource>(1000, true);
    grid.setSource(source);

    EXPECT_EQ(grid.totalRows(), 1000);
    EXPECT_EQ(grid.loadedRows(), 100);
    EXPECT_EQ(source->totalsAsked, 1);
    EXPECT_DOUBLE_EQ(grid.footerValue(1).toDouble(), 500500.0);
    EXPECT_EQ(grid.footerText(1), QStringLiteral("500.500,00"));
    EXPECT_EQ(grid.footerValue(2).toInt(), 1000);
    EXPECT_FALSE(grid.footerValue(0).isValid());

    // "Next" at the end of what was read reads the next page.
    grid.setCurrentRow(99);
    nav(grid, "navNext")->click();
    EXPECT_EQ(grid.currentRow(), 100);
    EXPECT_EQ(grid.loadedRows(), 200);
    EXPECT_EQ(grid.text(100, 0), QStringLiteral("row 100"));

    // "Last" reads the rest; the footer is then the rows' own and still the same.
    nav(grid, "navLast")->click();
    EXPECT_EQ(grid.loadedRows(), 1000);
    EXPECT_EQ(grid.currentRow(), 999);
    EXPECT_DOUBLE_EQ(grid.footerValue(1).toDouble(), 500500.0);
    EXPECT_EQ(source->totalsAsked, 1);
}

TEST(DataGrid, ASourceWithoutTotalsIsReadWholeSoTheFooterHolds) {
    DataGrid grid;
    grid.setColumns(threeColumns());
    grid.setPageSize(10);
    grid.setSource(std::make_shared<CountingSource>(95, false));
    EXPECT_EQ(grid.loadedRows(), 95);
    EXPECT_DOUBLE_EQ(grid.footerValue(1).toDouble(), 95.0 * 96 / 2);
}

TEST(DataGrid, FilterRowMatchesTheShownTextOfEveryFilledBoxAndTheFooterFollows) {
    DataGrid grid;
    grid.setColumns({{QStringLiteral("name"), QStringLiteral("Ad"), Format::Text, Footer::Count},
                     {QStringLiteral("amount"), QStringLiteral("Tutar"), Format::Money, Footer::Sum},
                     {QStringLiteral("day"), QStringLiteral("Gün"), Format::Date}});
    grid.setRows({{QStringLiteral("Çay"), 1234.5, QDate(2026, 12, 16)},
                  {QStringLiteral("çorba"), 10.0, QDate(2026, 12, 17)},
                  {QString(), 2.25, QDate(2026, 12, 16)},
                  {QStringLiteral("  "), 3.0, QDate(2026, 11, 16)},
                  {QVariant(), 4.0, QDate(2026, 12, 16)}});
    // Blank and NULL texts are not counted.
    EXPECT_EQ(grid.footerValue(0).toInt(), 2);
    EXPECT_EQ(grid.footerText(1), QStringLiteral("1.253,75"));

    struct Case {
        int column;
        QString text;
        int rows;
        double sum;
    };
    const Case cases[] = {
        {0, QStringLiteral("ÇA"), 1, 1234.5},      // letter case aside
        {1, QStringLiteral("1.234"), 1, 1234.5},   // the amount as shown, not as stored
        {2, QStringLiteral("16.12."), 3, 1240.75}, // the day as shown
        {2, QStringLiteral("2026-12-16"), 0, 0.0}, // not as stored
        {1, QStringLiteral("3,"), 1, 3.0},         // 3,00, not 1.253,75
        {0, QStringLiteral("ay"), 0, 0.0},         // the start of the text only
    };
    for (const Case &c : cases) {
        grid.setFilter(c.column, c.text);
        EXPECT_EQ(grid.rowCount(), c.rows) << c.text.toStdString();
        EXPECT_NEAR(grid.footerValue(1).toDouble(), c.sum, 0.001) << c.text.toStdString();
        grid.setFilter(c.column, QString());
    }
    // Two boxes: both must match.
    grid.setFilter(2, QStringLiteral("16.12"));
    grid.setFilter(0, QStringLiteral("ç"));
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.value(0, 1).toDouble(), 1234.5);
}

// A filter box finds the rows whose text it begins, letter case aside the Turkish way (i/İ and ı/I are
// pairs of their own), and takes "%" and "_" as the letters they are.
TEST(DataGrid, FilterRowFoldsTurkishLetterPairsAndTakesWildcardsLiterally) {
    DataGrid grid;
    grid.setColumns({{QStringLiteral("name"), QStringLiteral("Ad")}});
    const QStringList names = {QStringLiteral("Deniz Yılmaz"), QStringLiteral("İLKER"),
                               QStringLiteral("Irmak"),        QStringLiteral("ılık su"),
                               QStringLiteral("Çiğ Köfte"),    QStringLiteral("ŞÜKRÜ ÖĞÜT"),
                               QStringLiteral("%10 indirim"),  QStringLiteral("_alt"),
                               QStringLiteral("a_b"),          QStringLiteral("adem")};
    QList<QVariantList> rows;
    for (const QString &name : names)
        rows << QVariantList{name};
    grid.setRows(rows);

    struct Case {
        const char *typed;
        QStringList found;
    };
    const Case cases[] = {
        {"DEN", {QStringLiteral("Deniz Yılmaz")}},
        {"den", {QStringLiteral("Deniz Yılmaz")}},
        {"Den", {QStringLiteral("Deniz Yılmaz")}},
        {"ilk", {QStringLiteral("İLKER")}},
        {"İLK", {QStringLiteral("İLKER")}},
        {"ı", {QStringLiteral("Irmak"), QStringLiteral("ılık su")}},
        {"I", {QStringLiteral("Irmak"), QStringLiteral("ılık su")}},
        {"i", {QStringLiteral("İLKER")}},
        {"çİĞ", {QStringLiteral("Çiğ Köfte")}},
        {"şükrü öğ", {QStringLiteral("ŞÜKRÜ ÖĞÜT")}},
        {"%", {QStringLiteral("%10 indirim")}},
        {"_", {QStringLiteral("_alt")}},
        {"a_", {QStringLiteral("a_b")}},
        {"a%", {}},
        {"yılmaz", {}},
    };
    for (const Case &c : cases) {
        grid.setFilter(0, QString::fromUtf8(c.typed));
        QStringList found;
        for (int r = 0; r < grid.rowCount(); ++r)
            found << grid.text(r, 0);
        EXPECT_EQ(found, c.found) << c.typed;
    }
}

TEST(DataGrid, FilteringALongResultReadsItWhole) {
    DataGrid grid;
    grid.setColumns(threeColumns());
    grid.setPageSize(50);
    grid.setSource(std::make_shared<CountingSource>(500, true));
    ASSERT_EQ(grid.loadedRows(), 50);
    grid.setFilter(0, QStringLiteral("row 49"));
    EXPECT_EQ(grid.loadedRows(), 500);
    EXPECT_EQ(grid.rowCount(), 11); // row 49, row 490 ... row 499
    EXPECT_DOUBLE_EQ(grid.footerValue(1).toDouble(), 50 + (491 + 500) * 10 / 2.0);
    EXPECT_EQ(grid.footerValue(2).toInt(), 11);
}

TEST(DataGrid, ShownFormats) {
    struct Case {
        QVariant value;
        Format format;
        QString shown;
    };
    const Case cases[] = {
        {1234.5, Format::Number, QStringLiteral("1.234,5")},
        {12.0, Format::Number, QStringLiteral("12")},
        {-0.001, Format::Number, QStringLiteral("0")},
        {1234.5, Format::Money, QStringLiteral("1.234,50")},
        {2.5, Format::Integer, QStringLiteral("3")},
        {QDate(2026, 3, 1), Format::Date, QStringLiteral("01.03.2026")},
        {QDateTime(QDate(2026, 3, 1), QTime(10, 5)), Format::Date, QStringLiteral("01.03.2026")},
        {QStringLiteral("2026-03-01"), Format::Date, QStringLiteral("2026-03-01")}, // a text is no day
        {QVariant(), Format::Money, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DataGrid::formatValue(c.value, c.format), c.shown) << c.shown.toStdString();
}

TEST(DataGrid, EditsOnlyEditableColumnsAndDeletesOnlyWhenAllowed) {
    DataGrid grid;
    QList<GridColumn> columns = threeColumns();
    columns[1].editable = true;
    grid.setColumns(columns);
    grid.setRows({{QStringLiteral("a"), 1.0, QDate(2026, 1, 1)}, {QStringLiteral("b"), 2.0, QDate(2026, 1, 2)}});
    QAbstractItemModel *model = grid.view()->model();

    QSignalSpy edited(&grid, &DataGrid::cellEdited);
    EXPECT_FALSE(model->setData(model->index(1, 0), QStringLiteral("x")));
    EXPECT_TRUE(model->setData(model->index(1, 1), 5.0));
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited.at(0).at(0).toInt(), 1);
    EXPECT_EQ(edited.at(0).at(1).toInt(), 1);
    EXPECT_DOUBLE_EQ(edited.at(0).at(2).toDouble(), 5.0);
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("b"));
    EXPECT_DOUBLE_EQ(grid.footerValue(1).toDouble(), 6.0);

    QSignalSpy deleted(&grid, &DataGrid::deleteRequested);
    grid.setCurrentRow(1);
    EXPECT_FALSE(nav(grid, "navDelete")->isEnabled());
    grid.setDeleteAllowed(true);
    nav(grid, "navDelete")->click();
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted.at(0).at(0).toInt(), 1);
    EXPECT_EQ(grid.rowCount(), 2); // the owner deletes

    nav(grid, "navFirst")->click();
    EXPECT_EQ(grid.currentRow(), 0);
    nav(grid, "navPrior")->click();
    EXPECT_EQ(grid.currentRow(), 0);
}

namespace {

// name (editable, at most 5 characters), amount (editable), day; the handler's calls are kept.
struct PostedGrid {
    struct Call {
        int row;
        QVariantMap changed;
        bool isNew;
    };
    PostedGrid() {
        QList<GridColumn> columns = threeColumns();
        columns[0].editable = true;
        columns[0].maxLength = 5;
        columns[1].editable = true;
        grid.setColumns(columns);
        grid.setRows({{QStringLiteral("a"), 1.0, QDate(2026, 1, 1)},
                      {QStringLiteral("b"), 2.0, QDate(2026, 1, 2)},
                      {QStringLiteral("c"), 3.0, QDate(2026, 1, 3)}});
        grid.setPostHandler([this](int row, const QVariantMap &changed, bool isNew) {
            calls.append({row, changed, isNew});
            DataGrid::PostResult result;
            if (changed.value(QStringLiteral("amount")).toDouble() < 0)
                result.refusal = QStringLiteral("Tutar eksi olamaz");
            else
                result.stored = stored;
            return result;
        });
        DialogAnswers::clear();
    }
    DataGrid grid;
    QList<Call> calls;
    QVariantList stored; // what the handler returns as stored (empty: the row as edited)
};

} // namespace

TEST(DataGridPost, ALeftRowPostsOnlyItsChangedFieldsAndARefusedRowStaysWithItsEdits) {
    PostedGrid p;
    DataGrid &grid = p.grid;
    grid.setCurrentRow(0);
    grid.editCell(0, 1, 7.0);
    grid.editCell(0, 0, QStringLiteral("abcdefgh"));
    EXPECT_EQ(grid.value(0, 0), QStringLiteral("abcde")); // the editor's width
    grid.editCell(0, 0, QStringLiteral("a"));             // typed back: no longer a change
    EXPECT_TRUE(grid.editing());
    EXPECT_TRUE(p.calls.isEmpty());

    p.stored = {QStringLiteral("A"), 7.0, QDate(2026, 1, 1)};
    QSignalSpy moved(&grid, &DataGrid::currentRowChanged);
    grid.setCurrentRow(1);
    ASSERT_EQ(p.calls.size(), 1);
    EXPECT_EQ(p.calls[0].row, 0);
    EXPECT_EQ(p.calls[0].changed, (QVariantMap{{QStringLiteral("amount"), 7.0}}));
    EXPECT_FALSE(p.calls[0].isNew);
    EXPECT_EQ(grid.text(0, 0), QStringLiteral("A")); // the stored row
    EXPECT_FALSE(grid.editing());
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved[0][0].toInt(), 1);

    // Refused: the warning, and the row stays current with its edit; nothing else is posted.
    p.stored.clear();
    grid.editCell(1, 1, -1.0);
    DialogAnswers::push(AnswerOk);
    grid.setCurrentRow(2);
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_TRUE(grid.editing());
    EXPECT_DOUBLE_EQ(grid.value(1, 1).toDouble(), -1.0);
    EXPECT_EQ(DialogAnswers::lastShown().kind, QStringLiteral("warning"));
    EXPECT_EQ(DialogAnswers::lastShown().title, QStringLiteral("D I K K A T"));
    EXPECT_EQ(DialogAnswers::lastShown().text, QStringLiteral("Tutar eksi olamaz"));
    DialogAnswers::push(AnswerOk);
    grid.editCell(2, 0, QStringLiteral("x")); // another row's edit waits for this one
    EXPECT_EQ(grid.value(2, 0), QStringLiteral("c"));
    EXPECT_EQ(p.calls.size(), 3);

    // Escape drops the edits.
    QTest::keyClick(grid.view(), Qt::Key_Escape);
    EXPECT_FALSE(grid.editing());
    EXPECT_DOUBLE_EQ(grid.value(1, 1).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(grid.footerValue(1).toDouble(), 12.0);

    // Enter moves to the next editable cell, and on the last one posts the row.
    grid.view()->setCurrentIndex(grid.view()->model()->index(2, 0));
    grid.editCell(2, 1, 4.0);
    grid.view()->setCurrentIndex(grid.view()->model()->index(2, 0));
    QTest::keyClick(grid.view(), Qt::Key_Return);
    EXPECT_EQ(grid.view()->currentIndex().column(), 1);
    EXPECT_EQ(p.calls.size(), 3);
    QTest::keyClick(grid.view(), Qt::Key_Return);
    ASSERT_EQ(p.calls.size(), 4);
    EXPECT_EQ(p.calls[3].changed, (QVariantMap{{QStringLiteral("amount"), 4.0}}));
    EXPECT_TRUE(grid.post()); // nothing left
    EXPECT_EQ(p.calls.size(), 4);
}

TEST(DataGridPost, TheNewRowLineTakesTheTypedValuesWithTheDefaults) {
    PostedGrid p;
    DataGrid &grid = p.grid;
    grid.setInsertAllowed(true);
    grid.setNewRowDefaults({{QStringLiteral("day"), QDate(2026, 12, 16)}});
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.view()->model()->rowCount(), 4);
    EXPECT_FALSE(nav(grid, "navInsert")->isHidden());

    // navInsert left without typing posts nothing.
    nav(grid, "navInsert")->click();
    EXPECT_EQ(grid.currentRow(), 3);
    EXPECT_EQ(grid.text(3, 2), QStringLiteral("16.12.2026"));
    grid.setCurrentRow(0);
    EXPECT_TRUE(p.calls.isEmpty());
    EXPECT_EQ(grid.text(3, 2), QString());

    grid.editCell(3, 0, QStringLiteral("yeni"));
    EXPECT_EQ(grid.currentRow(), 3);
    EXPECT_TRUE(grid.editing());
    p.stored = {QStringLiteral("yeni"), 0.0, QDate(2026, 12, 16)};
    EXPECT_TRUE(grid.post());
    ASSERT_EQ(p.calls.size(), 1);
    EXPECT_TRUE(p.calls[0].isNew);
    EXPECT_EQ(p.calls[0].row, 3);
    EXPECT_EQ(p.calls[0].changed, (QVariantMap{{QStringLiteral("name"), QStringLiteral("yeni")},
                                               {QStringLiteral("day"), QDate(2026, 12, 16)}}));
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.text(3, 0), QStringLiteral("yeni"));
    EXPECT_EQ(grid.text(4, 0), QString()); // a fresh line

    // A refused new row stays; Escape drops it.
    grid.editCell(4, 1, -5.0);
    DialogAnswers::push(AnswerOk);
    grid.setCurrentRow(0);
    EXPECT_EQ(grid.currentRow(), 4);
    grid.cancelEdits();
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_FALSE(grid.value(4, 1).isValid());
}

TEST(DataGridPost, LookupsShowTheirTextAndHoldTheValueMaskedAndHiddenColumns) {
    DataGrid grid;
    QList<GridColumn> columns = {
        {QStringLiteral("id"), QStringLiteral("No")},
        {QStringLiteral("kind"), QStringLiteral("Tür")},
        {QStringLiteral("code"), QStringLiteral("Şifre")},
        {QStringLiteral("name"), QStringLiteral("Ad")},
    };
    columns[0].hidden = true;
    columns[1].editable = true;
    columns[1].choices = {{1, QStringLiteral("Yiyecek")}, {2, QStringLiteral("İçecek")}};
    columns[2].masked = true;
    columns[2].editable = true;
    columns[3].editable = true;
    columns[3].maxLength = 4;
    grid.setColumns(columns);
    grid.setRows({{10, 1, QStringLiteral("1234"), QStringLiteral("Çay")},
                  {11, 2, QStringLiteral("9999"), QStringLiteral("Kola")}});
    QVariantMap posted;
    grid.setPostHandler([&](int, const QVariantMap &changed, bool) {
        posted = changed;
        return DataGrid::PostResult{};
    });

    EXPECT_TRUE(grid.view()->isColumnHidden(0));
    EXPECT_EQ(grid.text(0, 1), QStringLiteral("Yiyecek"));
    EXPECT_EQ(grid.value(0, 1), 1);
    EXPECT_FALSE(grid.text(0, 2).contains(QStringLiteral("1234")));
    EXPECT_FALSE(grid.text(0, 2).isEmpty());

    grid.setFilter(1, QStringLiteral("içe"));
    EXPECT_EQ(grid.rowCount(), 1);
    grid.setFilter(2, QStringLiteral("1234")); // never compared
    EXPECT_EQ(grid.rowCount(), 1);
    grid.setFilter(1, QString());
    grid.setFilter(2, QString());

    // The drop-down writes the choice's value; Enter takes it.
    QAbstractItemModel *model = grid.view()->model();
    grid.view()->setCurrentIndex(model->index(0, 1));
    grid.view()->edit(model->index(0, 1));
    auto *combo = grid.view()->findChild<QComboBox *>(QStringLiteral("lookup_kind"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Yiyecek"));
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(grid.value(0, 1), 2);
    EXPECT_EQ(grid.text(0, 1), QStringLiteral("İçecek"));
    // Enter moved on to the masked cell: its editor shows dots and the width holds in the next one.
    EXPECT_EQ(grid.view()->currentIndex().column(), 2);
    grid.view()->edit(model->index(0, 2));
    auto *masked = qobject_cast<QLineEdit *>(grid.view()->indexWidget(model->index(0, 2)));
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->echoMode(), QLineEdit::Password);
    QTest::keyClick(masked, Qt::Key_Tab);
    EXPECT_EQ(grid.view()->currentIndex().column(), 3);
    grid.view()->edit(model->index(0, 3));
    auto *name = qobject_cast<QLineEdit *>(grid.view()->indexWidget(model->index(0, 3)));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->maxLength(), 4);
    QTest::keyClick(name, Qt::Key_Escape);

    grid.setCurrentRow(1);
    EXPECT_EQ(posted, (QVariantMap{{QStringLiteral("kind"), 2}}));
}

TEST(DataGridPost, GroupSumsFollowTheShownRowsInOrderOfFirstAppearance) {
    DataGrid grid;
    grid.setColumns({{QStringLiteral("name"), QStringLiteral("Ad")},
                     {QStringLiteral("group"), QStringLiteral("Grup")},
                     {QStringLiteral("amount"), QStringLiteral("Tutar"), Format::Money, Footer::Sum}});
    grid.setRows({{QStringLiteral("Çay"), QStringLiteral("İçecek"), 5.0},
                  {QStringLiteral("Köfte"), QStringLiteral("Yemek"), 20.0},
                  {QStringLiteral("Kola"), QStringLiteral("İçecek"), 7.5}});
    grid.setGroupColumn(1);
    EXPECT_EQ(grid.groupColumn(), 1);
    EXPECT_EQ(grid.groups(), (QVariantList{QStringLiteral("İçecek"), QStringLiteral("Yemek")}));
    EXPECT_DOUBLE_EQ(grid.groupSum(QStringLiteral("İçecek"), 2).toDouble(), 12.5);
    EXPECT_FALSE(grid.groupSum(QStringLiteral("Tatlı"), 2).isValid());

    // Shown: Çay, Kola, the drinks' sum, Köfte, the food's sum.
    QAbstractItemModel *view = grid.view()->model();
    ASSERT_EQ(view->rowCount(), 5);
    EXPECT_EQ(view->index(1, 0).data().toString(), QStringLiteral("Kola"));
    EXPECT_EQ(view->index(2, 2).data().toString(), QStringLiteral("12,50"));
    EXPECT_EQ(view->index(4, 2).data().toString(), QStringLiteral("20,00"));
    EXPECT_DOUBLE_EQ(grid.footerValue(2).toDouble(), 32.5);
    grid.setCurrentRow(2); // Kola, shown second
    EXPECT_EQ(grid.view()->currentIndex().row(), 1);
    EXPECT_EQ(grid.currentRow(), 2);

    grid.setFilter(0, QStringLiteral("k"));
    EXPECT_EQ(grid.groups(), (QVariantList{QStringLiteral("Yemek"), QStringLiteral("İçecek")}));
    EXPECT_DOUBLE_EQ(grid.groupSum(QStringLiteral("İçecek"), 2).toDouble(), 7.5);
    EXPECT_EQ(grid.view()->model()->rowCount(), 4);

    grid.setGroupColumn(-1);
    EXPECT_EQ(grid.view()->model()->rowCount(), 2);
}

TEST(DataGridPost, FlagColumnsAreCheckBoxesOverZeroOrOne) {
    DataGrid grid;
    QList<GridColumn> columns = {{QStringLiteral("name"), QStringLiteral("Ad")},
                                 {QStringLiteral("active"), QStringLiteral("Aktif"), Format::Flag}};
    columns[1].editable = true;
    grid.setColumns(columns);
    grid.setRows({{QStringLiteral("a"), 0}, {QStringLiteral("b"), 1}});
    QAbstractItemModel *model = grid.view()->model();
    EXPECT_EQ(model->index(0, 1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(model->index(1, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(grid.text(1, 1), QString());
    EXPECT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);

    // A click on the box writes 1; the programmatic edit does what the click does.
    grid.setCurrentRow(0);
    EXPECT_TRUE(model->setData(model->index(0, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(grid.value(0, 1), 1);
    grid.editCell(1, 1, false);
    EXPECT_EQ(grid.value(1, 1), 0);
}

namespace {

// Puts the item-model tester on every model the grid's view shows, and counts what the testers report.
class ModelWatch {
public:
    explicit ModelWatch(DataGrid &grid) : m_grid(grid) {
        s_reports = 0;
        s_previous = qInstallMessageHandler(&ModelWatch::handler);
    }
    ~ModelWatch() {
        m_testers.clear();
        qInstallMessageHandler(s_previous);
    }
    ModelWatch(const ModelWatch &) = delete;
    ModelWatch &operator=(const ModelWatch &) = delete;

    // Watches the model the view shows now (once per model).
    void follow() {
        QAbstractItemModel *model = m_grid.view()->model();
        for (const auto &t : m_testers)
            if (t->model() == model)
                return;
        m_testers.push_back(
            std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning));
    }
    int models() const { return int(m_testers.size()); }
    static int reports() { return s_reports; }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type != QtDebugMsg && context.category && QByteArray(context.category).startsWith("qt.modeltest")) {
            ++s_reports;
            fprintf(stderr, "model tester: %s\n", qPrintable(text));
            return;
        }
        if (s_previous)
            s_previous(type, context, text);
    }

    DataGrid &m_grid;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_testers;
    static inline int s_reports = 0;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

// Every model the view shows keeps the item-model contract through paging, the filter, the groups and a
// posted new row (the new-row line becomes a row and a fresh line follows it).
TEST(DataGridPost, EveryShownModelKeepsTheItemModelContract) {
    DataGrid grid;
    QList<GridColumn> columns = threeColumns();
    columns[0].editable = true;
    columns[1].editable = true;
    grid.setColumns(columns);
    grid.setPageSize(10);
    grid.setPostHandler([](int, const QVariantMap &changed, bool) {
        DataGrid::PostResult result;
        result.stored = {changed.value(QStringLiteral("name")), 9.0, QDate(2026, 12, 16)};
        return result;
    });
    // Watched from the first page on: the tester itself reads the next page from inside a reset, which
    // it then takes for a change made during the reset.
    grid.setSource(std::make_shared<CountingSource>(35, true));
    ModelWatch watch(grid);
    grid.setInsertAllowed(true);
    watch.follow();

    // Paging to the end, where the new-row line shows.
    grid.setCurrentRow(9);
    nav(grid, "navNext")->click();
    nav(grid, "navLast")->click();
    ASSERT_EQ(grid.loadedRows(), 35);

    // A new row posted from the line; the emptied line, now a row further down, is announced to the
    // view, which would otherwise keep drawing what was typed.
    grid.editCell(grid.rowCount(), 0, QStringLiteral("new"));
    QSignalSpy changed(grid.view()->model(), &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(grid.post());
    EXPECT_EQ(grid.text(35, 0), QStringLiteral("new"));
    EXPECT_EQ(grid.text(36, 0), QString());
    const bool lineAnnounced = std::any_of(changed.begin(), changed.end(), [](const QList<QVariant> &args) {
        return args.at(0).toModelIndex().row() <= 36 && args.at(1).toModelIndex().row() >= 36;
    });
    EXPECT_TRUE(lineAnnounced);

    // Filtered, and a row posted through the filter.
    grid.setFilter(0, QStringLiteral("n"));
    watch.follow();
    grid.editCell(grid.rowCount(), 0, QStringLiteral("nane"));
    ASSERT_TRUE(grid.post());
    EXPECT_EQ(grid.text(grid.rowCount() - 1, 0), QStringLiteral("nane"));

    // Grouped over the filter, then over the rows, with a row posted each time.
    grid.setGroupColumn(2);
    watch.follow();
    grid.editCell(grid.rowCount(), 0, QStringLiteral("nar"));
    ASSERT_TRUE(grid.post());
    grid.setFilter(0, QString());
    watch.follow();
    grid.editCell(grid.rowCount(), 0, QStringLiteral("son"));
    ASSERT_TRUE(grid.post());
    grid.setGroupColumn(-1);
    watch.follow();
    grid.editCell(3, 1, 44.0);
    ASSERT_TRUE(grid.post());

    EXPECT_GE(watch.models(), 3);
    EXPECT_EQ(ModelWatch::reports(), 0);
}

// A window sets its visual switches and the logic builds typed rows by field name, in the columns'
// order whatever the order the values come in; a field the columns or the values lack is a mistake
// that stops at once rather than leaving a column unset or empty.
TEST(GridColumns, AreSetAndFilledByFieldAndAMissingFieldStops) {
    QList<GridColumn> columns = {gridColumn(QStringLiteral("KAYIT_NO"), {}, Format::Integer),
                                 gridColumn(QStringLiteral("Detay")),
                                 gridColumn(QStringLiteral("Borc"), QStringLiteral("Tutar"))};
    setOn(columns, {QStringLiteral("kayit_no")}, &GridColumn::hidden);
    EXPECT_TRUE(columns[0].hidden);
    EXPECT_FALSE(columns[1].hidden);
    EXPECT_EQ(columns[1].caption, QStringLiteral("Detay"));
    EXPECT_THROW(setOn(columns, {QStringLiteral("Tutar")}, &GridColumn::editable), std::logic_error);

    const QVariantList row = gridRow({{QStringLiteral("Borc"), 12.5},
                                      {QStringLiteral("Detay"), QStringLiteral("su")},
                                      {QStringLiteral("KAYIT_NO"), 7}},
                                     columns);
    EXPECT_EQ(row, (QVariantList{7, QStringLiteral("su"), 12.5}));
    EXPECT_THROW(gridRow({{QStringLiteral("Borc"), 1.0}, {QStringLiteral("KAYIT_NO"), 7}}, columns), std::logic_error);
}
