/*
 * Checks how a period is chosen for a register: the items offered for each kind of period, the
 * item selected for a given day, and the first and last day that follow from a kind or from a
 * chosen item. The functions take the day as an argument, so the tests run on fixed dates and need
 * no clock. Item numbers count from 0, and -1 stands for no item.
 */
#include "payment_documents/core/registerperiod.h"

#include <gtest/gtest.h>

namespace {

using payment_documents::Period;
using payment_documents::PeriodKind;

// A fixed day in the eighth month and third quarter; the expected items and dates below are worked
// out from it.
const QDate Today(2026, 8, 20);

TEST(RegisterPeriod, YearsAreTheCurrentYearAndTheFourBeforeIt)
{
    // The count takes in the current year, so 5 ends at 2022, and the newest year comes first.
    EXPECT_EQ(payment_documents::recentYears(Today.year(), 5), QStringList({"2026", "2025", "2024", "2023", "2022"}));
}

TEST(RegisterPeriod, QuarterNamesKeepTheirLatinLetters)
{
    const QStringList names = payment_documents::quarterNames();
    ASSERT_EQ(names.size(), 4);
    // The names look alike in Latin and Cyrillic but differ in their codes: the first starts with
    // a Latin I, the second with the Cyrillic U+0406. Retyping them would pass unseen without
    // these checks.
    EXPECT_EQ(names.first().front(), QChar(u'I'));
    EXPECT_EQ(names.last().at(1), QChar(u'V'));
    EXPECT_EQ(names.at(1).front(), QChar(u'\u0406'));
}

TEST(RegisterPeriod, EachKindChoosesItsItemAndDates)
{
    const QStringList years = payment_documents::recentYears(Today.year(), 5);
    // A list that lacks 2026, for the case where the current year cannot be selected.
    const QStringList oldYears{"2024", "2023", "2022", "2021", "2020"};
    struct Case {
        const char *name;
        PeriodKind kind;
        QStringList years;
        QDate today;
        qsizetype items;
        // The month or quarter number less one: August is 7, and the third quarter is 2.
        int chosen;
        Period period;
    };
    // With the old list the fourth item, 2021, is selected, yet the dates are still those of 2026:
    // periodOfKind takes the day and not the list. February 2028 checks that the last day follows
    // the leap year, and 31 March that the last day of a quarter still belongs to it.
    const Case cases[] = {
        {"a day is today", PeriodKind::Day, years, Today, 0, -1, {Today, Today}},
        {"a free period starts and ends today", PeriodKind::Free, years, Today, 0, -1, {Today, Today}},
        {"a month is the current one", PeriodKind::Month, years, Today, 12, 7, {QDate(2026, 8, 1), QDate(2026, 8, 31)}},
        {"February of a leap year",
         PeriodKind::Month,
         years,
         QDate(2028, 2, 3),
         12,
         1,
         {QDate(2028, 2, 1), QDate(2028, 2, 29)}},
        {"a quarter is the current one",
         PeriodKind::Quarter,
         years,
         Today,
         4,
         2,
         {QDate(2026, 7, 1), QDate(2026, 9, 30)}},
        {"the first quarter in March",
         PeriodKind::Quarter,
         years,
         QDate(2026, 3, 31),
         4,
         0,
         {QDate(2026, 1, 1), QDate(2026, 3, 31)}},
        {"the year is the current one, first in its list",
         PeriodKind::Year,
         years,
         Today,
         5,
         0,
         {QDate(2026, 1, 1), QDate(2026, 12, 31)}},
        {"a list without the current year shows its fourth item",
         PeriodKind::Year,
         oldYears,
         Today,
         5,
         3,
         {QDate(2026, 1, 1), QDate(2026, 12, 31)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(payment_documents::periodItems(c.kind, c.years).size(), c.items);
        EXPECT_EQ(payment_documents::periodItemForToday(c.kind, c.years, c.today), c.chosen);
        const Period period = payment_documents::periodOfKind(c.kind, c.today);
        EXPECT_EQ(period.first, c.period.first);
        EXPECT_EQ(period.last, c.period.last);
    }
}

TEST(RegisterPeriod, AnItemGivesItsMonthQuarterOrYear)
{
    const QStringList years = payment_documents::recentYears(Today.year(), 5);
    struct Case {
        const char *name;
        PeriodKind kind;
        int item;
        Period period;
    };
    // Months and quarters fall in the year of the given day, while a year item is looked up in the
    // list: item 4 is 2022. An item past the list, or a kind without items, gives a period of two
    // invalid dates, and those compare equal.
    const Case cases[] = {
        {"January of the current year", PeriodKind::Month, 0, {QDate(2026, 1, 1), QDate(2026, 1, 31)}},
        {"December of the current year", PeriodKind::Month, 11, {QDate(2026, 12, 1), QDate(2026, 12, 31)}},
        {"the fourth quarter", PeriodKind::Quarter, 3, {QDate(2026, 10, 1), QDate(2026, 12, 31)}},
        {"an earlier year, whole", PeriodKind::Year, 4, {QDate(2022, 1, 1), QDate(2022, 12, 31)}},
        {"an item past the list", PeriodKind::Quarter, 4, {}},
        {"a day has no items", PeriodKind::Day, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Period period = payment_documents::periodOfItem(c.kind, c.item, years, Today);
        EXPECT_EQ(period.first, c.period.first);
        EXPECT_EQ(period.last, c.period.last);
    }
}

} // namespace
