// The report engine: formats, bands, sums and counts, the period record, a detail band per master row,
// loading (a missing file leaves an empty report), the exports, the designer and the grid printer.
#include "app/db/dialect.h"
#include "report/preview/grid_printer.h"
#include "report/preview/report_preview.h"
#include "report/preview/template_editor.h"
#include "report/report.h"
#include "report/spreadsheet.h"
#include "support/dialogs.h"
#include "support/installed_layout.h"
#include "support/test_database.h"

#include "platform/dialog_answers.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <ctime>

#include <gtest/gtest.h>

using namespace molvet;
using namespace molvet::report;

namespace {

Dataset rows(const QString &name, const QStringList &fields, const QList<QVariantList> &values) {
    return {name, fields, values};
}

Dataset period() {
    return rows("xxx", {"dorektar1", "dorektar2"}, {{"01.03.2025 07:00:00", "02.03.2025 05:59:00"}});
}

void write(const QString &path, const QString &text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

QByteArray read(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tests run in a temporary current directory, as the program runs in its own folder.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        DialogAnswers::clear();
    }
    void TearDown() override { QDir::setCurrent(previous); }
    QTemporaryDir dir;
    QString previous;
};

// The tests' copy of the program's folder copies what the start script copies, from the same places to
// the same places: the templates under reports/, kasiyer.fr3 beside the program, never under reports/.
TEST(InstalledLayout, IsTheFolderTheStartScriptLaysOut) {
    using Copy = test::InstalledLayout::Copy;
    EXPECT_EQ(test::InstalledLayout::copiesOfRunScript(), test::InstalledLayout::copies());
    EXPECT_EQ(test::InstalledLayout::copiesOfRunScript(),
              (QList<Copy>{{"reports/*.fr3", "reports"}, {"kasiyer.fr3", "."}}));
    const QString before = QDir::currentPath();
    {
        test::InstalledLayout layout;
        ASSERT_TRUE(layout.isValid()) << layout.error().toStdString();
        EXPECT_EQ(QDir::currentPath(), QDir(layout.path()).canonicalPath());
        EXPECT_TRUE(QFile::exists("kasiyer.fr3"));
        EXPECT_FALSE(QFile::exists("reports/kasiyer.fr3"));
        EXPECT_TRUE(QFile::exists("reports/112013.fr3"));
        EXPECT_TRUE(QFile::exists("reports/kuver.fr3"));
        EXPECT_EQ(layout.files().size(), QDir(QStringLiteral(MOLVET_TEMPLATE_SOURCES)).entryList({"*.fr3"}).size());
    }
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST(ReportFormat, ValuesInTheirFormats) {
    const struct {
        QVariant value;
        const char *format;
        const char *text;
    } cases[] = {
        {1234.5, "#,##0.00", "1.234,50"},
        {1234.5, "#,##0.##", "1.234,5"},
        {1234.0, "#,##0.##", "1.234"},
        {1234567.0, "#,##0", "1.234.567"},
        {1234.567, "0.00", "1234,57"},
        {-0.001, "#,##0.00", "0,00"},
        {-12.5, "#,##0.00", "-12,50"},
        {QString("12,5"), "#,##0.00", "12,50"},
        {12.5, "", "12,5"},
        {qlonglong(102), "", "102"},
        {QString("2025-03-01"), "", "01.03.2025"},
        {QDate(2025, 3, 1), "", "01.03.2025"},
        {QString("2025-03-01 07:00:00"), "", "01.03.2025 07:00:00"},
        {QDateTime(QDate(2025, 3, 2), QTime(5, 59)), "dd.MM.yyyy HH:mm:ss", "02.03.2025 05:59:00"},
        {QString("2025-03-02"), "dd.MM.yyyy", "02.03.2025"},
        {QString("2025-03-01T07:00:00.250"), "", "01.03.2025 07:00:00"},
        {QString("2025-03-01 07:00:00"), "HH:mm", "07:00"},
        {QString("2025-03-01 07:05:09"), "HH:mm:ss", "07:05:09"},
        {QString("2025-12-31 23:05:09"), "dd.MM.yyyy HH:mm", "31.12.2025 23:05"},
        {QString("2025-03-01 07:05:09"), "yyyy/MM/dd", "2025/03/01"},
        // Not a day or a time of day: the text as it stands.
        {QString("2025-02-30"), "dd.MM.yyyy", "2025-02-30"},
        {QString("2025-03-01 24:00:00"), "", "2025-03-01 24:00:00"},
        {QString("2025-03-01 07:00"), "", "2025-03-01 07:00"},
        {QString("2025-3-01"), "", "2025-3-01"},
        {QString("2025-03-01x"), "", "2025-03-01x"},
        {QString("Köfte"), "", "Köfte"},
        {QVariant(), "#,##0.00", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatValue(c.value, c.format), QString::fromUtf8(c.text))
            << c.value.toString().toStdString() << " " << c.format;
}

// The day and time a row holds are shown as they stand, whatever the local time zone makes of them
// (02:30 does not exist on that day in Berlin).
TEST(ReportFormat, DaysAndTimesIgnoreTheLocalZone) {
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    EXPECT_EQ(formatValue(QString("2026-03-29 02:30:00"), ""), QString("29.03.2026 02:30:00"));
    EXPECT_EQ(formatValue(QString("2026-03-29 02:30:00"), "dd.MM.yyyy HH:mm:ss"), QString("29.03.2026 02:30:00"));
    EXPECT_EQ(formatValue(QString("2026-03-29"), "dd.MM.yyyy HH:mm"), QString("29.03.2026 00:00"));
    if (before.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    tzset();
}

// The day and time text of a journal row as one value, on either database: an empty time is
// midnight, "HH:mm" and "HH:mm:ss" (blanks around them left out) with hours 00-23 count, any other
// text gives no value.
TEST(ReportPeriod, DayAndTimeTextAsOneValue) {
    test::TestDatabase database(false);
    Db &db = database.db();
    db.exec("CREATE TABLE zamanlar (n INTEGER, gun DATE, saat VARCHAR(10))");
    const struct {
        QVariant time;
        const char *value;
    } cases[] = {
        {QString("07:05:09"), "01.03.2025 07:05:09"},
        {QString("23:59:59"), "01.03.2025 23:59:59"},
        {QString("00:00:00"), "01.03.2025 00:00:00"},
        {QString("07:05"), "01.03.2025 07:05:00"},
        {QString(" 07:05:09 "), "01.03.2025 07:05:09"},
        {QString(" 19:30"), "01.03.2025 19:30:00"},
        {QString(""), "01.03.2025 00:00:00"},
        {QString("   "), "01.03.2025 00:00:00"},
        {QVariant(), "01.03.2025 00:00:00"},
        {QString("24:00:00"), ""},
        {QString("7:05:09"), ""},
        {QString("07:60:00"), ""},
        {QString("07:05:60"), ""},
        {QString("07:05:09x"), ""},
        {QString("07.05.09"), ""},
        {QString("saat"), ""},
        {QString("0a:05:09"), ""},
        {QString("2a:05:09"), ""},
        {QString("07:5a:09"), ""},
        {QString("07:05:5a"), ""},
        {QString("07::5:09"), ""},
        {QString("07:05:0é"), ""},
        {QString("29:05:09"), ""},
        {QString("20:05:09"), "01.03.2025 20:05:09"},
    };
    int n = 0;
    for (const auto &c : cases)
        db.exec("INSERT INTO zamanlar (n, gun, saat) VALUES (?, ?, ?)",
                {n++, QDate(2025, 3, 1), c.time.isValid() ? c.time : QVariant(QMetaType::fromType<QString>())});
    const QList<QSqlRecord> rows = db.rows(
        QStringLiteral("SELECT n, %1, gun, saat FROM zamanlar ORDER BY n").arg(db.dialect().dateTimeOf("gun", "saat")));
    ASSERT_EQ(rows.size(), n);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(formatValue(rows.at(i).value(1), ""), QString(cases[i].value))
            << "'" << cases[i].time.toString().toStdString() << "'";
    // A column of the day and the time, as the database gives them, shows the same value by the same
    // rule, in any format.
    Report r;
    r.bind(Dataset::fromRecords("z", rows));
    r.loadText("band z\n"
               "  column gun+saat \"Zaman\"\n"
               "  column gun+saat \"Saat\" HH:mm\n"
               "end\n");
    ASSERT_TRUE(r.parsed().errors.isEmpty());
    const QList<Line> lines = r.lines();
    ASSERT_EQ(lines.size(), n + 1);
    for (int i = 0; i < n; ++i) {
        const QStringList cells = lines.at(i + 1).cells;
        EXPECT_EQ(cells, QStringList({formatValue(rows.at(i).value(1), ""), formatValue(rows.at(i).value(1), "HH:mm")}))
            << "'" << cases[i].time.toString().toStdString() << "'";
    }
}

// Head texts with the period record, a band's rows in order with its formats, its sums and its count;
// groups with their own sums; field names as the databases give them (any case), report names such
// as "tah-ted" and fields such as "İndirim".
TEST(ReportRender, BandsSumsCountsGroupsAndThePeriod) {
    Report r;
    r.bind({period(), rows("tah-ted", {"cari", "odemetipi", "borc", "İndirim"},
                           {{"Ali", "NAKIT", 10.0, 1.5}, {"Can", "KREDI", 1200.0, 0.0}, {"Ali", "KREDI", 2.25, 1.0}})});
    r.loadText("# a comment\n"
               "report Tahsilatlar\n"
               "text Dönem: [xxx.dorektar1] - [xxx.dorektar2]\n"
               "text Toplam [sum(tah-ted.Borc)|#,##0.00] / [count(tah-ted)] satır\n"
               "band tah-ted\n"
               "  column cari \"Cari\"\n"
               "  column Borc \"Borç\" #,##0.00 sum\n"
               "  column İndirim \"İndirim\" #,##0.## sum\n"
               "  count \"Satır\"\n"
               "end\n"
               "band tah-ted\n"
               "  group odemetipi\n"
               "  column cari \"Cari\"\n"
               "  column Borc \"Borç\" #,##0.00 sum\n"
               "end\n");
    EXPECT_TRUE(r.parsed().errors.isEmpty());
    EXPECT_EQ(r.toPlainText(), QString::fromUtf8("Tahsilatlar\n"
                                                 "Dönem: 01.03.2025 07:00:00 - 02.03.2025 05:59:00\n"
                                                 "Toplam 1.212,25 / 3 satır\n"
                                                 "Cari | Borç | İndirim\n"
                                                 "Ali | 10,00 | 1,5\n"
                                                 "Can | 1.200,00 | 0\n"
                                                 "Ali | 2,25 | 1\n"
                                                 "Toplam | 1.212,25 | 2,5\n"
                                                 "Satır: 3\n"
                                                 "NAKIT\n"
                                                 "Cari | Borç\n"
                                                 "Ali | 10,00\n"
                                                 "Ara Toplam | 10,00\n"
                                                 "KREDI\n"
                                                 "Cari | Borç\n"
                                                 "Can | 1.200,00\n"
                                                 "Ali | 2,25\n"
                                                 "Ara Toplam | 1.202,25\n"
                                                 "Toplam | 1.212,25\n"));
    // A dataset the template names but the report lacks prints its captions and no rows.
    r.bind(QList<Dataset>{period()});
    EXPECT_EQ(r.toPlainText().count(QStringLiteral("Ali")), 0);
    EXPECT_TRUE(r.toPlainText().contains(QStringLiteral("Cari | Borç | İndirim\nToplam | 0,00 | 0\nSatır: 0")));
}

// A placeholder is "[", a name without "[", "]" or "|", optionally "|" and a format, then "]"; every
// other bracket is text, and a name without a dataset shows nothing.
TEST(ReportRender, PlaceholdersAmongBracketsOfText) {
    Report r;
    r.bind(QList<Dataset>{rows("x", {"a", "n"}, {{"v", 2.5}})});
    const std::pair<const char *, const char *> cases[] = {
        {"[x.a] ve [ x.A ]", "v ve v"},
        {"a [ b", "a [ b"},
        {"[] [[x.a]]", "[] [v]"},
        {"[x.n|0.00] [x.n|] [x.n|#,##0.00", "2,50 2,5 [x.n|#,##0.00"},
        {"[count(x)] [sum(x.n)] [sum(x.n)|0.00] [count(y)]", "1 2,50 2,50 0"},
        {"[a]b] [a|b|c] [x.a|[y]", "b]  [x.a|"},
    };
    for (const auto &[text, shown] : cases) {
        r.loadText(QStringLiteral("text ") + QString::fromUtf8(text));
        EXPECT_EQ(r.toPlainText(), QString::fromUtf8(shown) + u'\n') << text;
    }
}

QString cellText(const QTextTableCell &cell) {
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText();
}

// The rows of a table, each its cells' texts joined by '|' (a cell spanning columns once).
QStringList tableRows(QTextTable *table) {
    QStringList out;
    for (int row = 0; row < table->rows(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columns(); column += table->cellAt(row, column).columnSpan())
            cells << cellText(table->cellAt(row, column));
        out << cells.join('|');
    }
    return out;
}

// A grouped band on the page is one table, so its columns line up through every group: each group's
// heading spans the columns with the captions under it, and the band's total comes after the last
// group, set apart from it by an empty row.
TEST(ReportRender, GroupedBandIsOneTableWithCaptionsOverEachGroup) {
    Report r;
    r.bind({rows("tah-ted", {"cari", "odemetipi", "borc"},
                 {{"Ali", "NAKIT", 10.0}, {"Can Uzunsoyadlıoğlu", "KREDI", 1200.0}, {"Ali", "KREDI", 2.25}})});
    r.loadText("report Tahsilatlar\n"
               "band tah-ted\n"
               "  group odemetipi\n"
               "  column cari \"Cari\"\n"
               "  column Borc \"Borç\" #,##0.00 sum\n"
               "end\n");
    const std::unique_ptr<QTextDocument> doc = r.document();
    QList<QTextTable *> tables;
    for (QTextFrame *frame : doc->rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            tables << table;
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables.front()->columns(), 2);
    EXPECT_EQ(
        tableRows(tables.front()),
        QString::fromUtf8("NAKIT;Cari|Borç;Ali|10,00;Ara Toplam|10,00;KREDI;Cari|Borç;Can Uzunsoyadlıoğlu|1.200,00;"
                          "Ali|2,25;Ara Toplam|1.202,25;;Toplam|1.212,25")
            .split(u';'));
    EXPECT_EQ(tables.front()->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(tables.front()->cellAt(9, 0).columnSpan(), 2);
}

// A master band of two bills with three and one lines: each bill is followed by its own lines only,
// with their own sums; a bill without lines shows none.
TEST(ReportRender, DetailBandIsFilteredPerMasterRow) {
    Report r;
    r.bind({rows("bills", {"adisyon", "tutar"}, {{101.0, 60.0}, {102.0, 4.0}, {103.0, 0.0}}),
            rows("lines", {"adsno", "StokAdi", "Tutar"},
                 {{101.0, "Köfte", 30.0}, {102.0, "Cay", 4.0}, {101.0, "Ayran", 10.0}, {101.0, "Tatli", 20.0}})});
    r.loadText("report Adisyonlar\n"
               "band bills\n"
               "  column adisyon \"Adisyon\"\n"
               "  column tutar \"Tutar\" #,##0.00 sum\n"
               "  band lines master adsno=adisyon\n"
               "    column StokAdi \"Ürün\"\n"
               "    column Tutar \"Tutar\" #,##0.00 sum\n"
               "  end\n"
               "end\n");
    EXPECT_EQ(r.toPlainText(), QString::fromUtf8("Adisyonlar\n"
                                                 "Adisyon | Tutar\n"
                                                 "101 | 60,00\n"
                                                 "  Ürün | Tutar\n"
                                                 "  Köfte | 30,00\n"
                                                 "  Ayran | 10,00\n"
                                                 "  Tatli | 20,00\n"
                                                 "  Toplam | 60,00\n"
                                                 "102 | 4,00\n"
                                                 "  Ürün | Tutar\n"
                                                 "  Cay | 4,00\n"
                                                 "  Toplam | 4,00\n"
                                                 "103 | 0,00\n"
                                                 "Toplam | 64,00\n"));
}

TEST(ReportRender, LinesNotUnderstoodAreShownInTheReport) {
    Report r;
    r.loadText("report R\nbnd x\nband y\ncolumn a\n");
    ASSERT_EQ(r.parsed().errors.size(), 3);
    EXPECT_TRUE(r.toPlainText().startsWith(QString::fromUtf8("Şablon satırı 2 anlaşılmadı: bnd x\n")));
}

// Loading clears the report first: after a template, a missing one leaves nothing of it, says nothing,
// and the preview shows an empty page. Names are relative to the current directory, case-sensitive.
TEST_F(ReportTest, LoadingAThenAMissingBLeavesAnEmptyReport) {
    write("reports/a.fr3", "report Rapor A\nband d\n  column x \"X\"\nend\n");
    Report r(QStringLiteral("dorek"));
    r.bind(QList<Dataset>{rows("d", {"x"}, {{"satir-a"}})});
    ASSERT_TRUE(r.load("reports/a.fr3"));
    EXPECT_TRUE(r.toPlainText().contains(QStringLiteral("satir-a")));

    EXPECT_FALSE(r.load("reports/A.fr3"));
    EXPECT_TRUE(r.isEmpty());
    EXPECT_FALSE(r.load("reports/b.fr3"));
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(r.fileName(), QStringLiteral("reports/b.fr3"));
    EXPECT_TRUE(r.toPlainText().isEmpty());
    EXPECT_TRUE(r.document()->isEmpty());

    bool shown = false;
    const auto watch = test::whenModalShown([&](QWidget *modal) {
        shown = qobject_cast<QPrintPreviewDialog *>(modal) != nullptr;
        modal->close();
    });
    showPreview(r, nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
}

// A template is read again whenever its file changed, also at once and to the same size; two files of
// the same text load alike.
TEST_F(ReportTest, AChangedTemplateIsReadAgain) {
    Report r;
    r.bind(QList<Dataset>{rows("d", {"x", "y"}, {{"satir-x", "satir-y"}})});
    for (const char *field : {"x", "y", "x"}) {
        write("reports/a.fr3", QStringLiteral("report A\nband d\n  column %1 \"C\"\nend\n").arg(field));
        ASSERT_TRUE(r.load("reports/a.fr3"));
        EXPECT_EQ(r.toPlainText(), QStringLiteral("A\nC\nsatir-%1\n").arg(field));
    }
    write("reports/b.fr3", QString::fromUtf8(read("reports/a.fr3")));
    ASSERT_TRUE(r.load("reports/b.fr3"));
    EXPECT_EQ(r.fileName(), QStringLiteral("reports/b.fr3"));
    EXPECT_EQ(r.toPlainText(), QStringLiteral("A\nC\nsatir-x\n"));
}

// The preview's own row: every export and "Kapat" in view at the preview's width; a name typed
// without a suffix is saved with the format's suffix, and "Kapat" ends the preview.
TEST_F(ReportTest, ThePreviewExportsUnderTheChosenNameWithItsSuffixAndClosesByItsOwnButton) {
    Report r;
    r.bind(QList<Dataset>{rows("d", {"ad"}, {{"Köfte"}})});
    r.loadText("report Satışlar\nband d\n  column ad \"Ürün\"\nend\n");
    const QString chosen = dir.filePath("rapor");
    bool closed = false;
    const auto previewWatch = test::whenModalShown(
        [&](QWidget *preview) {
            preview->resize(682, 500);
            QApplication::processEvents();
            for (const char *name :
                 {"exportPdf", "exportHtml", "exportOdf", "exportText", "exportJpeg", "exportXlsx", "btnKapat"}) {
                auto *button = preview->findChild<QPushButton *>(QString::fromLatin1(name));
                ASSERT_NE(button, nullptr) << name;
                EXPECT_TRUE(button->isVisible() && button->isEnabled()) << name;
                const QRect inPreview(button->mapTo(preview, QPoint(0, 0)), button->size());
                EXPECT_TRUE(preview->rect().contains(inPreview)) << name;
            }
            DialogAnswers::pushText(chosen);
            preview->findChild<QPushButton *>(QStringLiteral("exportPdf"))->click();
            preview->findChild<QPushButton *>(QStringLiteral("btnKapat"))->click();
            closed = !preview->isVisible();
        },
        60000);
    showPreview(r, nullptr);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(DialogAnswers::hasPending());
    const ShownDialog asked = DialogAnswers::lastShown();
    EXPECT_EQ(asked.kind, QStringLiteral("file"));
    EXPECT_EQ(asked.title, QStringLiteral("Dışa Aktar"));
    EXPECT_EQ(asked.text, QStringLiteral("PDF (*.pdf)"));
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_TRUE(read(chosen + ".pdf").startsWith("%PDF"));
}

TEST_F(ReportTest, ExportsToFiles) {
    Report r;
    r.bind(QList<Dataset>{rows("d", {"ad", "tutar"}, {{"Köfte", 12.5}, {"Cay", 4.0}})});
    r.loadText("report Satışlar\nband d\n  column ad \"Ürün\"\n  column tutar \"Tutar\" #,##0.00 sum\nend\n");
    const QString base = dir.filePath("out");
    ASSERT_TRUE(r.exportPdf(base + ".pdf"));
    EXPECT_TRUE(read(base + ".pdf").startsWith("%PDF"));
    ASSERT_TRUE(r.exportHtml(base + ".html"));
    const QString html = QString::fromUtf8(read(base + ".html"));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Köfte</td><td align=\"right\">12,50</td>"))) << html.toStdString();
    ASSERT_TRUE(r.exportOdf(base + ".odt"));
    EXPECT_TRUE(read(base + ".odt").startsWith("PK"));
    ASSERT_TRUE(r.exportText(base + ".txt"));
    EXPECT_EQ(QString::fromUtf8(read(base + ".txt")), r.toPlainText());
    EXPECT_TRUE(r.toPlainText().contains(QStringLiteral("Toplam | 16,50")));

    // The page as an image that decodes, with the report drawn on white.
    ASSERT_TRUE(r.exportJpeg(base + ".jpg"));
    const QImage page(base + ".jpg");
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(793, 1123)); // A4 at 96 dots per inch
    EXPECT_EQ(r.jpegPages(base + ".jpg"), QStringList{base + ".jpg"});
    bool inked = false;
    for (int y = 0; y < 200 && !inked; ++y)
        for (int x = 0; x < page.width() && !inked; ++x)
            inked = qGray(page.pixel(x, y)) < 100;
    EXPECT_TRUE(inked);

    // The sheet: a row per report line, the texts in their cells, the amounts as numbers.
    ASSERT_TRUE(r.exportXlsx(base + ".xlsx"));
    EXPECT_TRUE(read(base + ".xlsx").startsWith("PK"));
    QProcess unzip;
    unzip.start("unzip", {"-p", base + ".xlsx", "xl/worksheets/sheet1.xml"});
    ASSERT_TRUE(unzip.waitForFinished(10000));
    const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
    const auto cell = [&](const char *ref, const QString &content) {
        return QRegularExpression(QStringLiteral("<c r=\"%1\"[^>]*>%2</c>").arg(QLatin1String(ref), content))
            .match(sheet)
            .hasMatch();
    };
    EXPECT_TRUE(cell("A1", QString::fromUtf8("<is><t>Satışlar</t></is>"))) << sheet.toStdString();
    EXPECT_TRUE(cell("A2", QString::fromUtf8("<is><t>Ürün</t></is>")));
    EXPECT_TRUE(cell("A3", QString::fromUtf8("<is><t>Köfte</t></is>")));
    EXPECT_TRUE(cell("B3", "<v>12.5</v>"));
    EXPECT_TRUE(cell("B4", "<v>4</v>"));
    EXPECT_TRUE(cell("A5", "<is><t>Toplam</t></is>"));
    EXPECT_TRUE(cell("B5", "<v>16.5</v>"));
    unzip.start("unzip", {"-p", base + ".xlsx", "xl/styles.xml"});
    ASSERT_TRUE(unzip.waitForFinished(10000));
    EXPECT_TRUE(unzip.readAllStandardOutput().contains("formatCode=\"#,##0.00\""));

    const QString unwritable = dir.filePath("yok/klasor/out");
    EXPECT_FALSE(r.exportPdf(unwritable + ".pdf"));
    EXPECT_FALSE(r.exportHtml(unwritable + ".html"));
    EXPECT_FALSE(r.exportText(unwritable + ".txt"));
    EXPECT_FALSE(r.exportJpeg(unwritable + ".jpg"));
    EXPECT_FALSE(r.exportXlsx(unwritable + ".xlsx"));
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.yaziliyor"}).isEmpty());
}

// A report longer than a page gives one image per page, the pages after the first numbered.
TEST_F(ReportTest, JpegExportWritesEveryPage) {
    QList<QVariantList> many;
    for (int i = 1; i <= 150; ++i)
        many.append({QStringLiteral("Ürün %1").arg(i), double(i)});
    Report r;
    r.bind(QList<Dataset>{rows("d", {"ad", "tutar"}, many)});
    r.loadText("report Uzun\nband d\n  column ad \"Ürün\"\n  column tutar \"Tutar\" #,##0.00 sum\nend\n");
    const QStringList pages = r.jpegPages(dir.filePath("uzun.jpg"));
    ASSERT_GE(pages.size(), 3);
    EXPECT_EQ(pages.at(1), dir.filePath("uzun-2.jpg"));
    ASSERT_TRUE(r.exportJpeg(dir.filePath("uzun.jpg")));
    for (const QString &p : pages)
        EXPECT_FALSE(QImage(p).isNull()) << p.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("uzun-%1.jpg").arg(pages.size() + 1))));
}

// Sheet names as the format allows them.
TEST(Spreadsheet, SheetNames) {
    EXPECT_EQ(Spreadsheet::sheetName(QString::fromUtf8("Kasa: Günlük [A/B]")), QString::fromUtf8("Kasa Günlük AB"));
    EXPECT_EQ(Spreadsheet::sheetName(QString(40, u'x')), QString(31, u'x'));
    EXPECT_EQ(Spreadsheet::sheetName(QStringLiteral("*?")), QStringLiteral("Rapor"));
}

// The designer shows the loaded template's text and saves the edited text to its file, which the
// report then holds.
TEST_F(ReportTest, DesignerSavesTheTemplateToItsFile) {
    write("reports/x.fr3", "report Eski\n");
    Report r;
    ASSERT_TRUE(r.load("reports/x.fr3"));
    TemplateEditor editor(r);
    auto *text = editor.findChild<QPlainTextEdit *>("sablon");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("report Eski\n"));
    text->setPlainText("report Yeni\ntext satir\n");
    editor.findChild<QPushButton *>("kaydet")->click();
    EXPECT_EQ(QString::fromUtf8(read("reports/x.fr3")), QStringLiteral("report Yeni\ntext satir\n"));
    EXPECT_EQ(r.toPlainText(), QStringLiteral("Yeni\nsatir\n"));

    Report none;
    TemplateEditor empty(none);
    EXPECT_FALSE(empty.findChild<QPushButton *>("kaydet")->isEnabled());
}

TEST_F(ReportTest, GridPrinterPrintsTheRowsAsATable) {
    QStandardItemModel model(2, 2);
    model.setHorizontalHeaderLabels({"Masa", "Tutar \"TL\""});
    model.setItem(0, 0, new QStandardItem("5"));
    model.setItem(0, 1, new QStandardItem("12,50"));
    model.setItem(1, 0, new QStandardItem("B1"));
    model.setItem(1, 1, new QStandardItem("3,00"));
    Report r;
    fillGridReport(r, model, QString::fromUtf8("Rezervasyonlar"));
    EXPECT_EQ(r.toPlainText(), QString::fromUtf8("Rezervasyonlar\nMasa | Tutar TL\n5 | 12,50\nB1 | 3,00\n"));
    ASSERT_TRUE(gridToPdf(model, "Liste", dir.filePath("grid.pdf")));
    EXPECT_TRUE(read(dir.filePath("grid.pdf")).startsWith("%PDF"));
}

} // namespace
