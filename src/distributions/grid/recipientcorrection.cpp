/*
 * Connects grid columns to the correction of recipient rows, leaving the register's own fields to
 * the virtual methods of the derived class. For each correctable column, hookColumns installs a
 * normaliser, a write hook that calls correct, and a pick where one exists.
 */
#include "distributions/grid/recipientcorrection.h"

#include "common/documents/recordstatus.h"
#include "dictionaries/dictionaries.h"
#include "platform/ui/gridcolumn.h"

#include <utility>

namespace distributions {

RowPicks dictionaryRowPicks()
{
    return {.utrv = dictionaries::PickUtrv,
            .vtrv = dictionaries::PickVtrv,
            .bank = dictionaries::PickBank,
            .recipient = dictionaries::PickRecipient,
            .recipientAccount = dictionaries::PickAccKr};
}

RecipientRowCorrection::RecipientRowCorrection(common::Tdm &dm, RowPicks picks, ListCorrection list)
    : m_dm(dm),
      m_picks(std::move(picks)),
      m_list(std::move(list))
{
}

bool RecipientRowCorrection::isReadOnly(const data::MemTable &rows, int row)
{
    return documents::statusAt(rows, row, u"Kvkd") == documents::op::Deleted;
}

void RecipientRowCorrection::hookColumns(std::vector<ui::GridColumn> &columns)
{
    for (ui::GridColumn &column : columns) {
        const QString field = column.field;
        if (field.isEmpty() || column.readOnly || leftUncorrected(field))
            continue;
        // The hooks capture `this`, so the correction object must outlive the columns that carry
        // them. The field name is captured by value because the loop variable is gone when the
        // hook runs.
        column.beforeWrite = [this, field](const data::MemTable &, int row, const QVariant &value) {
            correct(field, value, row);
        };
        // The register's own normaliser wins; the shared one for recipients is asked only when the
        // register returns an empty function.
        CellNormaliser normalise = ownNormaliser(field);
        column.normalise = normalise ? std::move(normalise) : recipientCellNormaliser(field);

        CellPick pick = ownPick(field);
        if (!pick && cellNamed(field, "Mfo"))
            pick = [this](const QString &text) { return confirmedCode(m_dm, m_picks.bank, text); };
        else if (!pick && cellNamed(field, "Nlsk"))
            pick = [this](const QString &text) { return pickNlsk(text); };
        if (pick)
            setCellPick(column, std::move(pick));
    }
}

} // namespace distributions
