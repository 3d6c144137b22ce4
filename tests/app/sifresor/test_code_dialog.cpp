#include "support/dialogs.h"
#include "support/fixtures.h"
#include "support/keypad_typing.h"

#include "app/context.h"
#include "app/indt/indt_frm.h"
#include "app/rights.h"
#include "app/sifresor/sifresor_frm.h"
#include "platform/dialog_answers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace molvet;
using Action = CodeDecision::Action;

namespace {

const QString Ayse = QString::fromUtf8(SampleRestaurant::CashierName);
const QString Kemal = QStringLiteral("Kemal Kasiyer");
const QString Mehmet = QStringLiteral("Mehmet Müdür");
const QString Ali = QStringLiteral("Ali Garson");
const QString Veli = QStringLiteral("Veli Garson");
const QString Earlier = QStringLiteral("earlier operator");

// The code dialog of the program's window set, on the main window's context.
struct CodeDialogFixture : test::FloorTest {
    Tsifresor_frm *dlg = nullptr;
    Context *ctxp = nullptr;

    void SetUp() override {
        FloorTest::SetUp();
        ctxp = &context();
        ctxp->pos_ed = QString::fromUtf8(SampleRestaurant::Hall);
        ctxp->islemyapan = Earlier;
        dlg = windows.sifresor_frm;
    }
    Context &ctx() { return *ctxp; }
    QLineEdit *entry() { return test::child<QLineEdit>(dlg, QStringLiteral("PnlSonuc")); }

    void press(const char *name) {
        auto *b = test::child<QPushButton>(dlg, QString::fromLatin1(name));
        ASSERT_NE(b, nullptr);
        b->click();
    }
    void type(const QString &keys) { test::typeOnKeypad(dlg, keys); }
    // Opens the dialog in a mode (not modally: a closing check hides it), answers and presses "OK".
    void open(int mode) {
        dlg->setTag(mode);
        dlg->show();
    }
    void answer(const QString &keys) {
        press("btnSil");
        type(keys);
        press("btnGiris");
    }
    QString caption() const { return dlg->windowTitle(); }
    bool masked() { return entry()->echoMode() != QLineEdit::Normal; }
};

// Every mode's check on the sample restaurant's users: what it accepts, what follows, and what it
// records. Codes: 1111 cashier with every right, 1212 cashier without rights, 2222 admin with every
// right, 3333 waiter without rights, 4444 waiter with discount and service.
struct CheckCase {
    int mode;
    const char *entry;
    Action action;
    QString operatorName; // empty: records none
    QString waiter;       // empty: sets none
    int roleMark = 0;
};

TEST_F(CodeDialogFixture, EveryModeAcceptsWhatItShould) {
    const CheckCase cases[] = {
        // waiter code: any user but a cashier; the waiter is recorded, no operator
        {CodeMode::WaiterCode, "2222", Action::Close, {}, Mehmet},
        {CodeMode::WaiterCode, "3333", Action::Close, {}, Ali},
        {CodeMode::WaiterCode, "1111", Action::Refuse, {}, {}},
        {CodeMode::WaiterCode, "9999", Action::Refuse, {}, {}},
        {CodeMode::AnyUserCode, "1212", Action::Close, {}, {}},
        {CodeMode::AnyUserCode, "9999", Action::Refuse, {}, {}},
        {CodeMode::WaiterLogin, "1212", Action::Close, {}, Kemal},
        {CodeMode::WaiterLogin, "9999", Action::Refuse, {}, {}},
        // rights that record the operator
        {CodeMode::DiscountRight, "4444", Action::ShowPad, Veli, {}},
        {CodeMode::DiscountRight, "3333", Action::Refuse, {}, {}},
        {CodeMode::ServiceRight, "4444", Action::ShowPad, Veli, {}},
        {CodeMode::ServiceRight, "1212", Action::Refuse, {}, {}},
        {CodeMode::TransferRight, "1111", Action::Close, Ayse, {}},
        {CodeMode::TransferRight, "4444", Action::Refuse, {}, {}},
        {CodeMode::ReturnRight, "2222", Action::Switch, Mehmet, {}},
        {CodeMode::ReturnRight, "4444", Action::Refuse, {}, {}},
        {CodeMode::ComplimentaryRight, "2222", Action::Close, Mehmet, {}},
        {CodeMode::ComplimentaryRight, "3333", Action::Refuse, {}, {}},
        {CodeMode::PriceChangeRight, "1111", Action::Switch, Ayse, {}},
        {CodeMode::PriceChangeRight, "1212", Action::Refuse, {}, {}},
        {CodeMode::SplitDiscountAdmin, "2222", Action::ShowPad, Mehmet, {}},
        {CodeMode::SplitDiscountAdmin, "1111", Action::Refuse, {}, {}}, // every right, but no admin
        // rights and roles that record none
        {CodeMode::ManagementRight, "2222", Action::Close, {}, {}},
        {CodeMode::ManagementRight, "4444", Action::Refuse, {}, {}},
        {CodeMode::PaymentRight, "1111", Action::Close, {}, {}},
        {CodeMode::PaymentRight, "3333", Action::Refuse, {}, {}},
        {CodeMode::AccountRight, "1111", Action::Close, {}, {}},
        {CodeMode::AccountRight, "4444", Action::Refuse, {}, {}},
        {CodeMode::WasteAdmin, "2222", Action::Close, {}, {}},
        {CodeMode::WasteAdmin, "1111", Action::Refuse, {}, {}},
        // role marks; any other code stays as typed
        {CodeMode::ClosedBillsCheck, "2222", Action::OpenRoleWindow, {}, {}, AdminRoleMark},
        {CodeMode::ClosedBillsCheck, "1212", Action::OpenRoleWindow, {}, {}, CashierRoleMark},
        {CodeMode::ClosedBillsCheck, "3333", Action::Stay, {}, {}},
        {CodeMode::ClosedBillsCheck, "9999", Action::Stay, {}, {}},
        {CodeMode::CashierReportCheck, "1111", Action::OpenRoleWindow, {}, {}, CashierRoleMark},
        {CodeMode::CashierReportCheck, "4444", Action::Stay, {}, {}},
        // the service code prompt refuses only "0"
        {CodeMode::ServiceCodePrompt, "0", Action::Refuse, {}, {}},
        {CodeMode::ServiceCodePrompt, "987", Action::Close, {}, {}},
        // numbers: out of range stays silently; not a number stays or raises the conversion error
        {CodeMode::CoverCount, "1", Action::Close, {}, {}},
        {CodeMode::CoverCount, "0", Action::Stay, {}, {}},
        {CodeMode::CoverCount, "1.5", Action::Stay, {}, {}},
        {CodeMode::CoverCount, "", Action::Stay, {}, {}},
        {CodeMode::ReturnQuantity, "0", Action::Stay, {}, {}},
        {CodeMode::ReturnQuantity, "0.5", Action::Close, {}, {}},
        {CodeMode::ReturnQuantity, "0,5", Action::Close, {}, {}},
        {CodeMode::ReturnQuantity, "1.2.3", Action::Stay, {}, {}},
        {CodeMode::ManualPrice, "5000000000", Action::Close, {}, {}},
        {CodeMode::ManualPrice, "5000000001", Action::Stay, {}, {}},
        {CodeMode::ManualPrice, "1.2.3", Action::ConversionError, {}, {}},
        {CodeMode::NewPrice, "50000", Action::Close, {}, {}},
        {CodeMode::NewPrice, "50000.01", Action::Stay, {}, {}},
        {CodeMode::NewPrice, "12..", Action::ConversionError, {}, {}},
        {CodeMode::CoverPrice, "12.5", Action::Close, {}, {}},
        // the code is a bound value, never part of the statement
        {CodeMode::AnyUserCode, "x' OR '1'='1", Action::Refuse, {}, {}},
        // a mode the dialog does not know does nothing
        {7, "1111", Action::Stay, {}, {}},
    };
    DbCodeLookup lookup(db());
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " entry " << c.entry);
        const CodeDecision d = checkCode(c.mode, QString::fromUtf8(c.entry), ctx(), lookup);
        EXPECT_EQ(d.action, c.action);
        EXPECT_EQ(d.operatorName.value_or(QString()), c.operatorName);
        EXPECT_EQ(d.waiter.value_or(QString()), c.waiter);
        EXPECT_EQ(d.roleMark, c.roleMark);
        EXPECT_FALSE(d.tableWaiter);
    }
}

TEST_F(CodeDialogFixture, CaptionAndMaskingWhenOpened) {
    const struct {
        int mode;
        const char *caption;
        bool masked;
    } cases[] = {
        {CodeMode::WaiterCode, "Garson Kodu ", true},     {CodeMode::WaiterLogin, "Garson Kodu", true},
        {CodeMode::CoverCount, "Kuver Sayısı ", false},   {CodeMode::DiscountRight, "Master Password ", true},
        {CodeMode::ManualPrice, "Ürün Fiyatı ", false},   {CodeMode::ReturnQuantity, "iade Miktarı ", false},
        {CodeMode::HallPassword, "P.O.S Şifresi ", true}, {CodeMode::NewPrice, "Yeni Fiyat ", false},
        {CodeMode::CoverPrice, "Kuver Fiyatı ", false},   {CodeMode::CashierReportCheck, "Master Password ", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        entry()->setText(QStringLiteral("123"));
        open(c.mode);
        EXPECT_EQ(caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(masked(), c.masked);
        EXPECT_EQ(dlg->result(), "0");
        // A code shows nothing for its empty entry and has no "00" or "." key; a number has both keys.
        if (c.masked) {
            EXPECT_EQ(entry()->echoMode(), QLineEdit::NoEcho);
        }
        for (const char *key : {"btnSifir1", "btnNokta"})
            EXPECT_EQ(test::child<QPushButton>(dlg, QString::fromLatin1(key))->isVisibleTo(dlg), !c.masked) << key;
        dlg->btnIptalClick();
    }
}

// A refused code leaves the dialog open with "0" and says nothing; the operator of an earlier check
// stays through checks that record none and through refusals.
TEST_F(CodeDialogFixture, RefusalIsSilentAndTheOperatorStays) {
    open(CodeMode::TransferRight);
    answer("4444");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), "0");
    EXPECT_EQ(ctx().islemyapan, Earlier);
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());

    answer("1111");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), SampleRestaurant::CashierCode);
    EXPECT_EQ(ctx().islemyapan, Ayse);
    EXPECT_EQ(dlg->bulusername(), Ayse);

    for (int mode : {CodeMode::PaymentRight, CodeMode::ManagementRight, CodeMode::WaiterLogin, CodeMode::WasteAdmin}) {
        open(mode);
        answer("2222");
        EXPECT_FALSE(dlg->isVisible()) << mode;
    }
    EXPECT_EQ(ctx().islemyapan, Ayse);
    EXPECT_EQ(dlg->bulusername(), Mehmet);  // the authorising user of the waste check
    EXPECT_EQ(ctx().CurrentWaiter, Mehmet); // set by the waiter login

    // A code typed on a keyboard and confirmed with Enter is checked like "OK".
    open(CodeMode::ComplimentaryRight);
    entry()->clear();
    QTest::keyClicks(entry(), "2222");
    QTest::keyClick(entry(), Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(ctx().islemyapan, Mehmet);
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());
}

// Only "Close" answers "0"; in the waiter-code question it also gives up the current table.
TEST_F(CodeDialogFixture, CloseAnswersZeroAndClearsTheTableOnlyInTheWaiterCode) {
    ctx().masano = QStringLiteral("5");
    open(CodeMode::AnyUserCode);
    type("33");
    press("btnIptal");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), "0");
    EXPECT_EQ(ctx().masano, "5");

    open(CodeMode::WaiterCode);
    type("33");
    dlg->reject(); // Escape does not close it
    EXPECT_TRUE(dlg->isVisible());
    press("btnIptal");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), "0");
    EXPECT_EQ(ctx().masano, QString());
    EXPECT_EQ(ctx().CurrentWaiter, QString());
}

TEST_F(CodeDialogFixture, WaiterCodeAsksForCoversWhereTheHallWantsThem) {
    ctx().masano = QStringLiteral("5");
    open(CodeMode::WaiterCode);
    answer("3333");
    EXPECT_FALSE(dlg->isVisible()); // kuversor not set: closes at once
    EXPECT_EQ(ctx().CurrentWaiter, Ali);

    db().exec("UPDATE Q_Admin SET kuversor = 1 WHERE hall_name = ?", {QString::fromUtf8(SampleRestaurant::Hall)});
    open(CodeMode::WaiterCode);
    answer("2222");
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_EQ(ctx().CurrentWaiter, Mehmet);
    EXPECT_EQ(dlg->Tag(), CodeMode::CoverCount);
    EXPECT_EQ(caption(), "Kuver  ");
    EXPECT_FALSE(masked());
    EXPECT_EQ(dlg->result(), "0");

    for (const char *refused : {"0", "1.5"}) {
        answer(refused);
        EXPECT_TRUE(dlg->isVisible()) << refused;
        EXPECT_EQ(dlg->result(), refused); // kept as typed
    }
    entry()->clear();
    press("btnGiris");
    EXPECT_TRUE(dlg->isVisible());
    answer("4");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), "4");
    EXPECT_EQ(dlg->resultNumber(), 4);
    EXPECT_EQ(ctx().masano, "5");

    // Closed at the covers question: "0", and the table stays (the mode is no longer the waiter code).
    open(CodeMode::WaiterCode);
    answer("3333");
    ASSERT_EQ(dlg->Tag(), CodeMode::CoverCount);
    press("btnIptal");
    EXPECT_EQ(dlg->result(), "0");
    EXPECT_EQ(ctx().masano, "5");
    EXPECT_EQ(ctx().CurrentWaiter, Ali);
}

TEST_F(CodeDialogFixture, ReturnAndPriceChangeAskTheirNumberInPlace) {
    open(CodeMode::ReturnRight);
    answer("1111");
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->Tag(), CodeMode::ReturnQuantity);
    EXPECT_EQ(caption(), "İade Miktarı");
    EXPECT_FALSE(masked());
    EXPECT_EQ(ctx().islemyapan, Ayse);
    answer("0");
    EXPECT_TRUE(dlg->isVisible());
    answer("0.5");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_DOUBLE_EQ(dlg->resultNumber(), 0.5);

    open(CodeMode::PriceChangeRight);
    answer("2222");
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->Tag(), CodeMode::NewPrice);
    EXPECT_EQ(caption(), "Yeni Fiyatı Giriniz");
    EXPECT_EQ(ctx().islemyapan, Mehmet);
    answer("50000.01");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), "50000.01");
    EXPECT_TRUE(DialogAnswers::shown().isEmpty());

    // An entry that is no number: the error box, and the dialog stays open.
    DialogAnswers::push(AnswerOk);
    answer("1.2.3");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(DialogAnswers::lastShown().kind, "warning");
    EXPECT_EQ(dlg->result(), "1.2.3");

    answer("49.9");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_DOUBLE_EQ(dlg->resultNumber(), 49.9);
}

TEST_F(CodeDialogFixture, HallPasswordOfTheCurrentHall) {
    db().exec("UPDATE Q_Admin SET hall_pwd = ? WHERE hall_name = ?",
              {"7788", QString::fromUtf8(SampleRestaurant::Hall)});
    db().exec("UPDATE Q_Admin SET hall_pwd = ? WHERE hall_name = ?",
              {"5566", QString::fromUtf8(SampleRestaurant::Garden)});
    open(CodeMode::HallPassword);
    answer("5566"); // another hall's password
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), "0");
    answer("1111"); // a user's code is no hall password
    EXPECT_TRUE(dlg->isVisible());
    answer("7788");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), "7788");

    ctx().pos_ed = QStringLiteral("  ") + QString::fromUtf8(SampleRestaurant::Hall); // leading blanks do not count
    open(CodeMode::HallPassword);
    answer("7788");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(ctx().islemyapan, Earlier);
}

TEST_F(CodeDialogFixture, WaiterChangeWritesTheCurrentTablesWaiter) {
    const QString hall = QString::fromUtf8(SampleRestaurant::Hall);
    auto waiterOf = [&](const QString &h, const QString &table) {
        return db().scalar("SELECT waiter FROM Q_master_table WHERE hall_name = ? AND Masa = ?", {h, table}).toString();
    };
    open(CodeMode::WaiterChange);
    answer("3333"); // a valid waiter, but no current table
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), "0");

    ctx().masano = QStringLiteral("3");
    answer("2222"); // not a waiter
    EXPECT_TRUE(dlg->isVisible());
    answer("4444");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(waiterOf(hall, "3"), Veli);
    EXPECT_EQ(waiterOf(hall, "4"), QString());
    EXPECT_EQ(waiterOf(QString::fromUtf8(SampleRestaurant::Garden), "21"), QString());
    EXPECT_TRUE(ctx().CurrentWaiter.isEmpty());
    EXPECT_EQ(ctx().islemyapan, Earlier);
}

TEST_F(CodeDialogFixture, RoleChecksOpenTheirWindowWithTheMark) {
    QList<QPair<int, int>> opened;
    bool openWhileShown = true;
    dlg->setRoleWindowOpener([&](int mode, int mark) {
        opened.append({mode, mark});
        openWhileShown = openWhileShown && dlg->isVisible();
    });

    open(CodeMode::ClosedBillsCheck);
    answer("3333"); // a waiter: nothing happens, the code stays
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), "3333");
    EXPECT_TRUE(opened.isEmpty());
    answer("2222");
    EXPECT_FALSE(dlg->isVisible());

    open(CodeMode::CashierReportCheck);
    answer("1212");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(opened, (QList<QPair<int, int>>{{CodeMode::ClosedBillsCheck, 11}, {CodeMode::CashierReportCheck, 12}}));
    EXPECT_TRUE(openWhileShown);
    EXPECT_EQ(ctx().islemyapan, Earlier);

    // Without a window to open the mark is kept and the dialog closes.
    dlg->setRoleWindowOpener({});
    open(CodeMode::ClosedBillsCheck);
    answer("2222");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->roleMark(), 11);
}

TEST_F(CodeDialogFixture, DiscountRightShowsTheNumericPad) {
    Tindt_frm &pad = *windows.indt_frm; // the pad the window set hands the dialog
    pad.setTag(PadMode::DiscountPercent);
    pad.setResult(QStringLiteral("0"));

    open(CodeMode::DiscountRight);
    answer("3333"); // refused: no pad
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(pad.isVisible());

    bool dialogOpenUnderPad = false;
    const auto modal = test::whenModalShown([&](QWidget *w) {
        ASSERT_EQ(w, &pad);
        dialogOpenUnderPad = dlg->isVisible();
        test::typeOnKeypad(&pad, QStringLiteral("15"));
        test::child<QPushButton>(&pad, QStringLiteral("btnGiris"))->click();
    });
    answer("4444");
    EXPECT_TRUE(dialogOpenUnderPad);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(pad.result(), "15");
    EXPECT_EQ(ctx().islemyapan, Veli);
    EXPECT_EQ(dlg->bulusername(), Veli);
}

// The entry confirms itself on reaching 18 characters; a "00" that jumps from 17 to 19 does not.
TEST_F(CodeDialogFixture, EighteenCharactersConfirmThemselves) {
    open(CodeMode::ServiceCodePrompt);
    type(QStringLiteral("1").repeated(17));
    EXPECT_TRUE(dlg->isVisible());
    press("btnBir");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QStringLiteral("1").repeated(18));

    open(CodeMode::ServiceCodePrompt);
    type(QStringLiteral("1").repeated(17));
    press("btnSifir1");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result().size(), 19);
    press("btnBir");
    EXPECT_EQ(dlg->result().size(), 19); // nothing more is appended
    press("btnGeriAl");
    EXPECT_FALSE(dlg->isVisible()); // back to 18: the text changed, so it confirms
    EXPECT_EQ(dlg->result().size(), 18);

    // A refused code of 18 characters is checked too, and starts again at "0".
    open(CodeMode::TransferRight);
    type(QStringLiteral("9").repeated(18));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), "0");
}

TEST_F(CodeDialogFixture, KeypadEntry) {
    open(CodeMode::CoverPrice);
    press("btnSifir");
    EXPECT_EQ(dlg->result(), "0");
    press("btnNokta");
    EXPECT_EQ(dlg->result(), "0.");
    press("btnBes");
    press("btnGeriAl");
    press("btnGeriAl");
    press("btnGeriAl");
    EXPECT_EQ(dlg->result(), "0");
    press("btnGeriAl");
    EXPECT_EQ(dlg->result(), "0");
    entry()->setText(QStringLiteral("12,"));
    press("btnNokta"); // no "." after ","
    EXPECT_EQ(dlg->result(), "12,");
    press("btnSil");
    EXPECT_EQ(dlg->result(), "0");
    entry()->clear();
    press("btnSifir1");
    EXPECT_EQ(dlg->result(), "00");
}

} // namespace
