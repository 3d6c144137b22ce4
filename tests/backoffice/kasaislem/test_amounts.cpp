// One rule for the amounts typed into the cash windows and the grids: the same table of entries over the
// expense window, a cash entry, a transfer, the expense grid and a product's price, each refused with
// the field named or stored to the cent, alike on both databases.
#include "support/fixtures.h"

#include "app/db/db.h"
#include "app/numbers.h"
#include "backoffice/harcama/harcama_frm.h"
#include "backoffice/kasagiris/kasagiris_frm.h"
#include "backoffice/kasaislem/cash_desk.h"
#include "backoffice/kasaislem/kasaislem_frm.h"
#include "backoffice/kasiyerdevir/cash_transfer.h"
#include "backoffice/kasiyerdevir/kasiyerdevir_frm.h"
#include "backoffice/urunler/products.h"
#include "platform/data_grid.h"
#include "platform/dialog_answers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>

#include <optional>
#include <utility>

using namespace molvet;

namespace {

const QString Box = QStringLiteral("Ayşe");
const QString Other = QStringLiteral("Kasa B");

// What became of one entry: the notice shown (empty: none) and the amount stored in cents (none: no row).
struct Outcome {
    QString notice;
    std::optional<qint64> stored;
};

class AmountRuleTest : public test::FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        db().exec(QStringLiteral("DELETE FROM Q_Kasa"));
        for (const QString &box : {Box, Other})
            db().exec(QStringLiteral("INSERT INTO Q_Kasa (KASAADI) VALUES (?)"), {box});
        db().exec(QStringLiteral("INSERT INTO Q_masraflar (MASRAFYERI) VALUES ('Temizlik')"));
        db().exec(
            QStringLiteral("INSERT INTO Q_Customer (HESNO, HESADI, Grup) VALUES ('320.001', 'Firma A', 'Tedarik')"));
        context().cash_ed = Box;
    }
    void fresh() {
        db().exec(QStringLiteral("DELETE FROM Q_Kasa_Detay"));
        DialogAnswers::clear();
        // Every notice is answered; none is expected more than once.
        DialogAnswers::push(AnswerOk);
    }
    Outcome outcome(const QString &amountColumn) {
        QString notice;
        if (!DialogAnswers::shown().isEmpty())
            notice = DialogAnswers::lastShown().text;
        const QList<QSqlRecord> r =
            db().rows(QStringLiteral("SELECT %1 FROM Q_Kasa_Detay ORDER BY KAYIT_NO").arg(amountColumn));
        if (r.isEmpty())
            return {notice, std::nullopt};
        return {notice, cents(r.first().value(0).toDouble())};
    }

    Outcome expenseWindow(const QString &amount) {
        fresh();
        Tharcama_frm *w = windows.harcama_frm;
        w->show();
        test::child<QListWidget>(w, "ListView")->setCurrentRow(0);
        test::child<QLineEdit>(w, "tut")->setText(amount);
        w->btn2Click();
        w->hide();
        return outcome(QStringLiteral("Borc"));
    }
    Outcome cashEntry(const QString &amount) {
        fresh();
        Tkasagiris1_frm *w = windows.kasagiris1_frm;
        w->prepareNew();
        w->show();
        test::child<QComboBox>(w, "kasa")->setCurrentText(Box);
        test::child<QComboBox>(w, "acari")->setCurrentText(QStringLiteral("Firma A"));
        test::child<QComboBox>(w, "odetip")->setCurrentText(QStringLiteral("NAKIT"));
        test::child<QLineEdit>(w, "borc")->setText(amount);
        test::child<QRadioButton>(w, "Tahsilat")->setChecked(true);
        QMetaObject::invokeMethod(w, "btn1Click", Qt::DirectConnection);
        w->hide();
        return outcome(QStringLiteral("Alacak"));
    }
    Outcome transfer(const QString &amount) {
        fresh();
        Tkasiyerdevir_frm *w = windows.kasiyerdevir_frm;
        w->setMode(QStringLiteral("s"));
        w->show();
        test::child<QComboBox>(w, "acari")->setCurrentText(Box);
        test::child<QComboBox>(w, "kasa")->setCurrentText(Other);
        test::child<QLineEdit>(w, "borc")->setText(amount);
        test::child<QPushButton>(w, "btn1")->click();
        w->hide();
        return outcome(QStringLiteral("Alacak"));
    }
    // A new row of the cash-desk list's expense grid, filled in (its day only when one is given), not yet
    // posted: the grid and the row.
    std::pair<DataGrid *, int> expenseRow(const QString &amount, const QString &day = QString()) {
        fresh();
        Tkasaislem_frm *w = windows.kasaislem_frm;
        w->show();
        auto *masraf = test::child<DataGrid>(w, "masraf");
        masraf->insertRow();
        const int line = masraf->rowCount();
        if (!day.isNull())
            masraf->editCell(line, masraf->column("Tarih"), day);
        masraf->editCell(line, masraf->column("AADI"), QStringLiteral("Temizlik"));
        masraf->editCell(line, masraf->column("Q_odemetipi"), QStringLiteral("NAKIT"));
        masraf->editCell(line, masraf->column("Borc"), amount);
        return {masraf, line};
    }
    Outcome expenseGrid(const QString &amount) {
        DataGrid *masraf = expenseRow(amount).first;
        masraf->post();
        masraf->cancelEdits();
        windows.kasaislem_frm->done(0);
        return outcome(QStringLiteral("Borc"));
    }
    // A product's first price through the products grid's editor.
    Outcome price(const QString &amount) {
        const QVariant product = db().scalar(QStringLiteral("SELECT MIN(URUN_ID) FROM Q_ITEMS"));
        db().exec(QStringLiteral("UPDATE Q_ITEMS SET SFIYAT = 7 WHERE URUN_ID = ?"), {product});
        QString notice;
        try {
            ProductCatalogue(db()).products()->update(product, {{QStringLiteral("SFIYAT"), amount}});
        } catch (const EditRefused &e) {
            notice = e.message();
        }
        const qint64 stored =
            cents(db().scalar(QStringLiteral("SELECT SFIYAT FROM Q_ITEMS WHERE URUN_ID = ?"), {product}).toDouble());
        return {notice, stored == 700 && !notice.isEmpty() ? std::nullopt : std::optional<qint64>(stored)};
    }
};

} // namespace

TEST_F(AmountRuleTest, OneRuleOverEveryAmountField) {
    const QString tooLong = QStringLiteral("'%1' en fazla 12 basamak ve 2 ondalık basamak olabilir");
    const QString negative = QStringLiteral("'%1' eksi olamaz");
    struct Case {
        QString amount;
        std::optional<qint64> stored; // none: refused
        QString refusal;              // %1 the field; empty: a text that is no number, told as each window tells it
    };
    const QList<Case> cases = {
        {QStringLiteral("-50"), std::nullopt, negative},
        {QStringLiteral("0.00"), 0, {}},
        {QString(25, QLatin1Char('9')), std::nullopt, tooLong},
        {QStringLiteral("1e15"), std::nullopt, {}},
        {QStringLiteral("1,5"), 150, {}},
        {QStringLiteral("999999999999,99"), 99999999999999, {}},
        {QStringLiteral("000999999999999.990"), 99999999999999, {}},
        {QStringLiteral("1000000000000"), std::nullopt, tooLong},
        {QStringLiteral("12.345"), std::nullopt, tooLong},
    };
    struct Field {
        const char *name;
        std::function<Outcome(const QString &)> enter;
        QString caption;
    };
    const QList<Field> fields = {
        {"Masraf Girisi", [this](const QString &a) { return expenseWindow(a); }, QStringLiteral("Tutar")},
        {"Kasa Giriş", [this](const QString &a) { return cashEntry(a); }, QStringLiteral("Tutar")},
        {"Kasa Devir", [this](const QString &a) { return transfer(a); }, QStringLiteral("Tutar")},
        {"Masraflar", [this](const QString &a) { return expenseGrid(a); }, QStringLiteral("Tutar")},
        {"Fiyat1", [this](const QString &a) { return price(a); }, QStringLiteral("Fiyat1")},
    };
    for (const Field &f : fields) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(f.name) + " " + c.amount.toStdString());
            const Outcome o = f.enter(c.amount);
            const bool zeroExpense = QLatin1String(f.name) == QLatin1String("Masraf Girisi") && c.stored == 0;
            if (zeroExpense) {
                // The expense window refuses an amount equal to zero in its own words.
                EXPECT_EQ(o.notice, QStringLiteral("Tutar Sıfır ve Boş Olamaz"));
                EXPECT_FALSE(o.stored);
                continue;
            }
            EXPECT_EQ(o.stored, c.stored);
            if (c.stored) {
                EXPECT_TRUE(o.notice.isEmpty()) << o.notice.toStdString();
            } else if (!c.refusal.isEmpty()) {
                const QString expected = c.refusal.arg(f.caption);
                // The grid editor names the field and the value typed.
                EXPECT_TRUE(
                    o.notice == expected ||
                    o.notice ==
                        QStringLiteral("'%1': '%2' %3").arg(f.caption, c.amount, expected.mid(f.caption.size() + 3)))
                    << o.notice.toStdString();
            } else {
                EXPECT_TRUE(o.notice.contains(c.amount)) << o.notice.toStdString();
            }
        }
    }
}

// A day of the expense grid that is no date is refused in words; an empty one is today.
TEST_F(AmountRuleTest, ExpenseGridDayIsADateOrEmpty) {
    for (const char *day : {"32.13.2026", "abc", "16.12.26"}) {
        SCOPED_TRACE(day);
        cashdesk::ExpenseDraft draft;
        draft.typedDay = QString::fromLatin1(day);
        draft.aadi = QStringLiteral("Temizlik");
        draft.odemetipi = QStringLiteral("NAKIT");
        draft.borc = QStringLiteral("5");
        fresh();
        EXPECT_EQ(cashdesk::postExpense(db(), draft, Box), cashdesk::ExpenseStop::BadDay);
        EXPECT_FALSE(outcome(QStringLiteral("Borc")).stored);
    }
    // Through the grid: the notice, then nothing written.
    const auto [masraf, line] = expenseRow(QStringLiteral("5"), QStringLiteral("32.13.2026"));
    EXPECT_FALSE(masraf->post());
    EXPECT_EQ(DialogAnswers::lastShown().text, cashdesk::BadExpenseDayText);
    EXPECT_FALSE(outcome(QStringLiteral("Borc")).stored);
    masraf->editCell(line, masraf->column("Tarih"), QString());
    EXPECT_TRUE(masraf->post());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Tarih FROM Q_Kasa_Detay")).toDate(), test::pinnedNow().date());
    windows.kasaislem_frm->done(0);
}
