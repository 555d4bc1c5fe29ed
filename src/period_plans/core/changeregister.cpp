#include "period_plans/core/changeregister.h"

#include "period_plans/core/changewriter.h"
#include "period_plans/core/plantables.h"

#include "common/tdm.h"

#include <utility>

namespace period_plans {

PlanChangeRegister::PlanChangeRegister(common::Tdm &dm, std::function<QString()> kekvbBox)
    : m_dm(&dm),
      m_kekvbBox(std::move(kekvbBox))
{
}

QString PlanChangeRegister::yearTableName() const
{
    return planChangeTable(*m_dm);
}

data::MemTable &PlanChangeRegister::workingTable() const
{
    return m_dm->dxMemZmPv_gg;
}

QString PlanChangeRegister::kekvb() const
{
    return m_kekvbBox().trimmed();
}

common::KeyFields PlanChangeRegister::keyFields() const
{
    return planKeyFields(PlanTable::Change);
}

void PlanChangeRegister::writeRow(int editMode, const common::YearRowKey &oldKey, qint64 recordNumber)
{
    if (editMode == 1)
        insertChangeRow(*m_dm, yearTableName());
    else if (editMode == 0 || editMode == 12)
        updateChangeRow(*m_dm, yearTableName(), oldKey, recordNumber);
}

QString PlanChangeRegister::storedText(int editMode) const
{
    return addsRow(editMode) ? QStringLiteral("Запис внесено в базу змін плану використання бюджетних коштів !")
                             : QString();
}

} // namespace period_plans
