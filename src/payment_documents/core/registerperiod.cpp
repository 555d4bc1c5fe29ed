/*
 * Turns the choice in two linked boxes, a kind of period and an item of that kind, into a first
 * and a last date. Nothing is remembered between calls: today's date and the list of years come in
 * as arguments. An item is just an index, so the caller must pass the same list of years when
 * filling the box, choosing an item and asking for its dates. Months and quarters are taken in the
 * year of `today`.
 */
#include "payment_documents/core/registerperiod.h"

#include "common/textroutines.h"

namespace payment_documents {

namespace {

Period monthOf(int year, int month)
{
    // Day 15 exists in every month, so the date is valid for any month from 1 to 12.
    const QDate middle(year, month, 15);
    return {common::MonthStart(middle), common::MonthEnd(middle)};
}

Period quarterOf(int year, int quarter)
{
    return {common::QuarterStart(year, quarter), common::QuarterEnd(year, quarter)};
}

Period yearOf(int year)
{
    return {QDate(year, 1, 1), QDate(year, 12, 31)};
}

} // namespace

// The index of a name is the value of its PeriodKind, from Day at 0 to Free at 4, so the two
// orders must change together.
const QStringList &periodKindNames()
{
    static const QStringList names{QStringLiteral("День"), QStringLiteral("Місяць"), QStringLiteral("Квартал"),
                                   QStringLiteral("Рік"), QStringLiteral("Довільний")};
    return names;
}

const QStringList &monthNames()
{
    static const QStringList names{QStringLiteral("Січень"),  QStringLiteral("Лютий"),    QStringLiteral("Березень"),
                                   QStringLiteral("Квітень"), QStringLiteral("Травень"),  QStringLiteral("Червень"),
                                   QStringLiteral("Липень"),  QStringLiteral("Серпень"),  QStringLiteral("Вересень"),
                                   QStringLiteral("Жовтень"), QStringLiteral("Листопад"), QStringLiteral("Грудень")};
    return names;
}

const QStringList &quarterNames()
{
    // The first name begins with a Latin "I" and the last ends with a Latin
    // "V"; the other letters I are Cyrillic.
    static const QStringList names{QStringLiteral("I квартал"), QStringLiteral("\u0406\u0406 квартал"),
                                   QStringLiteral("\u0406\u0406\u0406 квартал"), QStringLiteral("\u0406V квартал")};
    return names;
}

// recentYears(2024, 3) gives "2024", "2023", "2022"; a count of 0 or less gives an empty list.
QStringList recentYears(int currentYear, int count)
{
    QStringList years;
    for (int i = 0; i < count; ++i)
        years.append(QString::number(currentYear - i));
    return years;
}

QStringList periodItems(PeriodKind kind, const QStringList &years)
{
    switch (kind) {
    case PeriodKind::Month:
        return monthNames();
    case PeriodKind::Quarter:
        return quarterNames();
    case PeriodKind::Year:
        return years;
    case PeriodKind::Day:
    case PeriodKind::Free:
        break;
    }
    return {};
}

int periodItemForToday(PeriodKind kind, const QStringList &years, const QDate &today)
{
    switch (kind) {
    case PeriodKind::Month:
        return today.month() - 1;
    case PeriodKind::Quarter:
        // Whole division groups the months by three: May gives (5 - 1) / 3 = 1, the second item.
        // periodOfKind adds 1 because quarterOf counts from 1.
        return (today.month() - 1) / 3;
    case PeriodKind::Year: {
        // A list of three years or fewer falls back to its last item, and an empty one gives 0 - 1
        // = -1, no choice.
        const qsizetype found = years.indexOf(QString::number(today.year()));
        // Filling the box chose its fourth item before the year was looked for.
        return found >= 0 ? int(found) : (years.size() > 3 ? 3 : int(years.size()) - 1);
    }
    case PeriodKind::Day:
    case PeriodKind::Free:
        break;
    }
    return -1;
}

Period periodOfKind(PeriodKind kind, const QDate &today)
{
    switch (kind) {
    case PeriodKind::Month:
        return monthOf(today.year(), today.month());
    case PeriodKind::Quarter:
        return quarterOf(today.year(), (today.month() - 1) / 3 + 1);
    case PeriodKind::Year:
        return yearOf(today.year());
    case PeriodKind::Day:
    case PeriodKind::Free:
        break;
    }
    return {today, today};
}

Period periodOfItem(PeriodKind kind, int item, const QStringList &years, const QDate &today)
{
    const qsizetype count = periodItems(kind, years).size();
    // Day and Free have no items, so their count is 0 and any index ends here. The check also
    // keeps years.at below within its range.
    if (item < 0 || item >= count)
        return {};
    switch (kind) {
    case PeriodKind::Month:
        return monthOf(today.year(), item + 1);
    case PeriodKind::Quarter:
        return quarterOf(today.year(), item + 1);
    case PeriodKind::Year: {
        bool ok = false;
        // The years arrive as texts; one that is not a whole number gives an invalid period
        // instead of the year 0 that toInt returns on failure.
        const int year = years.at(item).trimmed().toInt(&ok);
        return ok ? yearOf(year) : Period{};
    }
    case PeriodKind::Day:
    case PeriodKind::Free:
        break;
    }
    return {};
}

} // namespace payment_documents
