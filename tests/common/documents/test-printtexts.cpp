/*
 * Checks how values taken from a row turn into what is printed: amounts, numbers, dates and the
 * Ukrainian date line. The helpers are plain functions, so each test calls them directly with
 * made-up values. Nulls and unreadable texts have to give zero, nothing or a given date.
 */
#include "common/documents/printtexts.h"

#include "platform/data/money.h"

#include <QDate>
#include <QVariant>

#include <gtest/gtest.h>

using namespace documents;
using namespace Qt::StringLiterals;

namespace {

TEST(PrintTexts, AnAmountIsReadFromWhatARowHolds)
{
    // As doubles 0.1 + 0.2 is 0.30000000000000004, so the amount has to be rounded to equal 0.3. A
    // text with two commas counts as zero, like a null.
    const struct {
        const char *name;
        QVariant value;
        const char *amount;
    } cases[] = {
        {"money", QVariant::fromValue(data::Money::parse(u"1234.56")), "1234.56"},
        {"a whole number", QVariant(qint64(70)), "70"},
        {"a sum of doubles", QVariant(0.1 + 0.2), "0.3"},
        {"a text with blanks", QVariant(u" 12.50 "_s), "12.50"},
        {"a null", QVariant(), "0"},
        {"a text that is no amount", QVariant(u"12,5,0"_s), "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(moneyOf(c.value), data::Money::parse(QString::fromLatin1(c.amount)));
    }
}

TEST(PrintTexts, NullsShowAsNothingOrTheGivenDate)
{
    const QDate otherwise(2025, 1, 1);
    EXPECT_EQ(textOf(QVariant()), QString());
    EXPECT_EQ(numberText(QVariant()), QString());
    EXPECT_EQ(numberText(QVariant(qint64(2410))), u"2410"_s);
    EXPECT_EQ(dateOr(QVariant(), otherwise), otherwise);
    EXPECT_EQ(dateOr(QVariant(QDate(2025, 3, 5)), otherwise), QDate(2025, 3, 5));
}

TEST(PrintTexts, TheDateLineNamesTheMonthInTheGenitive)
{
    // The day takes two digits, and the suffix follows the year directly, so the blank in "2025
    // р." comes from the caller.
    struct Case {
        const char *name;
        QDate date;
        QString prefix;
        QString suffix;
        QString line;
    };
    const Case cases[] = {
        {"a document's date", QDate(2025, 3, 5), u"від "_s, u" р."_s, u"від 05 березня 2025 р."_s},
        {"a plan's date, the suffix joined", QDate(2025, 12, 31), u"на "_s, u"р."_s, u"на 31 грудня 2025р."_s},
        {"no date, no line", QDate(), u"від "_s, u" р."_s, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dateLine(c.date, c.prefix, c.suffix), c.line);
    }
}

} // namespace
