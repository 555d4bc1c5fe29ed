#pragma once

#include "distributions/grid/listcorrection.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace common {
class Tdm;
}
namespace ui {
struct GridColumn;
}

namespace distributions {

// What the registers of distributions and of orders share in the correction
// of a row of recipients: the writes of a cell, the values a typed cell
// becomes and the picks of its "…" button.

// Writes the corrected field of the row with what goes with it: Kpol with
// Polut (through ToOemLetters, a blank when absent) and Kokpo of the
// recipient in dm.dxMemAccKr; Mfo with Nazb, the bank's name in
// dm.dxMemR_ZPB through ToOemLetters, or for 0 a blank Nazb before Mfo 0;
// Polut through ToOemLetters; Nazb and Naz through ToOemLetters with one
// blank appended; any other field as it is. Gives the names the row shows
// then (through FixUkrLetters).
ShownValues writeRecipientCell(const common::Tdm &dm, const ListCorrection &list, const QString &field,
                               const QVariant &value, int row);

// True when `field` is the field `name`, the case of its letters aside.
bool cellNamed(const QString &field, const char *name);

// A normaliser of typed values (ui::GridColumn::normalise).
using CellNormaliser = std::function<QVariant(const QVariant &value, const QVariant &current)>;
// An emptied amount is "0".
QVariant zeroAmountWhenEmpty(const QVariant &value, const QVariant &current);
// What a typed cell of a recipient becomes: an emptied recipient Kpol or
// economic code Kekv the current one, an emptied account Nlsk one blank, a
// bank code Mfo shorter than two characters 0; none for another field.
CellNormaliser recipientCellNormaliser(const QString &field);

// The pick of a "…" button (ui::GridEditor::pick).
using CellPick = std::function<std::optional<QVariant>(const QString &text)>;
// A dictionary's pick (data module, the cell's text) → the chosen code.
using DictionaryPick = std::function<QString(common::Tdm &, const QString &)>;

// Gives the column a "…" button that runs `pick`; a failure of the pick is
// shown in the error box and the cell stays as it was.
void setCellPick(ui::GridColumn &column, CellPick pick);

// The code `pick` chooses for the cell's text ("0" for an empty cell); none
// unless it sets dm.PickConfirmed to 1.
std::optional<QVariant> confirmedCode(common::Tdm &dm, const DictionaryPick &pick, const QString &text);

} // namespace distributions
