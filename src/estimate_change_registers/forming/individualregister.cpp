/*
 * Forms the annual register of a single spending unit from one picked certificate line. The line
 * becomes a row filter with its parameters, which first yields the group keys and is then used
 * again for the group totals, the programme totals and the rows, so they all cover the same change
 * rows.
 */
#include "estimate_change_registers/forming/individualregister.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/forming/groupkeys.h"
#include "estimate_change_registers/forming/registerrows.h"

#include "common/formingtables.h"
#include "common/gaugeservice.h"
#include "common/tdm.h"
#include "platform/sql/sqltext.h"

namespace estimate_change_registers {

namespace {

// The annual row code of kinds 1 to 3.
const int kAnnualCodes[] = {10, 20, 21};

void formRegister(ChangeRegister &reg, const CertificateLine &line)
{
    common::Tdm &dm = reg.dm();
    reg.gauge().ShowGauge(0, 100, 33,
                          QStringLiteral("Формування даних для звіту про зміни показників річного кошторису..."));
    const QString keysTable = QStringLiteral("KpkTmp.Dbf");
    common::WorkTableRebuild print(dm, kRegisterTemplate, kRegisterTable);
    // The key table starts empty, as insertGroupKeys() requires.
    common::recreateWorkTable(dm, dm.folders.ndiDir, QStringLiteral("ZKpk.Dbf"), keysTable);

    const auto [certificate, parameters] = certificateRows(line);
    const QString source = sql::quoteTableName(reg.changeTable());
    const GroupKeyPlan plan =
        groupKeyPlan(KeyForming::Individual, &reg.profile() == &mainUnitProfile(), dm.settings.BudgetVidB);
    const std::vector<GroupKey> keys =
        insertGroupKeys(dm.ADOConnection2, plan, keysTable,
                        QStringLiteral("FROM %1\nWHERE %2").arg(source, certificate), parameters);
    // Without keys no row is written, but the commit below still runs and leaves an empty
    // register, which counts as formed.
    if (!keys.empty()) {
        RegisterRows rows(dm.ADOConnection2, source, certificate, parameters, TotalIdentity::Individual);
        rows.groupTotals(keys, plan);
        rows.programmeTotals();
        rows.changeRows();
    }
    print.commit();
}

} // namespace

bool acFormKoshtZmFI(ChangeRegister &reg, const CertificatePicker &pick)
{
    // Kinds count from 1: kind 3 reads index 2, code 21. The code is passed twice because the
    // annual register has one row code where the monthly one has a pair.
    const int code = kAnnualCodes[reg.kind() - 1];
    return pickAndForm(reg, code, code, pick, [&reg](const CertificateLine &line) { formRegister(reg, line); });
}

} // namespace estimate_change_registers
