#pragma once

// What the special-fund summaries and the other estimate and plan prints
// share beyond the forms of several subsystems: the totals of the
// consolidated summary, the budget line of the refined titles and the
// amounts of rows; not public API. What the official forms of several
// subsystems share is in common/documents/officialforms.h,
// common/documents/consolidatedforms.h and common/certificateprint.h.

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

} // namespace estimates
