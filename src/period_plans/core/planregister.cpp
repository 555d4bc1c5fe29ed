#include "period_plans/core/planregister.h"

#include "period_plans/core/plantables.h"
#include "period_plans/core/planwriter.h"

#include "common/tdm.h"

#include <utility>

namespace period_plans {

PlanOfUseRegister::PlanOfUseRegister(common::Tdm &dm, std::function<QString()> kekvbBox)
    : m_dm(&dm),
      m_kekvbBox(std::move(kekvbBox))
{
}

QString PlanOfUseRegister::yearTableName() const
{
    return planOfUseTable(*m_dm);
}

data::MemTable &PlanOfUseRegister::workingTable() const
{
    return m_dm->dxMemPvdb_gg;
}

QString PlanOfUseRegister::kekvb() const
{
    return m_kekvbBox().trimmed();
}

common::KeyFields PlanOfUseRegister::keyFields() const
{
    return planKeyFields();
}

void PlanOfUseRegister::writeRow(int editMode, const common::YearRowKey &oldKey, qint64 recordNumber)
{
    if (editMode == 1)
        insertPlanRow(*m_dm, yearTableName());
    else if (editMode == 0)
        updatePlanRow(*m_dm, yearTableName(), oldKey, recordNumber);
}

QString PlanOfUseRegister::storedText(int editMode) const
{
    return addsRow(editMode) ? QStringLiteral("Запис внесено в базу плану використання бюджетних коштів !") : QString();
}

} // namespace period_plans
