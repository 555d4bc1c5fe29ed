#pragma once

#include "documentwindows/yeartableregister.h"

#include <QString>
#include <QtGlobal>

namespace estimates {

// The open estimate register as its row editors see it: the kind of
// schedule chosen, the year table of that kind, the working table the
// editors fill, and the save the editors call after posting its current row.
// No widgets: the register window owns one and sets its kind.
//
//     EstimateRegister reg(dm);
//     reg.kind = 2;                                  // Zkdb_26.dbf in 2026
//     ...the editor appends, fills and posts reg.workingTable()'s row...
//     reg.writeRow(1, {}, 0);
class EstimateRegister : public documentwindows::YearTableRegister {
public:
    explicit EstimateRegister(common::Tdm &dm);

    common::Tdm &dm() const override { return *m_dm; }

    // 1 assignments, 2 credits granted, 3 credit repayment.
    int kind = 1;

    // The estimate and plan table of the kind and the working year.
    QString yearTableName() const override;
    // dm.dxMemZvdb_gg.
    data::MemTable &workingTable() const override;
    // common::estimateKeyFields.
    common::KeyFields keyFields() const override;

    // Mode 1 adds a row (insertEstimateRow), 0 changes one
    // (updateEstimateRow).
    bool addsRow(int editMode) const override { return editMode == 1; }
    void writeRow(int editMode, const common::YearRowKey &oldKey, qint64 recordNumber) override;
    // "Запис внесено в базу кошторисів !" for a new row, nothing for an edit.
    QString storedText(int editMode) const override;

private:
    common::Tdm *m_dm;
};

} // namespace estimates
