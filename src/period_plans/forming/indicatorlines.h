#pragma once

#include "period_plans/forming/combinationrows.h"

#include "platform/data/money.h"

#include <QString>
#include <QVariant>

#include <optional>

#include <vector>

namespace common {
class Tdm;
}

namespace period_plans {

// The total line of a combination: its codes (the values of
// CombinationRows::codes, in their order), the smallest row code summed and
// the two funds.
struct IndicatorTotal {
    std::vector<QVariant> codes;
    int sk = 0;
    data::Money general;
    data::Money special;
};

// Writes the indicator lines of a combination into the work table `lines`
// (the line columns of `source`, KEKVR, SKR, SUTVGR, SUTVSGR, NKEKVR):
// first the total line, KEKVR 17 and SKR 10, with the caption
// "ВИДАТКИ ТА НАДАННЯ КРЕДИТIВ-усього" (its I the Latin letter, as the
// tables keep it; the print makes it Ukrainian); then, ascending, a line for
// each indicator: the headings 2000, 3000, 4110 and 4210 and the hundreds,
// the tens and the code of every economic code of the source's rows, but
// 4100 and 4200. An indicator sums the rows whose code begins with its
// digits (common::economicGroupPattern) and takes their largest codes and
// SKR 10; one whose rows sum to zero in both funds takes the total's codes
// and row code with zeros. Names are Na of "Klstt.Dbf" of the program
// folder; the indicators are gathered in "KekvTmp.Dbf", an empty copy of
// "ZKekv.Dbf" of NDI.
//
//     2111 100.00, 2120 50.00: 17 150.00, 2000 150.00, 2100 150.00,
//     2110 100.00, 2111 100.00, 2120 50.00, 3000 0, 4110 0, 4210 0
void writeIndicatorLines(common::Tdm &dm, const CombinationRows &source, const IndicatorTotal &total,
                         const QString &lines);

// qrInsIncSz: one row into the work table `target` of the sums of the rows,
// when there are any: the largest of each code, KEKV 0, the largest row code,
// the sums of the two funds and, with `blankCaption`, an empty caption; the
// columns fill the table's in order.
void insertCombinationSums(common::Tdm &dm, const CombinationRows &rows, const QString &target,
                           bool blankCaption = false);

// The first live row (KVKR not 0) of the line table `table` as a total: the
// line columns of `codes`, SKR and the two funds; none when there is none.
std::optional<IndicatorTotal> combinationTotal(common::Tdm &dm, const QString &table, const QStringList &codes);

// The yearly plan of use of one combination into "ZpvriTmp.Dbf" (an empty
// copy of "Zzpvri.Dbf") for its form: "Klstt.Dbf" copied from NDI when
// newer or missing; the sums of the yearly rows (SK 10) of the working
// year's plan-of-use table, and of the rows of SK 20 of "Pkdb_" + yy +
// ".dbf" when the program folder holds it, into "ZpvriT.Dbf" (from
// "Zzpvri1.Dbf"), one row per table that has rows of the combination; their
// total into "ZpvriTm.Dbf" (from "Zzpvri.Dbf"); and from it the indicator
// lines, so that the rows of "Pkdb_" count in the total line only. Without
// rows the table stays empty. Throws what the copies and statements throw.
void formYearlyPlanLines(common::Tdm &dm, const PlanCombination &combination);

} // namespace period_plans
