#pragma once

#include "period_plans/planfixture.h"

namespace common {
class Tdm;
}

namespace plantests {

// A yearly row's codes and its two funds.
struct YearlyRow {
    int kvk;
    int kpol;
    int utrv;
    qint64 kpk;
    qint64 kfk;
    int kekvb;
    int kekv;
    int sk;
    const char *general;
    const char *special;
};

// The row of the plan-of-use layout: budget "0200000000", level 2,
// district 1.
fixtures::Row yearlyRow(const YearlyRow &row);

// The templates of the consolidated yearly forming in the plan folder.
void addYearlyTemplates(PlanFolder &folder);

void setBudget(common::Tdm &dm, const char *kind, const char *classifier);

} // namespace plantests
