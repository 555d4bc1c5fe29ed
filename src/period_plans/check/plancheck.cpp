/*
 * Fills the check table and then previews the protocol drawn from it; a standard exception from
 * either step becomes the load failure message and does not reach the caller.
 */
#include "period_plans/check/plancheck.h"

#include "period_plans/check/plancheckprotocol.h"
#include "period_plans/check/planchecktable.h"
#include "period_plans/core/planregister.h"

#include "common/loadfailure.h"
#include "platform/ui/messageservice.h"

#include <QString>

#include <exception>

namespace period_plans {

void acCheckPvExecute(PlanRegister &reg)
{
    try {
        fillPlanOfUseCheck(reg.dm());
        ShowPvZfCheckPr(reg.dm());
    } catch (const std::exception &) {
        ui::messages().message(common::loadFailureText());
    }
}

} // namespace period_plans
