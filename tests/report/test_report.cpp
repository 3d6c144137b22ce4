// The report engine: formats, bands, sums and counts, the period record, a detail band per master row,
// loading (a missing file leaves an empty report), the exports, the designer and the grid printer.
#include "report/preview/grid_printer.h"
#include "report/preview/report_preview.h"
#include "report/preview/template_editor.h"
#include "report/report.h"
#include "support/dialogs.h"

#include "platform/dialog_answers.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextDocument>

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
        {QString("Köfte"), "", "Köfte"},
        {QVariant(), "#,##0.00", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatValue(c.value, c.format), QString::fromUtf8(c.text))
            << c.value.toString().toStdString() << " " << c.format;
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
                                                 "Cari | Borç\n"
                                                 "NAKIT\n"
                                                 "Ali | 10,00\n"
                                                 "Ara Toplam | 10,00\n"
                                                 "KREDI\n"
                                                 "Can | 1.200,00\n"
                                                 "Ali | 2,25\n"
                                                 "Ara Toplam | 1.202,25\n"
                                                 "Toplam | 1.212,25\n"));
    // A dataset the template names but the report lacks prints its captions and no rows.
    r.bind(QList<Dataset>{period()});
    EXPECT_EQ(r.toPlainText().count(QStringLiteral("Ali")), 0);
    EXPECT_TRUE(r.toPlainText().contains(QStringLiteral("Cari | Borç | İndirim\nToplam | 0,00 | 0\nSatır: 0")));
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
    const auto modal = test::whenModalShown([&](QWidget *modal) {
        shown = qobject_cast<QPrintPreviewDialog *>(modal) != nullptr;
        modal->close();
    });
    showPreview(r, nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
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

    const QString unwritable = dir.filePath("yok/klasor/out");
    EXPECT_FALSE(r.exportPdf(unwritable + ".pdf"));
    EXPECT_FALSE(r.exportHtml(unwritable + ".html"));
    EXPECT_FALSE(r.exportText(unwritable + ".txt"));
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
