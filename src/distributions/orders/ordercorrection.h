#pragma once

#include "distributions/grid/recipientcorrection.h"

#include <QString>

#include <vector>

namespace distributions {

// The rows of "Order.dbf" behind dm.dxMemR_OR: the fields a correction may
// write, the running number RecId, the record number RecNo, and the key
// NRGL (as stored), KOKPO, KEKV and the row's programme code (TPKVKMB under
// the classifier "ТКВМБ", else KPK; the other code bound as -1, which no row
// carries).
StoredRows orderStoredRows(const QString &budgetVidB);

// The checks of a corrected order row (CheckCell): those of a row of
// recipients (recipientCellRules) and the departmental code Kvk, required and
// in dm.dxMemKvkMB.
std::vector<CellRule> orderCellRules(common::Tdm &dm);

// The corrections of the rows of dm.dxMemR_OR in the order register's grid,
// each checked and written to "Order.dbf" at once by the row's identity, as
// one change of the file: a refused or failed correction leaves the file and
// the row as they were. Marked rows (Kvkd 4) are corrected like active ones;
// removed rows (3) are not corrected at all.
//
//     OrderRowCorrection correction(dm, dictionaryRowPicks());
//     std::vector<ui::GridColumn> columns = orderRowColumns(dm.ilFormButtons);
//     correction.hookColumns(columns);
//     grid->setColumns(columns);
//     grid->setRowReadOnly(OrderRowCorrection::isReadOnly);
class OrderRowCorrection : public RecipientRowCorrection {
public:
    // Uses the picks bank (PickBank) and recipientAccount (PickAccKr).
    OrderRowCorrection(common::Tdm &dm, RowPicks picks);

    // Checks, writes and sets the names that go with the value into the row.
    void correct(const QString &field, const QVariant &value, int row) override;

private:
    bool leftUncorrected(const QString &field) const override;
    CellNormaliser ownNormaliser(const QString &field) override;
    CellPick ownPick(const QString &field) override;
    std::optional<QVariant> pickNlsk(const QString &text) override;
};

} // namespace distributions
