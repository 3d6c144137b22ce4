// The bill adjustments driven through the main window's buttons: the code dialog and the numeric pad
// answered on their keys, then the header, the line, the discount giver and the audit rows compared
// with the figures worked out by hand. Table 4 of SALON holds "Köfte" 2 × 50 and "Ayran" 1 × 23, so
// its total and amount due are 123; its bill is printed (adisyaz 1) and numbered 1001.
#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/keypad_typing.h"

#include "app/context.h"
#include "app/db/db.h"
#include "app/indt/indt_frm.h"
#include "app/numbers.h"
#include "app/sifresor/sifresor_frm.h"
#include "tableservice/adjust/adjust_context.h"
#include "tableservice/adjust/bill_adjustments.h"
#include "tableservice/anamenu/anamenu_frm.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableView>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace molvet;

namespace {

const QString Salon = QString::fromUtf8(SampleRestaurant::Hall);
const QString Table = QStringLiteral("4");
const QString Cashier = QString::fromUtf8(SampleRestaurant::CashierName);
// The audit text of a service or discount row. Bill number, hall and table repeat what setUpTable
// writes, and the two spaces after the number are part of the compared text.
const QString Detail = QStringLiteral("Ads: 1001  Pos SALON Masa: 4");
// "Close" on a dialog.
const QString Close;

// One answer to a modal window: which window ("sifresor_frm", "indt_frm") and what is typed and
// confirmed on its keys; Close presses "Close".
struct Answer {
    const char *window;
    // Null stands for Close: answerModal looks at isNull() to choose between typing the keys and
    // cancelling.
    QString keys;
};

// One Q_bugs row in the order the tests' braces list it: four texts, then ADET, total and servis.
// Figures left out count as 0, so a case without a servis value expects 0 there.
struct Audit {
    QString sebep, garson, urun, deta;
    double adet = 0, total = 0, servis = 0;
};

// Clicks on the main window open modal dialogs that hold up the click until they close, so the
// answers come from a timer that runs inside the dialogs' event loops. A test calls setUpTable,
// then selectLine where a line matters, then click with the answers in the order the dialogs will
// take them, and compares the database last.
struct AdjustFixture : test::FloorTest {
    Tanamenu_frm *w = nullptr;
    std::vector<std::unique_ptr<QTimer>> watches;
    std::shared_ptr<QList<Answer>> pending = std::make_shared<QList<Answer>>();
    // The windows shown, as "<name>:<mode>".
    QStringList shown;

    void SetUp() override {
        FloorTest::SetUp();
        w = main.get();
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [this] { answerModal(); });
        timer->start(20);
        watches.emplace_back(timer);
    }
    void TearDown() override {
        // The watch stops before the base class tears down, so that no tick can reach a half
        // destroyed fixture.
        watches.clear();
        FloorTest::TearDown();
    }

    // One tick of the watch: finds the active modal window, records it and takes one answer for
    // it. A dialog that stays open after a refusal is found again on a later tick and gets the
    // next answer, which is how a wrong code followed by a right one is played.
    void answerModal() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        const QString name = modal->objectName();
        int mode = 0;
        // Windows other than the code dialog and the pad are left alone and not recorded, so shown
        // says nothing of message boxes.
        if (auto *code = qobject_cast<Tsifresor_frm *>(modal))
            mode = code->Tag();
        else if (auto *pad = qobject_cast<Tindt_frm *>(modal))
            mode = pad->Tag();
        else
            return;
        shown << QStringLiteral("%1:%2").arg(name).arg(mode);
        if (pending->isEmpty() || name != QLatin1String(pending->first().window)) {
            // An unplanned dialog fails the test and is then cancelled, because the click that
            // opened it would otherwise not return.
            ADD_FAILURE() << "unexpected " << shown.last().toStdString();
            QTimer::singleShot(0, modal, [modal] { press(modal, "btnIptal"); });
            return;
        }
        const Answer a = pending->takeFirst();
        if (!a.keys.isNull()) {
            // Clearing first removes what an earlier refused entry may have left on the display.
            press(modal, "btnSil");
            test::typeOnKeypad(modal, a.keys);
        }
        // Confirmed from the event loop: the code dialog shows the pad from its confirmation, and this
        // watch does not run again until it returns.
        QTimer::singleShot(0, modal,
                           [modal, cancel = a.keys.isNull()] { press(modal, cancel ? "btnIptal" : "btnGiris"); });
    }
    static void press(QWidget *window, const char *name) {
        if (auto *b = test::child<QPushButton>(window, QString::fromLatin1(name)))
            b->click();
    }

    // Table 4 as described above, with the header's extra assignments, loaded into the panel; the
    // audit rows and discount givers emptied.
    void setUpTable(const QString &headerAssignments = {}, const QString &hallAssignments = {}) {
        // Emptied for all tables, since audits() reads Q_bugs without a filter on the table.
        db().exec(QStringLiteral("DELETE FROM Q_master_detay"));
        db().exec(QStringLiteral("DELETE FROM Q_bugs"));
        db().exec(QStringLiteral("DELETE FROM Q_disc_kdr"));
        // The hall's settings go back to plain values first and the case's own assignments come
        // after, so a setting from one case of a loop does not reach the next.
        db().exec(QStringLiteral("UPDATE Q_Admin SET ask_ser = 0, ask_disc = 0, fiyat_degisim = 1, "
                                 "fiyat_degisim_askpwd = 0, kuverfiyat = 0 WHERE hall_name = ?"),
                  {Salon});
        if (!hallAssignments.isEmpty())
            db().exec(QStringLiteral("UPDATE Q_Admin SET %1 WHERE hall_name = ?").arg(hallAssignments), {Salon});
        for (const auto &[name, adet, price] : {std::tuple{"Köfte", 2.0, 50.0}, std::tuple{"Ayran", 1.0, 23.0}})
            db().exec(
                QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi, adet, bfiyat, total, yaz) "
                               "VALUES (?, ?, ?, ?, ?, ?, 1)"),
                {Salon, Table, QString::fromUtf8(name), adet, price, adet * price});
        // The header is written directly and not computed, so total and subtotal have to match the
        // lines by hand. A case that starts with a discount or service must give the subtotal that
        // goes with it, such as manser = 3 with subtotal = 126.
        db().exec(QStringLiteral("UPDATE Q_master_table SET waiter = 'Ali Garson', adisyaz = 1, Adsno = 1001, "
                                 "total = 123, subtotal = 123, pax = 0, kuv_tut = 0, harici_kuv_tut = 0, manser = 0, "
                                 "servpercent = 0, indpercent = 0, indtotal = 0, manindyuz = 0 "
                                 "WHERE hall_name = ? AND Masa = ?"),
                  {Salon, Table});
        if (!headerAssignments.isEmpty())
            db().exec(
                QStringLiteral("UPDATE Q_master_table SET %1 WHERE hall_name = ? AND Masa = ?").arg(headerAssignments),
                {Salon, Table});
        Context &c = context();
        c.lblpcadi = Terminal;
        c.cash_ed = Cashier;
        c.islemyapan = QStringLiteral("1");
        c.log = {};
        c.pos_ed = Salon;
        c.masano = Table;
        // Reloads the panel after the rows and the context are in place; before that the grid
        // still shows the previous case.
        w->masa_yenile();
        shown.clear();
    }
    // Selects the line at row of the lines grid.
    void selectLine(int row) {
        auto *grid = test::child<QTableView>(w, "cxGrid1");
        // A failed ASSERT leaves just this helper, and the calling test goes on without a
        // selection.
        ASSERT_GT(grid->model()->rowCount(), row);
        grid->setCurrentIndex(grid->model()->index(row, 0));
    }
    // Clicks a button of the main window with the answers queued.
    void click(const char *button, const QList<Answer> &answers) {
        *pending = answers;
        auto *b = test::child<QPushButton>(w, QString::fromLatin1(button));
        ASSERT_NE(b, nullptr);
        // QAbstractButton::click() does nothing on a disabled button, so the button is enabled
        // first, whatever state the panel put it in.
        b->setEnabled(true);
        b->click();
        // A leftover answer means that a dialog the test counted on did not appear.
        EXPECT_TRUE(pending->isEmpty()) << pending->size() << " answers left";
        pending->clear();
    }

    // One figure of table 4's header, read back from the database and not from the panel. The
    // column name is put into the SQL text, and a NULL reads as 0.
    double header(const char *column) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM Q_master_table WHERE hall_name = ? AND Masa = ?")
                        .arg(QString::fromLatin1(column)),
                    {Salon, Table})
            .toDouble();
    }
    // Lines are counted in QD_ID order, the order of insertion in setUpTable. Past the end an
    // empty record comes back, whose values read as 0 or an empty text, instead of an index out of
    // range.
    QSqlRecord line(int index) {
        const QList<QSqlRecord> rows =
            db().rows(QStringLiteral("SELECT * FROM Q_master_detay WHERE hall_name = ? AND Masa = ? ORDER BY QD_ID"),
                      {Salon, Table});
        return index < rows.size() ? rows[index] : QSqlRecord();
    }
    QStringList discountGivers() {
        QStringList list;
        for (const QSqlRecord &r : db().rows(
                 QStringLiteral("SELECT waiter FROM Q_disc_kdr WHERE hall_name = ? AND masa = ?"), {Salon, Table}))
            list << r.value(0).toString();
        return list;
    }
    // Reads the audit rows in S_ID order and checks on the way what the adjustments share: hall,
    // table, the pinned day and time, and username equal to garson. A call thus adds expectations
    // of its own even where just the size is used.
    QList<Audit> audits() {
        QList<Audit> list;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT * FROM Q_bugs ORDER BY S_ID"))) {
            list << Audit{r.value("sebep").toString(), r.value("garson").toString(), r.value("URUN_ADI").toString(),
                          r.value("deta").toString(),  r.value("ADET").toDouble(),   r.value("total").toDouble(),
                          r.value("servis").toDouble()};
            EXPECT_EQ(r.value("hall_name").toString(), Salon);
            EXPECT_EQ(r.value("masa").toString(), Table);
            EXPECT_EQ(r.value("GUN").toDate(), test::pinnedNow().date());
            EXPECT_EQ(r.value("ZAMAN").toString(), QStringLiteral("12:30:00"));
            EXPECT_EQ(r.value("username").toString(), r.value("garson").toString());
        }
        return list;
    }
    void expectAudits(const QList<Audit> &expected) {
        const QList<Audit> actual = audits();
        // Has to stop here on a mismatch, since the loop reads both lists by the same index.
        ASSERT_EQ(actual.size(), expected.size());
        for (int i = 0; i < actual.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(actual[i].sebep, expected[i].sebep);
            EXPECT_EQ(actual[i].garson, expected[i].garson);
            EXPECT_EQ(actual[i].urun, expected[i].urun);
            EXPECT_EQ(actual[i].deta, expected[i].deta);
            EXPECT_DOUBLE_EQ(actual[i].adet, expected[i].adet);
            EXPECT_DOUBLE_EQ(actual[i].total, expected[i].total);
            EXPECT_DOUBLE_EQ(actual[i].servis, expected[i].servis);
        }
    }
    // The header's amount due always equals what the recomputation makes of its lines and adjustments.
    void expectHeader(double total, double subtotal, int adisyaz) {
        EXPECT_DOUBLE_EQ(header("total"), total);
        // Compared in cents because percentages may leave binary rounding, as in 123 − 12.3 =
        // 110.7.
        EXPECT_EQ(cents(header("subtotal")), cents(subtotal)) << header("subtotal");
        EXPECT_EQ(int(header("adisyaz")), adisyaz);
    }
};

// ---------------------------------------------------------------------------------------------
// "Fiyat Değiştir"

TEST_F(AdjustFixture, PriceChange) {
    struct Case {
        const char *name;
        const char *hall;
        const char *headerSet;
        QList<Answer> answers;
        double bfiyat, lineTotal, total, subtotal;
        int adisyaz;
        QList<Audit> audit;
    };
    // A new price gives quantity × price plus the other line: 2 × 55 + 23 = 133 and 2 × 12.5 + 23
    // = 48. The audit has the difference without a sign, 10 up and 75 down, the new unit price as
    // adet and the old total of 123. A refused or cancelled change keeps adisyaz at 1 and writes
    // no row.
    const Case cases[] = {
        {"raised without a code",
         "",
         "",
         {{"sifresor_frm", "55"}},
         55,
         110,
         133,
         133,
         0,
         {{"Fiyat Değişim", Cashier, "Köfte F: 50", "Önceki:123 Fark:10 Yeni:133", 55, 123}}},
        {"lowered by a user with the right",
         "fiyat_degisim_askpwd = 1",
         "",
         {{"sifresor_frm", SampleRestaurant::WaiterCode}, // no right: refused, asked again
          {"sifresor_frm", SampleRestaurant::AdminCode},
          {"sifresor_frm", "12.5"}},
         12.5,
         25,
         48,
         48,
         0,
         {{"Fiyat Değişim", "Mehmet Müdür", "Köfte F: 50", "Önceki:123 Fark:75 Yeni:48", 12.5, 123}}},
        {"a price equal to the line's total", "", "", {{"sifresor_frm", "100"}}, 50, 100, 123, 123, 1, {}},
        {"the same unit price", "", "", {{"sifresor_frm", "50"}}, 50, 100, 123, 123, 1, {}},
        {"a price of 0", "", "", {{"sifresor_frm", "0"}}, 50, 100, 123, 123, 1, {}},
        {"the code dialog closed", "fiyat_degisim_askpwd = 1", "", {{"sifresor_frm", Close}}, 50, 100, 123, 123, 1, {}},
        {"the new price closed",
         "fiyat_degisim_askpwd = 1",
         "",
         {{"sifresor_frm", SampleRestaurant::AdminCode}, {"sifresor_frm", Close}},
         50,
         100,
         123,
         123,
         1,
         {}},
        {"price changes off in the hall", "fiyat_degisim = 0", "", {}, 50, 100, 123, 123, 1, {}},
        // A discount of 80 leaves 43 due: 2 × 1 takes 98 off, below 0.
        {"an amount due brought below 0",
         "",
         "manindyuz = 80, subtotal = 43",
         {{"sifresor_frm", "1"}},
         50,
         100,
         123,
         43,
         1,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setUpTable(QString::fromLatin1(c.headerSet), QString::fromLatin1(c.hall));
        selectLine(0);
        click("btn9", c.answers);
        EXPECT_DOUBLE_EQ(line(0).value("bfiyat").toDouble(), c.bfiyat);
        EXPECT_DOUBLE_EQ(line(0).value("total").toDouble(), c.lineTotal);
        EXPECT_DOUBLE_EQ(line(1).value("total").toDouble(), 23);
        expectHeader(c.total, c.subtotal, c.adisyaz);
        expectAudits(c.audit);
    }
}

// A price or cover price beyond the amount rule is refused with the field named, and nothing changes.
TEST_F(AdjustFixture, KeypadAmountsBeyondTheRuleAreRefused) {
    const struct {
        const char *button, *typed, *field;
    } cases[] = {{"btn9", "12.345", "Fiyat"}, {"kft", "7.125", "Kuver Fiyatı"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Two covers make a wrongly accepted cover price visible: 2 × 7.125 would put 14.25 into
        // kuv_tut, while without covers the charge would be 0 anyway.
        setUpTable(QStringLiteral("pax = 2"));
        selectLine(0);
        DialogAnswers::clear();
        // The refusal comes as a message box, which the keypad watch ignores; the OK queued here
        // answers it, and hasPending() below shows that it was used.
        DialogAnswers::push(AnswerOk);
        click(c.button, {{"sifresor_frm", c.typed}});
        EXPECT_EQ(DialogAnswers::lastShown().text,
                  amountRefusal(QString::fromUtf8(c.field), readAmount(QString::fromLatin1(c.typed)).fault));
        EXPECT_FALSE(DialogAnswers::hasPending());
        EXPECT_DOUBLE_EQ(line(0).value("bfiyat").toDouble(), 50);
        EXPECT_DOUBLE_EQ(header("kuv_tut"), 0);
        expectHeader(123, 123, 1);
        expectAudits({});
    }
}

TEST_F(AdjustFixture, PriceChangeWorksOnTheSelectedLineAndShowsIt) {
    setUpTable();
    // Row 1 instead of the first row shows that the selection decides: 100 + 1 × 30 = 130.
    selectLine(1);
    click("btn9", {{"sifresor_frm", "30"}});
    EXPECT_DOUBLE_EQ(line(0).value("total").toDouble(), 100);
    EXPECT_DOUBLE_EQ(line(1).value("total").toDouble(), 30);
    expectHeader(130, 130, 0);
    EXPECT_DOUBLE_EQ(context().masahar.subtotal, 130) << "the panel shows the new figures";
    EXPECT_EQ(shown, QStringList{QStringLiteral("sifresor_frm:1201")});
    EXPECT_TRUE(w->timer()->isActive());
}

// ---------------------------------------------------------------------------------------------
// "Servis Tutarı", "Servis" and their twins "S.Tutar", "Servis %"

TEST_F(AdjustFixture, Service) {
    // Name expected in the audit row when RightsWaiterCode is typed, in place of the cashier's.
    const QString Veli = QStringLiteral("Veli Garson");
    struct Case {
        const char *name;
        const char *button;
        // Sets ask_ser to 1, which puts the code dialog (mode 400) before the pad; at 0 the pad
        // comes at once.
        bool askRight;
        QList<Answer> answers;
        double manser, servpercent, subtotal;
        int adisyaz;
        QList<Audit> audit;
        QStringList shown;
    };
    // The start is 123 + 3 = 126. An amount replaces the 3, so 7 gives 130; a percentage is added
    // to it, so 10 % gives 123 + 12.3 + 3 = 138.3, and 0 % leaves the 3 in place. The audit total
    // is 123, the sum of the lines without service, and adet holds the typed figure. A typed 0 is
    // a change with its own row and adisyaz 0; a closed pad is none.
    const Case cases[] = {
        {"amount without a code",
         "btn11",
         false,
         {{"indt_frm", "7"}},
         7,
         0,
         130,
         0,
         {{"Servis", Cashier, "", Detail, 7, 123}},
         {"indt_frm:12"}},
        {"percentage with a code",
         "btn15",
         true,
         {{"sifresor_frm", SampleRestaurant::RightsWaiterCode}, {"indt_frm", "10"}},
         3,
         10,
         138.3,
         0,
         {{"Servis", Veli, "", Detail, 10, 123}},
         {"sifresor_frm:400", "indt_frm:13"}},
        {"an amount of 0 typed removes it",
         "AdvGlowButton1",
         false,
         {{"indt_frm", "0"}},
         0,
         0,
         123,
         0,
         {{"Servis", Cashier, "", Detail, 0, 123}},
         {"indt_frm:12"}},
        {"percentage 0 typed",
         "sw2",
         false,
         {{"indt_frm", "0"}},
         3,
         0,
         126,
         0,
         {{"Servis", Cashier, "", Detail, 0, 123}},
         {"indt_frm:13"}},
        {"pad cancelled", "btn11", false, {{"indt_frm", Close}}, 3, 0, 126, 1, {}, {"indt_frm:12"}},
        {"code dialog closed", "btn11", true, {{"sifresor_frm", Close}}, 3, 0, 126, 1, {}, {"sifresor_frm:400"}},
        {"code passed, pad cancelled",
         "btn15",
         true,
         {{"sifresor_frm", SampleRestaurant::RightsWaiterCode}, {"indt_frm", Close}},
         3,
         0,
         126,
         1,
         {},
         {"sifresor_frm:400", "indt_frm:13"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A service of 3 already entered by hand.
        setUpTable(QStringLiteral("manser = 3, subtotal = 126"),
                   c.askRight ? QStringLiteral("ask_ser = 1") : QString());
        click(c.button, c.answers);
        EXPECT_DOUBLE_EQ(header("manser"), c.manser);
        EXPECT_DOUBLE_EQ(header("servpercent"), c.servpercent);
        expectHeader(123, c.subtotal, c.adisyaz);
        expectAudits(c.audit);
        // The modes tell the two kinds apart: 12 is the pad for an amount, 13 the pad for a
        // percentage.
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(w->timer()->isActive());
    }
}

// ---------------------------------------------------------------------------------------------
// "indirim %" and "ind Tutar" (and their hidden twins "Indirim", "Ind. Tutar")

TEST_F(AdjustFixture, Discount) {
    const QString Veli = QStringLiteral("Veli Garson");
    struct Case {
        const char *name;
        const char *button;
        bool askRight;
        const char *headerSet;
        QList<Answer> answers;
        // indtotal is the whole discount taken off, manindyuz the part typed as an amount and
        // indpercent the percentage.
        double indpercent, indtotal, manindyuz, subtotal;
        int adisyaz;
        QStringList givers;
        QList<Audit> audit;
    };
    // The percentage is taken of the total of 123 and not of what is due: with 5 already off, 12.3
    // + 5 = 17.3 and 123 − 17.3 = 105.7. For a new discount the last two audit figures are the
    // amount due before and that sum plus the discount, as 123 + 20 = 143 or 118 + 8 = 126.
    // Whoever's code was accepted, or the cashier without a code, becomes giver and garson; a
    // typed 0 leaves no giver.
    const Case cases[] = {
        // 10 % of 123 is 12.3: the audit row has it rounded (135); the recomputation stores 12.3.
        {"percentage without a code",
         "a34",
         false,
         "",
         {{"indt_frm", "10"}},
         10,
         12.3,
         0,
         110.7,
         0,
         {Cashier},
         {{"indirim yüzde", Cashier, "", Detail, 10, 123, 135}}},
        {"amount with a code, replacing the giver",
         "a35",
         true,
         "",
         {{"sifresor_frm", SampleRestaurant::WaiterCode}, // no right: refused, asked again
          {"sifresor_frm", SampleRestaurant::RightsWaiterCode},
          {"indt_frm", "20"}},
         0,
         20,
         20,
         103,
         0,
         {Veli},
         {{"Indirim Tut.", Veli, "", Detail, 20, 123, 143}}},
        // A percentage keeps the amount entered before: both are taken off.
        {"percentage on top of an amount",
         "btn13",
         false,
         "manindyuz = 5, indtotal = 5, subtotal = 118",
         {{"indt_frm", "10"}},
         10,
         17.3,
         5,
         105.7,
         0,
         {Cashier},
         {{"indirim yüzde", Cashier, "", Detail, 10, 118, 130}}},
        {"an amount entered again replaces it",
         "btn12",
         false,
         "manindyuz = 5, indtotal = 5, subtotal = 118",
         {{"indt_frm", "8"}},
         0,
         8,
         8,
         115,
         0,
         {Cashier},
         {{"Indirim Tut.", Cashier, "", Detail, 8, 118, 126}}},
        {"0 typed removes both kinds",
         "a35",
         false,
         "manindyuz = 5, indpercent = 10, indtotal = 17.3, subtotal = 105.7",
         {{"indt_frm", "0"}},
         0,
         0,
         0,
         123,
         0,
         {},
         {{"indirim geri", Cashier, "", Detail, 0, 123}}},
        {"pad cancelled",
         "a34",
         false,
         "manindyuz = 5, indtotal = 5, subtotal = 118",
         {{"indt_frm", Close}},
         0,
         5,
         5,
         118,
         1,
         {"Ali Garson"},
         {}},
        {"code dialog closed",
         "a35",
         true,
         "manindyuz = 5, indtotal = 5, subtotal = 118",
         {{"sifresor_frm", Close}},
         0,
         5,
         5,
         118,
         1,
         {"Ali Garson"},
         {}},
        {"code passed, pad cancelled",
         "a34",
         true,
         "manindyuz = 5, indtotal = 5, subtotal = 118",
         {{"sifresor_frm", SampleRestaurant::RightsWaiterCode}, {"indt_frm", Close}},
         0,
         5,
         5,
         118,
         1,
         {"Ali Garson"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setUpTable(QString::fromLatin1(c.headerSet), c.askRight ? QStringLiteral("ask_disc = 1") : QString());
        // An earlier giver is present in each case: a new discount must replace him, a typed 0
        // must remove him and a cancelled dialog must keep him.
        db().exec(QStringLiteral("INSERT INTO Q_disc_kdr (waiter, hall_name, masa) VALUES ('Ali Garson', ?, ?)"),
                  {Salon, Table});
        // Another table's discount giver stays.
        db().exec(QStringLiteral("INSERT INTO Q_disc_kdr (waiter, hall_name, masa) VALUES ('Ali Garson', ?, '5')"),
                  {Salon});
        click(c.button, c.answers);
        EXPECT_DOUBLE_EQ(header("indpercent"), c.indpercent);
        EXPECT_EQ(cents(header("indtotal")), cents(c.indtotal)) << header("indtotal");
        EXPECT_DOUBLE_EQ(header("manindyuz"), c.manindyuz);
        expectHeader(123, c.subtotal, c.adisyaz);
        EXPECT_EQ(discountGivers(), c.givers);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_disc_kdr WHERE masa = '5'")).toInt(), 1);
        expectAudits(c.audit);
        EXPECT_TRUE(w->timer()->isActive());
    }
}

// The pad refuses an amount that is not below the amount due; the refusal leaves it open.
TEST_F(AdjustFixture, DiscountAmountMustStayBelowTheAmountDue) {
    setUpTable();
    // 123 equals the amount due and is refused; a later tick then types 122.99 into the same
    // showing, which leaves 123 − 122.99 = 0.01.
    click("a35", {{"indt_frm", "123"}, {"indt_frm", "122.99"}});
    EXPECT_DOUBLE_EQ(header("manindyuz"), 122.99);
    expectHeader(123, 0.01, 0);
}

// ---------------------------------------------------------------------------------------------
// "Kuver" and "Kuver Fiyatı"

TEST_F(AdjustFixture, CoversAndCoverPrice) {
    struct Case {
        const char *name;
        const char *button;
        const char *hall;
        const char *headerSet;
        QList<Answer> answers;
        // kuv_tut is the cover charge, pax the number of covers and harici the table's own cover
        // price.
        double kuv_tut, pax, harici, subtotal;
    };
    // The charge is covers × price and is added to 123: 4 × 5 = 20 gives 143. A hall price above 0
    // wins over the table's own, 3 × 5 = 15 and not 21, yet the 7 stays stored. kft sets the
    // table's price and recharges the covers already there, 2 × 7.5 = 15, so a typed 0 takes the
    // charge away.
    const Case cases[] = {
        {"covers at the hall's price", "kvdge", "kuverfiyat = 5", "", {{"sifresor_frm", "4"}}, 20, 4, 0, 143},
        // The earlier charge of 2 × 7 is traded for 3 × 7.
        {"covers at the table's own price",
         "kvdge",
         "",
         "harici_kuv_tut = 7, kuv_tut = 14, pax = 2, subtotal = 137",
         {{"sifresor_frm", "3"}},
         21,
         3,
         7,
         144},
        {"the hall's price over the table's",
         "kvdge",
         "kuverfiyat = 5",
         "harici_kuv_tut = 7, kuv_tut = 14, pax = 2, subtotal = 137",
         {{"sifresor_frm", "3"}},
         15,
         3,
         7,
         138},
        {"covers closed",
         "kvdge",
         "kuverfiyat = 5",
         "kuv_tut = 10, pax = 2, subtotal = 133",
         {{"sifresor_frm", "0"}, {"sifresor_frm", Close}}, // 0 is not a number of covers
         10,
         2,
         0,
         133},
        {"cover price for the covers shown", "kft", "", "pax = 2", {{"sifresor_frm", "7.5"}}, 15, 2, 7.5, 138},
        {"cover price 0 typed",
         "kft",
         "",
         "harici_kuv_tut = 7, kuv_tut = 14, pax = 2, subtotal = 137",
         {{"sifresor_frm", "0"}},
         0,
         2,
         0,
         123},
        {"cover price closed",
         "kft",
         "",
         "harici_kuv_tut = 7, kuv_tut = 14, pax = 2, subtotal = 137",
         {{"sifresor_frm", Close}},
         14,
         2,
         7,
         137},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setUpTable(QString::fromLatin1(c.headerSet), QString::fromLatin1(c.hall));
        click(c.button, c.answers);
        EXPECT_DOUBLE_EQ(header("kuv_tut"), c.kuv_tut);
        EXPECT_DOUBLE_EQ(header("pax"), c.pax);
        EXPECT_DOUBLE_EQ(header("harici_kuv_tut"), c.harici);
        // Neither sets the bill back to not printed, and neither writes an audit row.
        expectHeader(123, c.subtotal, 1);
        expectAudits({});
        // The panel must show the covers too, and after a cancelled dialog the earlier number.
        EXPECT_DOUBLE_EQ(context().panel.kuv_ed, c.pax);
    }
}

// ---------------------------------------------------------------------------------------------
// "Ürün Ikram"

TEST_F(AdjustFixture, OnTheHouse) {
    struct Case {
        const char *name;
        const char *headerSet;
        QList<Answer> answers;
        const char *lineName;
        double lineTotal, total, subtotal;
        int adisyaz;
        QList<Audit> audit;
    };
    // Giving Ayran away sets its price and total to 0, so 123 − 23 = 100 is left. The right
    // differs from the one for service and discount: RightsWaiterCode passes there and is refused
    // here, and the dialog has to be closed. In the audit, total is the 123 from before and the
    // new total stands in the text.
    const Case cases[] = {
        {"a line on the house",
         "",
         {{"sifresor_frm", SampleRestaurant::CashierCode}},
         "IKRAM Ayran",
         0,
         100,
         100,
         0,
         {{"Ikram işlendi", Cashier, "Ayran Adet: 1", "Yeni Toplam:100", 0, 123}}},
        {"a code without the right, then closed",
         "",
         {{"sifresor_frm", SampleRestaurant::RightsWaiterCode}, {"sifresor_frm", Close}},
         "Ayran",
         23,
         123,
         123,
         1,
         {}},
        // A discount of 110 leaves 13 due, less than the line's 23.
        {"a line above the amount due",
         "manindyuz = 110, subtotal = 13",
         {{"sifresor_frm", SampleRestaurant::CashierCode}},
         "Ayran",
         23,
         123,
         13,
         1,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setUpTable(QString::fromLatin1(c.headerSet));
        selectLine(1);
        click("btnurunikram", c.answers);
        EXPECT_EQ(line(1).value("ReceteAdi").toString(), QString::fromUtf8(c.lineName));
        EXPECT_DOUBLE_EQ(line(1).value("total").toDouble(), c.lineTotal);
        // Unit price and line total share one expected value because Ayran has quantity 1; a line
        // with another quantity would need its own.
        EXPECT_DOUBLE_EQ(line(1).value("bfiyat").toDouble(), c.lineTotal);
        EXPECT_DOUBLE_EQ(line(1).value("adet").toDouble(), 1);
        EXPECT_EQ(line(1).value("yaz").toInt(), 1);
        expectHeader(c.total, c.subtotal, c.adisyaz);
        expectAudits(c.audit);
    }
}

// The second time the line's name begins with "IKRAM": refused without a word.
TEST_F(AdjustFixture, OnTheHouseTwiceIsRefusedSilently) {
    setUpTable();
    selectLine(0);
    click("btnurunikram", {{"sifresor_frm", SampleRestaurant::CashierCode}});
    selectLine(0);
    click("btnurunikram", {{"sifresor_frm", SampleRestaurant::CashierCode}});
    EXPECT_EQ(line(0).value("ReceteAdi").toString(), QStringLiteral("IKRAM Köfte"));
    expectHeader(23, 23, 0);
    EXPECT_EQ(audits().size(), 1);
}

// "IKRAM " and a name of the column's whole width fit the line's and the audit row's columns.
TEST_F(AdjustFixture, OnTheHouseCutsALongNameToItsColumn) {
    setUpTable();
    // 200 letters fill the column, so the six characters of "IKRAM " push the last six letters
    // out. Ş takes two bytes in UTF-8, so a cut counted in bytes would give another result.
    const QString name = QString(200, QChar(u'Ş'));
    db().exec(QStringLiteral("UPDATE Q_master_detay SET ReceteAdi = ? WHERE ReceteAdi = 'Ayran'"), {name});
    w->masa_yenile();
    selectLine(1);
    click("btnurunikram", {{"sifresor_frm", SampleRestaurant::CashierCode}});
    EXPECT_EQ(line(1).value("ReceteAdi").toString(), (QStringLiteral("IKRAM ") + name).left(200));
    ASSERT_EQ(audits().size(), 1);
    // The name alone fills the audit column, so the "Adet: 1" that follows a short name is cut off
    // whole.
    EXPECT_EQ(audits().first().urun, name);
    expectHeader(100, 100, 0);
}

// ---------------------------------------------------------------------------------------------
// Without a table with lines no question is asked.

TEST_F(AdjustFixture, NothingIsAskedWithoutATableWithLines) {
    setUpTable();
    db().exec(QStringLiteral("DELETE FROM Q_master_detay"));
    w->masa_yenile();
    for (const char *button : {"btn9", "btn11", "btn15", "a34", "a35", "kvdge", "btnurunikram"}) {
        SCOPED_TRACE(button);
        // No answers are queued, so a code dialog or pad that did open would fail the test in
        // answerModal and be cancelled.
        click(button, {});
    }
    context().masano.clear();
    click("kft", {});
    EXPECT_TRUE(shown.isEmpty());
    expectAudits({});
}

// ---------------------------------------------------------------------------------------------
// Two terminals adjusting one table at once: every write is relative and under the header's lock, so
// the header ends equal to its lines and no audit row is lost.

TEST_F(AdjustFixture, TwoTerminalsAdjustingOneTableLoseNothing) {
    setUpTable();
    db().exec(QStringLiteral("DELETE FROM Q_master_detay"));
    for (int i = 0; i < 20; ++i)
        db().exec(QStringLiteral("INSERT INTO Q_master_detay (hall_name, Masa, ReceteAdi, adet, bfiyat, total) "
                                 "VALUES (?, ?, ?, 1, 5, 5)"),
                  {Salon, Table, QStringLiteral("Çay %1").arg(i)});
    db().exec(QStringLiteral("UPDATE Q_master_table SET total = 100, subtotal = 100 WHERE hall_name = ? AND Masa = ?"),
              {Salon, Table});
    // Read once before the threads start; they share the list and take every other id, terminal_a
    // from 0 and terminal_b from 1, so they meet on the header but on no line.
    QList<qint64> ids;
    for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT QD_ID FROM Q_master_detay ORDER BY QD_ID")))
        ids << r.value(0).toLongLong();

    std::atomic<int> ready{0};
    std::atomic<int> failures{0};
    auto terminal = [&](const QString &name, int first) {
        // name and first are captured by value because they may be gone once terminal has
        // returned, while the thread runs later; the rest lives in the test body, which waits for
        // both threads.
        return QThread::create([&, name, first] {
            {
                // A Qt SQL connection may be used just in the thread that made it, so it is opened
                // here. The inner braces end connection and other before removeDatabase, which
                // needs the name out of use.
                QSqlDatabase connection = database.openAnother(name);
                Db other(connection);
                Context ctx;
                ctx.pos_ed = Salon;
                ctx.masano = Table;
                ctx.cash_ed = name;
                ++ready;
                // Each thread counts itself in and spins until both have, so that neither works
                // through its lines before the other has connected.
                while (ready.load() < 2)
                    QThread::yieldCurrentThread();
                try {
                    BillAdjustments adjustments(other, adjustmentRequest(ctx));
                    for (int i = first; i < ids.size(); i += 2) {
                        adjustments.changePrice(ids[i], 7);
                        // The service amount is the loop index, and each call overwrites the one
                        // before, so the final manser depends on which terminal came last.
                        adjustments.setService(AdjustmentKind::Amount, i);
                    }
                } catch (const DbError &) {
                    // An exception must not leave the thread's function, so it is counted here and
                    // checked after the waits.
                    ++failures;
                }
            }
            QSqlDatabase::removeDatabase(name);
        });
    };
    std::unique_ptr<QThread> a(terminal(QStringLiteral("terminal_a"), 0));
    std::unique_ptr<QThread> b(terminal(QStringLiteral("terminal_b"), 1));
    a->start();
    b->start();
    ASSERT_TRUE(a->wait(60000));
    ASSERT_TRUE(b->wait(60000));
    EXPECT_EQ(failures.load(), 0);

    const double lines = db().scalar(QStringLiteral("SELECT SUM(total) FROM Q_master_detay")).toDouble();
    EXPECT_DOUBLE_EQ(lines, 140);
    EXPECT_DOUBLE_EQ(header("total"), 140);
    // manser is read back and not fixed, since its last writer is not known.
    EXPECT_EQ(cents(header("subtotal")), cents(140 + header("manser")));
    // Twenty price changes and twenty services, one row apiece, the service of 0 included.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_bugs")).toInt(), 40);
}

} // namespace

// The adjustments handed their table, bill and operator without a context: what each hands back for
// the caller to keep. The audit values keep what was handed in where the operation sets nothing, and
// the audit row names the request's operator and bill.
TEST_F(AdjustFixture, ResultCarriesTheAuditValuesAndTheHeaderAsLocked) {
    struct Case {
        const char *name;
        std::function<AdjustmentResult(BillAdjustments &, qint64 line)> run;
        bool changed;
        const char *reason;    // of the audit values handed back; nullptr: none handed back
        double service;        // their figure
        bool written;          // a row of the audit writer, its day handed back
        const char *operator_; // who the new audit row names; nullptr: none written
    };
    // Reason Önceki and figure 7.5 are handed in, so their return shows a value left alone.
    // Service and on the house replace the reason and keep 7.5; the discount keeps the reason and
    // replaces the figure with 135; a price of 0 is refused and hands back neither header nor
    // audit values.
    const Case cases[] = {
        {"service", [](BillAdjustments &a, qint64) { return a.setService(AdjustmentKind::Amount, 10); }, true, "Servis",
         7.5, true, "Mehmet Müdür"},
        // The discount writes its own row by its authoriser and sets the figure: 123 + 12.
        {"discount", [](BillAdjustments &a, qint64) { return a.setDiscount(AdjustmentKind::Percent, 10, "Ayşe"); },
         true, "Önceki", 135, false, "Ayşe"},
        {"on the house", [](BillAdjustments &a, qint64 line) { return a.putOnTheHouse(line); }, true, "Ikram işlendi",
         7.5, true, "Mehmet Müdür"},
        {"price refused", [](BillAdjustments &a, qint64 line) { return a.changePrice(line, 0); }, false, nullptr, 0,
         false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setUpTable();
        AdjustmentRequest request{{Salon, Table}, 1001, QStringLiteral("Mehmet Müdür"), {}};
        request.log.LogReason = QStringLiteral("Önceki");
        request.log.LogService = 7.5;
        BillAdjustments adjustments(db(), request);
        const AdjustmentResult r = c.run(adjustments, line(0).value("QD_ID").toLongLong());

        EXPECT_EQ(r.changed, c.changed);
        EXPECT_EQ(r.header.has_value(), c.changed);
        if (r.header) {
            EXPECT_DOUBLE_EQ(r.header->subtotal, 123); // as locked, before the change
        }
        EXPECT_EQ(r.log.has_value(), c.reason != nullptr);
        if (r.log) {
            EXPECT_EQ(r.log->LogReason, QString::fromUtf8(c.reason));
            EXPECT_DOUBLE_EQ(r.log->LogService, c.service);
        }
        EXPECT_EQ(r.logDay, c.written ? std::optional(test::pinnedNow().date()) : std::nullopt);
        const QList<QSqlRecord> rows = db().rows(QStringLiteral("SELECT garson, adisyon FROM Q_bugs"));
        // setUpTable emptied Q_bugs, so the rows are this case's. The ASSERT also guards rows[0]
        // below.
        ASSERT_EQ(rows.size(), c.operator_ ? 1 : 0);
        if (c.operator_) {
            EXPECT_EQ(rows[0].value(0).toString(), QString::fromUtf8(c.operator_));
            // The audit writer's row carries the request's bill; the discount's own row none.
            EXPECT_EQ(rows[0].value(1).toInt(), c.written ? 1001 : 0);
        }
    }
}
