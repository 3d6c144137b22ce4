// The cash-desk list: one row of each kind in one box, each tab listing exactly its rows, the totals
// against sums worked out by hand, "Tümü" and a chosen day, the expense grid's post and a transfer half
// opening the transfer window.
#include "support/dialogs.h"
#include "support/fixtures.h"

#include "app/numbers.h"
#include "backoffice/kasaislem/cash_desk.h"
#include "backoffice/kasaislem/kasaislem_frm.h"
#include "backoffice/kasiyerdevir/cash_transfer.h"
#include "backoffice/kasiyerdevir/kasiyerdevir_frm.h"
#include "platform/data_grid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>

using namespace molvet;

namespace {

// "Merkez" sorts before "Kasa 2" in the descending box list, so it is the box the lists show.
const QString M = QStringLiteral("Merkez");
const QString K2 = QStringLiteral("Kasa 2");
// This has to be the date the fixture's clock is pinned to: the window opens on it, and an expense
// posted without a day is stored under it.
const QDate Today(2026, 12, 16);
const QDate Yesterday = Today.addDays(-1);

// Refills the ledger before each test with rows chosen so that every tab has something to include
// and something to leave out. Borc is money leaving a box and Alacak money entering it, so a
// balance is Alacak − Borc. The expected sums in the tests are worked from these rows, so one more
// row or a changed amount here moves several of them.
class CashDeskTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        db().exec(QStringLiteral("DELETE FROM Q_Kasa"));
        db().exec(QStringLiteral("DELETE FROM Q_Kasa_Detay"));
        // The boxes go in opposite to the order the list must show, so the expected Merkez, Kasa 2
        // comes from sorting and not from insertion.
        for (const QString &box : {K2, M})
            db().exec(QStringLiteral("INSERT INTO Q_Kasa (KASAADI) VALUES (?)"), {box});
        // Eight values are bound in the order box, day, detail, payment type, Borc, Alacak,
        // CARIHESAP_ID, AADI; the hour is fixed in the text and takes no value.
        const QString full = QStringLiteral("INSERT INTO Q_Kasa_Detay (HESADI, Tarih, Saat, Detay, Q_odemetipi, Borc, "
                                            "Alacak, CARIHESAP_ID, AADI) VALUES (?, ?, '10:00:00', ?, ?, ?, ?, ?, ?)");
        // An invalid QVariant is bound as NULL, which is how the rows below are stored without a
        // CARIHESAP_ID.
        const QVariant none;
        // A collection from an account, leaving Borc to its default.
        db().exec(QStringLiteral("INSERT INTO Q_Kasa_Detay (HESADI, Tarih, Saat, Detay, Q_odemetipi, Alacak, AADI) "
                                 "VALUES (?, ?, '09:00:00', 'tahsilat', 'NAKIT', 200, 'Firma A')"),
                  {M, Today});
        // Its CARIHESAP_ID is NULL, and that is what keeps it among the payments: the two rows
        // after it also carry only a Borc, but have an id and are listed as expenses.
        db().exec(full, {M, Today, "tediye", "NAKIT", 75, 0, none, "Firma B"});
        // Ids 1 and 0 must both count as an expense, so a test for a non-zero id would lose the
        // second row.
        db().exec(full, {M, Today, "masraf 1", "NAKIT", 30, 0, 1, "Temizlik"});
        db().exec(full, {M, Today, "masraf 0", "NAKIT", 20, 0, 0, "Kira"});
        // The exchange pair: foreign cash in, local cash out.
        db().exec(full, {M, Today, "bozdurma", "USD", 0, 10, none, M});
        // NULL id and a Borc amount put this half among the payments, while the USD half above is
        // listed with the collections.
        db().exec(full, {M, Today, "bozdurma", "NAKIT", 300, 0, none, M});
        // A bill's collection, written without Borc.
        db().exec(QStringLiteral("INSERT INTO Q_Kasa_Detay (HESADI, Saat, Tarih, Detay, Q_odemetipi, Alacak, AADI, "
                                 "ADEGIS) VALUES (?, '11:00:00', ?, 'adisyon', 'KREDI', 120, 'Salon', 17)"),
                  {M, Today});
        // The only row outside today. Its 999 makes it plain in any sum whether a list is limited
        // to the day or runs over all days.
        db().exec(full, {M, Yesterday, "dün", "NAKIT", 0, 999, none, "Firma A"});
        // The first box receives and the second gives: 50 goes from Kasa 2 to Merkez here, and 40
        // from Merkez to Kasa 2 in the next call. Each call writes two rows, an Alacak for the
        // receiver and a Borc for the giver.
        transferIn = cashtransfer::save(db(), {M, K2, QStringLiteral("NAKIT"), Today, {}, QStringLiteral("50"), {}});
        transferOut = cashtransfer::save(db(), {K2, M, QStringLiteral("NAKIT"), Today, {}, QStringLiteral("40"), {}});
    }

    // Returns the texts as the grid displays them, top to bottom, so amounts come back formatted,
    // such as "33,00", and the row order is part of what callers compare.
    static QStringList column(const DataGrid *grid, const char *field) {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->text(r, grid->column(QString::fromLatin1(field)));
        return out;
    }
    // Callers pass the result through cents() so that sums are compared as whole numbers and not
    // as doubles.
    static double footer(const DataGrid *grid, const char *field) {
        return grid->footerValue(grid->column(QString::fromLatin1(field))).toDouble();
    }

    // The numbers save() returned for the two transfers; the transfer window must show the same
    // ones in K_ID when either is opened from its row.
    qint64 transferIn = 0, transferOut = 0;
};

} // namespace

// The captions each tab shows, in order; the keys of a box's rows stay hidden after the lists are read
// again, and the expense grid takes edits in its six shown columns only.
TEST_F(CashDeskTest, EachTabShowsItsCaptionsInOrderWithTheKeysHidden) {
    Tkasaislem_frm *w = windows.kasaislem_frm;
    w->show();
    test::child<QPushButton>(w, "btn7")->click();
    const struct {
        const char *grid;
        QStringList captions;
    } cases[] = {
        {"oku", {"Kasa Adı", "Açıklama"}},
        {"detay", {"Tarih", "Saat", "Detay", "Ödemetipi", "Tahsilat", "Cari Hesap Kodu", "Cari Hesap", "Grup"}},
        {"tediye", {"Tarih", "Saat", "Detay", "Ödemetipi", "Tutar", "Cari Hesap Kodu", "Cari Hesap", "Grup"}},
        {"masraf", {"Tarih", "Saat", "Detay", "Masraf Yeri", "Ödeme Tipi", "Tutar"}},
        {"kgenel", {"Kasa", "işlem Tipi", "Borc", "Alacak", "Bakiye"}},
        {"gunluk", {"Kasa", "P.Birim", "Tarih", "Borc", "Alacak", "Bakiye"}},
        {"KDET", {"KAYIT_NO", "Kasa", "Ödemetipi", "Saat", "Tarih", "Detay", "Borc", "Alacak", "Dty"}},
        {"gunbaz", {"Tarih", "Ödeme Tipi", "Borc", "Alacak", "Bakiye"}},
    };
    for (const auto &c : cases) {
        auto *grid = test::child<DataGrid>(w, c.grid);
        QStringList shown;
        // Columns are walked by their index in the model, so the captions are compared in the
        // order the grid defines them. KDET is the one list here that shows KAYIT_NO.
        for (int col = 0; col < grid->columns().size(); ++col)
            if (!grid->view()->isColumnHidden(col))
                shown << grid->view()->model()->headerData(col, Qt::Horizontal).toString();
        EXPECT_EQ(shown, c.captions) << c.grid;
    }
    auto *masraf = test::child<DataGrid>(w, "masraf");
    QStringList editable;
    for (const GridColumn &col : masraf->columns())
        if (col.editable)
            editable << col.field;
    EXPECT_EQ(editable, (QStringList{"Tarih", "Saat", "Detay", "AADI", "Q_odemetipi", "Borc"}));
}

TEST_F(CashDeskTest, EachTabListsExactlyItsRowsAndTheTotalsAddUp) {
    Tkasaislem_frm *w = windows.kasaislem_frm;
    w->show();
    // The collection, payment and expense tabs below list this box alone, while KDET and the
    // totals cover both boxes.
    EXPECT_EQ(w->currentBox(), M);
    auto *detay = test::child<DataGrid>(w, "detay");
    auto *tediye = test::child<DataGrid>(w, "tediye");
    auto *masraf = test::child<DataGrid>(w, "masraf");
    auto *kdet = test::child<DataGrid>(w, "KDET");
    EXPECT_EQ(column(test::child<DataGrid>(w, "oku"), "KASAADI"), (QStringList{M, K2}));
    // The last row is the receiving half of the 50 transfer. Yesterday's "dün" is absent because
    // the window opens on today.
    EXPECT_EQ(column(detay, "Detay"), (QStringList{"tahsilat", "bozdurma", "adisyon", cashtransfer::DefaultDetail}));
    // 200 + 10 + 120 + 50 = 380,00. The 10 is USD and is added as it stands, without conversion.
    EXPECT_EQ(cents(footer(detay, "Alacak")), 38000);
    EXPECT_EQ(column(tediye, "Detay"), (QStringList{"tediye", "bozdurma", cashtransfer::DefaultDetail}));
    // 75 + 300 + 40 = 415,00, the 40 being the giving half of the second transfer; the expenses of
    // 30 and 20 are not in it.
    EXPECT_EQ(cents(footer(tediye, "Borc")), 41500);
    EXPECT_EQ(column(masraf, "Detay"), (QStringList{"masraf 1", "masraf 0"}));
    EXPECT_EQ(cents(footer(masraf, "Borc")), 5000);
    // Every row of the day, all boxes: seven of Merkez and the two halves of each transfer.
    EXPECT_EQ(kdet->rowCount(), 11);
    // Both boxes are listed, so each transfer counts once in this sum and once in the next: 50 and
    // 40 appear on both sides and cancel out in the balance.
    EXPECT_EQ(cents(footer(kdet, "Borc")), cents(75 + 30 + 20 + 300 + 50 + 40));
    EXPECT_EQ(cents(footer(kdet, "Alacak")), cents(200 + 10 + 120 + 50 + 40));

    // Per box and payment type over every day: Σ Borc, Σ Alacak, Alacak − Borc.
    auto *kgenel = test::child<DataGrid>(w, "kgenel");
    // Keyed by box and payment type so that the comparison does not depend on the order of the
    // rows.
    QMap<QString, QList<qint64>> totals;
    for (int r = 0; r < kgenel->rowCount(); ++r)
        totals[kgenel->value(r, 0).toString() + "/" + kgenel->value(r, 1).toString()] = {
            cents(kgenel->value(r, 2).toDouble()), cents(kgenel->value(r, 3).toDouble()),
            cents(kgenel->value(r, 4).toDouble())};
    // Merkez in NAKIT is the fullest case: Borc 75 + 30 + 20 + 300 + 40 = 465, Alacak 200 + 999 +
    // 50 = 1249, balance 784. Yesterday's 999 belongs here because these totals ignore the day.
    const QMap<QString, QList<qint64>> expected = {
        {K2 + "/NAKIT", {5000, 4000, -1000}},
        {M + "/KREDI", {0, 12000, 12000}},
        {M + "/NAKIT", {46500, 124900, 78400}},
        {M + "/USD", {0, 1000, 1000}},
    };
    EXPECT_EQ(totals, expected);
    // Unlike the map, this depends on row order: the first row is Kasa 2 in NAKIT, 40 − 50, shown
    // with a decimal comma.
    EXPECT_EQ(kgenel->text(0, 4), QStringLiteral("-10,00"));
    // Today's totals leave yesterday's collection out.
    auto *gunluk = test::child<DataGrid>(w, "gunluk");
    ASSERT_EQ(gunluk->rowCount(), 4);
    // Row 2 is Merkez in NAKIT. The sum comes to −215,00, which is the 784,00 above less
    // yesterday's 999.
    EXPECT_EQ(cents(gunluk->value(2, 5).toDouble()), 200 * 100 + 5000 - 30000 - 7500 - 3000 - 2000 - 4000);

    // "Tümü": every day; "Tarih" per day. A chosen day: that day only, Kasa Sorgu keeps every day.
    EXPECT_EQ(test::child<DataGrid>(w, "gunbaz")->rowCount(), 0);
    test::child<QPushButton>(w, "btn7")->click();
    // Today's four collections and "dün".
    EXPECT_EQ(detay->rowCount(), 5);
    EXPECT_EQ(kdet->rowCount(), 12);
    auto *gunbaz = test::child<DataGrid>(w, "gunbaz");
    // Rows are gathered by day and payment type over both boxes: yesterday has NAKIT only, today
    // has three types. Kasa 2 therefore gets no row of its own.
    EXPECT_EQ(column(gunbaz, "tarih"), (QStringList{"15.12.2026", "16.12.2026", "16.12.2026", "16.12.2026"}));
    // The −1000 is Kasa 2's balance, folded into today's NAKIT row; the total is 904,00.
    EXPECT_EQ(cents(footer(gunbaz, "Bakiye")), 78400 + 12000 + 1000 - 1000);
    test::child<QDateEdit>(w, "tah_tar")->setDate(Yesterday);
    EXPECT_EQ(column(detay, "Detay"), QStringList{"dün"});
    // Yesterday holds a single collection, so the payments are empty.
    EXPECT_EQ(tediye->rowCount(), 0);
    EXPECT_EQ(kdet->rowCount(), 12);
    w->done(0);
}

// Works in two stages on the same ledger: first postExpense() directly with drafts, then the grid,
// which must list the row the first stage wrote.
TEST_F(CashDeskTest, ExpenseGridPostsOnlyCompleteRowsAsTheBoxsExpense) {
    using cashdesk::ExpenseDraft;
    using cashdesk::ExpenseStop;
    struct Case {
        const char *what;
        ExpenseDraft draft;
        ExpenseStop stop;
    } cases[] = {
        {"no place", {std::nullopt, Today, {}, "x", "", "NAKIT", "5"}, ExpenseStop::Incomplete},
        {"no payment type", {std::nullopt, Today, {}, "x", "Kira", "", "5"}, ExpenseStop::Incomplete},
        {"no amount", {std::nullopt, Today, {}, "x", "Kira", "NAKIT", ""}, ExpenseStop::Incomplete},
        {"not a number", {std::nullopt, Today, {}, "x", "Kira", "NAKIT", "1.2.3"}, ExpenseStop::BadAmount},
        {"complete, no day",
         {std::nullopt, QDate(), "08:00:00", QString(60, 'd'), "Kira", "NAKIT", "12,5"},
         ExpenseStop::None},
    };
    // Counted once around the whole loop: four drafts are refused and one is complete, so exactly
    // one more row proves that no refusal left anything behind.
    const qint64 before = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Kasa_Detay")).toLongLong();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cashdesk::postExpense(db(), c.draft, M), c.stop);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Kasa_Detay")).toLongLong(), before + 1);
    // The highest KAYIT_NO comes first, so this is the row just posted.
    const QSqlRecord r =
        db().rows(QStringLiteral("SELECT HESADI, Saat, Tarih, Borc, Alacak, CARIHESAP_ID, Detay FROM Q_Kasa_Detay "
                                 "ORDER BY KAYIT_NO DESC"))
            .first();
    EXPECT_EQ(r.value("HESADI").toString(), M);
    // The draft said 08:00:00, so the hour given in a draft is not what a new row is stored with.
    EXPECT_EQ(r.value("Saat").toString(), QStringLiteral("12:30:00"));
    // Only the start is compared, so a time part after the date does not matter.
    EXPECT_TRUE(r.value("Tarih").toString().startsWith(QStringLiteral("2026-12-16")));
    EXPECT_EQ(cents(r.value("Borc").toDouble()), 1250);
    EXPECT_EQ(cents(r.value("Alacak").toDouble()), 0);
    EXPECT_EQ(r.value("CARIHESAP_ID").toLongLong(), 0);
    // The draft's 60 characters are cut to 49, the same limit the grid sets on its Detay column.
    EXPECT_EQ(r.value("Detay").toString().size(), 49);

    // An edit in the grid posts the changed row when it is left; a row emptied of its place stays in
    // editing without a word and nothing of it is written.
    Tkasaislem_frm *w = windows.kasaislem_frm;
    w->show();
    auto *masraf = test::child<DataGrid>(w, "masraf");
    // The two expenses of the fixture and the one posted above, which shows that it was stored as
    // an expense of today.
    ASSERT_EQ(masraf->rowCount(), 3);
    masraf->setCurrentRow(0);
    masraf->editCell(0, masraf->column("Borc"), QStringLiteral("33"));
    ASSERT_TRUE(masraf->post());
    // Lets work queued by the post run before the grid is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(column(masraf, "Borc"), (QStringList{"33,00", "20,00", "12,50"}));
    masraf->setCurrentRow(1);
    masraf->editCell(1, masraf->column("AADI"), QString());
    // Forgets earlier notices, so that an empty list afterwards means this post showed none.
    DialogAnswers::clear();
    EXPECT_FALSE(masraf->post());
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
    EXPECT_TRUE(masraf->editing());
    // The refused row is still being edited; the edit is dropped before the stored place is read
    // and the window closed.
    masraf->cancelEdits();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT AADI FROM Q_Kasa_Detay WHERE Detay = 'masraf 0'")).toString(),
              QStringLiteral("Kira"));
    w->done(0);
}

// The expense grid's new-row line: the place and the payment type are chosen from their lists, a bad
// amount is refused in words with nothing written, a good one becomes the box's expense of today.
TEST_F(CashDeskTest, NewExpenseRowWithItsLookups) {
    // Added before the window is shown, because the place list checked below has to offer it.
    db().exec(QStringLiteral("INSERT INTO Q_masraflar (MASRAFYERI) VALUES ('Kira')"));
    Tkasaislem_frm *w = windows.kasaislem_frm;
    w->show();
    auto *masraf = test::child<DataGrid>(w, "masraf");
    const QList<GridChoice> places = masraf->columns().at(masraf->column("AADI")).choices;
    QStringList placeNames;
    for (const GridChoice &c : places)
        placeNames << c.text;
    EXPECT_TRUE(placeNames.contains(QStringLiteral("Kira"))) << placeNames.join(',').toStdString();
    EXPECT_FALSE(masraf->columns().at(masraf->column("Q_odemetipi")).choices.isEmpty());
    EXPECT_EQ(masraf->columns().at(masraf->column("Detay")).maxLength, 49);
    // Today is offered to the collections' day filter, not applied.
    auto *detay = test::child<DataGrid>(w, "detay");
    // A suggestion is only a value the filter can be set to; the filter itself must stay empty, or
    // the list would be narrowed without anyone choosing it.
    EXPECT_EQ(detay->filterSuggestions(detay->column("Tarih")), QStringList{"16.12.2026"});
    EXPECT_TRUE(detay->filter(detay->column("Tarih")).isEmpty());

    const int rows = masraf->rowCount();
    const qint64 before = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Kasa_Detay")).toLongLong();
    masraf->insertRow();
    // The new-row line lies just past the stored rows, so its index equals rowCount(). With three
    // rows numbered 0 to 2 it would be 3.
    const int line = masraf->rowCount();
    masraf->editCell(line, masraf->column("Detay"), QStringLiteral("Su faturası"));
    masraf->editCell(line, masraf->column("AADI"), QStringLiteral("Kira"));
    masraf->editCell(line, masraf->column("Q_odemetipi"), QStringLiteral("NAKIT"));
    masraf->editCell(line, masraf->column("Borc"), QStringLiteral("1.2.3"));
    DialogAnswers::clear();
    // The refusal shows one notice, and its answer has to be queued before post() is called.
    DialogAnswers::push(AnswerOk);
    EXPECT_FALSE(masraf->post());
    EXPECT_EQ(DialogAnswers::lastShown().text, QStringLiteral("'1.2.3' geçerli bir sayı değil"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Kasa_Detay")).toLongLong(), before);
    // Only the amount is typed again: after the refusal the line keeps its detail, place and
    // payment type, and the same line is posted.
    masraf->editCell(line, masraf->column("Borc"), QStringLiteral("12,5"));
    ASSERT_TRUE(masraf->post());
    QCoreApplication::processEvents();
    EXPECT_EQ(masraf->rowCount(), rows + 1);
    // value(0) gives an empty record when nothing was found, so a missing row fails the checks
    // below instead of reading past the list.
    const QSqlRecord r = db().rows(QStringLiteral("SELECT HESADI, Tarih, AADI, Q_odemetipi, Borc, CARIHESAP_ID FROM "
                                                  "Q_Kasa_Detay WHERE Detay = ?"),
                                   {QStringLiteral("Su faturası")})
                             .value(0);
    EXPECT_EQ(r.value("HESADI").toString(), M);
    EXPECT_EQ(r.value("Tarih").toDate(), Today);
    EXPECT_EQ(r.value("AADI").toString(), QStringLiteral("Kira"));
    EXPECT_EQ(cents(r.value("Borc").toDouble()), 1250);
    EXPECT_EQ(r.value("CARIHESAP_ID").toLongLong(), 0);
    w->done(0);
}

// A header click gathers a list by that column with each group's sums.
TEST_F(CashDeskTest, HeaderClickGroupsWithSums) {
    Tkasaislem_frm *w = windows.kasaislem_frm;
    w->show();
    auto *kdet = test::child<DataGrid>(w, "KDET");
    const int type = kdet->column("Q_odemetipi");
    // The header's signal is emitted directly, which stands for the click without needing a mouse
    // position.
    Q_EMIT kdet->view()->horizontalHeader()->sectionClicked(type);
    EXPECT_EQ(kdet->groupColumn(), type);
    const QVariantList groups = kdet->groups();
    ASSERT_FALSE(groups.isEmpty());
    double sum = 0;
    for (const QVariant &g : groups)
        sum += kdet->groupSum(g, kdet->column("Alacak")).toDouble();
    // The groups must share out the footer without loss or overlap: NAKIT 200 + 50 + 40 = 290,
    // KREDI 120 and USD 10 make 420,00.
    EXPECT_EQ(cents(sum), cents(kdet->footerValue(kdet->column("Alacak")).toDouble()));
    // A second click on the same header undoes the grouping, and −1 stands for no grouped column.
    Q_EMIT kdet->view()->horizontalHeader()->sectionClicked(type);
    EXPECT_EQ(kdet->groupColumn(), -1);
    w->done(0);
}

// Opens one transfer from its receiving half and the other from its giving half. The mode differs,
// but in both the window must show the giving box in acari and the receiving box in kasa.
TEST_F(CashDeskTest, DoubleClickOnATransferHalfShowsTheTransferBothWays) {
    Tkasaislem_frm *w = windows.kasaislem_frm;
    w->show();
    auto *detay = test::child<DataGrid>(w, "detay");
    auto *tediye = test::child<DataGrid>(w, "tediye");
    struct Case {
        DataGrid *grid;
        int row;
        const char *mode;
        QString from, to, amount;
        qint64 link;
    } cases[] = {
        {detay, 3, "m", K2, M, "50", transferIn},
        {tediye, 2, "t", M, K2, "40", transferOut},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        QStringList seen;
        // Has to be set up before the double click: the transfer window is modal, so the click
        // returns only once this callback has read the fields and closed it with btn2.
        const auto watch = test::whenModalShown([&seen](QWidget *modal) {
            seen << test::child<QLineEdit>(modal, "K_ID")->text()
                 << test::child<QComboBox>(modal, "acari")->currentText()
                 << test::child<QComboBox>(modal, "kasa")->currentText()
                 << test::child<QLineEdit>(modal, "borc")->text();
            test::child<QPushButton>(modal, "btn2")->click();
        });
        // The row decides what is opened; row 3 of the collections and row 2 of the payments are
        // the transfer halves listed last.
        const QModelIndex cell = c.grid->view()->model()->index(c.row, 0);
        Q_EMIT c.grid->view()->doubleClicked(cell);
        EXPECT_EQ(windows.kasiyerdevir_frm->mode(), QString::fromLatin1(c.mode));
        EXPECT_EQ(seen, (QStringList{QString::number(c.link), c.from, c.to, c.amount}));
    }
    // Any other row goes to the cash-entry window with its number.
    QList<std::pair<QString, qint64>> opened;
    // Puts a recorder in place of the cash-entry window, so that nothing opens and the mode and
    // key can be checked; −1 marks a call without a key.
    w->setCashEntry([&opened](const QString &mode, std::optional<qint64> key) {
        opened << std::pair{mode, key.value_or(-1)};
    });
    // Row 0 is the plain "tahsilat" collection, which is no transfer half.
    Q_EMIT detay->view()->doubleClicked(detay->view()->model()->index(0, 0));
    test::child<QPushButton>(w, "btn2")->click();
    // Stops the test here if a call is missing, since both entries are read by index next.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].first, QStringLiteral("Tahsilat"));
    EXPECT_EQ(opened[0].second, detay->value(0, detay->column("KAYIT_NO")).toLongLong());
    EXPECT_EQ(opened[1], (std::pair{QStringLiteral("yeni"), qint64(-1)}));
    w->done(0);
}

// At 1024×768 every text of the lists is read whole: each shown column at least as wide as its widest
// text ("Mercimek Çorbası Alımı", "Ana Kasa Müşteri Hesabı" were cut to "Mercimek …", "Ana …").
TEST_F(CashDeskTest, ListTextsAreWholeAt1024x768) {
    // Inserted before the window is shown, so that the long texts are there when the columns get
    // their widths.
    db().exec(QStringLiteral("INSERT INTO Q_Kasa_Detay (HESADI, Tarih, Saat, Detay, Q_odemetipi, Alacak, AADI) "
                             "VALUES (?, ?, '12:00:00', 'Mercimek Çorbası Alımı', 'NAKIT', 15, "
                             "'Ana Kasa Müşteri Hesabı')"),
              {M, Today});
    Tkasaislem_frm *w = windows.kasaislem_frm;
    w->resize(1024, 768);
    w->show();
    for (const char *name : {"oku", "detay", "tediye", "masraf", "KDET"}) {
        auto *grid = test::child<DataGrid>(w, name);
        // A page behind another tab may not be laid out yet, so it is brought forward and pending
        // events are run before widths are measured.
        test::child<QTabWidget>(w, "cxGrid3")->setCurrentWidget(grid);
        QCoreApplication::processEvents();
        QTableView *view = grid->view();
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            if (view->isColumnHidden(c))
                continue;
            for (int r = 0; r < grid->rowCount(); ++r) {
                const QString text = view->model()->index(r, c).data().toString();
                // The advance is the bare width of the text in the view's font, without cell
                // margins, so this is the least width a column can have.
                EXPECT_GE(view->columnWidth(c), view->fontMetrics().horizontalAdvance(text))
                    << name << " " << c << " " << text.toStdString();
            }
        }
    }
}
