// The text blocks of the print-outs.
#include "printing/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace molvet;

TEST(TransliterateTurkish, FoldsExactlyTheTurkishLetters) {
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
    EXPECT_EQ(RuleLine, QString(47, u'-'));
    const struct {
        QString title;
        int left;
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
        EXPECT_EQ(hyphenTitle(c.title, c.left).size(), std::max<qsizetype>(47, c.title.size()));
    }
}
