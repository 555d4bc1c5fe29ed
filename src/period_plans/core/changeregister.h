#pragma once

#include "period_plans/core/planregister.h"

namespace period_plans {

// The change register's side of PlanRegister, without widgets: Zmpv_ + yy +
// ".dbf" through changewriter.h, dm.dxMemZmPv_gg, the box read through
// `kekvbBox`. Its key holds the certificate number
// (planKeyFields(PlanTable::Change)). Mode 1 inserts and tells "Запис
// внесено в базу змін плану використання бюджетних коштів !"; 0 and 12
// update the row of the old key.
class PlanChangeRegister : public PlanRegister {
public:
    PlanChangeRegister(common::Tdm &dm, std::function<QString()> kekvbBox);

    common::Tdm &dm() const override { return *m_dm; }
    QString yearTableName() const override;
    data::MemTable &workingTable() const override;
    common::KeyFields keyFields() const override;
    QString kekvb() const override;
    void writeRow(int editMode, const common::YearRowKey &oldKey, qint64 recordNumber) override;
    QString storedText(int editMode) const override;

private:
    common::Tdm *m_dm;
    std::function<QString()> m_kekvbBox;
};

} // namespace period_plans
