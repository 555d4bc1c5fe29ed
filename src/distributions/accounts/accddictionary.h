#pragma once

#include "dictionaries/dictionarydescription.h"

class QWidget;

namespace common {
class Tdm;
}

namespace distributions {

// The accounts of open allocations, AccDistr.dbf over dm.dxMemAccD: the grid,
// the picks and the messages of the expenditure accounts, with this table's
// own statements, checks and completion of a short account. "OK" closes the
// window also when the pending row could not be stored.
dictionaries::DictionarySpec AccDDictionary(common::Tdm &dm);

// Lists the dictionary for editing, after reloading dm.dxMemAccD through
// dm.qrSelAccD; a failed reload is shown and the list does not open.
void ShowAccD(common::Tdm &dm, QWidget *parent = nullptr);

// Picks from the rows dm.dxMemAccD holds, without reloading them: the
// account of a stored row confirmed by "OK", Enter or a double click, with
// dm.PickConfirmed 1; otherwise `current`, with dm.PickConfirmed 0. The cache
// stays on the row the window was closed on.
QString SelectAccD(common::Tdm &dm, const QString &current, QWidget *parent = nullptr);

} // namespace distributions
