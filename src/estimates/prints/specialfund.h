#pragma once

// What the special-fund summaries and the other estimate and plan prints
// share beyond the forms of several subsystems: the totals of the
// consolidated summary, the budget line of the refined titles and the
// amounts of rows; not public API. What the official forms of several
// subsystems share is in common/documents/officialforms.h,
// common/documents/consolidatedforms.h and common/certificateprint.h.

#include "common/codenames.h"
#include "platform/report/report.h"

#include <QString>

#include <vector>

namespace common {
class Tdm;
}
namespace data {
class Money;
}

namespace estimates {

// The thirteen fields the consolidated summary totals: the eleven, S204 and
// S205.
const std::vector<QString> &fundTotalFields();

// The current budget of the refined forms' titles: its code, "-" and its
// name; nothing without a current budget.
QString budgetLine(const common::Tdm &dm);
// The amount of a row's value; a null as 0.
data::Money amountOf(const report::Row &row, QStringView field);

// The heading of a consolidated estimate form under the head's approval
// ("stamp"): `text` and the working year across `width` mm, then the
// departmental line by common::addDepartmentLine to the right edge, its
// caption `kvkCaptionWidth` by `kvkCaptionHeight` mm.
struct ConsolidatedHeading {
    QString text;
    double width;
    double kvkCaptionWidth;
    double kvkCaptionHeight;
    common::MainUnitNameRule unitRule;
};
void addConsolidatedHeading(report::Band &title, common::Tdm &dm, const ConsolidatedHeading &heading);

} // namespace estimates
