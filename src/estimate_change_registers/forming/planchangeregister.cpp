/*
 * Forms the register of changes to the monthly plan, consolidated or individual, from one picked
 * certificate line. Both public functions lead to the same forming and differ by a flag, which
 * selects the key plan, the identity of the totals and the kinds of rows written. The keys are
 * made first, and the totals and rows then use the same row filter.
 */
#include "estimate_change_registers/forming/planchangeregister.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/forming/groupkeys.h"
#include "estimate_change_registers/forming/registerrows.h"

#include "common/formingtables.h"
#include "common/gaugeservice.h"
#include "common/tdm.h"
#include "platform/sql/sqltext.h"

#include <utility>

namespace estimate_change_registers {

namespace {

// The monthly row codes of kinds 1 to 3: the general fund's, the special
// fund's.
const std::pair<int, int> kMonthlyCodes[] = {{11, 12}, {22, 23}, {24, 25}};

void formPlanRegister(ChangeRegister &reg, const CertificateLine &line, bool individual)
{
    common::Tdm &dm = reg.dm();
    reg.gauge().ShowGauge(0, 100, 33,
                          QStringLiteral("Формування даних для звіту про зміни розподілу показників поміс. плану ..."));
    const QString keysTable = QStringLiteral("KpkTmp.Dbf");
    common::WorkTableRebuild print(dm, QStringLiteral("Zzminm.Dbf"), planRegister().name);
    common::recreateWorkTable(dm, dm.folders.ndiDir, QStringLiteral("ZKpk.Dbf"), keysTable);

    const auto [certificate, parameters] = certificateRows(line);
    const QString source = sql::quoteTableName(reg.changeTable());
    const GroupKeyPlan plan =
        planGroupKeyPlan(individual, &reg.profile() == &mainUnitProfile(), dm.settings.BudgetVidB);
    // Relies on the key table just made anew, since keys are assigned to levels by their position
    // in it.
    const std::vector<GroupKey> keys =
        insertGroupKeys(dm.ADOConnection2, plan, keysTable,
                        QStringLiteral("FROM %1\nWHERE %2").arg(source, certificate), parameters);
    if (!keys.empty()) {
        RegisterRows rows(dm.ADOConnection2, source, certificate, parameters,
                          individual ? TotalIdentity::Individual : TotalIdentity::Consolidated, planRegister());
        // The plan sets this for "ТКВМБ" in the consolidated register, and it is written ahead of
        // the group totals.
        if (plan.grandTotal)
            rows.grandTotal();
        rows.groupTotals(keys, plan);
        rows.programmeTotals();
        // The individual register has no totals by code and writes its rows in the Chosen form.
        // The consolidated one adds the code totals between the programme totals and the rows.
        if (individual) {
            rows.changeRows(RegisterRows::Line::Chosen);
        } else {
            rows.codeTotals();
            rows.changeRows();
        }
    }
    // Also runs when there were no keys, so a certificate without matching rows ends as an empty
    // register.
    print.commit();
}

bool pickAndFormPlanRegister(ChangeRegister &reg, const CertificatePicker &pick, bool individual)
{
    // Kinds count from 1, so kind 2 reads index 1: 22 for the general fund and 23 for the special
    // fund.
    const auto [general, special] = kMonthlyCodes[reg.kind() - 1];
    return pickAndForm(reg, general, special, pick,
                       [&reg, individual](const CertificateLine &line) { formPlanRegister(reg, line, individual); });
}

} // namespace

bool acFormPlanZmZf(ChangeRegister &reg, const CertificatePicker &pick)
{
    return pickAndFormPlanRegister(reg, pick, false);
}

bool acFormPlanZmZfI(ChangeRegister &reg, const CertificatePicker &pick)
{
    return pickAndFormPlanRegister(reg, pick, true);
}

} // namespace estimate_change_registers
