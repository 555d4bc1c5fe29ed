#pragma once

#include "distributions/grid/recipientcells.h"

#include <vector>

namespace distributions {

// The picks the "…" buttons of the rows grid open, each (data module, the
// cell's text) → the chosen code or account; a pick counts only when it sets
// dm.PickConfirmed to 1. The dictionaries' own unless a caller gives others.
struct RowPicks {
    std::function<QString(common::Tdm &, const QString &)> utrv{};
    std::function<QString(common::Tdm &, const QString &)> vtrv{};
    std::function<QString(common::Tdm &, const QString &)> bank{};
    std::function<QString(common::Tdm &, const QString &)> recipient{};        // PickRecipient
    std::function<QString(common::Tdm &, const QString &)> recipientAccount{}; // PickAccKr
};
RowPicks dictionaryRowPicks();

// The correction of the rows of recipients in a register's grid, each
// corrected cell checked and written at once through the register's
// ListCorrection. Rows marked for the export (Kvkd 4) are corrected like
// active ones; removed rows (3) are read-only. A register adds the fields of
// its own rows: the writes of a cell (correct), and the fields' normalisers
// and picks beside those of the recipient, whose bank Mfo is picked with
// picks.bank and whose account Nlsk with pickNlsk.
class RecipientRowCorrection {
public:
    virtual ~RecipientRowCorrection() = default;

    // Gives the columns of the typed and picked corrections their hooks.
    void hookColumns(std::vector<ui::GridColumn> &columns);

    // A removed row is read-only.
    static bool isReadOnly(const data::MemTable &rows, int row);

    // Corrects the field of the row (being edited, the value not yet in it)
    // to `value`: checks, writes and sets the names that go with the value
    // into the row. Throws qz::Error with nothing written.
    virtual void correct(const QString &field, const QVariant &value, int row) = 0;

protected:
    RecipientRowCorrection(common::Tdm &dm, RowPicks picks, ListCorrection list);

    // Whether the column of `field` is not corrected in the list at all.
    virtual bool leftUncorrected(const QString &field) const = 0;
    // The normaliser and the pick of one of the register's own fields; none
    // for a field of the recipient.
    virtual CellNormaliser ownNormaliser(const QString &field) = 0;
    virtual CellPick ownPick(const QString &field) = 0;
    // The account the "…" button of Nlsk picks for the current row.
    virtual std::optional<QVariant> pickNlsk(const QString &text) = 0;

    common::Tdm &m_dm;
    RowPicks m_picks;
    ListCorrection m_list;
};

} // namespace distributions
