#pragma once

#include "period_plans/core/planrow.h"

#include "common/documents/workingrow.h"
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

// The register a period plan's row editor fills and saves through: the year
// table, the working table whose current row the editor fills (the rows of
// documentwindows::YearRowEditor), the code the register's KEKVB box holds
// for a new row, and the write of that row.
class PlanRegister : public documentwindows::YearTableRows {
public:
    // The KEKVB box's text, trimmed.
    virtual QString kekvb() const = 0;

    // Writes the working table's current row by the editor's mode (never
    // dm.EditMode, which a dictionary window may have changed meanwhile): 1 a
    // new row, 0 the row that had `oldKey` before the edit and is stored as
    // `recordNumber`; any other mode nothing. Failures are thrown to the
    // editor; it shows no box.
    virtual void acSaveDExecute(int editMode, const PlanKey &oldKey, qint64 recordNumber) = 0;

    // The editors' save door (documents::saveWorkingRow) over
    // acSaveDExecute: the editor gives the working table, its check (the
    // duplicate test of the row's key among them), texts and fill; the check
    // and the write run in one change of the year table under its lock, so
    // that two programs on one folder never store one key twice. A new row
    // then tells the register's stored text. A refusal or a failure is shown
    // and leaves the working table as it was. True when the row was written.
    virtual bool saveRow(documents::WorkingRowSave save, int editMode, const PlanKey &oldKey, qint64 recordNumber) = 0;
};

// PlanRegister::saveRow of `reg` over its acSaveDExecute, a new row telling
// `storedText`.
bool saveYearTableRow(PlanRegister &reg, documents::WorkingRowSave save, int editMode, const PlanKey &oldKey,
                      qint64 recordNumber, const QString &storedText);

// The plan-of-use register's side of it, without widgets: Pvdb_ + yy +
// ".dbf" through planwriter.h, dm.dxMemPvdb_gg, the box read through
// `kekvbBox`.
//
//     PlanOfUseRegister reg(dm, [this] { return cxKekvb->text().trimmed(); });
//     reg.saveRow({.table = reg.workingTable(), .check = ..., .fill = ...}, 1, {}, 0);
class PlanOfUseRegister : public PlanRegister {
public:
    PlanOfUseRegister(common::Tdm &dm, std::function<QString()> kekvbBox);

    common::Tdm &dm() const override { return *m_dm; }
    QString yearTableName() const override;
    data::MemTable &workingTable() const override;
    QString kekvb() const override;
    void acSaveDExecute(int editMode, const PlanKey &oldKey, qint64 recordNumber) override;
    bool saveRow(documents::WorkingRowSave save, int editMode, const PlanKey &oldKey, qint64 recordNumber) override;

private:
    common::Tdm *m_dm;
    std::function<QString()> m_kekvbBox;
};

} // namespace period_plans
