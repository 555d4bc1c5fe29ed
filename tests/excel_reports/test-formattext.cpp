/*
 * Checks what FormatText makes of a format string and the list of QVariant values held by
 * TOpenArrayProxy. The first table pairs formats with the exact text wanted; the second holds
 * calls that must throw qz::Error. Both loops build a fresh proxy for each case, so no state
 * passes from one case to the next. The expected texts fix a decimal comma, a no-break blank
 * between thousands and the currency text behind money.
 */
#include "excel_reports/openarrayproxy.h"
#include "platform/core/error.h"
#include "platform/data/money.h"
#include "support/texts.h"

#include <QDate>
#include <QVariant>

#include <gtest/gtest.h>

using excel_reports::TOpenArrayProxy;

using data::Money;
using testsupport::u8;

namespace {

// Wraps a parsed Money in a QVariant, so that FormatText meets the Money type itself and not a
// double or a text.
QVariant money(const char *text)
{
    return QVariant::fromValue(Money::parse(QString::fromLatin1(text)));
}

} // namespace

TEST(FormatText, FillsPlaceholdersFromTheValues)
{
    struct Case {
        const char *name;
        const char *format;
        std::vector<QVariant> values;
        const char *expected; // "_" stands for the no-break blank of grouped thousands
    };
    // After an index the count goes on from it: in "%1:s %0:s %s" the last placeholder takes value
    // 1, hence "b a b". With two values the third placeholder is dropped before any index matters,
    // hence "b a ". A doubled percent shrinks to one when there is a value, but stays doubled
    // without values. The double 0.285 lies just below its decimal text, so rounding the binary
    // value would give 0,28 and not 0,29.
    const Case cases[] = {
        {"one value for two placeholders", "%s-%s", {u8("Звіт")}, "Звіт-"},
        {"no values", "%s-%s", {}, "-"},
        {"a doubled percent without values", "50%%", {}, "50%%"},
        {"a doubled percent with a value", "%s: 50%%", {QStringLiteral("a")}, "a: 50%"},
        {"indexes, the next value after an index",
         "%1:s %0:s %s",
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
         "b a b"},
        {"placeholders beyond the count of values go, indexes or not",
         "%1:s %0:s %s",
         {QStringLiteral("a"), QStringLiteral("b")},
         "b a "},
        {"width and left alignment", "[%5d][%-5d]", {-42, 42}, "[  -42][42   ]"},
        {"a precision of an integer is its least digits", "%.3d", {7}, "007"},
        {"unsigned and hexadecimal", "%u %x", {7, 255}, "7 FF"},
        {"a precision of a text cuts it", "%.3s", {QStringLiteral("abcdef")}, "abc"},
        {"fixed, two decimals by default", "%f", {1234.5}, "1234,50"},
        {"fixed rounds the decimal text half away from zero", "%f|%f", {0.285, -0.285}, "0,29|-0,29"},
        {"fixed of an integer", "%.1f", {5}, "5,0"},
        {"fixed of Money keeps its exact decimals", "%.2f", {money("12345678901234.005")}, "12345678901234,01"},
        {"no sign on a zero", "%.1f", {-0.04}, "0,0"},
        {"grouped", "%n", {1234567.891}, "1_234_567,89"},
        {"grouped without decimals", "%.0n", {999}, "999"},
        {"money", "%m", {money("-1234.5")}, "-1_234,50 грн."},
        {"money with its own precision", "%.0m", {money("1000.5")}, "1_001 грн."},
        {"scientific", "%e", {1234.5}, "1,23450000000000E+003"},
        {"scientific with a precision", "%.3e", {-0.00012345}, "-1,23E-004"},
        {"general, fixed", "%g|%g", {1234.5, 0.00012}, "1234,5|0,00012"},
        {"general, scientific when tiny or wide", "%g|%g", {0.000001, 1e20}, "1E-006|1E+020"},
        {"general of zero", "%g", {0.0}, "0"},
        {"types in capitals", "%S %D", {QStringLiteral("a"), 1}, "a 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The blank is put in after decoding, so an underscore cannot be expected literally in
        // this table.
        QString expected = u8(c.expected);
        expected.replace(u'_', QChar(0x00A0));
        EXPECT_EQ(TOpenArrayProxy(c.values).FormatText(u8(c.format)), expected);
    }
}

TEST(FormatText, RefusesValuesThatDoNotFitTheirPlaceholder)
{
    struct Case {
        const char *name;
        const char *format;
        std::vector<QVariant> values;
        const char *named; // what the message must name
    };
    // Types are not converted to fit: even the whole double 2.0 is refused for %d. "%s %2:s" has
    // as many placeholders as values, so nothing is dropped, and index 2 then misses the values 0
    // and 1.
    const Case cases[] = {
        {"a whole double for d", "%d", {2.0}, "%d"},
        {"money for x", "%x", {money("2")}, "%x"},
        {"a text for d", "%5d", {QStringLiteral("5")}, "%5d"},
        {"a number for s", "%s", {5}, "%s"},
        {"a text for f", "%.2f", {QStringLiteral("1,5")}, "%.2f"},
        {"a date for s", "%s", {QDate(2024, 3, 5)}, "%s"},
        {"an index past the values", "%s %2:s", {QStringLiteral("a"), QStringLiteral("b")}, "%2:s"},
        {"an unknown type", "%s %k", {QStringLiteral("a"), QStringLiteral("b")}, "%k"},
        {"a percent at the end", "%s %", {QStringLiteral("a")}, "%"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const QString text = TOpenArrayProxy(c.values).FormatText(QString::fromLatin1(c.format));
            // Reached when FormatText returns instead of throwing; the text it gave helps to see
            // why.
            ADD_FAILURE() << "no error but " << text.toStdString();
        } catch (const qz::Error &error) {
            // The quotation marks are part of the match, so the message must name the whole
            // placeholder: "%d" in place of "%5d" would fail.
            EXPECT_TRUE(error.message().contains(QStringLiteral("«%1»").arg(QString::fromLatin1(c.named))))
                << error.message().toStdString();
        }
    }
}
