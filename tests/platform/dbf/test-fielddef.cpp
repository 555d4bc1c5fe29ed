#include "platform/dbf/dbferror.h"
#include "platform/dbf/dbfheader.h"
#include "platform/dbf/decimal.h"
#include "platform/dbf/fielddef.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using dbf::Decimal;
using dbf::FieldDef;

TEST(FieldList, ParsesLinesAndTheCodePageLine)
{
    const dbf::FieldList list =
        dbf::parseFieldList(QStringLiteral("CodePg;N;201;0;\r\nBudget;C;10;0;\r\nSUTVG;N;17;2;\r\nDAT;D;8;0;\r\n"));
    ASSERT_TRUE(list.codePage.has_value());
    EXPECT_EQ(*list.codePage, 201);
    const std::vector<FieldDef> expected{{QStringLiteral("BUDGET"), 'C', 10, 0},
                                         {QStringLiteral("SUTVG"), 'N', 17, 2},
                                         {QStringLiteral("DAT"), 'D', 8, 0}};
    EXPECT_EQ(list.fields, expected);
    EXPECT_EQ(dbf::parseFieldList(dbf::fieldListText(list)).fields, expected);
    EXPECT_FALSE(dbf::parseFieldList(QStringLiteral("A;L;1;0;")).codePage.has_value());
}

TEST(FieldList, RefusesEmptyAndInvalidLists)
{
    struct Case {
        const char *name;
        const char *text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"only the code page", "CodePg;N;101;0;\r\n"},
        {"unknown code page", "CodePg;N;437;0;\r\nA;C;1;0;"},
        {"code page not first", "A;C;1;0;\r\nCodePg;N;101;0;"},
        {"bad type", "A;X;5;0;"},
        {"width 0", "A;C;0;0;"},
        {"decimals over width - 2", "A;N;5;4;"},
        {"name over 10 characters", "ABCDEFGHIJK;C;5;0;"},
        {"repeated name in another case", "Kpk;N;7;0;\r\nKPK;N;7;0;"},
        {"missing part", "A;C;5;"},
        {"text width", "A;C;x;0;"},
        {"date not 8 wide", "A;D;6;0;"},
        {"character field over 254", "A;C;255;0;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(dbf::parseFieldList(QString::fromUtf8(c.text)), dbf::DbfError);
    }
}

TEST(DbfHeader, SameLayoutIsTheSameFieldsInTheSameOrder)
{
    auto field = [](const char *name, char type, int width, int decimals, int offset) {
        dbf::Field f;
        static_cast<FieldDef &>(f) = {QLatin1String(name), type, width, decimals};
        f.offset = offset;
        return f;
    };
    const std::vector<dbf::Field> layout{field("KPK", 'N', 7, 0, 1), field("SUM", 'N', 15, 2, 8)};
    struct Case {
        const char *name;
        std::vector<dbf::Field> other;
        bool same;
    };
    const Case cases[] = {
        {"the same", layout, true},
        {"other offsets", {field("KPK", 'N', 7, 0, 2), field("SUM", 'N', 15, 2, 20)}, true},
        {"other name", {field("KPK", 'N', 7, 0, 1), field("SUMA", 'N', 15, 2, 8)}, false},
        {"other type", {field("KPK", 'C', 7, 0, 1), field("SUM", 'N', 15, 2, 8)}, false},
        {"other width", {field("KPK", 'N', 8, 0, 1), field("SUM", 'N', 15, 2, 9)}, false},
        {"other decimals", {field("KPK", 'N', 7, 0, 1), field("SUM", 'N', 15, 3, 8)}, false},
        {"other order", {field("SUM", 'N', 15, 2, 1), field("KPK", 'N', 7, 0, 16)}, false},
        {"a field fewer", {field("KPK", 'N', 7, 0, 1)}, false},
        {"a field more", {field("KPK", 'N', 7, 0, 1), field("SUM", 'N', 15, 2, 8), field("X", 'L', 1, 0, 23)}, false},
        {"no fields", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dbf::sameLayout(layout, c.other), c.same);
        EXPECT_EQ(dbf::sameLayout(c.other, layout), c.same);
    }
}

TEST(Decimal, ParsesExactlyAndComparesByValue)
{
    struct Case {
        const char *text;
        std::optional<Decimal> expected;
    };
    const Case cases[] = {
        {"  1234.50", Decimal{123450, 2}},
        {"-0.05", Decimal{-5, 2}},
        {".5", Decimal{5, 1}},
        {"+3.", Decimal{3, 0}},
        {"999999999999999999", Decimal{999999999999999999, 0}},
        {"1000000000000000000", std::nullopt}, // 19 digits
        {"1.2.3", std::nullopt},
        {"***", std::nullopt},
        {"-", std::nullopt},
        {"1e5", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = Decimal::parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->mantissa, c.expected->mantissa);
            EXPECT_EQ(parsed->scale, c.expected->scale);
        }
    }
    struct Comparison {
        Decimal a;
        Decimal b;
        bool equal;
    };
    const Comparison comparisons[] = {
        {{150, 2}, {15, 1}, true},
        {{150, 2}, {151, 2}, false},
        {{-1, 0}, {1, 0}, false},
        {{0, 3}, {0, 0}, true},
    };
    for (const Comparison &c : comparisons) {
        SCOPED_TRACE(c.a.toString() + " vs " + c.b.toString());
        EXPECT_EQ(c.a == c.b, c.equal);
    }
    EXPECT_EQ((Decimal{-5, 3}).toString(), "-0.005");
}

TEST(Decimal, RoundsDecimalTextHalfAwayFromZero)
{
    struct Case {
        const char *text;
        int decimals;
        const char *expected;
    };
    const Case cases[] = {
        {"0.285", 2, "0.29"},    {"0.284999", 2, "0.28"},
        {"-2.5", 0, "-3"},       {"2.4", 0, "2"},
        {"99.995", 2, "100.00"}, {"-0.004", 2, "0.00"},
        {"007.1", 1, "7.1"},     {"12", 3, "12.000"},
        {".5", 0, "1"},          {"123456789012345678901234.5", 0, "123456789012345678901235"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " to " + std::to_string(c.decimals));
        EXPECT_EQ(dbf::roundDecimalText(c.text, c.decimals), std::optional<std::string>(c.expected));
    }
    EXPECT_EQ(dbf::decimalTextOf(0.285), std::optional<std::string>("0.285"));
    EXPECT_EQ(dbf::decimalTextOf(1e20), std::optional<std::string>("100000000000000000000"));
}

// Amounts written from SQL go by Decimal, not by text: both ways must give
// the same digits.
TEST(Decimal, RoundsAndReadsDoublesAsTheTextDoes)
{
    const std::pair<const char *, int> rounding[] = {
        {"0.285", 2},
        {"0.284999", 2},
        {"-2.5", 0},
        {"2.4", 0},
        {"99.995", 2},
        {"-0.004", 2},
        {"-0.005", 2},
        {"007.1", 1},
        {"12", 3},
        {".5", 0},
        {"-999999999999.995", 2},
        {"0.0000000000000000000051", 2},
    };
    for (const auto &[text, decimals] : rounding) {
        SCOPED_TRACE(std::string(text) + " to " + std::to_string(decimals));
        EXPECT_EQ(Decimal::parse(text)->rounded(decimals)->toString(), dbf::roundDecimalText(text, decimals));
    }
    EXPECT_FALSE((Decimal{999'999'999'999'999'999, 0}).rounded(2));
    EXPECT_FALSE((Decimal{1'000'000'000'000'000'000, 0}).rounded(0)) << "19 digits, already at the scale";

    auto throughText = [](double value) -> std::optional<std::string> {
        const auto text = dbf::decimalTextOf(value);
        const auto decimal = text ? Decimal::parse(*text) : std::nullopt;
        return decimal ? std::optional(decimal->toString()) : std::nullopt;
    };
    std::vector<double> values = {0.1 + 0.2, 0.285, -0.0, 1e-5,   123456.785,        99999999999.99,
                                  1e11,      1e20,  -7.5, 0.3333, 1234567890.12 * 3, 25010100.0 / 3};
    // Up to four places up to the limit of the quick path, and past it.
    values.insert(values.end(), {99999999999.9999, -0.0001, 12345.6789, 0.00005, 3e-4, 50.5, 1e11 + 0.25});
    std::mt19937_64 random(4);
    for (int i = 0; i < 20000; ++i)
        values.push_back(double(qint64(random() % 1'000'000'000'000'000) - 500'000'000'000'000) / std::pow(10, i % 6));
    for (int i = -2000; i <= 2000; ++i)
        values.push_back(i * 0.01 + i * 1000.37);
    for (const double value : values) {
        SCOPED_TRACE(value);
        const auto decimal = Decimal::ofDouble(value);
        EXPECT_EQ(decimal ? std::optional(decimal->toString()) : std::nullopt, throughText(value));
    }
}

// Queries read numeric fields straight from their bytes, through a quick
// pass for plain amounts: every width and number of decimals must read by the
// rule of a numeric field. Blanks and NULs around, a sign, digits with at
// most one point, at most 18 of them significant; a blank field reads 0,
// anything else nothing; a whole number when neither field nor bytes have
// decimals, else the double nearest the decimal (0 for a negative zero).
TEST(Decimal, ReadsFieldBytesByTheRule)
{
    auto byTheRule = [](const std::string &bytes, int decimals) {
        static const std::regex plain(R"(^[ \x00]*([+-]?)(\d*)(?:\.(\d*))?[ \x00]*$)");
        dbf::FieldNumber expected;
        std::smatch parts;
        if (!std::regex_match(bytes, parts, plain))
            return expected;
        const bool negative = parts.str(1) == "-";
        const std::string integer = parts.str(2);
        const std::string fraction = parts.str(3);
        const std::string digits = integer + fraction;
        if (digits.empty() && bytes.find_first_not_of(std::string_view(" \0", 2)) != std::string::npos)
            return expected;
        const std::string significant = integer + fraction.substr(0, fraction.find_last_not_of('0') + 1);
        if (significant.size() - std::min(significant.find_first_not_of('0'), significant.size()) > 18)
            return expected;
        qint64 mantissa = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), mantissa);
        if (fraction.empty() && decimals == 0) {
            expected.kind = dbf::FieldNumber::Kind::Whole;
            expected.whole = negative ? -mantissa : mantissa;
        } else {
            expected.kind = dbf::FieldNumber::Kind::Fraction;
            const std::string text = (negative ? "-0" : "0") + integer + "." + fraction + "0";
            if (digits.find_first_not_of('0') != std::string::npos)
                std::from_chars(text.data(), text.data() + text.size(), expected.fraction);
        }
        return expected;
    };
    auto check = [&](const std::string &bytes, int decimals) {
        SCOPED_TRACE("\"" + bytes + "\" with " + std::to_string(decimals) + " decimals");
        const dbf::FieldNumber expected = byTheRule(bytes, decimals);
        const dbf::FieldNumber read = dbf::fieldNumberOf(bytes, decimals);
        ASSERT_EQ(read.kind, expected.kind);
        EXPECT_EQ(read.whole, expected.whole);
        EXPECT_EQ(std::memcmp(&read.fraction, &expected.fraction, sizeof(double)), 0)
            << read.fraction << " vs " << expected.fraction;
    };
    // Digits as the writer lays them out, and as other writers and damage do.
    std::mt19937_64 random(46);
    for (int width = 1; width <= 20; ++width) {
        for (int decimals = 0; decimals <= std::max(0, width - 2); ++decimals) {
            std::vector<std::string> texts = {"0",  "-0",  "+0",  ".",     "-",   "+",   "",    "-.5", "+.5",
                                              "5.", "1e5", "***", "1.2.3", "1-2", "- 5", "5 5", "12,5"};
            for (int i = 0; i < 40; ++i) {
                const int digits = 1 + int(random() % 20);
                std::string text = std::to_string(random() % 10 + (i % 3 == 0 ? 0 : 1));
                while (int(text.size()) < digits)
                    text += char('0' + random() % 10);
                if (decimals > 0 && int(text.size()) > decimals)
                    text.insert(text.size() - size_t(decimals), 1, '.');
                if (i % 2)
                    text.insert(0, 1, '-');
                texts.push_back(text);
            }
            for (const std::string &text : texts) {
                for (const std::string &shaped : {text, text + "  ", "  " + text + " ", text + std::string(1, '\0'),
                                                  std::string(1, '\0') + text, std::string(1, '\0')}) {
                    if (int(shaped.size()) <= width) {
                        check(std::string(size_t(width) - shaped.size(), ' ') + shaped, decimals);
                        check(shaped + std::string(size_t(width) - shaped.size(), ' '), decimals);
                    }
                }
            }
            check(std::string(size_t(width), ' '), decimals);
            check(std::string(size_t(width), '\0'), decimals);
        }
    }
    // Past what the digits hold: leading zeros and those ending the fraction
    // do not count, the 19th digit does.
    for (const char *text : {"000000000000000000000012.50", "  9999999999999999.99", "99999999999999999999",
                             "-9007199254740993", "9007199254740993.5", "-123456789012345678", "2.000000000000000000",
                             "-1.2000000000000000000000", "1.000000000000000001", "20000000000000000000.0"}) {
        check(text, 18);
        check(text, 2);
        check(text, 0);
    }
}
