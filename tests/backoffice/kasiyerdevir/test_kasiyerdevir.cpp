// Transfers between cash boxes: the pair of rows and its link, the refusals, two terminals saving at
// once, "Sil" on one pair, and the new-transfer window outliving the cash-desk list.
#include "support/fixtures.h"

#include "backoffice/kasaislem/kasaislem_frm.h"
#include "backoffice/kasarapor/kasarapor.h"
#include "backoffice/kasiyerdevir/cash_transfer.h"
#include "backoffice/kasiyerdevir/kasiyerdevir_frm.h"
#include "platform/data_grid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

#include <set>
#include <thread>

using namespace molvet;

namespace {

const QString A = QStringLiteral("Kasa A");
const QString B = QStringLiteral("Kasa B");

// Both cash tables are emptied before each test, so a row count is absolute: 0 proves that nothing
// was written, 2 that one pair was.
class TransferTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        db().exec(QStringLiteral("DELETE FROM Q_Kasa"));
        db().exec(QStringLiteral("DELETE FROM Q_Kasa_Detay"));
        for (const QString &box : {A, B})
            db().exec(QStringLiteral("INSERT INTO Q_Kasa (KASAADI) VALUES (?)"), {box});
    }
    // The rows come back in the order of their numbers, which lets a test name them by index: in
    // the first test r[0] is the row planted beforehand, r[1] the receiving half and r[2] the
    // giving half.
    QList<QSqlRecord> rows() {
        return db().rows(QStringLiteral("SELECT KAYIT_NO, HESADI, AADI, Borc, Alacak, DOVIZ_ID, Detay, Tarih, Saat, "
                                        "CARIHESAP_ID FROM Q_Kasa_Detay ORDER BY KAYIT_NO"));
    }
    qint64 count() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Kasa_Detay")).toLongLong(); }

    // The window belongs to the shared set of windows, not to the caller, which closes it with
    // done(0) at its end. The mode is set before the window is shown.
    Tkasiyerdevir_frm *openNew() {
        Tkasiyerdevir_frm *w = windows.kasiyerdevir_frm;
        w->setMode(QStringLiteral("s"));
        w->show();
        return w;
    }
    // Sets four fields and leaves "saat" and "tar" as they are, so a test that needs a time or a
    // day types it after this call. An omitted detail clears that field.
    void fill(Tkasiyerdevir_frm *w, const QString &from, const QString &to, const QString &amount,
              const QString &detail = {}) {
        test::child<QComboBox>(w, "acari")->setCurrentText(from);
        test::child<QComboBox>(w, "kasa")->setCurrentText(to);
        test::child<QLineEdit>(w, "borc")->setText(amount);
        test::child<QLineEdit>(w, "detay")->setText(detail);
    }
};

} // namespace

TEST_F(TransferTest, SavesTheReceivingRowFirstLinkedByItsOwnNumberAndClearsTheFields) {
    // A row written elsewhere first, so the link is not simply the first number.
    db().exec(QStringLiteral("INSERT INTO Q_Kasa_Detay (HESADI, Alacak) VALUES ('X', 1)"));
    Tkasiyerdevir_frm *w = openNew();
    // The time still reads 00:00:00 when the transfer is saved, yet both rows must carry 12:30:00:
    // an untouched time is not stored as midnight.
    EXPECT_EQ(test::child<QLineEdit>(w, "saat")->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(test::child<QLineEdit>(w, "borc")->text(), QStringLiteral("0"));
    // The amount has a decimal comma: "50,5" is 50.50, compared below as 5050 cents so that
    // rounding of doubles plays no part.
    fill(w, A, B, QStringLiteral("50,5"));
    test::child<QPushButton>(w, "btn1")->click();

    const QList<QSqlRecord> r = rows();
    ASSERT_EQ(r.size(), 3);
    const QSqlRecord &to = r[1], &from = r[2];
    EXPECT_EQ(to.value("HESADI").toString(), B);
    EXPECT_EQ(to.value("AADI").toString(), A);
    EXPECT_EQ(cents(to.value("Alacak").toDouble()), 5050);
    EXPECT_EQ(cents(to.value("Borc").toDouble()), 0);
    EXPECT_EQ(from.value("HESADI").toString(), A);
    EXPECT_EQ(from.value("AADI").toString(), B);
    EXPECT_EQ(cents(from.value("Borc").toDouble()), 5050);
    EXPECT_EQ(cents(from.value("Alacak").toDouble()), 0);
    for (const QSqlRecord &half : {to, from}) {
        // Both halves hold the number of the receiving row. A link taken from the planted row, or
        // from each half's own number, would fail here.
        EXPECT_EQ(half.value("DOVIZ_ID").toLongLong(), to.value("KAYIT_NO").toLongLong());
        EXPECT_EQ(half.value("Detay").toString(), cashtransfer::DefaultDetail);
        EXPECT_EQ(half.value("Saat").toString(), QStringLiteral("12:30:00"));
        EXPECT_TRUE(half.value("CARIHESAP_ID").isNull());
        EXPECT_TRUE(half.value("Tarih").toString().startsWith(QStringLiteral("2026-12-16")));
    }
    // After a save the amount is back at its starting "0" and the window stays open for the next
    // transfer.
    EXPECT_EQ(test::child<QLineEdit>(w, "borc")->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->isVisible());
    w->done(0);
}

TEST_F(TransferTest, RefusalsWriteNothing) {
    // Each case breaks one rule: the same box on both sides, no amount, no giving box, a number
    // with two points. The last message repeats the typed text.
    struct Case {
        QString from, to, amount, shown;
    } cases[] = {
        {A, A, QStringLiteral("50"), cashtransfer::SameBoxText},
        {A, B, QString(), cashtransfer::MissingText},
        {QString(), B, QStringLiteral("50"), cashtransfer::MissingText},
        {A, B, QStringLiteral("1.2.3"), cashtransfer::BadAmountText.arg(QStringLiteral("1.2.3"))},
    };
    Tkasiyerdevir_frm *w = openNew();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        fill(w, c.from, c.to, c.amount);
        // On a combo box that is not editable, setCurrentText with a text outside the list keeps
        // the old selection, here the A of the case before. Index -1 clears it in either kind.
        if (c.from.isEmpty())
            test::child<QComboBox>(w, "acari")->setCurrentIndex(-1);
        // The answer is queued before the click, because the refusal is shown and answered while
        // the click is being handled.
        DialogAnswers::push(AnswerOk);
        test::child<QPushButton>(w, "btn1")->click();
        EXPECT_EQ(DialogAnswers::lastShown().text, c.shown);
        EXPECT_EQ(count(), 0);
    }
    w->done(0);
}

TEST_F(TransferTest, TwoTerminalsSavingAtOnceGetDistinctLinksAndSilRemovesOnlyItsPair) {
    // 15 saves on each of two terminals make 30 links and 60 rows.
    constexpr int PerTerminal = 15;
    auto terminal = [this](const QString &name, QList<qint64> *links) {
        {
            // A Qt connection may be used only in the thread that made it, so each terminal opens
            // its own under its own name. The inner block ends the handle and the Db before
            // removeDatabase, which expects no connection of that name to be in use.
            QSqlDatabase connection = database.openAnother(name);
            Db other(connection);
            for (int i = 0; i < PerTerminal; ++i)
                *links << cashtransfer::save(other, {B, A, {}, QDate(2026, 12, 16), {}, QStringLiteral("10"), {}});
        }
        QSqlDatabase::removeDatabase(name);
    };
    // Each thread fills a list of its own, so no lock is needed; the lists are read after both
    // joins.
    QList<qint64> first, second;
    std::thread t1(terminal, QStringLiteral("terminal-1"), &first);
    std::thread t2(terminal, QStringLiteral("terminal-2"), &second);
    t1.join();
    t2.join();
    // The set merges both lists, so a number given out twice would leave fewer than 30 links.
    std::set<qint64> links(first.cbegin(), first.cend());
    links.insert(second.cbegin(), second.cend());
    EXPECT_EQ(links.size(), size_t(2 * PerTerminal));
    EXPECT_EQ(links.count(0), 0u);
    for (qint64 link : links)
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Kasa_Detay WHERE DOVIZ_ID = ?"), {link}).toInt(),
                  2);

    // "Sil" in the window shown for one pair's collection half.
    const qint64 gone = first.first();
    Tkasiyerdevir_frm *w = windows.kasiyerdevir_frm;
    // The shown row is the receiving half: box B got 10 from A. The window has to turn this back
    // into A in "acari" and B in "kasa".
    Tkasiyerdevir_frm::ShownRow row;
    row.box = B;
    row.other = A;
    row.alacak = 10;
    row.day = QDate(2026, 12, 16);
    row.link = gone;
    w->setMode(QStringLiteral("m"), row);
    w->show();
    EXPECT_EQ(test::child<QComboBox>(w, "acari")->currentText(), A);
    EXPECT_EQ(test::child<QComboBox>(w, "kasa")->currentText(), B);
    EXPECT_EQ(test::child<QLineEdit>(w, "borc")->text(), QStringLiteral("10"));
    EXPECT_FALSE(test::child<QPushButton>(w, "btn1")->isEnabled());
    DialogAnswers::push(AnswerYes);
    test::child<QPushButton>(w, "btn3")->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Kasa_Detay WHERE DOVIZ_ID = ?"), {gone}).toInt(), 0);
    // 60 rows less the deleted pair: 4 * 15 - 2 = 58, so the other 29 pairs are untouched.
    EXPECT_EQ(count(), 4 * PerTerminal - 2);
}

TEST_F(TransferTest, TheNewTransferWindowOutlivesTheList) {
    Tkasaislem_frm *list = windows.kasaislem_frm;
    list->show();
    // The list opens the transfer window here and is closed by its own "btn1" below; the save
    // after that must work without it.
    test::child<QPushButton>(list, "btn6")->click();
    Tkasiyerdevir_frm *w = windows.kasiyerdevir_frm;
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->mode(), QStringLiteral("s"));
    test::child<QPushButton>(list, "btn1")->click();
    ASSERT_FALSE(list->isVisible());

    fill(w, A, B, QStringLiteral("5"));
    test::child<QPushButton>(w, "btn1")->click();
    test::child<QPushButton>(w, "btn2")->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(count(), 2);
    // The closed list read nothing back.
    EXPECT_EQ(test::child<DataGrid>(list, "detay")->rowCount(), 0);
}

// "Saat" takes a time of day or is refused in words with nothing written; a transfer at 12:30 is in the
// day's "Kasalar Raporu". An unreadable "İşlem Tarihi" is told as a date that is not valid.
TEST_F(TransferTest, TimeAndDayAreRefusedInWordsUnlessTheyAreATimeAndADay) {
    Tkasiyerdevir_frm *w = openNew();
    EXPECT_EQ(test::child<QLineEdit>(w, "tar")->placeholderText(), QStringLiteral("gg.aa.yyyy"));
    // No colon, a point for the colon, an hour past 23 and text behind a good time are each
    // refused.
    for (const QString &time : {QStringLiteral("abc"), QStringLiteral("12.30"), QStringLiteral("25:99:99"),
                                QStringLiteral("12:30:00 ve sonrası.."), QStringLiteral("1230")}) {
        SCOPED_TRACE(time.toStdString());
        fill(w, A, B, QStringLiteral("300"));
        test::child<QLineEdit>(w, "saat")->setText(time);
        // Dropping the earlier dialogs makes sure that the text read after the click is from this
        // round.
        DialogAnswers::clear();
        DialogAnswers::push(AnswerOk);
        test::child<QPushButton>(w, "btn1")->click();
        EXPECT_EQ(DialogAnswers::lastShown().text, cashtransfer::BadTimeText);
        EXPECT_EQ(count(), 0);
    }
    // The time is a good one here, so the day alone causes the refusal. A year of two digits is
    // refused too.
    for (const char *day : {"32.13.2026", "abc", "16.12.26"}) {
        SCOPED_TRACE(day);
        fill(w, A, B, QStringLiteral("300"));
        test::child<QLineEdit>(w, "saat")->setText(QStringLiteral("12:30"));
        test::child<QLineEdit>(w, "tar")->setText(QString::fromLatin1(day));
        DialogAnswers::clear();
        DialogAnswers::push(AnswerOk);
        test::child<QPushButton>(w, "btn1")->click();
        EXPECT_EQ(DialogAnswers::lastShown().text,
                  QStringLiteral("'İşlem Tarihi' geçerli bir tarih değil (gg.aa.yyyy)"));
        EXPECT_EQ(count(), 0);
    }

    fill(w, A, B, QStringLiteral("300"));
    test::child<QLineEdit>(w, "tar")->setText(QStringLiteral("16.12.2026"));
    // An hour of one digit is accepted and stored padded: "9:15" becomes "09:15:00".
    test::child<QLineEdit>(w, "saat")->setText(QStringLiteral("9:15"));
    DialogAnswers::clear();
    test::child<QPushButton>(w, "btn1")->click();
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MIN(Saat) FROM Q_Kasa_Detay")).toString(), QStringLiteral("09:15:00"));
    w->done(0);

    // The day's "Kasalar Raporu": the receiving box +300, the giving box -300 as their payment.
    const reports::ReportOption *kasalar = nullptr;
    for (const reports::ReportOption &o : reports::kasaraporOptions())
        if (o.component == QLatin1String("kasalar"))
            kasalar = &o;
    ASSERT_TRUE(kasalar);
    const QDate day(2026, 12, 16);
    // The day is bound twice, then the limits 07:00 and 23:59. The pair saved at 9:15 lies between
    // them, so 300 shows as 30000 cents on each side.
    const QList<QSqlRecord> totals = db().rows(kasalar->datasets.first().sql,
                                               {day, day, QDateTime(day, QTime(7, 0)), QDateTime(day, QTime(23, 59))});
    ASSERT_EQ(totals.size(), 2);
    EXPECT_EQ(totals[0].value("HESADI").toString(), A);
    EXPECT_EQ(cents(totals[0].value("Borc").toDouble()), 30000);
    EXPECT_EQ(totals[1].value("HESADI").toString(), B);
    EXPECT_EQ(cents(totals[1].value("Alacak").toDouble()), 30000);
}
