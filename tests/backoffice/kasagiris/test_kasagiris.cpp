// The cash-entry windows: a collection or payment stored as a cash-book row and its account movement
// linked by the row's own number, corrections and deletions as one unit, the desk's own entries only,
// the amount read as a number, and what the simple window does differently.
#include "support/fixtures.h"

#include "app/db/db.h"
#include "app/numbers.h"
#include "backoffice/kasagiris/cash_entry.h"
#include "backoffice/kasagiris/kasagiris_frm.h"
#include "payment/hesap/exchange.h"
#include "platform/dialog_answers.h"
#include "platform/style.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTimeEdit>

using namespace molvet;

namespace {

// Drives the cash-entry windows through their named child widgets and then reads both tables back:
// Q_Kasa_Detay for the cash row and Q_Customer_details for the account movement. The pair belongs
// together when the movement's CARIHESAP_ID equals the cash row's KAYIT_NO. The usual order is
// prepareNew or openRow, then enter, then save; the answer to an expected dialog is pushed before
// the call that shows it.
class CashEntryTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        // The box has the same name as the cashier set below, and cashRows() filters on that name.
        db().exec(QStringLiteral("INSERT INTO Q_Kasa (KASAADI) VALUES ('Ayşe')"));
        // These three values come back in both stored rows: as AHESAP, AADI and AGRUP in the cash
        // book, and as HESNO, HESADI and Grup in the movement.
        db().exec(
            QStringLiteral("INSERT INTO Q_Customer (HESNO, HESADI, Grup) VALUES ('320.001', 'Firma A', 'Tedarik')"));
        context().cash_ed = QStringLiteral("Ayşe");
    }
    void TearDown() override {
        // The window is hidden before the base class tears down, and the check covers a run in
        // which it does not exist.
        if (windows.kasagiris1_frm)
            windows.kasagiris1_frm->hide();
        FloorTest::TearDown();
    }

    Tkasagiris1_frm *full() { return windows.kasagiris1_frm; }

    // Fills the full window's fields; an empty date stays empty.
    void enter(QWidget *win, const QString &box, const QString &account, const QString &amount, bool collection,
               const QDate &day = {}, const QTime &time = QTime(0, 0)) {
        // An empty name skips the field instead of clearing it. The missing-box check relies on
        // this, and on a freshly opened window having no box chosen.
        if (!box.isEmpty())
            test::child<QComboBox>(win, "kasa")->setCurrentText(box);
        test::child<QComboBox>(win, "acari")->setCurrentText(account);
        test::child<QComboBox>(win, "odetip")->setCurrentText(QStringLiteral("NAKIT"));
        if (day.isValid())
            test::child<QDateEdit>(win, "tar")->setDate(day);
        // The time is set on every call, so a caller that gives none writes 00:00:00, which the
        // window stores as the current time.
        test::child<QTimeEdit>(win, "saat")->setTime(time);
        test::child<QLineEdit>(win, "borc")->setText(amount);
        test::child<QLineEdit>(win, "detay")->setText(QStringLiteral("avans"));
        // Checking one kind unchecks the other, so the unwanted button needs no call of its own.
        test::child<QRadioButton>(win, collection ? "Tahsilat" : "Tediye")->setChecked(true);
    }
    // Calling by name lets one helper serve both window classes through a plain QWidget pointer.
    // The direct connection runs the click before this returns, so a test can read the tables on
    // its next line.
    void save(QWidget *win) { QMetaObject::invokeMethod(win, "btn1Click", Qt::DirectConnection); }

    qint64 count(const QString &table) {
        // A table name cannot be bound as a parameter, so it is joined into the text; callers pass
        // fixed names.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }
    // Cash-book rows of the box "Ayşe": KAYIT_NO, Borc, Alacak, Detay, AHESAP, AADI, AGRUP, Q_odemetipi, Tarih, Saat.
    QList<QSqlRecord> cashRows() {
        // The filter leaves out the 'Başka' rows written by the trigger below, and the order makes
        // first() the row with the lowest number.
        return db().rows(QStringLiteral("SELECT KAYIT_NO, Borc, Alacak, Detay, AHESAP, AADI, AGRUP, Q_odemetipi, "
                                        "Tarih, Saat, CARIHESAP_ID FROM Q_Kasa_Detay WHERE HESADI = 'Ayşe' "
                                        "ORDER BY KAYIT_NO"));
    }
    // Movements: CARIHESAP_ID, HESNO, HESADI, Grup, Detay, Borc, Alacak, Tarih, Saat.
    QList<QSqlRecord> movements() {
        // There is no filter here, so a size check on the result covers every movement in the
        // table.
        return db().rows(QStringLiteral("SELECT CARIHESAP_ID, HESNO, HESADI, Grup, Detay, Borc, Alacak, Tarih, Saat, "
                                        "Q_odemetipi FROM Q_Customer_details ORDER BY KAYIT_NO"));
    }

    // An AFTER INSERT trigger on the cash book that writes a further row, with a higher KAYIT_NO.
    void addLaterRowTrigger() {
        if (database.isPostgres()) {
            // The IF keeps the trigger from answering its own insert: without it each 'Başka' row
            // would write another one. The function must exist before the trigger that names it.
            db().exec(
                QStringLiteral("CREATE FUNCTION later_row() RETURNS trigger AS $$ BEGIN "
                               "IF NEW.HESADI <> 'Başka' THEN INSERT INTO Q_Kasa_Detay (HESADI) VALUES ('Başka'); "
                               "END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
            db().exec(QStringLiteral("CREATE TRIGGER later_row AFTER INSERT ON Q_Kasa_Detay FOR EACH ROW "
                                     "EXECUTE FUNCTION later_row()"));
        } else {
            // Here the guard against the trigger's own row is the WHEN clause, and the body needs
            // no separate function.
            db().exec(QStringLiteral("CREATE TRIGGER later_row AFTER INSERT ON Q_Kasa_Detay WHEN NEW.HESADI <> 'Başka' "
                                     "BEGIN INSERT INTO Q_Kasa_Detay (HESADI) VALUES ('Başka'); END"));
        }
    }
    // A trigger that refuses every account movement.
    void refuseMovements() {
        // Both branches fail the INSERT itself, so the window meets an ordinary database error in
        // the middle of its save, after the cash book has already been changed.
        if (database.isPostgres()) {
            db().exec(QStringLiteral("CREATE FUNCTION no_movement() RETURNS trigger AS $$ BEGIN "
                                     "RAISE EXCEPTION 'hareket kapalı'; END $$ LANGUAGE plpgsql"));
            db().exec(QStringLiteral("CREATE TRIGGER no_movement BEFORE INSERT ON Q_Customer_details FOR EACH ROW "
                                     "EXECUTE FUNCTION no_movement()"));
        } else {
            // RAISE(ABORT) undoes just the failing statement and leaves the transaction open, so
            // the earlier deletions and the new cash row disappear only if the saving code rolls
            // back.
            db().exec(QStringLiteral("CREATE TRIGGER no_movement BEFORE INSERT ON Q_Customer_details "
                                     "BEGIN SELECT RAISE(ABORT, 'hareket kapalı'); END"));
        }
    }

    // Shows the full window for a stored row (answering the notice of a read-only one).
    void openRow(qint64 id) {
        // The row is loaded before the window is shown. For a read-only row the caller must have
        // pushed the answer to its notice before calling this helper.
        full()->prepareEntry(id);
        full()->show();
    }
};

} // namespace

// If the collection's own row gets number 1, the trigger's row gets 2. A movement linked through
// the highest or the latest number would then point at the 'Başka' row, while the right link is 1.
TEST_F(CashEntryTest, CollectionIsLinkedByItsOwnNumberWhileATriggerWritesALaterRow) {
    addLaterRowTrigger();
    full()->prepareNew();
    full()->show();
    EXPECT_EQ(test::child<QLineEdit>(full(), "K_ID")->text(), QStringLiteral("yeni"));
    enter(full(), "Ayşe", "Firma A", "200", true);
    save(full());

    const QList<QSqlRecord> cash = cashRows();
    ASSERT_EQ(cash.size(), 1);
    const QSqlRecord &c = cash.first();
    const qint64 own = c.value("KAYIT_NO").toLongLong();
    // This proves that the trigger really wrote a later row. Without it the link check further
    // down could pass even if the window used the highest number.
    EXPECT_LT(own, db().scalar(QStringLiteral("SELECT MAX(KAYIT_NO) FROM Q_Kasa_Detay")).toLongLong());
    EXPECT_EQ(c.value("Borc").toDouble(), 0);
    // A collection of 200 goes to Alacak and leaves Borc at 0, in the cash row and in the movement
    // alike; a payment is the other way round.
    EXPECT_EQ(c.value("Alacak").toDouble(), 200);
    EXPECT_EQ(c.value("Detay").toString(), QStringLiteral("avans"));
    EXPECT_EQ(c.value("AHESAP").toString(), QStringLiteral("320.001"));
    EXPECT_EQ(c.value("AADI").toString(), QStringLiteral("Firma A"));
    EXPECT_EQ(c.value("AGRUP").toString(), QStringLiteral("Tedarik"));
    EXPECT_EQ(c.value("Q_odemetipi").toString(), QStringLiteral("NAKIT"));
    // An empty date is today; a time left at 00:00:00 is the current time.
    EXPECT_EQ(c.value("Tarih").toDate(), test::pinnedNow().date());
    EXPECT_EQ(c.value("Saat").toString(), QStringLiteral("12:30:00"));
    // The link runs one way: the movement carries the cash row's number, while the cash row's own
    // CARIHESAP_ID stays NULL.
    EXPECT_TRUE(c.value("CARIHESAP_ID").isNull());

    const QList<QSqlRecord> moves = movements();
    ASSERT_EQ(moves.size(), 1);
    const QSqlRecord &m = moves.first();
    EXPECT_EQ(m.value("CARIHESAP_ID").toLongLong(), own);
    EXPECT_EQ(m.value("HESNO").toString(), QStringLiteral("320.001"));
    EXPECT_EQ(m.value("HESADI").toString(), QStringLiteral("Firma A"));
    EXPECT_EQ(m.value("Grup").toString(), QStringLiteral("Tedarik"));
    // The text is built from the box name and the kind, with two blanks after the name; the
    // comparison is exact, so both count.
    EXPECT_EQ(m.value("Detay").toString(), QStringLiteral("Ayşe  Kasa Tahsilat"));
    EXPECT_EQ(m.value("Borc").toDouble(), 0);
    EXPECT_EQ(m.value("Alacak").toDouble(), 200);
    EXPECT_EQ(m.value("Tarih").toDate(), test::pinnedNow().date());
    EXPECT_EQ(m.value("Saat").toString(), QStringLiteral("12:30:00"));

    // The full window stays open with its fields cleared.
    EXPECT_TRUE(full()->isVisible());
    EXPECT_EQ(test::child<QLineEdit>(full(), "borc")->text(), QStringLiteral("0"));
    EXPECT_TRUE(test::child<QComboBox>(full(), "acari")->currentText().isEmpty());
}

// Follows one payment through two corrections. The first, from 50 to 75, must leave one new pair
// and nothing of the old one; the second, from 75 to 90, fails halfway and must leave the 75 pair
// untouched.
TEST_F(CashEntryTest, CorrectionReplacesThePairAndAFailedMovementLeavesTheOldPair) {
    full()->prepareNew();
    full()->show();
    enter(full(), "Ayşe", "Firma A", "50", false, QDate(2026, 12, 1), QTime(9, 15, 0));
    save(full());
    const qint64 first = cashRows().first().value("KAYIT_NO").toLongLong();
    EXPECT_EQ(movements().first().value("Detay").toString(), QStringLiteral("Ayşe  Kasa Tediye"));
    EXPECT_EQ(movements().first().value("Borc").toDouble(), 50);
    full()->hide();

    // The correction opens as a payment with the row's values and stores a new pair in its place.
    openRow(first);
    EXPECT_EQ(full()->mode(), QStringLiteral("Tediye"));
    EXPECT_EQ(test::child<QLineEdit>(full(), "K_ID")->text(), QString::number(first));
    EXPECT_EQ(test::child<QLineEdit>(full(), "borc")->text(), QStringLiteral("50"));
    EXPECT_EQ(test::child<QDateEdit>(full(), "tar")->date(), QDate(2026, 12, 1));
    EXPECT_EQ(test::child<QTimeEdit>(full(), "saat")->time(), QTime(9, 15, 0));
    EXPECT_TRUE(test::child<QRadioButton>(full(), "Tediye")->isChecked());
    test::child<QLineEdit>(full(), "borc")->setText(QStringLiteral("75"));
    save(full());
    ASSERT_EQ(cashRows().size(), 1);
    const qint64 second = cashRows().first().value("KAYIT_NO").toLongLong();
    // The changed number shows that the correction deletes and inserts instead of updating the
    // row, so a number read before a correction no longer finds the entry afterwards.
    EXPECT_NE(second, first);
    EXPECT_EQ(cashRows().first().value("Borc").toDouble(), 75);
    ASSERT_EQ(movements().size(), 1);
    // The new movement must follow the new cash number; one still carrying the old number would
    // point at a deleted row.
    EXPECT_EQ(movements().first().value("CARIHESAP_ID").toLongLong(), second);
    full()->hide();

    // A movement insert that fails rolls the deletions and the new cash row back.
    refuseMovements();
    openRow(second);
    test::child<QLineEdit>(full(), "borc")->setText(QStringLiteral("90"));
    // The click is called directly, not through save(), so that the DbError passes straight to
    // EXPECT_THROW.
    EXPECT_THROW(full()->btn1Click(), DbError);
    ASSERT_EQ(cashRows().size(), 1);
    // The old number together with the old amount shows that the row was kept. A row written again
    // would have a different number, and a half-finished save would show 90 or no row.
    EXPECT_EQ(cashRows().first().value("KAYIT_NO").toLongLong(), second);
    EXPECT_EQ(cashRows().first().value("Borc").toDouble(), 75);
    ASSERT_EQ(movements().size(), 1);
    EXPECT_EQ(movements().first().value("CARIHESAP_ID").toLongLong(), second);
}

TEST_F(CashEntryTest, SilAsksThenWritesTheAuditRowAndRemovesBothRows) {
    full()->prepareNew();
    full()->show();
    // On a new entry "Sil" does nothing (no question is asked).
    full()->btn4Click();
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
    enter(full(), "Ayşe", "Firma A", "120.5", true, QDate(2026, 12, 2));
    save(full());
    const qint64 id = cashRows().first().value("KAYIT_NO").toLongLong();
    full()->hide();

    openRow(id);
    // The answer is queued first because the question is asked and answered inside btn4Click.
    // After "no" the window keeps the row loaded, so the second click below works on the same
    // entry.
    DialogAnswers::push(AnswerNo);
    full()->btn4Click();
    EXPECT_EQ(DialogAnswers::lastShown().text, QStringLiteral("Seçili Kasa Hareketi Silinsinmi ?"));
    EXPECT_EQ(DialogAnswers::lastShown().title, QStringLiteral("D I K K A T"));
    EXPECT_EQ(cashRows().size(), 1);

    int refreshed = 0;
    // The counter shows that closing after a deletion calls the caller's hook exactly once.
    full()->setOnClose([&] { ++refreshed; });
    DialogAnswers::push(AnswerYes);
    full()->btn4Click();
    EXPECT_FALSE(full()->isVisible());
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(cashRows().isEmpty());
    EXPECT_TRUE(movements().isEmpty());
    const QList<QSqlRecord> audit =
        db().rows(QStringLiteral("SELECT GUN, ZAMAN, sebep, username, total, URUN_ADI FROM Q_bugs"));
    // One row in total also shows that the click answered with "no" wrote nothing to Q_bugs.
    ASSERT_EQ(audit.size(), 1);
    // GUN is the entry's own day, 2 December, not the pinned today.
    EXPECT_EQ(audit.first().value("GUN").toDate(), QDate(2026, 12, 2));
    EXPECT_EQ(audit.first().value("ZAMAN").toString(), QStringLiteral("12:30:00"));
    EXPECT_EQ(audit.first().value("sebep").toString(), QStringLiteral("Ayşe DAN Silindi"));
    EXPECT_EQ(audit.first().value("username").toString(), QStringLiteral("Ayşe"));
    EXPECT_EQ(audit.first().value("total").toDouble(), 120.5);
    // The audit text joins the account name and the kind with two blanks, so a deleted collection
    // can be told from a deleted payment.
    EXPECT_EQ(audit.first().value("URUN_ADI").toString(), QStringLiteral("Firma A  Tahsilat"));
}

// "Sil" reads the amount in the field by the rule of every typed amount: a refused one deletes nothing
// and asks nothing; an empty field records the stored amount.
TEST_F(CashEntryTest, SilRefusesAnAmountBeyondTheRuleAndKeepsTheStoredOneForAnEmptyField) {
    full()->prepareNew();
    full()->show();
    enter(full(), "Ayşe", "Firma A", "120.5", true, QDate(2026, 12, 2));
    save(full());
    const qint64 id = cashRows().first().value("KAYIT_NO").toLongLong();
    full()->hide();
    openRow(id);
    auto *amount = test::child<QLineEdit>(full(), "borc");
    // One entry for each way to be refused: a negative amount, 13 digits where 12 are allowed, and
    // an exponent form, which is rejected as not being a number.
    const struct {
        const char *entry;
        QString refusal;
    } refused[] = {
        {"-50", amountRefusal("Tutar", AmountFault::Negative)},
        {"1234567890123", amountRefusal("Tutar", AmountFault::TooLong)},
        {"1e15", conversionErrorText("1e15")},
    };
    for (const auto &c : refused) {
        // Clearing the dialogs on each pass makes the size check below count this click alone. A
        // size of 1 means that the refusal was shown and no delete question came after it.
        DialogAnswers::clear();
        amount->setText(c.entry);
        DialogAnswers::push(AnswerOk);
        full()->btn4Click();
        ASSERT_EQ(DialogAnswers::shown().size(), 1) << c.entry;
        EXPECT_EQ(DialogAnswers::lastShown().text, c.refusal) << c.entry;
        EXPECT_EQ(cashRows().size(), 1) << c.entry;
    }
    amount->clear();
    DialogAnswers::push(AnswerYes);
    full()->btn4Click();
    EXPECT_TRUE(cashRows().isEmpty());
    // The field was empty at the click, so 120.5 can only have come from the stored row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT total FROM Q_bugs")).toDouble(), 120.5);
}

// The rows are inserted directly, one with ADEGIS set and one with DOVIZ_ID set, as these columns
// mark entries that the window must show but not change. Saving and deleting are both tried on
// each of them.
TEST_F(CashEntryTest, RowsOfOtherKindsOpenReadOnlyWithANotice) {
    struct Case {
        const char *what;
        const char *insert;
        const char *notice;
    };
    const Case cases[] = {
        {"bill collection",
         "INSERT INTO Q_Kasa_Detay (HESADI, Tarih, Saat, Alacak, ADEGIS, AADI) VALUES ('Ayşe', '2026-12-16', "
         "'10:00:00', "
         "40, 1001, 'Firma A')",
         "adisyon tahsilatı"},
        {"transfer between boxes",
         "INSERT INTO Q_Kasa_Detay (HESADI, Tarih, Saat, Alacak, DOVIZ_ID, AADI) VALUES ('Ayşe', '2026-12-16', "
         "'10:00:00', 40, 2, 'Firma A')",
         "döviz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // RETURNING hands back the new row's number from the same statement, so no second query
        // has to search for it.
        const qint64 id = db().scalar(QString::fromUtf8(c.insert) + QStringLiteral(" RETURNING KAYIT_NO")).toLongLong();
        DialogAnswers::clear();
        DialogAnswers::push(AnswerOk);
        openRow(id);
        EXPECT_TRUE(DialogAnswers::lastShown().text.contains(QString::fromUtf8(c.notice)))
            << DialogAnswers::lastShown().text.toStdString();
        EXPECT_FALSE(test::child<QLineEdit>(full(), "borc")->isEnabled());
        // setText also works on a disabled field, so the stored 40 is put at risk on purpose: the
        // save itself has to refuse, not just the greyed-out input.
        test::child<QLineEdit>(full(), "borc")->setText(QStringLiteral("99"));
        save(full());
        full()->btn4Click();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Alacak FROM Q_Kasa_Detay WHERE KAYIT_NO = ?"), {id}).toDouble(),
                  40);
        // Still one row and no audit entry: neither the save nor "Sil" got through, although both
        // were called.
        EXPECT_EQ(count(QStringLiteral("Q_Kasa_Detay")), 1);
        EXPECT_EQ(count(QStringLiteral("Q_bugs")), 0);
        full()->hide();
        // The table is emptied so that the count of 1 holds for the next case too.
        db().exec(QStringLiteral("DELETE FROM Q_Kasa_Detay"));
    }
}

// Both cash-book rows of a currency exchange from the payment window (no link, the cashier as
// counter-account) open read-only with the exchange's notice, not the bill collection's.
TEST_F(CashEntryTest, CurrencyExchangeRowsOpenWithTheExchangeNotice) {
    // The rows come from Exchange itself and not from a hand-written INSERT, so the test follows
    // whatever the exchange really stores. The figures agree: 100 at 30.5 makes 3050.
    ExchangeEntry e;
    e.code = QStringLiteral("USD");
    e.rate = QStringLiteral("30.5");
    e.quantity = QStringLiteral("100");
    e.total = QStringLiteral("3050");
    e.day = QDate(2026, 12, 16);
    e.cashier = QStringLiteral("Ayşe");
    ASSERT_EQ(Exchange(db()).book(e), ExchangeStop::None);
    const QList<QSqlRecord> rows = db().rows(
        QStringLiteral("SELECT KAYIT_NO, Q_odemetipi, COALESCE(DOVIZ_ID, 0) FROM Q_Kasa_Detay ORDER BY KAYIT_NO"));
    ASSERT_EQ(rows.size(), 2);
    for (const QSqlRecord &row : rows) {
        SCOPED_TRACE(row.value(1).toString().toStdString());
        EXPECT_EQ(row.value(2).toLongLong(), 0); // the exchange links nothing
        const qint64 id = row.value(0).toLongLong();
        // The kind is checked on the loaded entry first and then through the window's notice, so a
        // failure shows whether the loading or the display went wrong.
        EXPECT_EQ(cash_entry::load(db(), id).owner, EntryOwner::Exchange);
        DialogAnswers::clear();
        DialogAnswers::push(AnswerOk);
        openRow(id);
        EXPECT_TRUE(DialogAnswers::lastShown().text.contains(
            QStringLiteral("Bu kayıt bir döviz ya da kasa transfer hareketidir")))
            << DialogAnswers::lastShown().text.toStdString();
        EXPECT_FALSE(test::child<QLineEdit>(full(), "borc")->isEnabled());
        full()->btn4Click();
        full()->hide();
    }
    // Both rows survive a "Sil" on each of them, and no audit row is written.
    EXPECT_EQ(count(QStringLiteral("Q_Kasa_Detay")), 2);
    EXPECT_EQ(count(QStringLiteral("Q_bugs")), 0);
}

TEST_F(CashEntryTest, AmountsAreReadAsNumbersAndMissingInputIsNamed) {
    struct Case {
        const char *amount;
        double stored; // -1: nothing stored
    };
    // A point and a comma both work as the decimal mark, so "12.5" and "12,5" store 12.5. "0" is
    // accepted and stores a pair with zero amounts, while "1.2.3" is refused before either table
    // is touched.
    for (const Case &c : {Case{"12.5", 12.5}, Case{"12,5", 12.5}, Case{"0", 0}, Case{"1.2.3", -1}}) {
        SCOPED_TRACE(c.amount);
        // Both tables are emptied for each amount, so first() further down can only be this pass's
        // row.
        db().exec(QStringLiteral("DELETE FROM Q_Kasa_Detay"));
        db().exec(QStringLiteral("DELETE FROM Q_Customer_details"));
        DialogAnswers::clear();
        full()->prepareNew();
        full()->show();
        enter(full(), "Ayşe", "Firma A", QString::fromLatin1(c.amount), true);
        if (c.stored < 0)
            DialogAnswers::push(AnswerOk);
        save(full());
        if (c.stored < 0) {
            EXPECT_EQ(DialogAnswers::lastShown().text, QStringLiteral("'1.2.3' geçerli bir sayı değil"));
            EXPECT_EQ(count(QStringLiteral("Q_Kasa_Detay")), 0);
            EXPECT_EQ(count(QStringLiteral("Q_Customer_details")), 0);
        } else {
            // ASSERT stops here when nothing was stored, because first() on an empty list is
            // undefined.
            ASSERT_EQ(cashRows().size(), 1);
            EXPECT_EQ(cashRows().first().value("Alacak").toDouble(), c.stored);
            EXPECT_EQ(movements().first().value("Alacak").toDouble(), c.stored);
        }
        full()->hide();
    }

    // Missing box, account or amount; then no kind chosen (a window shown afresh keeps the radio state,
    // so both are cleared by hand).
    full()->prepareNew();
    full()->show();
    DialogAnswers::clear();
    DialogAnswers::push(AnswerOk);
    enter(full(), "", "Firma A", "10", true);
    save(full());
    EXPECT_EQ(DialogAnswers::lastShown().title, QStringLiteral("D I K K A T ..."));
    EXPECT_EQ(DialogAnswers::lastShown().text, QStringLiteral("Gerekli Alanları Boş Bırakmayınız !!!"));
    EXPECT_EQ(DialogAnswers::lastShown().kind, QStringLiteral("information"));
    auto *in = test::child<QRadioButton>(full(), "Tahsilat");
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
    // switched off for the one call and then restored.
    in->setAutoExclusive(false);
    in->setChecked(false);
    in->setAutoExclusive(true);
    // With the box filled in, the check for missing fields passes and the save reaches the check
    // for the kind.
    test::child<QComboBox>(full(), "kasa")->setCurrentText(QStringLiteral("Ayşe"));
    DialogAnswers::push(AnswerOk);
    save(full());
    EXPECT_EQ(DialogAnswers::lastShown().text, QStringLiteral("Tahsilat yada Tediye Seçilmedi"));
    EXPECT_EQ(count(QStringLiteral("Q_Kasa_Detay")), 0);
}

// The simple window differs in three ways: its box is fixed to the cashier, a missing field stops
// the save without a message, and a successful save closes it.
TEST_F(CashEntryTest, SimpleWindowBooksForTheCashierSilentlyAndCloses) {
    Tkasagiris_frm *simple = windows.kasagiris_frm;
    ASSERT_NE(simple, nullptr);
    simple->show();
    EXPECT_EQ(test::child<QComboBox>(simple, "kasa")->currentText(), QStringLiteral("Ayşe"));
    // The box is disabled, so the test fills in the fields one by one here instead of using
    // enter(), which sets a box and a payment type.
    EXPECT_FALSE(test::child<QComboBox>(simple, "kasa")->isEnabled());

    // A missing account: nothing stored, nothing asked, the window stays open.
    test::child<QLineEdit>(simple, "borc")->setText(QStringLiteral("30"));
    test::child<QRadioButton>(simple, "Tediye")->setChecked(true);
    save(simple);
    // No answer was pushed, and none may be needed: the full window shows a notice for the same
    // omission.
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
    EXPECT_TRUE(simple->isVisible());
    EXPECT_EQ(count(QStringLiteral("Q_Kasa_Detay")), 0);

    test::child<QComboBox>(simple, "acari")->setCurrentText(QStringLiteral("Firma A"));
    // The amount and kind entered before the refused save are still there, so adding the account
    // is enough to book the payment of 30.
    save(simple);
    EXPECT_FALSE(simple->isVisible());
    ASSERT_EQ(cashRows().size(), 1);
    EXPECT_EQ(cashRows().first().value("Borc").toDouble(), 30);
    EXPECT_EQ(cashRows().first().value("Alacak").toDouble(), 0);
    EXPECT_EQ(movements().first().value("Borc").toDouble(), 30);
    EXPECT_EQ(movements().first().value("Detay").toString(), QStringLiteral("Ayşe  Kasa Tediye"));
}

// Every visible field and button of both windows is a touch target: the boxes' lists, the date's
// calendar and the kinds are opened by a finger.
TEST_F(CashEntryTest, EveryVisibleFieldIsATouchTarget) {
    full()->prepareNew();
    // The casts give both pointers one type, which the braced list needs for the loop to compile.
    for (QWidget *window : {static_cast<QWidget *>(full()), static_cast<QWidget *>(windows.kasagiris_frm)}) {
        // The window is shown before measuring, since isVisible() is false for children of a
        // hidden window and the layout sets the heights on showing.
        window->show();
        for (const char *name :
             {"kasa", "acari", "odetip", "tar", "saat", "borc", "detay", "Tahsilat", "Tediye", "K_ID", "btn1"}) {
            auto *w = window->findChild<QWidget *>(QString::fromLatin1(name));
            // Each name must exist in both windows, even where a window keeps that field hidden;
            // the height is checked for visible ones alone.
            ASSERT_NE(w, nullptr) << name;
            if (w->isVisible()) {
                EXPECT_GE(w->height(), TouchTargetHeight) << window->objectName().toStdString() << " " << name;
            }
        }
        window->hide();
    }
}
