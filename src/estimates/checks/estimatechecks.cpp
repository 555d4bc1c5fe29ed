/*
 * Runs the register's check items: each fills its work table from the year tables first and
 * previews the protocol afterwards, so the fill must come before the preview. The two plan checks
 * share one routine and differ only in the fund they pass; the schedule check has its own
 * conditions to meet before it starts.
 */
#include "estimates/checks/estimatechecks.h"

#include "estimates/checks/checkprotocols.h"
#include "estimates/checks/checktables.h"
#include "estimates/core/estimatekinds.h"
#include "estimates/core/estimateregister.h"

#include "common/loadfailure.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/ui/messageservice.h"

#include <exception>

namespace estimates {

namespace {

// The plan protocol is previewed for either fund. The comparison with the special-fund schedule
// follows only for the special fund under "ДБ" with kind 1, so a special-fund check of kind 2 ends
// after the first protocol. One try covers both stages: a failure in the second is reported after
// the first protocol has already been shown.
void planCheck(EstimateRegister &reg, CheckFund fund)
{
    common::Tdm &dm = reg.dm();
    try {
        fillPlanCheck(dm, reg.kind, fund);
        ShowKoshtZfCheckPr(dm, fund);
        if (fund != CheckFund::Special || dm.settings.BudgetVidB != QStringLiteral("ДБ") || reg.kind != 1)
            return;
        if (!specialFundScheduleExists(dm)) {
            ui::messages().error(QStringLiteral("Перевірка кошторису на відповідність розпису витрат не можлива через "
                                                "відсутність файла розпису витрат СФ!"));
            return;
        }
        fillSpecialFundCheck(dm);
        ShowRvSfCheckPr(dm);
    } catch (const std::exception &) {
        ui::messages().message(common::loadFailureText());
    }
}

} // namespace

void acCheckZfExecute(EstimateRegister &reg)
{
    planCheck(reg, CheckFund::General);
}

void acCheckSfExecute(EstimateRegister &reg)
{
    planCheck(reg, CheckFund::Special);
}

void acCheckRvExecute(EstimateRegister &reg)
{
    common::Tdm &dm = reg.dm();
    const data::MemTable &loaded = reg.workingTable();
    if (!loaded.isActive() || loaded.rowCount() == 0) {
        ui::messages().message(QStringLiteral("Потрібно завантажити дані!"));
        return;
    }
    // fillScheduleCheck leaves it to its caller to make sure the schedule exists, so this comes
    // before the fill.
    if (!programFileExists(dm, scheduleTableName(dm, reg.kind))) {
        ui::messages().error(QStringLiteral("Відсутній файл річного розпису видатків !"));
        return;
    }
    try {
        fillScheduleCheck(dm, reg.kind);
        ShowRvdbCheckPr(dm);
    } catch (const qz::Error &error) {
        ui::messages().message(error.message());
    }
}

void runEstimateCheck(EstimateRegister &reg, int check)
{
    // Menu order: item 1 takes index 0, item 3 index 2. The number indexes the array directly, so
    // it must be 1 to 3.
    void (*const checks[])(EstimateRegister &) = {acCheckZfExecute, acCheckSfExecute, acCheckRvExecute};
    checks[check - 1](reg);
}

} // namespace estimates
