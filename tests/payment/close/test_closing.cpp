// The closes row for row: every table a close writes, compared with the rows a close of that bill must
// leave; the refusals, which leave every table as it was; and all-or-nothing under injected failures.
#include "closing_fixture.h"

using namespace molvet;
using namespace molvet::test::closes;

namespace {

// The "table" row that each case with CloseStop::None expects: two empty text cells and zeros
// elsewhere. Refusals don't list "table", so there the row must be exactly what it was before the
// close.
const QString Freed = "|0|0|0||0|0|0|0|0|0";
const QString FreedKeepLines = "|0|0|0||0|0|4|0|0|0";
// The stock row of one Köfte sold to a walk-in without discount: quantity 1, price 320, amount
// 320, and 140 as the cost given in the bill's line. `<D>` is a placeholder that goes through
// row() before the comparison. Shared by several cases, so a change here changes what all of them
// demand.
const QString WalkInKöfte = "Satış|2001|Izgara Köfte|Ana Yemekler|MUTFAK|0|0|0|1|1|320|320|10|SALON|Günlük Müsteri|"
                            "Kasa|1|140|0|Ali Garson|0|1|<D>";
// Two Çay at 25 give the amount 50, while the cost 8 is the line's and is not multiplied by 2.
// With the Köfte's 320 this makes the 370 that most walk-in cases pay.
const QString WalkInÇay =
    "Satış|4001|Çay|İçecekler|BAR|0|0|0|2|2|25|50|20|SALON|Günlük Müsteri|Kasa|1|8|0|Ali Garson|0|1|<D>";

// One close with all it may leave behind. The entries below are positional aggregates, so the
// order of these members must stay as it is. A test enters the bill, then the payments, then runs
// setup, takes a snapshot of the tables, and only then runs close.
struct Case {
    // Serves both as the test's name and as the key AllOrNothing looks a case up by. It must be
    // unique even after punctuation and spaces have become underscores, because gtest refuses
    // duplicate parameter names.
    const char *name;
    // Lines, then optionally customer, discount and service. For "two types with discount and
    // service" the lines make 410, the discount takes 10 and the service of 10 % is reckoned on
    // the undiscounted 410, so 410 − 10 + 41 = 441 is due, which the payments 200 + 241 meet
    // exactly.
    Bill bill;
    Amounts paid; // the payment window's lines, entered before the close
    // Runs before the snapshot, so whatever it writes counts as the state before the close and
    // needs no expected row. Only what changes during the close itself has to appear in rows. An
    // empty function is skipped.
    std::function<void(ClosingTest &)> setup;
    // Receives the fixture rather than ready values, because the payment lines in t.entered exist
    // only once the test has entered them. closeTable weighs those lines against the bill,
    // closeOneTouch and closeQuick take just a payment type, and closeFree posts zero amounts: its
    // stock rows keep the price 320 but the amount is 0, while the audit row still records 370.
    std::function<CloseResult(ClosingTest &)> close;
    // None means the bill was closed; any other value is a refusal and also decides that ctx must
    // still name table 5. A refusal can still have rows of its own: when the register stays silent
    // on a split payment, the two rows sent to it remain, and no other table may differ.
    CloseStop stop;
    // Expected rows of the tables named; a table not named must be as before the close.
    std::map<QString, QStringList> rows;
    // Compared whole and in order, so an empty list demands that nothing was printed. The last
    // number equals the count of the bill's lines: 2 for the lunch, 1 for the recipe bill, whose
    // ingredients don't count. A zero payment leaves the middle part empty, as in "receipt::1".
    QStringList printed;
    // Questions and notices in the order they came, including those of a close that succeeds: a
    // credit within the limit still lists its question, and one over the limit lists the question
    // followed by the refusal.
    QStringList told;
    // For state outside the tables, such as the values handed to the register in ctx.kasa. It runs
    // last, after the result has been carried into ctx.
    std::function<void(ClosingTest &)> check = {};
};

// A register configured, its agent answering as told; the hand-off values left over from an earlier
// close, which this close must not carry.
void registerAnswering(ClosingTest &t, test::FakeFiscalAgent::Answer answer) {
    t.answerRegister(answer);
    // Written during setup, so the register's own configuration belongs to the snapshot. Its limit
    // lies far above the bills used here.
    t.sql().exec("INSERT INTO Q_Yazarkasa (KASA, \"limit\", kasaaktif) VALUES ('KASA-1', 100000, 1)");
    // Each leftover differs from what a correct close puts there (code 1, amount 370, bank index
    // 1, or blank and 0), so a value that was not overwritten or cleared shows up in the check.
    t.ctx.kasa = {QStringLiteral("12"), QStringLiteral("9"), 999, QStringLiteral("9")};
}

// Built on the first call and never changed afterwards, so references into it stay valid and an
// index means the same case to the test body, to the name generator and to caseNamed.
const QList<Case> &cases() {
    // A non-zero walk-in payment posts one accounts row, a named customer's payment a pair: the
    // customer's and SALON's. With 70 in cash and 300 on credit the cash pair reads 70|70 twice,
    // but the credit pair reads 300|0 for the customer and 300|300 for SALON, and just the 300
    // goes onto the used credit. The zero-amount case names no accounts, audit or cash, which
    // demands that none of these gets a row.
    static const QList<Case> all = {
        {"walk-in cash",
         Lunch,
         {{"NAKIT", 370}},
         {},
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::None,
         {{"accounts", {"SALON|SALON|Kasa|NAKIT|NAKIT|370|0|1|<D>|<T>|2|Ali Garson|SALON|0"}},
          {"journal", {"1|NAKIT|<D>|<T>|Ayşe Kasiyer|Ali Garson|SALON||370|0|0|0|0||SALON|5"}},
          {"audit", {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: NAKIT  370|0|1|SALON|5|<D>|<T>"}},
          {"cash", {"Ayşe Kasiyer|<D>|<T>|1.Adisyon|NAKIT|370|SALON|1|0"}},
          {"stock", {WalkInKöfte, WalkInÇay}},
          {"table", {Freed}}},
         {"receipt:NAKIT 370:2"},
         {}},
        {"two types with discount and service",
         Bill{{{"2001", 1, 320, "MUTFAK", 140}, {"1001", 1, 90, "MUTFAK", 25}}, "", 10, 0, 10},
         {{"NAKIT", 200}, {"KREDI KARTI", 241}},
         {},
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::None,
         {{"accounts",
           {"SALON|SALON|Kasa|NAKIT|NAKIT|200|0|1|<D>|<T>|2|Ali Garson|SALON|10",
            "SALON|SALON|Kasa|KREDI KARTI|KREDI KARTI|241|0|1|<D>|<T>|2|Ali Garson|SALON|10"}},
          // Service 410 / 100 × 10 and the discount land on the last posted type's row.
          {"journal",
           {"1|NAKIT|<D>|<T>|Ayşe Kasiyer|Ali Garson|SALON||200|0|0|0|0||SALON|5",
            "1|KREDI KARTI|<D>|<T>|Ayşe Kasiyer|Ali Garson|SALON||241|10|41|0|0||SALON|5"}},
          {"audit",
           {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: NAKIT  200|0|1|SALON|5|<D>|<T>",
            "HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: KREDI KARTI  241|0|1|SALON|5|<D>|<T>"}},
          {"cash",
           {"Ayşe Kasiyer|<D>|<T>|1.Adisyon|NAKIT|200|SALON|1|0",
            "Ayşe Kasiyer|<D>|<T>|1.Adisyon|KREDI KARTI|241|SALON|1|0"}},
          // Discount 10 of 410 is 2.44 %, rounded half up to 2 %: 320 − 6.4 and 90 − 1.8.
          {"stock",
           {"Satış|2001|Izgara Köfte|Ana Yemekler|MUTFAK|0|0|0|1|1|320|313.6|10|SALON|Günlük Müsteri|Kasa|1|140|0|"
            "Ali Garson|0|1|<D>",
            "Satış|1001|Mercimek Çorbası|Çorbalar|MUTFAK|0|0|0|1|1|90|88.2|10|SALON|Günlük Müsteri|Kasa|1|25|0|"
            "Ali Garson|0|1|<D>"}},
          {"table", {Freed}}},
         {"receipt:NAKIT 200KREDI KARTI 241:2"},
         {}},
        {"named customer on credit within the limit",
         NamedLunch,
         {{"NAKIT", 70}, {"KREDI", 300}},
         {},
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::None,
         {{"accounts",
           {"120.001|Deniz Yılmaz|Müşteri|NAKIT|NAKIT|70|70|1|<D>|<T>|2|Ali Garson|SALON|0",
            "SALON|SALON|Kasa|NAKIT|NAKIT|70|70|1|<D>|<T>|2|Ali Garson|SALON|0",
            "120.001|Deniz Yılmaz|Müşteri|KREDI|KREDI|300|0|1|<D>|<T>|2|Ali Garson|SALON|0",
            "SALON|SALON|Kasa|KREDI|KREDI|300|300|1|<D>|<T>|2|Ali Garson|SALON|0"}},
          {"journal",
           {"1|NAKIT|<D>|<T>|Ayşe Kasiyer|Ali Garson|Deniz Yılmaz|120.001|70|0|0|0|0||SALON|5",
            "1|KREDI|<D>|<T>|Ayşe Kasiyer|Ali Garson|Deniz Yılmaz|120.001|300|0|0|0|0||SALON|5"}},
          {"audit",
           {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: NAKIT  70|0|1|SALON|5|<D>|<T>",
            "HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: KREDI  300|0|1|SALON|5|<D>|<T>"}},
          {"cash",
           {"Ayşe Kasiyer|<D>|<T>|1.Adisyon|NAKIT|70|SALON|1|0", "Ayşe Kasiyer|<D>|<T>|1.Adisyon|KREDI|300|SALON|1|0"}},
          {"stock",
           {"Satış|2001|Izgara Köfte|Ana Yemekler|MUTFAK|0|0|0|1|1|320|320|10|120.001|Deniz Yılmaz|Müşteri|1|140|0|"
            "Ali Garson|0|1|<D>",
            "Satış|4001|Çay|İçecekler|BAR|0|0|0|2|2|25|50|20|120.001|Deniz Yılmaz|Müşteri|1|8|0|Ali Garson|0|1|<D>"}},
          {"table", {Freed}},
          {"customer", {"120.001|300|0"}}},
         {"receipt:NAKIT 70KREDI 300:2"},
         {closing::CreditQuestion.instruction}},
        {"named customer over the credit limit",
         NamedLunch,
         {{"NAKIT", 170}, {"KREDI", 200}},
         [](ClosingTest &t) { t.sql().exec("UPDATE Q_Customer SET usedkredi = 900 WHERE HESNO = '120.001'"); },
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::CreditLimit,
         {},
         {},
         {closing::CreditQuestion.instruction, closing::CreditLimit.instruction}},
        {"credit used up by another terminal while the question is asked",
         NamedLunch,
         {{"NAKIT", 70}, {"KREDI", 300}},
         [](ClosingTest &t) {
             // Setup only installs this; it runs inside the close, after the snapshot, while the
             // credit question is open. The 300 would have fitted when the question was put, but
             // 900 + 300 no longer does, so the case passes only if the limit is judged on the
             // credit as it stands after the answer.
             t.prompts.whileAsking = [&t] {
                 // Relative, so from 0 it leaves 900. That is the customer row the case expects:
                 // the refused close must neither undo the other terminal's 900 nor add its own
                 // 300.
                 t.sql().exec("UPDATE Q_Customer SET usedkredi = usedkredi + 900 WHERE HESNO = '120.001'");
             };
         },
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::CreditLimit,
         {{"customer", {"120.001|900|0"}}},
         {},
         {closing::CreditQuestion.instruction, closing::CreditLimit.instruction}},
        {"named customer says No to the credit",
         NamedLunch,
         {{"KREDI", 370}},
         [](ClosingTest &t) { t.prompts.yes = false; },
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::CreditDeclined,
         {},
         {},
         {closing::CreditQuestion.instruction}},
        {"walk-in on credit",
         Lunch,
         {{"NAKIT", 70}, {"KREDI", 300}},
         {},
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::WalkInCredit,
         {},
         {},
         {closing::WalkInCredit.instruction}},
        {"a cent short",
         Lunch,
         {{"NAKIT", 369.99}},
         {},
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::SumMismatch,
         {},
         {},
         {closing::SumMismatch.instruction}},
        {"complimentary walk-in",
         Lunch,
         {{"NAKIT", 370}}, // entered amounts play no part
         [](ClosingTest &t) { t.prompts.reason = "Doğum günü"; },
         [](ClosingTest &t) { return t.closing().closeFree(FreeCloseKind::Complimentary, Day); },
         CloseStop::None,
         {{"accounts", {"SALON|SALON|Kasa|IKRAM  Doğum günü|IKRAM|0|0|1|<D>|<T>|2|Ali Garson|SALON|0"}},
          {"journal", {"1|IKRAM|<D>|<T>|Ayşe Kasiyer|Ali Garson|||0|0|0|0|0|0|SALON|5"}},
          {"audit", {"IKRAMSALON|P.O.S.: SALON MasaNo:5|Toplam:370|0|1|SALON|5|<D>|<T>"}},
          {"stock",
           {"IKRAM|2001|Izgara Köfte|Ana Yemekler|MUTFAK|0|0|0|1|1|320|0|10|SALON|Günlük Müsteri|Kasa|1|140|0|"
            "IKRAMDoğum günü|0|1|<D>",
            "IKRAM|4001|Çay|İçecekler|BAR|0|0|0|2|2|25|0|20|SALON|Günlük Müsteri|Kasa|1|8|0|IKRAMDoğum günü|0|1|<D>"}},
          {"table", {Freed}}},
         {"receipt:IKRAM:2", "footer:IKRAM:2"},
         {}},
        {"unpaid, named customer within the allowance",
         NamedLunch,
         {},
         [](ClosingTest &t) { t.sql().exec("UPDATE Q_Customer SET garson_maxodenmez = 500 WHERE HESNO = '120.001'"); },
         [](ClosingTest &t) { return t.closing().closeFree(FreeCloseKind::Unpaid, Day); },
         CloseStop::None,
         {{"accounts",
           {"120.001|Deniz Yılmaz|Müşteri|ODENMEZ  |ODENMEZ|0|0|1|<D>|<T>|2|Ali Garson|SALON|0",
            "SALON|SALON|Kasa|ODENMEZ|ODENMEZ|0|0|1|<D>|<T>|2|Ali Garson|SALON|0"}},
          {"journal", {"1|ODENMEZ|<D>|<T>|Ayşe Kasiyer|Ali Garson|Deniz Yılmaz||0|0|0|0|0|0|SALON|5"}},
          {"audit", {"ODENMEZSALON|P.O.S.: SALON MasaNo:5|Toplam:370|0|1|SALON|5|<D>|<T>"}},
          {"stock",
           {"ODENMEZ|2001|Izgara Köfte|Ana Yemekler|MUTFAK|0|0|0|1|1|320|0|10|120.001|Deniz Yılmaz|Müşteri|1|140|0|"
            "ODENMEZ|0|1|<D>",
            "ODENMEZ|4001|Çay|İçecekler|BAR|0|0|0|2|2|25|0|20|120.001|Deniz Yılmaz|Müşteri|1|8|0|ODENMEZ|0|1|<D>"}},
          {"table", {Freed}},
          {"customer", {"120.001|0|370"}}},
         {"receipt:ODENMEZ:2", "footer:ODENMEZ:2"},
         {}},
        {"unpaid, named customer over the allowance",
         NamedLunch,
         {},
         [](ClosingTest &t) { t.sql().exec("UPDATE Q_Customer SET garson_maxodenmez = 300 WHERE HESNO = '120.001'"); },
         [](ClosingTest &t) { return t.closing().closeFree(FreeCloseKind::Unpaid, Day); },
         CloseStop::Allowance,
         {},
         {},
         {closing::AllowanceExceeded.instruction}},
        {"complimentary refused by the code dialog",
         Lunch,
         {},
         [](ClosingTest &t) { t.prompts.right = false; },
         [](ClosingTest &t) { return t.closing().closeFree(FreeCloseKind::Complimentary, Day); },
         CloseStop::Approval,
         {},
         {},
         {closing::FreeCloseCancelled.instruction}},
        {"three-ingredient recipe",
         Bill{{{"2001", 2, 320, "MUTFAK", 280}}},
         {{"NAKIT", 640}},
         [](ClosingTest &t) {
             // Entered as Kıyma, Soğan, Ekmek but expected as Ekmek, Kıyma, Soğan, so the case
             // tells sorting by name from insertion order. The 1000 and the 1 come back in the
             // ingredient rows next to the units KG and AD.
             t.sql().exec("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, BIRIMAGR) VALUES ('9001', 'Kıyma', 'Hammadde', 1000), "
                          "('9002', 'Soğan', 'Hammadde', 1000), ('9003', 'Ekmek', 'Hammadde', 1)");
             // For the two portions sold, Kıyma posts 0.15 × 2 = 0.3 for 60 × 2 = 120 and Soğan
             // 0.05 × 2 = 0.1 for 2 × 2 = 4. Ekmek has no Tutar: the NULL must count as 0 and must
             // not keep its row of quantity 2 from being written.
             t.sql().exec("INSERT INTO Q_ITEMS_DETAY (ReceteKodu, StokKodu, StokAdi, Miktar, Tutar, AMBMIKTAR) VALUES "
                          "('2001', '9001', 'Kıyma', 0.15, 60, 'KG'), ('2001', '9002', 'Soğan', 0.05, 2, 'KG'), "
                          "('2001', '9003', 'Ekmek', 1, NULL, 'AD')");
         },
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::None,
         {{"accounts", {"SALON|SALON|Kasa|NAKIT|NAKIT|640|0|1|<D>|<T>|2|Ali Garson|SALON|0"}},
          {"journal", {"1|NAKIT|<D>|<T>|Ayşe Kasiyer|Ali Garson|SALON||640|0|0|0|0||SALON|5"}},
          {"audit", {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: NAKIT  640|0|1|SALON|5|<D>|<T>"}},
          {"cash", {"Ayşe Kasiyer|<D>|<T>|1.Adisyon|NAKIT|640|SALON|1|0"}},
          // The sale row, then the ingredients by name: quantity and amount per portion times 2.
          {"stock",
           {"Satış|2001|Izgara Köfte|Ana Yemekler|MUTFAK|0|0|0|2|2|320|640|10|SALON|Günlük Müsteri|Kasa|1|280|0|"
            "Ali Garson|0|1|<D>",
            "Satış|9003|Ekmek|Hammadde|MUTFAK|AD|1|1|2|2|0|0|0|SALON|Günlük Müsteri|Kasa|0|0|0||0|1|<D>",
            "Satış|9001|Kıyma|Hammadde|MUTFAK|KG|1000|0.15|2|0.3|60|120|0|SALON|Günlük Müsteri|Kasa|0|60|0||0|1|<D>",
            "Satış|9002|Soğan|Hammadde|MUTFAK|KG|1000|0.05|2|0.1|2|4|0|SALON|Günlük Müsteri|Kasa|0|2|0||0|1|<D>"}},
          {"table", {Freed}}},
         {"receipt:NAKIT 640:1"},
         {}},
        {"one-touch cash with service",
         Bill{{{"2001", 1, 320, "MUTFAK", 140}, {"4001", 2, 25, "BAR", 8}}, "", 0, 0, 10},
         {},
         {},
         [](ClosingTest &t) { return t.closing().closeOneTouch("NAKIT"); },
         CloseStop::None,
         {{"cash", {"Ayşe Kasiyer|<D>|<T>|1.Adisyon|NAKIT|407|SALON|1|0"}},
          {"accounts", {"SALON|SALON|Kasa|Pos Ödeme|NAKIT|407|0|1|<D>|<T>|2|Ali Garson|SALON|0"}},
          {"audit", {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam:407|0|1|SALON|5|<D>|<T>"}},
          {"stock", {WalkInKöfte, WalkInÇay}},
          // The placeholder becomes the journal row: covers 2, service 370 / 100 × 10.
          {"journal", {"1|NAKIT|<D>|<T>|Ayşe Kasiyer|Ali Garson|||407|0|37|2|0|0|SALON|5"}},
          {"table", {Freed}}},
         {"receipt:NAKIT:2"},
         {}},
        {"quick close of a named customer with discount",
         Bill{{{"2001", 1, 320, "MUTFAK", 140}, {"4001", 2, 25, "BAR", 8}}, "Deniz Yılmaz", 18.5, 5},
         {},
         {},
         [](ClosingTest &t) { return t.closing().closeQuick("KREDI KARTI"); },
         CloseStop::None,
         {{"cash", {"Ayşe Kasiyer|<D>|<T>|1.Adisyon|KREDI KARTI|351.5|SALON|1|0"}},
          {"accounts",
           {"120.001|Deniz Yılmaz|Müşteri|Pos Ödeme|KREDI KARTI|351.5|351.5|1|<D>|<T>|2|Ali Garson|SALON|18.5",
            "SALON|SALON|Kasa|Pos Ödeme|KREDI KARTI|351.5|351.5|1|<D>|<T>|2|Ali Garson|SALON|18.5"}},
          {"audit", {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam:351,5|0|1|SALON|5|<D>|<T>"}},
          // 18.5 of 370 is 5 %: 320 − 16 and 50 − 2.5; Vade carries −5.
          {"stock",
           {"Satış|2001|Izgara Köfte|Ana Yemekler|MUTFAK|0|0|0|1|1|320|304|10|120.001|Deniz Yılmaz|Müşteri|1|140|-5|"
            "Ali Garson|0|1|<D>",
            "Satış|4001|Çay|İçecekler|BAR|0|0|0|2|2|25|47.5|20|120.001|Deniz Yılmaz|Müşteri|1|8|-5|Ali Garson|0|1|"
            "<D>"}},
          {"journal", {"1|KREDI KARTI|<D>|<T>|Ayşe Kasiyer|Ali Garson|Deniz Yılmaz||351.5|18.5|0|2|0|0|SALON|5"}},
          {"table", {Freed}}},
         {"receipt:KREDI KARTI:2", "footer:KREDI KARTI:2"},
         {}},
        {"a zero-amount bill keeps one journal row",
         Bill{{{"4001", 1, 0, "BAR", 0}}},
         {{"NAKIT", 0}},
         {},
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::None,
         {{"journal", {"1|NAKIT|<D>|<T>|Ayşe Kasiyer|Ali Garson|SALON||0|0|0|0|0||SALON|5"}},
          {"stock",
           {"Satış|4001|Çay|İçecekler|BAR|0|0|0|1|1|0|0|20|SALON|Günlük Müsteri|Kasa|1|0|0|Ali Garson|0|1|<D>"}},
          {"table", {Freed}}},
         {"receipt::1"},
         {}},
        {"a table note in place of a customer closes as a walk-in",
         Bill{{{"2001", 1, 320, "MUTFAK", 140}, {"4001", 2, 25, "BAR", 8}}, "Pencere kenarı"},
         {{"NAKIT", 370}},
         {},
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::None,
         {{"accounts", {"SALON|SALON|Kasa|NAKIT|NAKIT|370|0|1|<D>|<T>|2|Ali Garson|SALON|0"}},
          {"journal", {"1|NAKIT|<D>|<T>|Ayşe Kasiyer|Ali Garson|SALON||370|0|0|0|0||SALON|5"}},
          {"audit", {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: NAKIT  370|0|1|SALON|5|<D>|<T>"}},
          {"cash", {"Ayşe Kasiyer|<D>|<T>|1.Adisyon|NAKIT|370|SALON|1|0"}},
          {"stock", {WalkInKöfte, WalkInÇay}},
          {"table", {Freed}}},
         {"receipt:NAKIT 370:2"},
         {closing::CustomerCardMissing.instruction}},
        {"quick close of a recipe with waste",
         Bill{{{"2001", 1, 320, "MUTFAK", 140}}},
         {},
         [](ClosingTest &t) {
             // The group and the 1000 that the ingredient and waste rows must show are entered
             // only here; the recipe lines below don't carry them.
             t.sql().exec("INSERT INTO Q_ITEMS (KODU, ADI, GRUP, BIRIMAGR) VALUES ('9001', 'Kıyma', 'Hammadde', 1000), "
                          "('9002', 'Soğan', 'Hammadde', 1000)");
             // With one portion sold the figures post as entered. Kıyma's waste of 0.02 for 8
             // becomes a separate "Zayi" row, and its ingredient row stays at 0.15 for 60 rather
             // than growing to 0.17 for 68.
             t.sql().exec(
                 "INSERT INTO Q_ITEMS_DETAY (ReceteKodu, StokKodu, StokAdi, Miktar, Tutar, AMBMIKTAR, firemik, "
                 "firetut) VALUES ('2001', '9001', 'Kıyma', 0.15, 60, 'KG', 0.02, 8), "
                 "('2001', '9002', 'Soğan', 0.05, 2, 'KG', 0, 0)");
         },
         [](ClosingTest &t) { return t.closing().closeQuick("NAKIT"); },
         CloseStop::None,
         {{"cash", {"Ayşe Kasiyer|<D>|<T>|1.Adisyon|NAKIT|320|SALON|1|0"}},
          {"accounts", {"SALON|SALON|Kasa|Pos Ödeme|NAKIT|320|0|1|<D>|<T>|2|Ali Garson|SALON|0"}},
          {"audit", {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam:320|0|1|SALON|5|<D>|<T>"}},
          // A waste row follows the ingredient whose firemik is above 0, none the other.
          {"stock",
           {"Satış|2001|Izgara Köfte|Ana Yemekler|MUTFAK|0|0|0|1|1|320|320|10|SALON|Günlük Müsteri|Kasa|1|140|0|"
            "Ali Garson|0|1|<D>",
            "Satış|9001|Kıyma|Hammadde|MUTFAK|KG|1000|0.15|1|0.15|60|60|0|SALON|Günlük Müsteri|Kasa|0|60|0||0|1|<D>",
            "Zayi|9001|Kıyma|Hammadde|MUTFAK|KG|1000|0.02|0.02|0.02|8|8|0|SALON|Günlük Müsteri|Kasa|0|8|0||0|1|<D>",
            "Satış|9002|Soğan|Hammadde|MUTFAK|KG|1000|0.05|1|0.05|2|2|0|SALON|Günlük Müsteri|Kasa|0|2|0||0|1|<D>"}},
          {"journal", {"1|NAKIT|<D>|<T>|Ayşe Kasiyer|Ali Garson|||320|0|0|2|0|0|SALON|5"}},
          {"table", {Freed}}},
         {"receipt:NAKIT:1", "footer:NAKIT:1"},
         {}},
        {"register approves a split payment",
         Lunch,
         {{"NAKIT", 200}, {"KREDI KARTI", 170}},
         [](ClosingTest &t) { registerAnswering(t, test::FakeFiscalAgent::Answer::Approve); },
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::None,
         {{"accounts",
           {"SALON|SALON|Kasa|NAKIT|NAKIT|200|0|1|<D>|<T9>|2|Ali Garson|SALON|0",
            "SALON|SALON|Kasa|KREDI KARTI|KREDI KARTI|170|0|1|<D>|<T9>|2|Ali Garson|SALON|0"}},
          {"journal",
           {"1|NAKIT|<D>|<T9>|Ayşe Kasiyer|Ali Garson|SALON||200|0|0|0|0||SALON|5",
            "1|KREDI KARTI|<D>|<T9>|Ayşe Kasiyer|Ali Garson|SALON||170|0|0|0|0||SALON|5"}},
          {"audit",
           {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: NAKIT  200|0|1|SALON|5|<D>|<T9>",
            "HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: KREDI KARTI  170|0|1|SALON|5|<D>|<T9>"}},
          {"cash",
           {"Ayşe Kasiyer|<D>|<T9>|1.Adisyon|NAKIT|200|SALON|1|0",
            "Ayşe Kasiyer|<D>|<T9>|1.Adisyon|KREDI KARTI|170|SALON|1|0"}},
          {"stock", {WalkInKöfte, WalkInÇay}},
          {"table", {Freed}},
          // Two payments go to the register as rows, with the types' register codes and bank indexes.
          {"register", {"1|200|1|1", "1|170|2|2"}}},
         {"receipt:NAKIT 200KREDI KARTI 170:2"},
         {},
         [](ClosingTest &t) {
             // Exactly one wait, which is why this case's rows carry `<T9>` where closes without a
             // register carry `<T>`: they are stamped with the time after the register answered,
             // not the time the close began.
             EXPECT_EQ(t.agent->waits(), QList<qint64>{9000});
             // A split payment travels as register rows, so the fields meant for a single payment
             // must end up blank and 0 instead of keeping the 12 and 999 from setup.
             EXPECT_EQ(t.ctx.kasa.paymentCode, QString()); // nothing carried from the earlier close
             EXPECT_EQ(t.ctx.kasa.amount, 0);
         }},
        {"register approves a single payment",
         Lunch,
         {{"NAKIT", 370}},
         [](ClosingTest &t) { registerAnswering(t, test::FakeFiscalAgent::Answer::Approve); },
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::None,
         {{"accounts", {"SALON|SALON|Kasa|NAKIT|NAKIT|370|0|1|<D>|<T9>|2|Ali Garson|SALON|0"}},
          {"journal", {"1|NAKIT|<D>|<T9>|Ayşe Kasiyer|Ali Garson|SALON||370|0|0|0|0||SALON|5"}},
          {"audit", {"HESAP ODEME|P.O.S.: SALON MasaNo:5|Toplam: NAKIT  370|0|1|SALON|5|<D>|<T9>"}},
          {"cash", {"Ayşe Kasiyer|<D>|<T9>|1.Adisyon|NAKIT|370|SALON|1|0"}},
          {"stock", {WalkInKöfte, WalkInÇay}},
          {"table", {Freed}}},
         {"receipt:NAKIT 370:2"},
         {},
         [](ClosingTest &t) {
             // A single payment goes the other way round: it is handed over in ctx.kasa, and
             // because this case names no "register" rows, that table must stay unchanged. The
             // code and bank index are the same 1 and 1 that the cash row of the split payment
             // carries.
             EXPECT_EQ(t.ctx.kasa.paymentCode, QStringLiteral("1"));
             EXPECT_EQ(t.ctx.kasa.amount, 370);
             EXPECT_EQ(t.ctx.kasa.bankIndex, QStringLiteral("1"));
         }},
        {"register silent",
         Lunch,
         {{"NAKIT", 200}, {"KREDI KARTI", 170}},
         [](ClosingTest &t) { registerAnswering(t, test::FakeFiscalAgent::Answer::Silent); },
         [](ClosingTest &t) { return t.closing().closeTable(t.entered, Day); },
         CloseStop::Register,
         {{"register", {"1|200|1|1", "1|170|2|2"}}},
         {},
         {QStringLiteral("KASA YAZDIRMA HATASI ")}},
        {"register silent on a quick close",
         Lunch,
         {},
         [](ClosingTest &t) { registerAnswering(t, test::FakeFiscalAgent::Answer::Silent); },
         [](ClosingTest &t) { return t.closing().closeQuick("NAKIT"); },
         CloseStop::Register,
         {},
         {},
         {QStringLiteral("KASA YAZDIRMA HATASI ")}},
    };
    return all;
}

// The longest reason the reason window lets through fits every column it lands in.
TEST_F(ClosingTest, TheLongestReasonFitsItsColumns) {
    // A named customer is needed because the reason is read back from the customer's own accounts
    // row, which a walk-in close doesn't write.
    bill(NamedLunch);
    // Ş is one QChar but two bytes in UTF-8, so a column measured in bytes would be found too
    // short where plain letters would still fit.
    prompts.reason = QString(closing::ReasonMaxLength, QChar(u'Ş'));
    // With −1 the 370 goes through, whereas an allowance of 300 refuses it in the cases above;
    // without this the close could stop before any reason is written.
    sql().exec("UPDATE Q_Customer SET garson_maxodenmez = -1 WHERE HESNO = '120.001'");
    ASSERT_TRUE(closing().closeFree(FreeCloseKind::Unpaid, Day).closed());
    // Comparing the full text catches a silently shortened value. This column needs room for the
    // reason plus 9 characters, the type and two spaces; the stock column below joins them without
    // spaces and needs 7 more than the reason.
    EXPECT_EQ(sql().scalar("SELECT Detay FROM Q_Customer_details WHERE HESNO = '120.001'").toString(),
              "ODENMEZ  " + prompts.reason);
    EXPECT_EQ(sql().scalar("SELECT ack FROM Q_Items_mov WHERE StokKodu = '2001'").toString(),
              "ODENMEZ" + prompts.reason);
}

// A close repeated for a bill already closed (another terminal, a second touch) posts nothing.
TEST_F(ClosingTest, ABillIsClosedOnce) {
    bill(Lunch);
    // Kept so that the second attempt offers the very same payment lines, as a repeated touch
    // would.
    const QList<PaymentLine> lines = pay({{"NAKIT", 370}});
    ASSERT_TRUE(closing().closeTable(lines, Day).closed());
    const auto after = dumpAll();
    // Set before each attempt, so that all of them aim at the same table whatever the one before
    // left in ctx.
    ctx.masano = "5";
    EXPECT_EQ(closing().closeTable(lines, Day).stop, CloseStop::SumMismatch); // the table is free: 0 due
    ctx.masano = "5";
    // No amounts are passed here, so there is no sum to disagree with and the empty table itself
    // is the reason for the refusal.
    EXPECT_EQ(closing().closeQuick("NAKIT").stop, CloseStop::NotPayable);
    ctx.masano = "5";
    EXPECT_EQ(closing().closeFree(FreeCloseKind::Complimentary, Day).stop, CloseStop::NotPayable);
    // One comparison covers all three attempts; a row added by any of them would show.
    EXPECT_EQ(dumpAll(), after);
}

struct CloseCase : ClosingTest, ::testing::WithParamInterface<int> {};

// Uses EXPECT throughout, so a wrong stop code doesn't hide which tables differ. The order of the
// first steps matters: bill, payments and setup all write, and must be finished before the
// snapshot.
TEST_P(CloseCase, WritesItsRows) {
    const Case &c = cases()[GetParam()];
    bill(c.bill);
    // Without payments, entered stays as the fixture made it; the free, one-touch and quick closes
    // don't use it.
    if (!c.paid.empty())
        entered = pay(c.paid);
    if (c.setup)
        c.setup(*this);
    const auto before = dumpAll();
    const CloseResult result = c.close(*this);
    // Carries the result into ctx before the checks below read ctx.masano and, for the register
    // cases, ctx.kasa.
    keepClose(ctx, result);
    EXPECT_EQ(result.stop, c.stop);
    // Walks through the tables dumped, not those the case names, so a write to a table nobody
    // expected fails too. Keys in rows have to be names that dumpAll uses, since only those are
    // looked up.
    for (const auto &[name, rows] : dumpAll()) {
        SCOPED_TRACE(name.toStdString());
        const auto expected = c.rows.find(name);
        if (expected == c.rows.end()) {
            EXPECT_EQ(rows, before.at(name));
            continue;
        }
        QStringList want;
        for (const QString &r : expected->second)
            want << row(r);
        // The expected rows are the table's complete dump in its order, not an addition to the
        // snapshot: a missing, doubled or swapped row fails.
        EXPECT_EQ(rows, want);
    }
    EXPECT_EQ(prints.printed, c.printed);
    EXPECT_EQ(prompts.told, c.told);
    // A finished close lets go of the table, while a refused one must leave the cashier on table 5
    // to try again.
    EXPECT_EQ(ctx.masano, c.stop == CloseStop::None ? QString() : QStringLiteral("5"));
    if (c.check)
        c.check(*this);
}

// The range excludes its end, so the indexes are exactly those of the list and a case added there
// runs without a change here.
INSTANTIATE_TEST_SUITE_P(Closes, CloseCase, ::testing::Range(0, int(cases().size())),
                         [](const ::testing::TestParamInfo<int> &param) {
                             QString name = QString::fromUtf8(cases()[param.param].name);
                             // gtest accepts only ASCII letters, digits and underscores in these
                             // names. isLetterOrNumber alone would let Turkish letters through,
                             // hence the test for codes above 127. "walk-in cash" becomes
                             // walk_in_cash.
                             for (QChar &ch : name)
                                 if (!ch.isLetterOrNumber() || ch.unicode() > 127)
                                     ch = '_';
                             return name.toStdString();
                         });
const Case &caseNamed(const char *name) {
    for (const Case &c : cases())
        if (QLatin1String(c.name) == QLatin1String(name))
            return c;
    // A case renamed in the list but not in the values below makes its test fail here instead of
    // quietly dropping out.
    throw std::logic_error(name);
}

// Takes names of cases rather than indexes, so the selection survives a reordering of the list.
// Only cases that end in CloseStop::None fit, because the test runs until the close succeeds.
struct AllOrNothing : ClosingTest, ::testing::WithParamInterface<const char *> {};

// A close interrupted at each of its writes in turn leaves every table as it was; once no write
// fails, the close posts exactly once.
TEST_P(AllOrNothing, EachWriteFailingInTurnLeavesEveryTable) {
    const Case &c = caseNamed(GetParam());
    bill(c.bill);
    if (!c.paid.empty())
        entered = pay(c.paid);
    if (c.setup)
        c.setup(*this);
    // Comes after the bill, the payments and setup, so their writes are not the ones made to fail,
    // and before the snapshot, so that anything it adds is part of the state compared.
    injectFaults(sql());
    const auto before = dumpAll();
    int failures = 0;
    CloseResult result;
    // No fixed end: the number of writes differs per close, and the loop leaves by the break once
    // `at` lies beyond the last of them. The bound of 500 keeps a close that fails every time from
    // looping forever.
    for (int at = 1;; ++at) {
        ASSERT_LT(at, 500) << "the close never got through";
        SCOPED_TRACE(at);
        // Restarts the count for each attempt. With at = 3 the first two writes succeed and the
        // third fails, so two writes have to be taken back.
        sql().exec("UPDATE fault SET n = 0, at = ?", {at});
        ctx.masano = "5";
        try {
            // Repeats the whole close on the same bill and payments, which works only because the
            // failed attempt before it left nothing behind. Setup is not run again.
            result = c.close(*this);
        } catch (const DbError &) {
            // Only a database error counts as an injected failure. A refusal comes back as a
            // result, ends the loop and is caught by the check for None; any other exception fails
            // the test.
            ++failures;
            EXPECT_EQ(dumpAll(), before);
            continue;
        }
        break;
    }
    // Guards against an empty success: if no fault were ever raised, the first attempt would go
    // through and the comparison inside the handler would never have run.
    EXPECT_GT(failures, 10);
    ASSERT_EQ(result.stop, CloseStop::None);
    // The exact rows prove a single posting: a cash row left by one of the failed attempts would
    // stand here next to the final one.
    for (const auto &[name, rows] : c.rows) {
        SCOPED_TRACE(name.toStdString());
        QStringList want;
        for (const QString &r : rows)
            want << row(r);
        EXPECT_EQ(dump(name), want);
    }
}

INSTANTIATE_TEST_SUITE_P(Closes, AllOrNothing,
                         ::testing::Values("named customer on credit within the limit", "complimentary walk-in",
                                           "unpaid, named customer within the allowance", "one-touch cash with service",
                                           "quick close of a named customer with discount"),
                         [](const ::testing::TestParamInfo<const char *> &param) {
                             std::string name = param.param;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold. Each character is replaced by itself,
                             // so the comma and space in "unpaid, named" become two underscores.
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
