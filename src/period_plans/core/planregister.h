#pragma once

#include "period_plans/core/planrow.h"

#include "documentwindows/yeartableregister.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace period_plans {

// The register a period plan's row editor fills and saves through
// (documentwindows::YearTableRegister), without widgets: the plan of use
// (Pvdb_ + yy + ".dbf", dm.dxMemPvdb_gg) or its changes (Zmpv_ + yy +
// ".dbf", dm.dxMemZmPv_gg, the key holding the certificate number), written
// through planwriter.h; and the code the register's KEKVB box holds for a
// new row, read through `kekvbBox`. Mode 1 inserts and tells "Запис внесено
// в базу плану використання бюджетних коштів !" (of a change: "… в базу змін
// плану …"); 0, and of a change 12 too, update the row of the old key.
//
//     PlanRegister reg(dm, PlanTable::PlanOfUse, [this] { return cxKekvb->text(); });
//     documentwindows::saveYearTableRow(reg, {.table = reg.workingTable(), .check = ..., .fill = ...}, 1, {}, 0);
class PlanRegister : public documentwindows::YearTableRegister {
public:
    PlanRegister(common::Tdm &dm, PlanTable kind, std::function<QString()> kekvbBox);

    common::Tdm &dm() const override { return *m_dm; }
    QString yearTableName() const override;
    data::MemTable &workingTable() const override;
    common::KeyFields keyFields() const override;
    bool addsRow(int editMode) const override { return editMode == 1; }
    void writeRow(int editMode, const common::YearRowKey &oldKey, qint64 recordNumber) override;
    QString storedText(int editMode) const override;

    PlanTable kind() const { return m_kind; }
    // The KEKVB box's text, trimmed.
    QString kekvb() const;

private:
    common::Tdm *m_dm;
    PlanTable m_kind;
    std::function<QString()> m_kekvbBox;
};

} // namespace period_plans
