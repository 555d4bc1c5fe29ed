/*
 * Checks that numbers are written through display masks and can be read back from the written
 * text. A mask is parsed once into a format, optionally switched to a decimal comma or to blank
 * zeros, and then applied to amounts, integers, doubles, nulls or text. Expected strings are
 * spelled out in full, and for the print masks the result is also read back and compared with the
 * amount rounded to the mask's decimals.
 */
#include "platform/core/error.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"

#include "support/printers.h"

#include <QVariant>

#include <gtest/gtest.h>

using data::Money;
using data::NumberFormat;
using namespace Qt::Literals::StringLiterals;

namespace {

// Parsing the literal as text keeps the amount exact; a malformed literal throws and fails the
// test.
QVariant money(const char *text)
{
    return QVariant::fromValue(Money::parse(QString::fromLatin1(text)));
}

// The values each mask of the print forms is tried with.
constexpr size_t kMaskValues = 6;

} // namespace

TEST(NumberFormat, GroupsThousandsAndRoundsExactly)
{
    struct Case {
        const char *name;
        QString format;
        QVariant value;
        QString text;
    };
    // A comma before the digits groups thousands, and a semicolon starts the section for negative
    // numbers. That section supplies its own sign, so -12.5 under (0.00) becomes (12.50) without a
    // minus. Nulls give an empty string, and text that is not a number comes back unchanged.
    const Case cases[] = {
        {"money grouped, two decimals", u",0.00"_s, money("1234567.891"), u"1 234 567.89"_s},
        {"money rounded half away from zero", u",0"_s, money("-1234.5"), u"-1 235"_s},
        {"a negative that rounds to zero has no sign", u",0.00;-,0.00"_s, money("-0.004"), u"0.00"_s},
        {"the negative section shows the magnitude", u"0.00;(0.00)"_s, money("-12.5"), u"(12.50)"_s},
        {"an integer gets its decimals", u",0.000"_s, qint64(-1234), u"-1 234.000"_s},
        {"a double", u",0.00"_s, 1234.5678, u"1 234.57"_s},
        {"rounding carries into a new group", u",0.00"_s, money("999.999"), u"1 000.00"_s},
        {"text before and after is kept", u"= 0 грн"_s, qint64(7), u"= 7 грн"_s},
        {"a null shows nothing", u",0.00"_s, QVariant(), QString()},
        {"text is not a number", u",0.00"_s, u"абв"_s, u"абв"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NumberFormat::parse(c.format).apply(c.value), c.text);
    }
    // Refused masks: one with no digit place, one with three sections, and one whose negative
    // section has no digit place.
    for (const QString &bad : {u"abc"_s, u"0;0;0"_s, u"0;-"_s}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_THROW(NumberFormat::parse(bad), qz::Error);
    }
}

TEST(NumberFormat, WritesTheMasksOfThePrintForms)
{
    // The values of every row, in this order.
    const QVariant values[kMaskValues] = {
        money("-1234567.891"), money("0"), money("0.005"), money("-0.005"), money("123456789012.345"), QVariant(),
    };
    struct Case {
        QString mask;
        bool decimalComma;
        int decimals; // what the text reads back to
        QString texts[kMaskValues];
    };
    // Blanks written between # places appear only where the mask has them. With nine integer
    // places, 123456789012 keeps its surplus digits together in front, as 123456 789 012, while
    // #,##0 goes on grouping at any length. A blank at the end of a mask is kept in the text.
    const Case cases[] = {
        {u"### ### ##0.00"_s,
         false,
         2,
         {u"-1 234 567.89"_s, u"0.00"_s, u"0.01"_s, u"-0.01"_s, u"123456 789 012.35"_s, {}}},
        {u"###########0.00"_s,
         false,
         2,
         {u"-1234567.89"_s, u"0.00"_s, u"0.01"_s, u"-0.01"_s, u"123456789012.35"_s, {}}},
        {u"0.00"_s, false, 2, {u"-1234567.89"_s, u"0.00"_s, u"0.01"_s, u"-0.01"_s, u"123456789012.35"_s, {}}},
        {u"### ### ### ##0"_s, false, 0, {u"-1 234 568"_s, u"0"_s, u"0"_s, u"0"_s, u"123 456 789 012"_s, {}}},
        {u"#,##0"_s, false, 0, {u"-1 234 568"_s, u"0"_s, u"0"_s, u"0"_s, u"123 456 789 012"_s, {}}},
        {u"#,##0.00 "_s,
         false,
         2,
         {u"-1 234 567.89 "_s, u"0.00 "_s, u"0.01 "_s, u"-0.01 "_s, u"123 456 789 012.35 "_s, {}}},
        {u"### ### ### ##0.00"_s,
         true,
         2,
         {u"-1 234 567,89"_s, u"0,00"_s, u"0,01"_s, u"-0,01"_s, u"123 456 789 012,35"_s, {}}},
        {u"0.00"_s, true, 2, {u"-1234567,89"_s, u"0,00"_s, u"0,01"_s, u"-0,01"_s, u"123456789012,35"_s, {}}},
    };
    for (const Case &c : cases) {
        const NumberFormat format = NumberFormat::parse(c.mask).setDecimalComma(c.decimalComma);
        for (size_t v = 0; v < std::size(values); ++v) {
            SCOPED_TRACE(c.mask.toStdString() + (c.decimalComma ? " with a decimal comma, " : ", ")
                         + values[v].toString().toStdString());
            const QString text = format.apply(values[v]);
            EXPECT_EQ(text, c.texts[v]);
            // Blanks removed, the text reads back as the rounded amount.
            const std::optional<Money> back = NumberFormat::readBack(text);
            // A null is written as an empty string, which reads back as no amount rather than as
            // zero.
            if (values[v].isNull())
                EXPECT_FALSE(back.has_value());
            else
                EXPECT_EQ(back, values[v].value<Money>().rounded(c.decimals));
        }
    }
}

TEST(NumberFormat, ZeroPlacesBlankZeroAndOtherNumbers)
{
    struct Case {
        const char *name;
        QString mask;
        bool blankZero;
        QVariant value;
        QString text;
    };
    // Blanking looks at the rounded value: -0.4 without decimals is zero and disappears, while 0.5
    // becomes 1 and stays. In 0.00;(0) the negative section rounds by its own zero places, so -0.4
    // shows (0). The double 2.675 lies slightly below that decimal in binary, yet must round up to
    // 2.68. The long integer would overflow if scaled to units, so it has to be written without
    // becoming an amount.
    const Case cases[] = {
        {"a zero shows nothing", u"### ### ### ##0"_s, true, money("0"), QString()},
        {"an amount that rounds to zero shows nothing", u"### ### ### ##0"_s, true, money("-0.4"), QString()},
        {"an amount that rounds away from zero shows", u"### ### ### ##0"_s, true, money("0.5"), u"1"_s},
        {"a zero of the negative section shows nothing", u"0.00;(0)"_s, true, money("-0.4"), QString()},
        {"the negative section rounds by its own places", u"0.00;(0)"_s, false, money("-0.4"), u"(0)"_s},
        {"zero places are always written", u"000.00"_s, false, money("5"), u"005.00"_s},
        {"zero places keep the blanks between them", u"0 000"_s, false, money("-5"), u"-0 005"_s},
        {"a double rounds as the decimal it shows", u"0.00"_s, false, 2.675, u"2.68"_s},
        {"a negative double", u"### ##0.00"_s, false, -1234.015, u"-1 234.02"_s},
        {"an integer", u"### ##0"_s, false, qint64(-1234), u"-1 234"_s},
        {"an integer past the range of amounts", u"#,##0"_s, false, qint64(-9223372036854775807),
         u"-9 223 372 036 854 775 807"_s},
        {"text is not a number", u"### ##0"_s, true, u"абв"_s, u"абв"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NumberFormat::parse(c.mask).setBlankZero(c.blankZero).apply(c.value), c.text);
    }
}

TEST(NumberFormat, ReadsBackWhatTheMasksWrite)
{
    struct Case {
        QString text;
        std::optional<Money> amount;
    };
    // Ordinary and no-break spaces are dropped, and a comma counts as the decimal point. Brackets
    // are not understood as a minus, so the text of a (0.00) section does not read back.
    const Case cases[] = {
        {u"-1 234 567.89"_s, Money::parse(u"-1234567.89")},
        {u"1\u00A0234,5"_s, Money::parse(u"1234.5")},
        {u" 7 "_s, Money::parse(u"7")},
        {QString(), std::nullopt},
        {u"  "_s, std::nullopt},
        {u"x"_s, std::nullopt},
        {u"(12.50)"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(NumberFormat::readBack(c.text), c.amount);
    }
}
