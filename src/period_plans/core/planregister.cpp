#include "period_plans/core/planregister.h"

#include "period_plans/core/plantables.h"
#include "period_plans/core/planwriter.h"

#include "common/tdm.h"

#include <utility>

namespace period_plans {

PlanRegister::PlanRegister(common::Tdm &dm, PlanTable kind, std::function<QString()> kekvbBox)
    : m_dm(&dm),
      m_kind(kind),
      m_kekvbBox(std::move(kekvbBox))
{
}

QString PlanRegister::yearTableName() const
{
    return m_kind == PlanTable::Change ? planChangeTable(*m_dm) : planOfUseTable(*m_dm);
}

data::MemTable &PlanRegister::workingTable() const
{
    return planRows(*m_dm, m_kind);
}

QString PlanRegister::kekvb() const
{
    return m_kekvbBox().trimmed();
}

common::KeyFields PlanRegister::keyFields() const
{
    return planKeyFields(m_kind);
}

void PlanRegister::writeRow(int editMode, const common::YearRowKey &oldKey, qint64 recordNumber)
{
    if (addsRow(editMode))
        insertPlanRow(*m_dm, yearTableName(), m_kind);
    else if (editMode == 0 || (m_kind == PlanTable::Change && editMode == 12))
        updatePlanRow(*m_dm, yearTableName(), oldKey, recordNumber, m_kind);
}

QString PlanRegister::storedText(int editMode) const
{
    if (!addsRow(editMode))
        return {};
    return m_kind == PlanTable::Change
        ? QStringLiteral("Запис внесено в базу змін плану використання бюджетних коштів !")
        : QStringLiteral("Запис внесено в базу плану використання бюджетних коштів !");
}

} // namespace period_plans
