#pragma once

#include "period_plans/planfixture.h"

#include <QStringList>

#include <vector>

namespace plantests {

// A row of the plan of use of one spending unit (budget 0200000000, level 2,
// department 61, unit 610021 of office 26) with the codes and sums given.
struct UnitRow {
    qint64 kpk;
    qint64 kfk;
    int kekvb;
    int kekv;
    int sk;
    const char *general;    // SUTVG, or SUTVR of a monthly row
    const char *special;    // SUTVSG
    const char *january{};  // SUTV1
    const char *december{}; // SUTV12
};
fixtures::Row unitRow(const UnitRow &row);

// A plan folder for the individual plans: NDI's "KLstt.dbf" holds the
// headings, groups and codes the forms name (2000 … 4210, 2281, 2282, 5000,
// each named "Назва <code>"), NDI "ZKekv.Dbf" and the templates
// "Zzpvri1.Dbf", "Zzpvri.Dbf", "Zzpvdbm.Dbf" in the program folder, "fpo.dbf"
// naming the unit. Amounts in hryvnias, classifier "ПКВМБ", Vrosp "інд.".
class IndividualFolder : public PlanFolder {
public:
    IndividualFolder();
};

// The live lines of a work table as "KEKVR SKR: <fields…>", the fields joined
// by "/".
QStringList lineTexts(PlanFolder &folder, const QString &table, const QStringList &fields);

} // namespace plantests
