#include "period_plans/core/planregister.h"

#include "period_plans/core/plantables.h"
#include "period_plans/core/planwriter.h"

#include "common/tdm.h"
#include "platform/ui/messageservice.h"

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

void PlanOfUseRegister::acSaveDExecute(int editMode, const PlanKey &oldKey, qint64 recordNumber)
{
    if (editMode == 1)
        insertPlanRow(*m_dm, yearTableName());
    else if (editMode == 0)
        updatePlanRow(*m_dm, yearTableName(), oldKey, recordNumber);
}

bool PlanOfUseRegister::saveRow(documents::WorkingRowSave save, int editMode, const PlanKey &oldKey,
                                qint64 recordNumber)
{
    return saveYearTableRow(*this, std::move(save), editMode, oldKey, recordNumber,
                            QStringLiteral("Запис внесено в базу плану використання бюджетних коштів !"));
}

bool saveYearTableRow(PlanRegister &reg, documents::WorkingRowSave save, int editMode, const PlanKey &oldKey,
                      qint64 recordNumber, const QString &storedText)
{
    save.isNew = editMode == 1;
    save.numberField = QStringLiteral("RecId");
    save.write = [&reg, editMode, oldKey, recordNumber] { reg.acSaveDExecute(editMode, oldKey, recordNumber); };
    save.connection = &reg.dm().ADOConnection2;
    save.file = reg.yearTableName();
    save.checkReadsFile = true;
    if (!documents::saveWorkingRow(save))
        return false;
    if (editMode == 1)
        ui::messages().message(storedText);
    return true;
}

} // namespace period_plans
