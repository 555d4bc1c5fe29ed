#pragma once

#include <QDate>
#include <QStringList>

namespace payment_documents {

// The period box of the register and of the document search: a kind, an item
// of the second box (a month, a quarter or a year) and the two dates they give.
//
//   const QStringList years = recentYears(today.year(), 5);
//   kind changed: items := periodItems(kind, years);
//                 chosen := periodItemForToday(kind, years, today);
//                 dates := periodOfKind(kind, today);
//   item chosen:  dates := periodOfItem(kind, chosen, years, today);

// The order of the kind box: "День", "Місяць", "Квартал", "Рік", "Довільний".
enum class PeriodKind { Day, Month, Quarter, Year, Free };

const QStringList &periodKindNames();
const QStringList &monthNames();   // "Січень" ... "Грудень"
const QStringList &quarterNames(); // "I квартал" ... "ІV квартал"

// `currentYear` and the `count` - 1 years before it, newest first, as texts.
QStringList recentYears(int currentYear, int count);

struct Period {
    QDate first;
    QDate last;
    friend bool operator==(const Period &, const Period &) = default;
};

// The items of the second box for a kind: the months, the quarters or `years`;
// none for a day and for a free period.
QStringList periodItems(PeriodKind kind, const QStringList &years);

// The item the kind chooses: today's month or quarter, or today's year in
// `years` (the fourth item when the list lacks it); -1 for a day and for a free
// period.
int periodItemForToday(PeriodKind kind, const QStringList &years, const QDate &today);

// The dates the kind gives when it is chosen: today for a day and for a free
// period, else today's month, quarter or year.
Period periodOfKind(PeriodKind kind, const QDate &today);

// The dates of item `item` of the second box: that month or quarter of today's
// year, or the whole year `years[item]`. An invalid period for an item out of
// range or for a kind without items.
Period periodOfItem(PeriodKind kind, int item, const QStringList &years, const QDate &today);

} // namespace payment_documents
