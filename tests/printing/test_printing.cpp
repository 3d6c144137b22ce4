// The text blocks of the print-outs. Every expected line is written out as the printer gets it.
#include "printing/amounts.h"
#include "printing/blocks.h"
#include "printing/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace molvet;
using namespace molvet::printing;

namespace {

// Spells out long runs of blanks in expected lines, where a literal would be hard to count.
QString blanks(int n) {
    return QString(n, u' ');
}

} // namespace

TEST(TransliterateTurkish, FoldsExactlyTheTurkishLetters) {
    // Each case is the input and its folded form. Text without Turkish letters, such as the
    // "Izgara Kofte" line, and the empty string must come back unchanged.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("ÇÖÜĞİŞçöüğış"), QStringLiteral("COUGIScougis")},
        {QStringLiteral("Açığa Dönüş Şİ"), QStringLiteral("Aciga Donus SI")},
        {QStringLiteral("çğöşİ"), QStringLiteral("cgosI")},
        {QStringLiteral("Izgara Kofte 2x 12,50"), QStringLiteral("Izgara Kofte 2x 12,50")},
        // other accented letters, a decomposed Ç and control bytes stay as they are
        {QStringLiteral("âîûéÄ€") + QStringLiteral("C\u0327") + QStringLiteral("\x1B!\n"),
         QStringLiteral("âîûéÄ€") + QStringLiteral("C\u0327") + QStringLiteral("\x1B!\n")},
        {QString(), QString()},
    };
    for (const auto &[text, folded] : cases)
        EXPECT_EQ(TransliterateTurkish(text), folded) << text.toStdString();
}

TEST(PrintTexts, RuleLineAndHyphenTitles) {
    // 47 columns is the width that the titles below are filled up to.
    EXPECT_EQ(RuleLine, QString(47, u'-'));
    const struct {
        QString title;
        // The number of hyphens before the title; -1 centres it. " A D i S Y O N " has 15
        // characters, so 15 on the left leaves 17 on the right, where centring would give 16 and
        // 16.
        int left;
        // "AB" leaves 45 hyphens, 22 on the left and 23 on the right. The title of 48 characters
        // is wider than the line and comes back whole, without hyphens.
        QString line;
    } cases[] = {
        {QStringLiteral("  S I P A R I S  "), -1, QStringLiteral("---------------  S I P A R I S  ---------------")},
        {QStringLiteral(" I A D E / C A N C E L "), -1,
         QStringLiteral("------------ I A D E / C A N C E L ------------")},
        {QStringLiteral(" H E S A P  BO L M E "), -1,
         QStringLiteral("------------- H E S A P  BO L M E -------------")},
        {QStringLiteral("  M A R S L A N D I  "), 12,
         QStringLiteral("------------  M A R S L A N D I  --------------")},
        {QStringLiteral(" A D i S Y O N "), 15, QStringLiteral("--------------- A D i S Y O N -----------------")},
        {QStringLiteral("AB"), -1, QStringLiteral("----------------------AB-----------------------")},
        {QString(48, u'x'), -1, QString(48, u'x')},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(hyphenTitle(c.title, c.left), c.line) << c.title.toStdString();
        // The length is checked separately, so a miscounted literal in the table shows up too. The
        // template argument is needed because 47 is an int and size() a qsizetype.
        EXPECT_EQ(hyphenTitle(c.title, c.left).size(), std::max<qsizetype>(47, c.title.size()));
    }
}

TEST(PrintTexts, FoldsEveryTurkishLetterAndNothingElse) {
    // One letter per case, so a failure names the letter that was not folded; the last case mixes
    // several in running text.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Ç"), QStringLiteral("C")},
        {QStringLiteral("Ö"), QStringLiteral("O")},
        {QStringLiteral("Ü"), QStringLiteral("U")},
        {QStringLiteral("Ğ"), QStringLiteral("G")},
        {QStringLiteral("İ"), QStringLiteral("I")},
        {QStringLiteral("Ş"), QStringLiteral("S")},
        {QStringLiteral("ç"), QStringLiteral("c")},
        {QStringLiteral("ö"), QStringLiteral("o")},
        {QStringLiteral("ü"), QStringLiteral("u")},
        {QStringLiteral("ğ"), QStringLiteral("g")},
        {QStringLiteral("ı"), QStringLiteral("i")},
        {QStringLiteral("ş"), QStringLiteral("s")},
        // the dotless capital and the dotted small letter are plain ASCII already
        {QStringLiteral("Ii"), QStringLiteral("Ii")},
        {QStringLiteral("Şiş Köfte İçli, Ağır Ünlü"), QStringLiteral("Sis Kofte Icli, Agir Unlu")},
    };
    for (const auto &[text, folded] : cases)
        EXPECT_EQ(fold(text), folded) << text.toStdString();
}

TEST(PrintTexts, CentresPadsAndAligns) {
    // The calls run while the table is built, so the loop only compares. Centring puts half of the
    // fill, rounded down, on the left: "ABC" in 8 has 5 to fill, 2 before and 3 after. padded and
    // rightAligned never shorten a text, while cutPadded first cuts to its second argument and
    // then fills to its third. columnHeader fills the first heading to its width, adds a blank and
    // right-aligns the second: 8 characters in 35 give 27 + 1 = 28 blanks.
    const struct {
        QString got;
        QString expected;
    } cases[] = {
        // the odd fill character goes right
        {centred(QStringLiteral("AB"), 5, u'-'), QStringLiteral("-AB--")},
        {centred(QStringLiteral("ABC"), 4), QStringLiteral("ABC ")},
        {centred(QStringLiteral("ABC"), 8, u'*'), QStringLiteral("**ABC***")},
        {centred(QStringLiteral("AB"), 6, u'-'), QStringLiteral("--AB--")},
        {centred(QString(), 3, u'-'), QStringLiteral("---")},
        // as wide as the width or wider: as it is
        {centred(QStringLiteral("ABCD"), 4), QStringLiteral("ABCD")},
        {centred(QStringLiteral("ABCDE"), 4), QStringLiteral("ABCDE")},
        {padded(QStringLiteral("AB"), 5), QStringLiteral("AB   ")},
        {padded(QStringLiteral("ABCDEF"), 5), QStringLiteral("ABCDEF")},
        {cutPadded(QStringLiteral("ABCDEF"), 4, 5), QStringLiteral("ABCD ")},
        {cutPadded(QStringLiteral("AB"), 4, 5, u'.'), QStringLiteral("AB...")},
        {rightAligned(QStringLiteral("7,50"), 6), QStringLiteral("  7,50")},
        {rightAligned(QStringLiteral("1.234,50"), 6), QStringLiteral("1.234,50")},
        {rule(5), QStringLiteral("-----")},
        {columnHeader(QStringLiteral("URUN ADI"), 35, QStringLiteral("ADET"), 4),
         QStringLiteral("URUN ADI") + blanks(28) + QStringLiteral("ADET")},
        // a heading wider than its column is printed whole
        {columnHeader(QStringLiteral("URUN ADI          ADET"), 35, QStringLiteral("TUTAR"), 4),
         QStringLiteral("URUN ADI          ADET") + blanks(14) + QStringLiteral("TUTAR")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(PrintTexts, PlusLinesCutTheFoldedTextIntoPieces) {
    // The text is folded first and then cut by count, not at words: "Cok acili" has 9 characters
    // and gives pieces of 4, 4 and 1. The blank at the end of the first piece stays, and the "+ "
    // is not counted in the width.
    EXPECT_EQ(plusLines(QStringLiteral("Çok acılı"), 4),
              (QStringList{QStringLiteral("+ Cok "), QStringLiteral("+ acil"), QStringLiteral("+ i")}));
    // A text that fits exactly gives one piece, with no empty one after it.
    EXPECT_EQ(plusLines(QStringLiteral("Acili"), 5), QStringList{QStringLiteral("+ Acili")});
    // An empty text gives no line at all, not a lone "+ ".
    EXPECT_TRUE(plusLines(QString(), 5).isEmpty());
}

TEST(PrintNumbers, Formats) {
    using F = NumberFormat;
    // Grouped2 and Fixed2 keep two decimals, and only the Grouped formats put dots between
    // thousands. GroupedUpTo2 rounds to two decimals and then drops trailing zeros with the comma,
    // so 0.999 becomes 1,00 and prints as "1". General neither groups nor pads.
    const struct {
        double value;
        F format;
        QString text;
    } cases[] = {
        {1234.5, F::Grouped2, QStringLiteral("1.234,50")},
        {0, F::Grouped2, QStringLiteral("0,00")},
        {1234567.891, F::Grouped2, QStringLiteral("1.234.567,89")},
        {-12.3, F::Grouped2, QStringLiteral("-12,30")},
        {1234.5, F::GroupedUpTo2, QStringLiteral("1.234,5")},
        {1234, F::GroupedUpTo2, QStringLiteral("1.234")},
        {1234567.891, F::GroupedUpTo2, QStringLiteral("1.234.567,89")},
        {2.1, F::GroupedUpTo2, QStringLiteral("2,1")},
        {0.999, F::GroupedUpTo2, QStringLiteral("1")},
        {0, F::GroupedUpTo2, QStringLiteral("0")},
        {1234.5, F::Fixed2, QStringLiteral("1234,50")},
        {10, F::Fixed2, QStringLiteral("10,00")},
        {100, F::General, QStringLiteral("100")},
        {12.5, F::General, QStringLiteral("12,5")},
        {1234.5, F::General, QStringLiteral("1234,5")},
        {0.1, F::General, QStringLiteral("0,1")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(numberText(c.value, c.format), c.text) << c.value;
    // The width of 20 belongs to the amount alone: "1.234,50" has 8 characters, so 12 blanks
    // follow the label.
    EXPECT_EQ(amountLine(QStringLiteral("  Ara Toplam     :  "), 1234.5, F::Grouped2, 20),
              QStringLiteral("  Ara Toplam     :  ") + blanks(12) + QStringLiteral("1.234,50"));
}

// Dotted quantity lines (the tickets) and name-quantity-amount lines (the bills), at and beyond their widths.
TEST(PrintLines, ItemLines) {
    // A number column is its format, its width and a text put before it. The blank in front is
    // outside the width of 4, so this column takes 5 places and still parts the name from a
    // quantity that is too wide.
    const NumberColumn quantity{NumberFormat::General, 4, QStringLiteral(" ")};
    // The name part is where the name is cut, the width it is filled to and the fill character.
    const ItemLayout dotted{{10, 10, u'.'}, {quantity}};
    // 42 for the name and 5 for the quantity make the 47 columns of a rule.
    const ItemLayout ticket{{42, 42, u'.'}, {quantity}};
    // name 20 in 21, quantity in 3, amount in 16
    const ItemLayout bill{{20, 21}, {{NumberFormat::General, 3, {}}, {NumberFormat::Grouped2, 16, {}}}};
    // name 22 in 22, quantity as it is, unit price in 6 after a blank, amount in 10
    const ItemLayout withPrice{{22, 22},
                               {{NumberFormat::Grouped2, 0, {}},
                                {NumberFormat::Grouped2, 6, QStringLiteral(" ")},
                                {NumberFormat::Grouped2, 10, {}}}};
    // Names are folded before they are cut, in the item lines and in countLine: "Şiş Köfte"
    // limited to 5 gives "Sis K". That limit covers the name only, not the "2 x " before it.
    const struct {
        QString got;
        QString expected;
    } cases[] = {
        {itemLine(dotted, QStringLiteral("Ayran"), {1}), QStringLiteral("Ayran.....    1")},
        {itemLine(dotted, QStringLiteral("ABCDEFGHI"), {2}), QStringLiteral("ABCDEFGHI.    2")},
        {itemLine(dotted, QStringLiteral("ABCDEFGHIJ"), {12}), QStringLiteral("ABCDEFGHIJ   12")},
        {itemLine(dotted, QStringLiteral("ABCDEFGHIJK"), {1.5}), QStringLiteral("ABCDEFGHIJ  1,5")},
        {itemLine(dotted, QStringLiteral("Şiş Köfte Dürüm"), {0.25}), QStringLiteral("Sis Kofte  0,25")},
        // a quantity wider than its column is not cut
        {itemLine(dotted, QStringLiteral("Ayran"), {12345}), QStringLiteral("Ayran..... 12345")},
        {itemLine(dotted, QStringLiteral("Ayran"), {1234.5}), QStringLiteral("Ayran..... 1234,5")},
        // a long name on the ticket fills the 47 columns of a rule exactly
        {itemLine(ticket, QString(50, u'x'), {1}), QString(42, u'x') + QStringLiteral("    1")},
        {itemLine(bill, QStringLiteral("Karışık Izgara Porsiyon"), {2, 1234.5}),
         QStringLiteral("Karisik Izgara Porsi   2        1.234,50")},
        {itemLine(bill, QStringLiteral("Ayran"), {1, 7.5}),
         QStringLiteral("Ayran") + blanks(16) + QStringLiteral("  1") + blanks(12) + QStringLiteral("7,50")},
        {itemLine(withPrice, QStringLiteral("Ayran"), {2, 7.5, 15}),
         QStringLiteral("Ayran") + blanks(17) + QStringLiteral("2,00   7,50     15,00")},
        {itemLine(withPrice, QStringLiteral("Ayran"), {2, 1234.5, 2469}),
         QStringLiteral("Ayran") + blanks(17) + QStringLiteral("2,00 1.234,50  2.469,00")},
        {countLine(0.5, QStringLiteral("Mercimek Çorbası")), QStringLiteral("0,5 x Mercimek Corbasi")},
        {countLine(2, QStringLiteral("Şiş Köfte"), 5), QStringLiteral("2 x Sis K")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(PrintBlocks, TicketHeadLines) {
    // Day, month, hour, minute and second all have one digit, so the expected lines prove that
    // each is padded with a zero.
    const TicketHead head{QStringLiteral("İç Bahçe"), QStringLiteral("7"), QDateTime(QDate(2024, 3, 5), QTime(9, 4, 3)),
                          QStringLiteral("Ayşe Gül")};
    // The three control bytes lead the table line and the opening rule, but not the date line. In
    // these literals a hex escape runs on over every following hex digit, so text starting with
    // 0-9 or A-F right after \x1A would need a separate literal.
    EXPECT_EQ(tableLine(head), QStringLiteral("\x1B!\x1AMasa: Ic Bahce-7 / 09:04:03"));
    EXPECT_EQ(dateWaiterLine(head), QStringLiteral("05.03.2024 / Ayse Gul"));
    // The width counts the hyphens alone, not the control bytes before them.
    EXPECT_EQ(openingRule(10), QStringLiteral("\x1B!\x1A----------"));
}

// A layout runs its blocks in order, each with the format's data and the print-out's.
TEST(PrintBlocks, ComposeRunsTheBlocksInOrder) {
    // A format type made up for this test: compose has to work with any type that its blocks can
    // read.
    struct Format {
        QString title;
        QStringList end;
    };
    using Names = QStringList;
    // The layout holds the format's data first and then its blocks. The end is two empty lines
    // followed by "E", joined as lists.
    const Layout<Format, Names> layout{{QStringLiteral("T"), blankLines(2) + QStringList{QStringLiteral("E")}},
                                       {[](LineBuffer &b, const Format &f, const Names &) { b << f.title; },
                                        [](LineBuffer &b, const Format &, const Names &names) { addLines(b, names); },
                                        [](LineBuffer &b, const Format &f, const Names &) { addLines(b, f.end); }}};
    // The blocks write to one buffer in turn: the title from the format, the names from the
    // print-out, then the end from the format. The empty lines must survive as lines of their own.
    EXPECT_EQ(compose(layout, Names{QStringLiteral("a"), QStringLiteral("b")}).lines(),
              (QStringList{QStringLiteral("T"), QStringLiteral("a"), QStringLiteral("b"), QString(), QString(),
                           QStringLiteral("E")}));
}
