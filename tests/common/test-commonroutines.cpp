/*
 * Checks the shared helpers for amounts, texts, codes, dates, folders and dictionary names, mostly
 * by running tables of inputs against expected results. Amounts are parsed from text into Money,
 * formatted or spelled out, and in places read back to show that the printed text still holds the
 * rounded value. The letter tests cover the forms in which Ukrainian letters are stored and their
 * way back for screen and print. The name lookups run on in-memory tables handed over together in
 * a NameCaches, and must leave the current row of each where it was.
 */
#include "common/commonroutines.h"
#include "common/settings.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/texts.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>
#include <optional>
#include <random>

using namespace common;

using data::Money;

using testsupport::u8;

namespace {

// SumK alone decides whether FormatSum shows kopecks, so the other settings keep their defaults.
Settings withSumK(const char *sumK)
{
    Settings settings;
    settings.SumK = u8(sumK);
    return settings;
}

} // namespace

// An invalid QVariant and a typed null are both replaced. Zero and a QVariant holding an empty
// QString are values and come back unchanged.
TEST(CommonRoutines, NullToReplacesOnlyNulls)
{
    struct Case {
        const char *name;
        QVariant value;
        QVariant expected;
    } cases[] = {
        {"invalid", QVariant(), QVariant(7)},
        {"typed null", QVariant(QMetaType::fromType<QString>()), QVariant(7)},
        {"zero", QVariant(0), QVariant(0)},
        {"empty text", QVariant(QString()), QVariant(QString())},
        {"text", QVariant(QStringLiteral("a")), QVariant(QStringLiteral("a"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NullTo(c.value, QVariant(7)), c.expected);
    }
}

// Only "коп." brings the two decimals; "грн." and an empty SumK both give the mask for whole
// amounts.
TEST(FormatSum, MaskFollowsSumK)
{
    EXPECT_EQ(SumMask(withSumK("коп.")).toStdString(), "### ### ### ### ##0.00");
    EXPECT_EQ(SumMask(withSumK("грн.")).toStdString(), "### ### ### ### ##0");
    EXPECT_EQ(SumMask(withSumK("")).toStdString(), "### ### ### ### ##0");
}

// Rounding comes before grouping and before the sign is written. So 999.995 carries over into a
// new group as "1 000.00", and -0.4 without kopecks becomes "0" and not "-0". The last two amounts
// are the limits of a signed 64-bit number with four decimals, where rounding must not overflow.
TEST(FormatSum, GroupsDigitsAndRoundsHalfAwayFromZero)
{
    struct Case {
        const char *amount;
        const char *kopecks;  // SumK "коп."
        const char *hryvnias; // SumK "грн."
    } cases[] = {
        {"1234567.5", "1 234 567.50", "1 234 568"},
        {"-1234.56", "-1 234.56", "-1 235"},
        {"0.004", "0.00", "0"},
        {"0.005", "0.01", "0"},
        {"0.5", "0.50", "1"},
        {"-0.004", "0.00", "0"},
        {"-0.4", "-0.40", "0"},
        {"-0.005", "-0.01", "0"},
        {"0", "0.00", "0"},
        {"5", "5.00", "5"},
        {"999.995", "1 000.00", "1 000"},
        {"100000", "100 000.00", "100 000"},
        {"-999999.999", "-1 000 000.00", "-1 000 000"},
        {"922337203685477.5807", "922 337 203 685 477.58", "922 337 203 685 478"},
        {"-922337203685477.5808", "-922 337 203 685 477.58", "-922 337 203 685 478"},
    };
    const Settings kopecks = withSumK("коп.");
    const Settings hryvnias = withSumK("грн.");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        const Money amount = Money::parse(u8(c.amount));
        const QString withKopecks = FormatSum(amount, kopecks);
        const QString withoutKopecks = FormatSum(amount, hryvnias);
        EXPECT_EQ(withKopecks.toStdString(), c.kopecks);
        EXPECT_EQ(withoutKopecks.toStdString(), c.hryvnias);
        // The print forms read the text back without its blanks: the rounded amount.
        EXPECT_EQ(RemoveSpaces(withKopecks), amount.toString(2));
        EXPECT_EQ(RemoveSpaces(withoutKopecks), amount.toString(0));
    }
}

// Print forms write amounts with masks of their own, and the text is later read back. Whatever the
// mask looks like, the amount read back must give the same FormatSum text as the original amount.
TEST(FormatSum, AgreesWithTheMasksOfThePrintForms)
{
    const char *amounts[] = {"-1234567.891", "0", "0.005", "-0.005", "0.495", "999.995", "123456789012.345"};
    struct Case {
        const char *mask;
        bool decimalComma;
        const char *sumK;
        // False does not claim that the texts differ, only that they are not compared. "0.00", for
        // one, writes no group blanks.
        bool same; // the mask writes FormatSum's text; otherwise its text read back gives it
    } cases[] = {
        {"#,##0.00", false, "коп.", true},
        {"### ### ### ##0.00", false, "коп.", true},
        {"#,##0", false, "грн.", true},
        {"### ### ### ##0", false, "грн.", true},
        {"### ### ##0.00", false, "коп.", false},
        {"###########0.00", false, "коп.", false},
        {"0.00", false, "коп.", false},
        {"### ### ### ##0.00", true, "коп.", false},
        {"0", false, "грн.", false},
    };
    for (const Case &c : cases) {
        // The decimal comma is set apart from the mask, so one mask can be tried with both
        // separators.
        const data::NumberFormat format = data::NumberFormat::parse(u8(c.mask)).setDecimalComma(c.decimalComma);
        const Settings settings = withSumK(c.sumK);
        for (const char *text : amounts) {
            SCOPED_TRACE(std::string(c.mask) + (c.decimalComma ? " with a decimal comma, " : ", ") + text);
            const Money amount = Money::parse(u8(text));
            const QString masked = format.apply(amount);
            if (c.same) {
                EXPECT_EQ(masked.toStdString(), FormatSum(amount, settings).toStdString());
            }
            const std::optional<Money> back = data::NumberFormat::readBack(masked);
            // Stops the test here, because the next line dereferences the optional.
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(FormatSum(*back, settings).toStdString(), FormatSum(amount, settings).toStdString());
        }
    }
}

// The numeral agrees with its noun: "одна" and "дві" before грн. and тисяча, "один" and "два"
// before the larger units. Numbers from 11 to 19 take the plural, as in "одинадцять тисяч". A
// group of zeros is left out, so 1000001 has no thousands. The amount is rounded to kopecks before
// it is split, which turns 0.9999 into "Одна грн. 00 коп." and 999999.995 into a full million.
TEST(MoneyToWords, WordsOfTriadsAndKopecks)
{
    struct Case {
        const char *amount;
        const char *words;
    } cases[] = {
        {"0", "Нуль грн. 00 коп."},
        {"0.40", "Нуль грн. 40 коп."},
        {"0.004", "Нуль грн. 00 коп."},
        {"0.005", "Нуль грн. 01 коп."},
        {"0.9999", "Одна грн. 00 коп."},
        {"1", "Одна грн. 00 коп."},
        {"2", "Дві грн. 00 коп."},
        {"10", "Десять грн. 00 коп."},
        {"11", "Одинадцять грн. 00 коп."},
        {"19.99", "Дев'ятнадцять грн. 99 коп."},
        {"21", "Двадцять одна грн. 00 коп."},
        {"115", "Сто п'ятнадцять грн. 00 коп."},
        {"340", "Триста сорок грн. 00 коп."},
        {"999", "Дев'ятсот дев'яносто дев'ять грн. 00 коп."},
        {"1000", "Одна тисяча грн. 00 коп."},
        {"2000", "Дві тисячі грн. 00 коп."},
        {"5000", "П'ять тисяч грн. 00 коп."},
        {"11000", "Одинадцять тисяч грн. 00 коп."},
        {"12345", "Дванадцять тисяч триста сорок п'ять грн. 00 коп."},
        {"410000", "Чотириста десять тисяч грн. 00 коп."},
        {"1000000", "Один мільйон грн. 00 коп."},
        {"2000000", "Два мільйони грн. 00 коп."},
        {"1000001", "Один мільйон одна грн. 00 коп."},
        {"2021001.05", "Два мільйони двадцять одна тисяча одна грн. 05 коп."},
        {"312000000", "Триста дванадцять мільйонів грн. 00 коп."},
        {"999999.995", "Один мільйон грн. 00 коп."},
        {"1000000000", "Один мільярд грн. 00 коп."},
        {"3004000000", "Три мільярди чотири мільйони грн. 00 коп."},
        {"1000000000000", "Один трильйон грн. 00 коп."},
        {"2000000000000", "Два трильйони грн. 00 коп."},
        {"14000000000000", "Чотирнадцять трильйонів грн. 00 коп."},
        {"922337203685477.5807",
         "Дев'ятсот двадцять два трильйони триста тридцять сім мільярдів двісті три мільйони "
         "шістсот вісімдесят п'ять тисяч чотириста сімдесят сім грн. 58 коп."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(MoneyToWords(Money::parse(u8(c.amount))).toStdString(), c.words);
    }
}

TEST(MoneyToWords, NegativeAmountIsRefused)
{
    EXPECT_THROW(MoneyToWords(Money::parse(u"-0.01")), qz::Error);
    EXPECT_EQ(MoneyToWords(Money::parse(u"-0.004")).toStdString(), "Нуль грн. 00 коп.");
}

TEST(CommonRoutines, BlanksAndPadding)
{
    // The no-break space U+00A0 is removed like a plain blank, since either may separate groups of
    // digits. A tab stays.
    EXPECT_EQ(RemoveSpaces(u8(" 1 234\u00A0567.50 ")).toStdString(), "1234567.50");
    EXPECT_EQ(RemoveSpaces(u8("a\tb")).toStdString(), "a\tb");

    // The length is a minimum: "12345" padded to 3 comes back whole, and an empty text becomes all
    // filler.
    struct Case {
        const char *text;
        int length;
        const char *left;
        const char *right;
    } cases[] = {
        {"7", 3, "007", "700"},
        {"123", 3, "123", "123"},
        {"12345", 3, "12345", "12345"},
        {"", 2, "00", "00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PadLeft(u8(c.text), c.length, u'0').toStdString(), c.left);
        EXPECT_EQ(PadRight(u8(c.text), c.length, u'0').toStdString(), c.right);
    }

    // Stripping stops at the first other character, so the inner and last zeros of "000120" follow
    // the rule and only the front ones go. A blank in front shields the zero behind it, and a text
    // of zeros alone becomes empty.
    EXPECT_EQ(TrimLeadingChar(u8("000120"), u'0').toStdString(), "120");
    EXPECT_EQ(TrimLeadingChar(u8("000"), u'0').toStdString(), "");
    EXPECT_EQ(TrimLeadingChar(u8(" 01"), u'0').toStdString(), " 01");
}

// IsDigits accepts an empty text, so a caller that needs a number has to check for emptiness
// itself. Only 0 to 9 count; the Arabic-Indic digits of the last case do not.
TEST(CommonRoutines, DigitsAndLists)
{
    struct Case {
        const char *text;
        bool digits;
    } cases[] = {
        {"", true}, {"0123456789", true}, {"12 3", false}, {"-1", false}, {"1.5", false}, {"١٢", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsDigits(u8(c.text)), c.digits);
    }

    // Unlike IsDigits, typedCode refuses a text with no digits. Outer blanks are dropped, but a
    // sign, an inner blank or a NUL gives nullopt, and so does a number too large for qint64, such
    // as twenty nines.
    struct CodeCase {
        const char *name;
        // Held as a QString because two cases contain a NUL, which would end a C string early.
        QString text;
        std::optional<qint64> code;
    } codes[] = {
        {"digits", u"2240"_qs, 2240},
        {"blanks around the digits", u" 0350021 "_qs, 350021},
        {"a NUL after the digits", u"2240"_qs + QChar(0) + u"1"_qs, std::nullopt},
        {"a NUL at the end", u"2240"_qs + QChar(0), std::nullopt},
        {"a letter", u"22x0"_qs, std::nullopt},
        {"a sign", u"+2240"_qs, std::nullopt},
        {"a blank inside", u"22 40"_qs, std::nullopt},
        {"nothing", u"  "_qs, std::nullopt},
        {"beyond qint64", u"99999999999999999999"_qs, std::nullopt},
    };
    for (const CodeCase &c : codes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(typedCode(c.text), c.code);
    }

    // A match needs the whole element: "3" begins both entries and "32 " differs by one blank, yet
    // neither is found.
    const QStringList list{QStringLiteral("35"), QStringLiteral("32")};
    EXPECT_TRUE(IsOneOf(QStringLiteral("32"), list));
    EXPECT_FALSE(IsOneOf(QStringLiteral("3"), list));
    EXPECT_FALSE(IsOneOf(QStringLiteral("32 "), list));
    EXPECT_FALSE(IsOneOf(QStringLiteral("32"), {}));
}

// Parts are trimmed of blanks. The second part counts only when another dash closes it:
// "9900000000-350-ДБ-Name" gives "350", but "9900000000-350" gives an empty text. Without a dash
// the whole text is the first part.
TEST(CommonRoutines, DashParts)
{
    struct Case {
        const char *text;
        const char *first;
        const char *second;
    } cases[] = {
        {"9900000000-350-ДБ-Name", "9900000000", "350"},
        {"9900000000-350", "9900000000", ""},
        {" 2610000000 - 6 - МБ", "2610000000", "6"},
        {"9900000000", "9900000000", ""},
        {"--", "", ""},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FirstDashPart(u8(c.text)).toStdString(), c.first);
        EXPECT_EQ(SecondDashPart(u8(c.text)).toStdString(), c.second);
    }
}

// February is tried in a leap year and in a common one, giving the 29th and the 28th. An invalid
// date gives invalid bounds, and so does a quarter outside 1 to 4.
TEST(CommonRoutines, MonthAndQuarterBounds)
{
    struct MonthCase {
        QDate date;
        QDate start;
        QDate end;
    } months[] = {
        {QDate(2024, 2, 14), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2025, 2, 1), QDate(2025, 2, 1), QDate(2025, 2, 28)},
        {QDate(2025, 12, 31), QDate(2025, 12, 1), QDate(2025, 12, 31)},
        {QDate(), QDate(), QDate()},
    };
    for (const MonthCase &c : months) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(MonthStart(c.date), c.start);
        EXPECT_EQ(MonthEnd(c.date), c.end);
    }

    struct QuarterCase {
        int quarter;
        QDate start;
        QDate end;
    } quarters[] = {
        {1, QDate(2024, 1, 1), QDate(2024, 3, 31)},
        {2, QDate(2024, 4, 1), QDate(2024, 6, 30)},
        {3, QDate(2024, 7, 1), QDate(2024, 9, 30)},
        {4, QDate(2024, 10, 1), QDate(2024, 12, 31)},
        {0, QDate(), QDate()},
        {5, QDate(), QDate()},
    };
    for (const QuarterCase &c : quarters) {
        SCOPED_TRACE(c.quarter);
        EXPECT_EQ(QuarterStart(2024, c.quarter), c.start);
        EXPECT_EQ(QuarterEnd(2024, c.quarter), c.end);
    }
}

TEST(CommonRoutines, MonthNamesInTheGenitive)
{
    // Checked with ASSERT because the loop below indexes the list up to 11.
    ASSERT_EQ(MonthNamesGen().size(), 12);
    EXPECT_EQ(MonthNameGen(1).toStdString(), "січня");
    EXPECT_EQ(MonthNameGen(12).toStdString(), "грудня");
    // Months count from 1 and the list from 0, hence the shift by one. Numbers outside 1 to 12
    // give an empty name.
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(MonthNameGen(month), MonthNamesGen().at(month - 1));
    EXPECT_TRUE(MonthNameGen(0).isEmpty());
    EXPECT_TRUE(MonthNameGen(13).isEmpty());
}

TEST(CommonRoutines, YearSuffixAndRegionalOfficeCode)
{
    // The first two characters are dropped, so a year of two characters leaves nothing.
    EXPECT_EQ(YearSuffix(QStringLiteral("2025")).toStdString(), "25");
    EXPECT_EQ(YearSuffix(QStringLiteral("20")).toStdString(), "");

    // One or two characters stand as they are; no character, or three and
    // more, give the first two of the code filled with "0" to four.
    struct Case {
        // Outer blanks do not count towards the length: "12 " has two characters and stays "12",
        // while three blanks have none and give "00". "501" is filled on the left to "0501" and
        // gives "05"; "12034" is already longer than four and gives its first two, "12".
        const char *cxObl;
        const char *code;
    } cases[] = {
        {"", "00"},     {"   ", "00"},  {"5", "5"},     {"05", "05"},   {"7", "7"},
        {"12 ", "12"},  {"  7", "7"},   {"501", "05"},  {"512", "05"},  {"601", "06"},
        {" 601", "06"}, {"1203", "12"}, {"1234", "12"}, {"2601", "26"}, {"12034", "12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cxObl);
        EXPECT_EQ(RegionalOfficeCode(u8(c.cxObl)).toStdString(), c.code);
    }
}

namespace {

// In the cases below a plain "i" or "I" is the Latin letter; the Ukrainian
// і is always typed as itself.
struct LetterCase {
    const char *name;
    const char *input;
    const char *expected;
};

// Takes the routine as a pointer, so each conversion is run over its own table by the same loop.
void checkLetters(QString (*routine)(const QString &), std::initializer_list<LetterCase> cases)
{
    for (const LetterCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(routine(u8(c.input)).toStdString(), c.expected);
    }
}

} // namespace

// Each letter is converted once. Ў becomes І and stays so; replacing one letter after another over
// the whole text could turn that І on into the Latin I.
TEST(Letters, ToOemLetters)
{
    checkLetters(ToOemLetters,
                 {
                     {"empty", "", ""},
                     {"Ў ends as І, і as Latin i", "Ўі", "Іi"},
                     {"each once", "ЎўІі", "ІіIi"},
                     {"other letters kept", "Її Єє Ґґ Ii", "Її Єє Ґґ Ii"},
                 });
}

// The forms overlap: Є is written as Ї, while Ї itself becomes °, and є and ї shift in the same
// way to ї and ·. Each letter must therefore be replaced once, or Є would end as °. A Ў already in
// the text is kept and afterwards looks just like a converted І.
TEST(Letters, ToLegacyLetters)
{
    checkLetters(ToLegacyLetters,
                 {
                     {"empty", "", ""},
                     {"each once", "ЄЇІієї", "Ї°Ўўї·"},
                     {"other letters kept", "Ґґ Ii Ўў", "Ґґ Ii Ўў"},
                 });
}

// A ї in the input may be a real one or a legacy є, so its surroundings decide: after о or another
// ї it stays, while after an apostrophe or а it becomes є, unless a known word is an exception.
// The dots and ° can only mean ї and Ї and must not pass through that choice again: "Київі"
// becomes "Києві", but "Ки·ві" becomes "Київі". The look-alikes of і are settled before words are
// compared, so "Київi" with a Latin i is recognised too.
TEST(Letters, FixUkrLetters)
{
    checkLetters(FixUkrLetters,
                 {
                     {"empty", "", ""},
                     {"look-alikes of І and і", "I_Ўiў", "ІІІіі"},
                     {"dots are ї", "\u2022\u00B7\u2219", "їїї"},
                     {"other letters kept", "Єє Ґґ abc 123", "Єє Ґґ abc 123"},
                     {"leading Ї kept", "Їх", "Їх"},
                     {"Ї after a blank", " Їх", " Єх"},
                     {"Ї after a point", "м.Їх", "м.Єх"},
                     {"leading ° is Ї", "\u00B0х", "Їх"},
                     {"° after a blank is Ї, converted once", " \u00B0жак", " Їжак"},
                     {"Україна: exception", "Україна", "Україна"},
                     {"моїй: ї after о", "моїй", "моїй"},
                     {"поїздка: ї after о", "поїздка", "поїздка"},
                     {"сім'ї: exception", "сім'ї", "сім'ї"},
                     {"з'їзд: ї after an apostrophe", "з'їзд", "з'єзд"},
                     {"Київі", "Київі", "Києві"},
                     {"Київў", "Київў", "Києві"},
                     {"Київi with Latin i", "Київi", "Києві"},
                     {"Київ", "Київ", "Київ"},
                     {"київі in lower case", "київі", "київі"},
                     {"Миколаївi with Latin i", "Миколаївi", "Миколаєві"},
                     {"Миколаїві", "Миколаїві", "Миколаєві"},
                     {"Миколаїв and a blank: exception", "Миколаїв ", "Миколаїв "},
                     {"Миколаївська: exception", "Миколаївська", "Миколаївська"},
                     {"Миколаїв at the end: exception", "м. Миколаїв", "м. Миколаїв"},
                     {"legacy form of з'їзд країна", "з'\u00B7зд кра\u00B7на", "з'їзд країна"},
                     {"ї first", "їжа", "їжа"},
                     {"ї second after an apostrophe", "'ї", "'є"},
                     {"ї last after а", "краї", "крає"},
                     {"ї last after о", "мої", "мої"},
                     {"ї after ї", "її", "її"},
                     {"U+2219 after о", "мо\u2219й", "моїй"},
                     {"U+2219 after an apostrophe is ї, converted once", "з'\u2219зд", "з'їзд"},
                     {"· after an apostrophe", "з'\u00B7зд", "з'їзд"},
                     {"∙ after а", "з кра\u2219ни", "з країни"},
                     {"· in Київі", "Ки\u00B7ві", "Київі"},
                     {"• as the ї of Україна", "Укра\u2022на", "Україна"},
                     {"сім'ї as stored, with Latin i, is the exception too", "сiм'ї", "сім'ї"},
                 });
}

TEST(Letters, FixUkrLettersPrint)
{
    checkLetters(FixUkrLettersPrint,
                 {
                     {"empty", "", ""},
                     {"look-alikes: Latin letters kept", "I_Ўiў", "IіІiі"},
                     {"dots are ї", "\u2022\u00B7\u2219", "їїї"},
                     {"° is Є", "\u00B0х", "Єх"},
                     {"Ї after a blank kept", " Їх", " Їх"},
                     {"сім'ї and a blank: exception", "сім'ї та", "сім'ї та"},
                     {"сім'ї at the end: exception", "допомога сім'ї", "допомога сім'ї"},
                     {"сім'ї before another letter", "сім'їн", "сім'єн"},
                     {"сім'ї as stored, with Latin i", "сiм'ї та", "сiм'ї та"},
                     {"Україна", "Україна", "Україна"},
                     {"моїй", "моїй", "моїй"},
                     {"з'їзд", "з'їзд", "з'єзд"},
                     {"Київі", "Київі", "Києві"},
                     {"Київў", "Київў", "Києві"},
                     {"Миколаївi with Latin i, which stays", "Миколаївi", "Миколаєвi"},
                     {"ї last after а", "краї", "крає"},
                     {"U+2219 after an apostrophe", "з'\u2219зд", "з'їзд"},
                     {"Миколаїв at the end", "м. Миколаїв", "м. Миколаїв"},
                 });
}

// What the program writes, read back for the screen.
TEST(Letters, StoredTextReadsBack)
{
    // The words are chosen so that the rules can restore them. " Європа" needs its leading blank:
    // its Є is written as Ї, which is read as Є after a blank but kept as Ї at the very start. "у
    // Києві" is written as "у Київў" and comes back through the rule for that word.
    const char *texts[] = {"Інститут імені Шевченка", "Україна",  "у Києві", "з'єзд", " Європа",
                           "Миколаїв і Київ",         "моя сім'ї"};
    for (const char *original : texts) {
        SCOPED_TRACE(original);
        EXPECT_EQ(FixUkrLetters(ToOemLetters(u8(original))).toStdString(), original);
        EXPECT_EQ(FixUkrLetters(ToLegacyLetters(u8(original))).toStdString(), original);
    }
}

// Whatever the words, a ї or Ї written in the legacy form comes back as
// itself: the look-alikes stand for no other letter.
TEST(Letters, LegacyFormKeepsEveryYi)
{
    // The apostrophe and the capital Ї are included because the reading rules depend on them.
    const QString letters = u8("абвгґдеєжзиіїйклмнопрстуфхцчшщьюяЇ'");
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(20261212);
    for (int round = 0; round < 2000; ++round) {
        QString original;
        const int length = int(random() % 24);
        // Lengths run from 0 to 23, and about one character in five is a blank, so that letters
        // also land at the start and end of words.
        for (int k = 0; k < length; ++k)
            original += random() % 5 == 0 ? QChar(u' ') : letters[random() % letters.size()];
        SCOPED_TRACE(original.toStdString());
        const QString shown = FixUkrLetters(ToLegacyLetters(original));
        // Positions are compared one by one below, which needs a conversion that neither adds nor
        // drops characters.
        ASSERT_EQ(shown.size(), original.size());
        for (qsizetype k = 0; k < original.size(); ++k) {
            // Other letters are not compared, as some do not survive the round trip: "моє" is
            // written as "мої", and ї after о is read as it stands.
            if (original[k] == u'ї' || original[k] == u'Ї') {
                EXPECT_EQ(shown[k], original[k]) << "at " << k;
            }
        }
    }
}

namespace {

// The dictionary caches with a few rows, names stored as the program writes
// them (ToOemLetters: Latin i for і).
class CacheNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        using data::MemFieldKind;
        // Budget 2610000000 has two rows and code 6 occurs in two budgets, so a departmental name
        // is found only by budget and code together. The row for code 10 has no name and leads on
        // to kvkMb.
        budgets.replaceContent({{"Code", MemFieldKind::Text},
                                {"Name", MemFieldKind::Text},
                                {"Kvk", MemFieldKind::Integer},
                                {"NaVk", MemFieldKind::Text}},
                               {{"9900000000", "Державний бюджет України", 0, ""},
                                {"2610000000", "Бюджет міста", 6, "Управління освіти"},
                                {"2610000000", "Бюджет міста", 10, ""},
                                {"2620000000", "Бюджет району", 6, "Відділ освіти"}});
        kpkAll.replaceContent({{"Kpk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}},
                              {{3500000, stored("Міністерство фінансів")}, {3501010, stored("Керівництво")}});
        kpkMb.replaceContent({{"Kpk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}},
                             {{611010, stored("Надання дошкільної освіти")}});
        // Typical programmes are keyed by the last four digits of a full code: 1020 serves 611020.
        tkpkMb.replaceContent({{"Ktpk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}},
                              {{1020, stored("Надання загальної середньої освіти")}});
        kfk.replaceContent({{"Kfk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}},
                           {{910, stored("Дошкільна освіта")}});
        kvkMb.replaceContent({{"Kvk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}},
                             {{6, stored("Освіта")}, {10, stored("Фінансове управління")}});
        // Leaves each table on its last row, so that a lookup which moves the current row without
        // restoring it can be noticed.
        for (data::MemTable *table : {&budgets, &kpkAll, &kpkMb, &tkpkMb, &kfk, &kvkMb})
            table->last();
    }

    static QVariant stored(const char *name) { return ToOemLetters(u8(name)); }

    data::MemTable budgets{QStringLiteral("tbBudgets")};
    data::MemTable kpkAll{QStringLiteral("tbKpkAll")};
    data::MemTable kpkMb{QStringLiteral("tbKpkMb")};
    data::MemTable tkpkMb{QStringLiteral("tbTKpkMB")};
    data::MemTable kfk{QStringLiteral("tbKFK")};
    data::MemTable kvkMb{QStringLiteral("tbKvkMb")};
    // The six pointers have one type, so only their order ties each table to its role; a swap
    // would still compile. They point at members of this fixture and live as long as it does.
    NameCaches caches{&budgets, &kpkAll, &kpkMb, &tkpkMb, &kfk, &kvkMb};
};

} // namespace

// A code found in the table gives its own name. Otherwise the first two digits decide, after
// leading blanks: "99" means the state budget, and anything else, an empty code included, a local
// one.
TEST_F(CacheNames, BudgetName)
{
    struct Case {
        const char *code;
        const char *name;
    } cases[] = {
        {"9900000000", "Державний бюджет України"}, {"2610000000", "Бюджет міста"},
        {"9912345678", "Державний бюджет"},         {" 9912345678", "Державний бюджет"},
        {"2699999999", "Місцевий бюджет"},          {"", "Місцевий бюджет"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(BudgetName(caches, u8(c.code)).toStdString(), c.name);
    }
}

// In a local budget 611020 is not in kpkMb, so its last four digits, 1020, are looked up in
// tkpkMb. ClassificationName prefers the functional code there if it is not zero, and does not
// return to the programme when that code is unknown: 911 gives an empty text. In the state budget
// the functional code is ignored.
TEST_F(CacheNames, ProgrammeAndFunctionalNames)
{
    const QString state = QStringLiteral("9900000000");
    const QString local = QStringLiteral("2610000000");
    struct Case {
        const char *name;
        qint64 kpk;
        qint64 kfk;
        QString budget;
        const char *kpkName;
        const char *classificationName;
    } cases[] = {
        {"state programme", 3501010, 910, state, "Керівництво", "Керівництво"},
        {"state programme missing", 3509999, 0, state, "", ""},
        {"local programme", 611010, 0, local, "Надання дошкільної освіти", "Надання дошкільної освіти"},
        {"local programme with a functional code", 611010, 910, local, "Надання дошкільної освіти", "Дошкільна освіта"},
        {"typical programme by the last four digits", 611020, 0, local, "Надання загальної середньої освіти",
         "Надання загальної середньої освіти"},
        {"local programme missing", 611030, 0, local, "", ""},
        {"state code in a local budget", 3501010, 0, local, "", ""},
        {"functional code missing", 611010, 911, local, "Надання дошкільної освіти", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KpkName(caches, c.kpk, c.budget).toStdString(), c.kpkName);
        EXPECT_EQ(ClassificationName(caches, c.kpk, c.kfk, c.budget).toStdString(), c.classificationName);
    }
    EXPECT_EQ(KfkName(caches, 910).toStdString(), "Дошкільна освіта");
    EXPECT_EQ(KfkName(caches, 0).toStdString(), "");
}

// In the state budget, 350 is named by the programme row 3500000. In a local one the budget's own
// row comes first, then kvkMb if that row is absent or has no name. When nothing is found the
// result is six asterisks and not an empty text, so callers cannot test for emptiness.
TEST_F(CacheNames, KvkName)
{
    struct Case {
        const char *name;
        qint64 kvk;
        const char *budget;
        const char *kvkName;
    } cases[] = {
        {"state budget", 350, "9900000000", "Міністерство фінансів"},
        {"state budget missing", 351, "9900000000", "******"},
        {"budget row with a name", 6, "2610000000", "Управління освіти"},
        {"same code in another budget", 6, "2620000000", "Відділ освіти"},
        {"budget row without a name", 10, "2610000000", "Фінансове управління"},
        {"no budget row", 6, "2630000000", "Освіта"},
        {"missing everywhere", 77, "2610000000", "******"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KvkName(caches, c.kvk, u8(c.budget)).toStdString(), c.kvkName);
    }
}

TEST_F(CacheNames, LookupsKeepTheCurrentRows)
{
    BudgetName(caches, QStringLiteral("2610000000"));
    // The code is absent from kpkMb and found in tkpkMb, so one call covers a failed and a
    // successful search. KvkName with code 10 does the same for budgets and kvkMb.
    KpkName(caches, 611020, QStringLiteral("2610000000"));
    KpkName(caches, 3501010, QStringLiteral("9900000000"));
    KfkName(caches, 910);
    KvkName(caches, 10, QStringLiteral("2610000000"));
    KvkName(caches, 350, QStringLiteral("9900000000"));
    for (const data::MemTable *table : {&budgets, &kpkAll, &kpkMb, &tkpkMb, &kfk, &kvkMb}) {
        SCOPED_TRACE(table->name().toStdString());
        EXPECT_EQ(table->currentRow(), table->rowCount() - 1);
    }
}

TEST_F(CacheNames, MissingCachesFindNothing)
{
    // A NameCaches without tables is allowed. Lookups then end as they do for an unknown code,
    // with a general budget name, an empty text or asterisks.
    const NameCaches none;
    EXPECT_EQ(BudgetName(none, QStringLiteral("9900000000")).toStdString(), "Державний бюджет");
    EXPECT_EQ(KpkName(none, 611010, QStringLiteral("2610000000")).toStdString(), "");
    EXPECT_EQ(KfkName(none, 910).toStdString(), "");
    EXPECT_EQ(KvkName(none, 6, QStringLiteral("2610000000")).toStdString(), "******");

    // A closed table counts as an absent one: 611010 had a name while it was open.
    kpkMb.close();
    EXPECT_EQ(KpkName(caches, 611010, QStringLiteral("2610000000")).toStdString(), "");
}

TEST(CommonRoutines, ShowErrorGoesToTheErrorBox)
{
    // Must exist before ShowError is called in order to record the message. The "error: " prefix
    // in the record tells which kind of box was asked for.
    testsupport::RecordingMessages messages;
    ShowError(QStringLiteral("Помилка значення рахунку!"));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("error: Помилка значення рахунку!")});
}

TEST(CommonRoutines, EnsureDir)
{
    testsupport::TempFolder folder;
    const QString nested = folder.file(QStringLiteral("a/b/c"));

    EXPECT_NO_THROW(EnsureDir(folder.path(), false));
    // A try block is used in place of EXPECT_THROW because the message is compared as well.
    // ADD_FAILURE is reached only if nothing was thrown.
    try {
        EnsureDir(nested, false);
        ADD_FAILURE() << "a missing folder was accepted";
    } catch (const qz::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Відсутній каталог: ") + QDir::toNativeSeparators(nested));
    }
    // With false as the second argument the check must not leave any folder behind.
    EXPECT_FALSE(QFileInfo::exists(nested));

    // Makes all three levels in one call. The repeated call shows that a folder which already
    // exists is no error.
    EXPECT_NO_THROW(EnsureDir(nested, true));
    EXPECT_TRUE(QFileInfo(nested).isDir());
    EXPECT_NO_THROW(EnsureDir(nested, true));

    const QString underFile = folder.file(QStringLiteral("file/sub"));
    // An ordinary file now holds the name that the parent folder would need, so creation must fail
    // even though it is allowed, and with another message than for an absent folder.
    testsupport::writeFile(folder.file(QStringLiteral("file")), "x");
    try {
        EnsureDir(underFile, true);
        ADD_FAILURE() << "a folder under a file was made";
    } catch (const qz::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Помилка утворення каталогу: ") + QDir::toNativeSeparators(underFile));
    }
}
