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
// (documentwindows::YearTableRegister): mode 1 adds a row; and the code the
// register's KEKVB box holds for a new row.
class PlanRegister : public documentwindows::YearTableRegister {
public:
    // The KEKVB box's text, trimmed.
    virtual QString kekvb() const = 0;

    bool addsRow(int editMode) const override { return editMode == 1; }
};

// The plan-of-use register's side of it, without widgets: Pvdb_ + yy +
// ".dbf" through planwriter.h, dm.dxMemPvdb_gg, the box read through
// `kekvbBox`.
//
//     PlanOfUseRegister reg(dm, [this] { return cxKekvb->text().trimmed(); });
//     documentwindows::saveYearTableRow(reg, {.table = reg.workingTable(), .check = ..., .fill = ...}, 1, {}, 0);
class PlanOfUseRegister : public PlanRegister {
public:
    PlanOfUseRegister(common::Tdm &dm, std::function<QString()> kekvbBox);

    common::Tdm &dm() const override { return *m_dm; }
    QString yearTableName() const override;
    data::MemTable &workingTable() const override;
    common::KeyFields keyFields() const override;
    QString kekvb() const override;
    // Mode 1 inserts (insertPlanRow), 0 updates (updatePlanRow).
    void writeRow(int editMode, const common::YearRowKey &oldKey, qint64 recordNumber) override;
    // "Запис внесено в базу плану використання бюджетних коштів !" for a new row.
    QString storedText(int editMode) const override;

private:
    common::Tdm *m_dm;
    std::function<QString()> m_kekvbBox;
};

} // namespace period_plans
