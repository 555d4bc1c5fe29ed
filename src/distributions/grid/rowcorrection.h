#pragma once

#include "distributions/grid/recipientcorrection.h"

namespace distributions {

// The corrections of the rows of dm.dxMemR_DR in the register's grid, each
// checked (cellchecks.h) and written to "Vdd.dbf" at once, field by field,
// by the row's identity, as one change of the file: a refused or failed
// correction leaves the file and the row as they were. Rows marked for the
// export (Kvkd 4) are corrected like active ones; removed rows (3) are not
// corrected at all. Codes are looked up by key; names written are passed
// through ToOemLetters, names shown through FixUkrLetters.
//
//     DistributionRowCorrection correction(dm, dictionaryRowPicks());
//     std::vector<ui::GridColumn> columns = distributionRowColumns(...);
//     correction.hookColumns(columns);          // normalise, beforeWrite, pick
//     grid->setColumns(columns);
//     grid->setRowReadOnly(DistributionRowCorrection::isReadOnly);
class DistributionRowCorrection : public RecipientRowCorrection {
public:
    DistributionRowCorrection(common::Tdm &dm, RowPicks picks);

    // Checks, writes and sets the names that go with the value into the
    // row; an office code with its name, an amount S1 or S2 with S0.
    void correct(const QString &field, const QVariant &value, int row) override;

    // Removes the current row when it is active, after the question
    // "Ви бажаєте вилучити запис\r з бази розподілу ?": its record gets KVKD
    // 3 and is deleted (both by identity), then the row shows Kvkd 3. True
    // when removed; a failure is shown and the row stays as it was.
    bool removeCurrentRow();

    const ListCorrection &lists() const { return m_list; }

private:
    bool leftUncorrected(const QString &field) const override;
    CellNormaliser ownNormaliser(const QString &field) override;
    CellPick ownPick(const QString &field) override;
    std::optional<QVariant> pickNlsk(const QString &text) override;
};

} // namespace distributions
