/*
 * The numeric pad is operated through its buttons, and its rules are also called directly for
 * values that the keys cannot produce. A test sets the mode, shows the pad, types an entry and
 * confirms it; the entry is then parsed and checked against the subtotal or the line quantity. An
 * accepted entry hides the pad and leaves its text and number to be read, while a refused one
 * keeps the pad open and raises a dialog. Dialogs are recorded in a shared list, which has to be
 * cleared before shown dialogs are counted.
 */
#include "support/fixtures.h"
#include "support/keypad_typing.h"

#include "app/context.h"
#include "app/indt/indt_frm.h"
#include "app/numbers.h"
#include "app/rights.h"
#include "platform/dialog_answers.h"
#include "platform/inilang2.h"
#include "platform/task_dialog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlField>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace molvet;

namespace {

// The numeric pad of the program's window set, on the main window's context.
struct NumericPadFixture : test::FloorTest {
    // Points into the fixture's window set and is filled in by SetUp, after the base fixture has
    // been set up.
    Tindt_frm *pad = nullptr;
    double lineQuantity = 3;

    void SetUp() override {
        FloorTest::SetUp();
        // The current table's header row, as the main window holds it.
        context().masahar.exists = true;
        // The bound for a discount amount: 119.99 passes and 120 is refused.
        context().masahar.subtotal = 120.0;
        pad = windows.indt_frm;
        // The callback reads the fixture's member when it is called, so it must not be used after
        // the fixture is gone.
        pad->setLineQuantitySource([this] { return lineQuantity; });
    }

    // Finds the button by its object name. The click runs its handlers before it returns, so a
    // test can check the result on the next line. A failed assertion here leaves only this helper,
    // not the calling test.
    void press(const char *name) {
        auto *b = test::child<QPushButton>(pad, QString::fromLatin1(name));
        ASSERT_NE(b, nullptr);
        b->click();
    }
    void type(const QString &keys) { test::typeOnKeypad(pad, keys); }
    void open(int mode) {
        // The mode goes in before the pad is shown, because the caption is expected to match it as
        // soon as the pad is open.
        pad->setTag(mode);
        pad->show();
    }
};

struct PadCase {
    int mode;
    const char *entry;       // typed on the keys
    const char *instruction; // nullptr: accepted
    const char *content = "";
    const char *expanded = "";
};

// Each mode's rule through the window: an accepted value closes the pad, a refused one is told in the
// self-closing task dialog and stays as typed. Subtotal 120, line quantity 3.
TEST_F(NumericPadFixture, ModesAcceptAndRefuse) {
    // The cases sit on both sides of each limit. A percentage of 99.99 passes and 100 does not; a
    // transfer of 3 equals the line quantity and passes, 3.5 exceeds it. Zero depends on the mode:
    // fine for a discount amount, refused for a transfer or a split discount. The service modes
    // take large values, even 150 percent.
    const PadCase cases[] = {
        {PadMode::DiscountAmount, "0", nullptr},
        {PadMode::DiscountAmount, "119.99", nullptr},
        {PadMode::DiscountAmount, "120", "Indirim Tutarı Hatalı ", "İndirim Tutarı Hatalı",
         "İndirim Tutarı Hatalı Odugu İçin İşlem İptal Edilecek"},
        {PadMode::DiscountAmount, "500", "Indirim Tutarı Hatalı ", "İndirim Tutarı Hatalı",
         "İndirim Tutarı Hatalı Odugu İçin İşlem İptal Edilecek"},
        {PadMode::DiscountPercent, "99.99", nullptr},
        {PadMode::DiscountPercent, "100", "Oran  100 ve 100 den Büyük Olamaz ", "İndirim Oranı Hatalı",
         "İndirim Oranı Hatalı Odugu İçin İşlem İptal Edilecek"},
        {PadMode::ServiceAmount, "0", nullptr},
        {PadMode::ServiceAmount, "1000000", nullptr},
        {PadMode::ServicePercent, "150", nullptr},
        {PadMode::TransferQuantity, "3", nullptr},
        {PadMode::TransferQuantity, "0.5", nullptr},
        {PadMode::TransferQuantity, "0", "Transfer Adedi 0 Olamaz ", "Transfer Oranı Hatalı",
         "Transfer Oranı Hatalı Odugu İçin İşlem İptal Edilecek"},
        {PadMode::TransferQuantity, "3.5", "Miktar Çok Fazla Girildi ", "Miktar Hatalı",
         "Miktar Hatalı Odugu İçin İşlem İptal Edilecek"},
        {PadMode::SplitDiscountAmount, "5", nullptr},
        {PadMode::SplitDiscountAmount, "0", "Indirim ", "", "İşlem İptal"},
    };
    for (const PadCase &c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " entry " << c.entry);
        // Dialogs from the previous case would otherwise still be listed and upset the check for
        // exactly one.
        DialogAnswers::clear();
        open(c.mode);
        type(QString::fromLatin1(c.entry));
        press("btnGiris");
        if (!c.instruction) {
            EXPECT_FALSE(pad->isVisible());
            EXPECT_TRUE(DialogAnswers::shown().isEmpty());
            // The result keeps the text as typed, "0.5" for instance, while resultNumber gives its
            // numeric value.
            EXPECT_EQ(pad->result(), c.entry);
            EXPECT_DOUBLE_EQ(pad->resultNumber(), QString::fromLatin1(c.entry).toDouble());
            continue;
        }
        EXPECT_TRUE(pad->isVisible());
        EXPECT_EQ(pad->result(), c.entry);
        ASSERT_EQ(DialogAnswers::shown().size(), 1);
        const ShownDialog shown = DialogAnswers::lastShown();
        EXPECT_EQ(shown.kind, "task");
        EXPECT_EQ(shown.title, "D I K K A T");
        EXPECT_EQ(shown.instruction, QString::fromUtf8(c.instruction));
        EXPECT_EQ(shown.content, QString::fromUtf8(c.content));
        EXPECT_EQ(shown.expandedText, QString::fromUtf8(c.expanded));
        EXPECT_EQ(shown.buttons, QStringList{"Tamam"});
        // A refusal leaves the pad open. Cancelling hides it, so the next case shows it anew and
        // starts from a fresh entry.
        pad->btnIptalClick();
    }
}

// The refusal closes by itself after its short time-out, with its fixed links.
TEST_F(NumericPadFixture, RefusalClosesItself) {
    EXPECT_EQ(pad->taskDialog()->timeoutMs(), 100);
    open(PadMode::DiscountPercent);
    type("100");
    QElapsedTimer timer;
    timer.start();
    press("btnGiris");
    // No button of the dialog is pressed here, so it has to end on its own. The limit is far above
    // the 100 ms time-out to leave room for a slow machine.
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_TRUE(pad->isVisible());
    EXPECT_EQ(pad->taskDialog()->findChild<QPushButton *>("expander")->text(), "Click to see more");
    // Clearing puts the entry back to "0", which is a valid discount percentage, so the second
    // confirmation closes the pad.
    press("btnSil");
    press("btnGiris");
    EXPECT_FALSE(pad->isVisible());
    EXPECT_EQ(pad->result(), "0"); // "OK" on the untouched entry answers "0"
}

// The values the keys cannot type: negative ones.
TEST(NumericPadRules, NegativeValuesAreRefused) {
    const struct {
        int mode;
        const char *instruction;
    } cases[] = {{PadMode::DiscountAmount, "Tutar Sıfırdan Küçük Olamaz "},
                 {PadMode::DiscountPercent, "Oran 0 ve 0 dan Küçük Olamaz "},
                 {PadMode::ServiceAmount, "Servis Tutarı 0 ve Düşük Olamaz "},
                 {PadMode::ServicePercent, "Servis Oranı 0 ve Düşük Olamaz "},
                 {PadMode::TransferQuantity, "Transfer Adedi 0 Olamaz "},
                 {PadMode::SplitDiscountAmount, "Indirim "}};
    for (const auto &c : cases) {
        const auto refusal = checkPadValue(c.mode, -1, 120, 3);
        // Must stop the test when there is no refusal, since the next line reads through it.
        ASSERT_TRUE(refusal) << c.mode;
        EXPECT_EQ(refusal->instruction, QString::fromUtf8(c.instruction)) << c.mode;
    }
    EXPECT_TRUE(checkPadValue(PadMode::DiscountAmount, 0.1 + 0.2, 0.3, 0)); // equal to the cent is refused
    // One cent below the total is accepted, so rounding to cents does not swallow the smallest
    // real difference.
    EXPECT_FALSE(checkPadValue(PadMode::DiscountAmount, 0.29, 0.3, 0));
}

TEST(NumericPadRules, EntriesReadWithEitherSeparator) {
    EXPECT_EQ(parseEntry("12.5"), 12.5);
    EXPECT_EQ(parseEntry("12,5"), 12.5);
    EXPECT_EQ(parseEntry("0."), 0.0);
    EXPECT_EQ(parseEntry("-3"), -3.0);
    // Forms that other number readers may take, such as an exponent, a hexadecimal prefix or a
    // grouping space, are refused, as are a second separator and a separator without digits. A
    // trailing separator is fine: "0." above reads as 0.
    for (const char *bad : {"", "1.2.3", "1,2.3", "1e5", "1 000", ".", "abc", "0x10"})
        EXPECT_FALSE(parseEntry(QString::fromLatin1(bad))) << bad;
}

// Whole counts and fractions alike: up to 15 significant digits, a decimal comma, no thousands separator.
TEST(NumericPadRules, NumbersShownInTheGeneralFormat) {
    // 1e14 has 15 digits and is still written out in full, without an exponent.
    const struct {
        double value;
        const char *text;
    } cases[] = {{0, "0"},       {2, "2"},       {100, "100"},       {1234567, "1234567"}, {1e14, "100000000000000"},
                 {12.5, "12,5"}, {0.25, "0,25"}, {1234.5, "1234,5"}, {36.6903, "36,6903"}, {-3, "-3"},
                 {-2.5, "-2,5"}};
    for (const auto &c : cases)
        EXPECT_EQ(FloatToStr(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST_F(NumericPadFixture, CommaEntriesAndConversionError) {
    // A caller may hand a "," entry back to the pad (the split bill keeps its discount there).
    open(PadMode::ServiceAmount);
    // Set after opening, because opening resets the entry to "0".
    pad->setResult(QStringLiteral("12,"));
    press("btnNokta"); // no "." after ","
    press("btnBes");
    EXPECT_EQ(pad->result(), "12,5");
    press("btnGiris");
    EXPECT_FALSE(pad->isVisible());
    EXPECT_DOUBLE_EQ(pad->resultNumber(), 12.5);

    open(PadMode::ServiceAmount);
    // The second point does go into the entry, so the fault shows only when the entry is confirmed
    // and cannot be converted.
    type("1.2.3");
    // The answer is queued before the click, because the warning appears while the click is still
    // being handled.
    DialogAnswers::push(AnswerOk);
    press("btnGiris");
    EXPECT_TRUE(pad->isVisible());
    // A conversion error is an ordinary warning, unlike the self-closing task dialog used when a
    // number breaks a mode's rule.
    EXPECT_EQ(DialogAnswers::lastShown().kind, "warning");
    EXPECT_EQ(pad->result(), "1.2.3");
}

TEST_F(NumericPadFixture, CaptionsAndCancel) {
    const struct {
        int mode;
        const char *caption;
    } cases[] = {{PadMode::DiscountAmount, "indirim Tutarını Giriniz"},
                 {PadMode::DiscountPercent, "indirim Oranını Giriniz"},
                 {PadMode::ServiceAmount, "Servis Tutarını Giriniz"},
                 {PadMode::ServicePercent, "Servis Oranı Giriniz"},
                 {PadMode::TransferQuantity, "Transfer Miktarını Giriniz"},
                 {PadMode::SplitDiscountAmount, "Indirim Tutarı"}};
    for (const auto &c : cases) {
        // A leftover value is planted first, so the "0" seen after opening shows that the pad
        // really resets it.
        pad->setResult(QStringLiteral("7"));
        open(c.mode);
        EXPECT_EQ(pad->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(pad->result(), "0"); // reset when it opens
        type("55");
        press("btnIptal");
        EXPECT_FALSE(pad->isVisible());
        // The typed "55" is dropped: after a cancel the caller reads "0", not the abandoned entry.
        EXPECT_EQ(pad->result(), "0");
    }
    // The title-bar close button cancels like "Close".
    open(PadMode::DiscountAmount);
    type("55");
    pad->close();
    EXPECT_FALSE(pad->isVisible());
    EXPECT_EQ(pad->result(), "0");
    EXPECT_EQ(pad->resultNumber(), 0);
}

// The limit is checked before a key is added, not afterwards. Nine characters are below ten, so
// "00" still fits and makes eleven; from ten characters on, a further digit is ignored.
TEST_F(NumericPadFixture, KeypadLimitOfTen) {
    open(PadMode::ServiceAmount);
    // A zero on an untouched "0" does not pile up to "00", but a point is added to it and gives
    // "0.".
    press("btnSifir");
    EXPECT_EQ(pad->result(), "0");
    press("btnNokta");
    EXPECT_EQ(pad->result(), "0.");
    press("btnSil");
    type("123456789");
    press("btnSifir1"); // nine characters: "00" still goes in
    EXPECT_EQ(pad->result(), "12345678900");
    press("btnBir");
    EXPECT_EQ(pad->result(), "12345678900");
    pad->setResult(QStringLiteral("1234567890"));
    press("btnBir");
    EXPECT_EQ(pad->result(), "1234567890");
    press("btnGeriAl");
    EXPECT_EQ(pad->result(), "123456789");
    // Deleting the last remaining character leaves "0" and never an empty entry; deleting once
    // more changes nothing.
    pad->setResult(QStringLiteral("5"));
    press("btnGeriAl");
    EXPECT_EQ(pad->result(), "0");
    press("btnGeriAl");
    EXPECT_EQ(pad->result(), "0");
    EXPECT_TRUE(pad->isVisible()); // no automatic confirmation
}

TEST(NumericPadTranslation, AppliedWhenCreated) {
    QTemporaryDir dir;
    QFile f(dir.filePath("lang.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[indt_frm]\nindt_frm.btnIptal.Caption=Kapat\nindt_frm.btnSil.Caption=Temizle\n");
    // Closing writes the buffered text to disk, so the pad finds the complete file when it reads
    // its captions.
    f.close();
    SetLanguageFolder(dir.path());
    Context ctx;
    // The folder has to be set before this line, since the captions are taken while the pad is
    // being created.
    Tindt_frm pad(ctx);
    // The folder and the loaded language file are shared by the whole program. Both are reset so
    // that later tests get the built-in captions; the pad already created keeps its translated
    // ones.
    SetLanguageFolder(QString());
    LanguageIni.reset();
    EXPECT_EQ(pad.findChild<QPushButton *>("btnIptal")->text(), "Kapat");
    EXPECT_EQ(pad.findChild<QPushButton *>("btnSil")->text(), "Temizle");
    // The file has no entry for this button, so it keeps its own caption.
    EXPECT_EQ(pad.findChild<QPushButton *>("btnBir")->text(), "1");
}

} // namespace
