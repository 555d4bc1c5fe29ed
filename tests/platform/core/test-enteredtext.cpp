/*
 * Checks which typed texts may be stored in a given code page and how a refusal is worded.
 * checkEnteredText throws when it refuses, and refusalOf turns both outcomes into a string, so
 * each case is a single comparison. The cases cover texts that pass, characters that are refused,
 * and the looser rule for fields that may hold line breaks.
 */
#include "platform/core/enteredtext.h"
#include "platform/core/error.h"

#include <QString>

#include <gtest/gtest.h>

using qz::CodePage;
using qz::LineBreaks;
using namespace Qt::StringLiterals;

namespace {

// The refusal of `text` typed into the field "Назва", or "" when it may be
// stored.
QString refusalOf(CodePage page, const QString &text, LineBreaks lineBreaks = LineBreaks::Refused)
{
    // Only qz::Error counts as a refusal; an exception of another type leaves the helper and fails
    // the test.
    try {
        qz::checkEnteredText(page, u"Назва"_s, text, lineBreaks);
    } catch (const qz::Error &error) {
        return error.message();
    }
    return {};
}

} // namespace

TEST(EnteredText, TextThePageHoldsPassesLookAlikesIncluded)
{
    struct Case {
        const char *what;
        CodePage page;
        QString text;
    };
    // 866 has no Ґ, «, — or •, yet they pass because encode has a look-alike for each. The euro
    // sign, for which it writes only a question mark, is refused in the next test.
    const Case cases[] = {
        {"letters, digits and signs of 866", CodePage::Cp866, u"Ґудзик-Банк «Єдиний» № 5 — 10% (ї·∙•)"_s},
        {"the apostrophes and quotes of 866", CodePage::Cp866, u"сім’ї ʼ‘“„”"_s},
        {"letters and signs of 1251", CodePage::Cp1251, u"Ціна 5 € … ©"_s},
        {"a blank text", CodePage::Cp1251, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusalOf(c.page, c.text), QString());
    }
}

TEST(EnteredText, EachCharacterATableCannotHoldIsNamedWithTheField)
{
    struct Case {
        const char *what;
        CodePage page;
        QString text;
        QString refusal;
    };
    // A control character is named by its decimal code, so 0x1A reads 26 and 0x7F reads 127, while
    // tabs and line breaks have words of their own. The quoted value shows each as a visible
    // symbol: CR and LF are named once as a line break but drawn as two signs. The emoji is two
    // UTF-16 units and must still be named as the one character U+1F600.
    const Case cases[] = {
        {"NUL", CodePage::Cp866, u"Банк"_s + QChar(0) + u"1"_s,
         u"Поле «Назва»: керуючий символ (код 0) не можна зберегти. Значення: «Банк␀1»"_s},
        {"the end-of-file byte", CodePage::Cp1251, u"Банк\x1A"_s,
         u"Поле «Назва»: керуючий символ (код 26) не можна зберегти. Значення: «Банк␚»"_s},
        {"DEL", CodePage::Cp1251, u"Банк\x7F"_s,
         u"Поле «Назва»: керуючий символ (код 127) не можна зберегти. Значення: «Банк␡»"_s},
        {"a tab", CodePage::Cp866, u"Банк\t1"_s,
         u"Поле «Назва»: символ табуляції не можна зберегти. Значення: «Банк␉1»"_s},
        {"a line break", CodePage::Cp866, u"Банк\r\n1"_s,
         u"Поле «Назва»: перехід на новий рядок не можна зберегти. Значення: «Банк␍␊1»"_s},
        {"the euro sign in 866", CodePage::Cp866, u"5 €"_s,
         u"Поле «Назва»: символ «€» (U+20AC), якого немає в кодовій сторінці 866, не можна зберегти. "
         u"Значення: «5 €»"_s},
        {"sharp s in 866", CodePage::Cp866, u"Straße"_s,
         u"Поле «Назва»: символ «ß» (U+00DF), якого немає в кодовій сторінці 866, не можна зберегти. "
         u"Значення: «Straße»"_s},
        {"a box corner 1251 lacks", CodePage::Cp1251, u"┌"_s,
         u"Поле «Назва»: символ «┌» (U+250C), якого немає в кодовій сторінці 1251, не можна зберегти. "
         u"Значення: «┌»"_s},
        {"an emoji in 1251", CodePage::Cp1251, u"Так 😀"_s,
         u"Поле «Назва»: символ «😀» (U+1F600), якого немає в кодовій сторінці 1251, не можна зберегти. "
         u"Значення: «Так 😀»"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusalOf(c.page, c.text), c.refusal);
    }
}

TEST(EnteredText, AMemoKeepsLineBreaksButNoOtherControl)
{
    // Both the CR LF pair and a lone LF pass when line breaks are allowed.
    EXPECT_EQ(refusalOf(CodePage::Cp1251, u"Умова 1\r\nУмова 2\n"_s, LineBreaks::Allowed), QString());
    // The break before the tab is not what gets named, yet the quoted value still draws it as ␍␊.
    EXPECT_EQ(refusalOf(CodePage::Cp1251, u"Умова 1\r\n\tУмова 2"_s, LineBreaks::Allowed),
              u"Поле «Назва»: символ табуляції не можна зберегти. Значення: «Умова 1␍␊␉Умова 2»"_s);
}
