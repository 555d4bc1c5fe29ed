#pragma once

#include "distributions/grid/listcorrection.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace common {
class Tdm;
}
namespace ui {
struct GridColumn;
}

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
class DistributionRowCorrection {
public:
    DistributionRowCorrection(common::Tdm &dm, RowPicks picks);

    // Gives the columns of the typed and picked corrections their hooks.
    void hookColumns(std::vector<ui::GridColumn> &columns);

    // A removed row is read-only.
    static bool isReadOnly(const data::MemTable &rows, int row);

    // Corrects the field of the row (being edited, the value not yet in it)
    // to `value`, as the column's hook does: checks, writes and sets the
    // names that go with the value into the row. Throws qz::Error with
    // nothing written.
    void correct(const QString &field, const QVariant &value, int row);

    // Removes the current row when it is active, after the question
    // "Ви бажаєте вилучити запис\r з бази розподілу ?": its record gets KVKD
    // 3 and is deleted (both by identity), then the row shows Kvkd 3. True
    // when removed; a failure is shown and the row stays as it was.
    bool removeCurrentRow();

    const ListCorrection &lists() const { return m_list; }

private:
    std::optional<QVariant> pickNlsk(const QString &text);

    common::Tdm &m_dm;
    RowPicks m_picks;
    ListCorrection m_list;
};

} // namespace distributions
