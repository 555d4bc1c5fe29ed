#pragma once

#include "period_plans/register/tfrmr_planv.h"

#include <QStringList>

namespace common {
class Tdm;
}

namespace plantests {

// The windows a plan register opens, recorded instead of shown: an editor as
// "yearly" or "monthly", its mode, the register's KEKVB, the codes offered
// and dm.EditMode; a print as its item and the register's year table.
struct OpenedWindows {
    QStringList opened;
    bool printFails = false; // a print throws, as one of a broken table does

    period_plans::PlanRegisterWindows windows(common::Tdm &dm);
};

} // namespace plantests
