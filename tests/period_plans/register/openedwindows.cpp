/*
 * Turns a register's requests for an editor or a print into lines of text that a test can compare.
 * windows() returns three callbacks that share the `opened` list, so the lines keep the order of
 * the calls.
 */
#include "period_plans/register/openedwindows.h"

#include "period_plans/core/planregister.h"

#include "common/tdm.h"
#include "platform/data/memtable.h"

#include <QString>

#include <stdexcept>

namespace plantests {

period_plans::PlanRegisterWindows OpenedWindows::windows(common::Tdm &dm)
{
    // The callbacks hold this object and dm by reference, so both must outlive the register that
    // takes them.
    const auto editor = [this, &dm](const char *name) {
        return [this, &dm, name](period_plans::PlanRegister &reg, int mode) {
            opened << QStringLiteral("%1 %2 KEKVB %3, %4 codes, EditMode %5")
                          .arg(QLatin1String(name))
                          .arg(mode)
                          .arg(reg.kekvb())
                          .arg(dm.dxMemR_ZPK.rowCount())
                          .arg(dm.EditMode);
        };
    };
    return {.ShowVPlanR = editor("yearly"),
            .ShowVPlanm = editor("monthly"),
            .print = [this](period_plans::PlanRegister &reg, int item) {
                // Written before the throw, so a print that fails is still on record.
                opened << QStringLiteral("print %1 of %2").arg(item).arg(reg.yearTableName());
                if (printFails)
                    throw std::runtime_error("no such column: NOM");
            }};
}

} // namespace plantests
