// The audit-log viewer: today's rows when it opens, a chosen day whatever the time of day, every row
// with "Tümü" read in pages in day order, the footer figures, the columns and Escape.
#include "support/fixtures.h"

#include "backoffice/bugs/audit_log.h"
#include "backoffice/bugs/bugs_frm.h"
#include "platform/data_grid.h"

#include <QAction>
#include <QDateEdit>
#include <QTableView>
#include <QTest>

using namespace molvet;

namespace {

const QDate Day(2025, 3, 1);

class AuditLogTest : public test::FloorTest {
protected:
    void logRow(const QVariant &day, const QString &time, double adet, const QString &product = {},
                const QString &billTransfer = {}, const QString &itemTransfer = {}) {
        db().exec(QStringLiteral("INSERT INTO Q_bugs (GUN, ZAMAN, garson, username, sebep, URUN_ADI, ADET, "
                                 "item_trans, bill_trans) VALUES (?, ?, 'Ali', 'Ali', 'Ekle', ?, ?, ?, ?)"),
                  {day, time, product, adet, itemTransfer, billTransfer});
    }
    // Σ ADET and the three counts, in the footer's order.
    static QList<double> footer(const DataGrid *grid) {
        QList<double> out;
        for (const char *field : {"ADET", "URUN_ADI", "item_trans", "bill_trans"})
            out << grid->footerValue(grid->column(QString::fromLatin1(field))).toDouble();
        return out;
    }
};

} // namespace

TEST_F(AuditLogTest, ShowsTodayThenTheChosenDayWholeThenEveryRowWithTheFooterFigures) {
    logRow(Day, "00:00:05", 1, "Cay");
    logRow(Day, "23:59:59", 2, "Kola", "SALON  12");
    logRow(Day.addDays(1), "00:00:00", 5);

    Tbugs_frm *win = windows.bugs_frm;
    ASSERT_NE(win, nullptr);
    auto *grid = test::child<DataGrid>(win, "grid");
    win->show();
    // The pinned today has no rows: an empty grid and zeros.
    EXPECT_EQ(win->shownDay(), test::pinnedNow().date());
    EXPECT_EQ(test::child<QDateEdit>(win, "tar")->date(), test::pinnedNow().date());
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(footer(grid), (QList<double>{0, 0, 0, 0}));
    EXPECT_EQ(grid->footerText(grid->column("ADET")), QStringLiteral("0"));

    test::child<QDateEdit>(win, "ara")->setDate(Day);
    EXPECT_EQ(win->shownDay(), Day);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->text(0, 1), QStringLiteral("00:00:05"));
    EXPECT_EQ(grid->text(1, 1), QStringLiteral("23:59:59"));
    EXPECT_EQ(grid->text(0, 0), QStringLiteral("01.03.2025"));
    EXPECT_EQ(footer(grid), (QList<double>{3, 2, 0, 1}));

    test::child<QAction>(win, "m1")->trigger();
    EXPECT_FALSE(win->shownDay().has_value());
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->text(2, 0), QStringLiteral("02.03.2025"));
    EXPECT_EQ(footer(grid), (QList<double>{8, 2, 0, 1}));
    EXPECT_EQ(grid->footerText(grid->column("ADET")), QStringLiteral("8"));

    // Read-only, with the columns and captions in order.
    QAbstractItemModel *model = grid->view()->model();
    EXPECT_FALSE(model->flags(model->index(0, 9)).testFlag(Qt::ItemIsEditable));
    QStringList captions;
    for (int c = 0; c < model->columnCount(); ++c)
        captions << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions,
              (QStringList{"GUN", "Saat", "Host-name", "Garson", "Kullanıcı", "Salon", "Masa", "Not", "Ürün Adı",
                           "F/Değiş/Adet", "DT", "Toplam", "indirim", "Adisyon", "Ürün Trans.", "Hesap Trans."}));
    EXPECT_EQ(grid->text(0, 3), QStringLiteral("Ali"));

    QTest::keyClick(win, Qt::Key_Escape);
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(grid->totalRows(), 0);
}

// Rows written out of day order, several per day and some without a day, read page by page: the pages
// join into the one order by day and row number, rows without a day last, and the footer holds for
// the rows not read yet.
TEST_F(AuditLogTest, EveryRowIsReadInPagesInDayOrder) {
    struct Row {
        QDate day;
        int n;
    };
    QList<Row> written;
    db().transaction([&] {
        for (int n = 0; n < 700; ++n) {
            const QDate day = n % 50 == 7 ? QDate() : Day.addDays((n * 7) % 5);
            logRow(day.isValid() ? QVariant(day) : QVariant(QMetaType::fromType<QDate>()),
                   QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')), 1, n % 3 ? QStringLiteral("x") : QString());
            written << Row{day, n};
        }
    });
    std::stable_sort(written.begin(), written.end(), [](const Row &a, const Row &b) {
        if (a.day.isValid() != b.day.isValid())
            return a.day.isValid();
        return a.day < b.day;
    });
    QStringList expected;
    for (const Row &r : written)
        expected << QStringLiteral("%1").arg(r.n, 8, 10, QLatin1Char('0'));

    AuditLogRows rows(db(), std::nullopt);
    ASSERT_EQ(rows.rowCount(), 700);
    QStringList read;
    while (read.size() < 700) {
        const QList<QVariantList> page = rows.rows(int(read.size()), 64);
        ASSERT_FALSE(page.isEmpty()) << read.size();
        for (const QVariantList &r : page)
            read << r.at(1).toString();
    }
    EXPECT_EQ(read, expected);
    // A page asked out of turn.
    QStringList middle;
    for (const QVariantList &r : rows.rows(300, 10))
        middle << r.at(1).toString();
    EXPECT_EQ(middle, expected.mid(300, 10));

    // In the window: "Tümü" reads the first page only, and the footer is the whole log's.
    windows.bugs_frm->show();
    test::child<QAction>(windows.bugs_frm, "m1")->trigger();
    auto *grid = test::child<DataGrid>(windows.bugs_frm, "grid");
    EXPECT_EQ(grid->totalRows(), 700);
    EXPECT_LT(grid->loadedRows(), 700);
    EXPECT_EQ(footer(grid), (QList<double>{700, 466, 0, 0}));
}
