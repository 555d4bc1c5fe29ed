#pragma once

// The lines of the individual forms of the plan of use and of their
// certificates of changes: the column headers, the detail bands and their
// totals, each form giving its captions and the printing of its amounts.

#include "platform/report/report.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace data {
class Money;
}

namespace period_plans::planlines {

// How a form prints an amount of its lines.
using LineAmount = std::function<QString(const data::Money &)>;

// The yearly lines' column header: "№ з/п ", "Показники" and the amount
// columns `amounts` (the general fund, the special fund, their total), all
// three under `over` when it is given; the column numbers 1 to 5 under them.
report::Band yearlyHeader(const QStringList &amounts, const QString &over = {});

// The yearly lines: the number of the total line (KEKVR 17, "1") and of the
// headings 2000, 3000, 4110 and 4210 ("1.1" to "1.4"), the name NKEKVR in
// the style of its code (a code the forms do not list keeps the style of
// the line before), SUTVGR, SUTVSGR and SUTVTGR by `amount`; a zero general
// fund on the total line prints "x".
report::Band yearlyDetail(const LineAmount &amount);

// The captions over the monthly amount columns: `amounts` over all
// thirteen, `months` over the twelve months under it.
struct MonthlyHeading {
    QString amounts;
    QString months;
};

// The monthly lines' column header: "Показники", the year `yearCaption` and
// the months "січень" to "грудень", under `over` when it is given; the
// column numbers 1 to 14 under them.
report::Band monthlyHeader(const QString &yearCaption, const MonthlyHeading &over = {});

// The monthly lines: the name Nkekvr, SUTVRR and SUTV1R to SUTV12R by
// `amount`.
report::Band monthlyDetail(const LineAmount &amount);

// A group of all the lines whose footer prints "УСЬОГО" with the totals of
// the thirteen amount columns by `amount`; its sums are added to `form`.
report::Group totalGroup(report::Report &form, const LineAmount &amount);

} // namespace period_plans::planlines
