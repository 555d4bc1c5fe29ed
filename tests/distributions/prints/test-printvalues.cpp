/*
 * Checks the small text rules of the printed forms, one named case per rule or edge. Each case
 * carries a function to call and the text it must give, and a single parameterised test body runs
 * them all, so a new rule needs just one more entry in the list.
 */
#include "distributions/prints/printvalues.h"

#include "platform/data/money.h"

#include <QDate>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

using namespace distributions;

// The name becomes the last part of the test's name, so it has to be unique and made of letters,
// digits or underscores. The value is a function rather than a ready string, so the rule runs
// inside the test and not while the cases are being registered.
struct ValueCase {
    const char *name;
    std::function<QString()> value;
    const char *expected;
};

class PrintValues : public testing::TestWithParam<ValueCase> { };

TEST_P(PrintValues, GiveTheFormsTexts)
{
    EXPECT_EQ(GetParam().value(), QString::fromUtf8(GetParam().expected));
}

// An invalid QVariant, for a field with no value at all, as opposed to one that holds blanks or 0.
const QVariant null;

// Some of the rules in numbers: 3501010 has 0 as its third digit and shrinks to 1010, while
// 1210180 has 1 there and stays whole; 26 and 5 give 26 * 100 + 5 = 2605. For the order lines a
// case picks one word with section(u' ', 3, 3), the fourth counting from 1, which tells the
// variants apart without fixing the full wording.
INSTANTIATE_TEST_SUITE_P(
    Rules, PrintValues,
    testing::Values(
        ValueCase{"KvkFilledToTwo", [] { return zeroFill(QVariant(7), 2); }, "07"},
        ValueCase{"KpolFilledToSix", [] { return zeroFill(QVariant(100), 6); }, "000100"},
        ValueCase{"LongerCodeUnchanged", [] { return zeroFill(QVariant(1234567), 6); }, "1234567"},
        ValueCase{"ThreeDigitProgrammeAsFour", [] { return programmeCode(QVariant(813)); }, "0813"},
        ValueCase{"SevenDigitsThirdZeroLastFour", [] { return programmeCode(QVariant(3501010)); }, "1010"},
        ValueCase{"SevenDigitsThirdNotZeroUnchanged", [] { return programmeCode(QVariant(1210180)); }, "1210180"},
        ValueCase{"FunctionalCodeOfTkvmbFilledToSix", [] { return zeroFill(QVariant(90412), 6); }, "090412"},
        ValueCase{"FundOneIsZero", [] { return printedFund(QVariant(1)); }, "0"},
        ValueCase{"FundSixIsOne", [] { return printedFund(QVariant(6)); }, "1"},
        ValueCase{"FundSevenIsOne", [] { return printedFund(QVariant(7)); }, "1"},
        ValueCase{"FundZeroUnchanged", [] { return printedFund(QVariant(0)); }, "0"},
        ValueCase{"FundThreeUnchanged", [] { return printedFund(QVariant(3)); }, "3"},
        ValueCase{"AccountTrimmed", [] { return accountOrIban(QVariant(" 35413001 "), QVariant("UA1")); }, "35413001"},
        ValueCase{"AccountZeroGivesIban", [] { return accountOrIban(QVariant("0"), QVariant("UA21 ")); }, "UA21"},
        ValueCase{"AccountBlankGivesIban", [] { return accountOrIban(QVariant("   "), QVariant("UA21")); }, "UA21"},
        ValueCase{"AccountAbsentGivesIban", [] { return accountOrIban(null, QVariant("UA21")); }, "UA21"},
        ValueCase{"TerritoryCode", [] { return QString::number(territoryCode(QVariant(26), QVariant(5))); }, "2605"},
        ValueCase{"TerritoryAtLevelTwoIsDistrict",
                  [] { return territoryName(QStringLiteral("2"), QVariant("Коломия"), QVariant("Область")); },
                  "Коломия"},
        ValueCase{"TerritoryWithBlankDistrictIsOffice",
                  [] { return territoryName(QStringLiteral("3"), QVariant("  "), QVariant("Область")); }, "Область"},
        ValueCase{"TerritoryAtLevelOneIsOffice",
                  [] { return territoryName(QStringLiteral("1"), QVariant("Коломия"), QVariant("Область")); },
                  "Область"},
        ValueCase{"DateTextOfOneDigitDay", [] { return dateText(QDate(2026, 3, 5)); }, "05 березня 2026 р."},
        ValueCase{"DateLineOfOneDigitDay", [] { return distributionDateLine(QDate(2026, 3, 5), QVariant(3)); },
                  "від 05 березня 2026 року № 3"},
        ValueCase{"NegativeTotalInWords", [] { return wordsOf(data::Money::parse(u"-12.05")).left(6); }, "Мінус "},
        ValueCase{"NegativeWordsAreThoseOfTheAbsolute",
                  [] {
                      // The minus word and the blank after it take six characters, so mid(6) drops
                      // them and leaves the words to compare with those of 12.05.
                      return wordsOf(data::Money::parse(u"-12.05")).mid(6) == wordsOf(data::Money::parse(u"12.05"))
                          ? QStringLiteral("same")
                          : QStringLiteral("differ");
                  },
                  "same"},
        ValueCase{"OrderFundLineOfSpecialFund", [] { return orderFundLine(QVariant(7)).section(u' ', 3, 3); },
                  "спеціального"},
        ValueCase{"OrderFundLineOfOtherFund", [] { return orderFundLine(QVariant(3)).section(u' ', 3, 3); },
                  "загального"},
        ValueCase{"OrderAccountHeadOfGeneralFund", [] { return orderAccountHead(QVariant(1)).section(u' ', 3, 3); },
                  "реєстраційного"},
        ValueCase{"OrderAccountHeadOfOtherFund", [] { return orderAccountHead(QVariant(3)).section(u' ', 3, 3); },
                  "спеціального"}),
    [](const testing::TestParamInfo<ValueCase> &info) { return std::string(info.param.name); });

} // namespace
