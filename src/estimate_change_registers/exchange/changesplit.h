#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace data {
class MemTable;
}

namespace estimate_change_registers {

class ChangeRegister;

// The files of a unit's individual changes for the register's kind: the
// change table's prefix, the year's two digits and KPOL, padded with zeros to
// the profile's width in the work file written in the job folder (never
// cut when longer), as it is in the copy delivered into the folder TEMP.
// Both registers name the delivered copy by its unit, so that the split of
// one unit never replaces another's.
//
//     changeSplitNames(reg, 1234)   ministry, kind 1, year 2026
//         workFile  "Zminv_26_001234.dbf"   (main spending unit: "Zmglv_26_01234.dbf")
//         delivered "Zminv_26_1234.dbf"     (main spending unit: "Zmglv_26_1234.dbf")
struct ChangeSplitNames {
    QString workFile;
    QString delivered;
};
ChangeSplitNames changeSplitNames(const ChangeRegister &reg, qint64 kpol);

// Chooses a unit of the list (its rows as qrSelKpol gives them: Kvk, kpol,
// Utrv, Vtrv, Npopr): the Kpol chosen, 0 when cancelled.
using UnitPicker = std::function<int(data::MemTable &units)>;

// acPartAllExecute, the split of the register's changes into a unit's
// individual change file: without loaded rows "Потрібно завантажити дані!";
// the units of the change table's live rows (each KVK, KPOL, UTRV and VTRV
// once, with the short name of "Fpo.dbf") for `pick` (0 writes nothing);
// the unit's live rows into the change exchange file (changeExchangeFile) of
// the work file's name, copied into the folder TEMP of the program folder
// (made when missing) under the delivered name, then "Файл індивідуальних
// змін кошторису %s зформовано!" with the copy's path. A failure (a missing
// template, a folder or a copy that cannot be made) is shown instead of the
// done message. The work file is removed when the split ends.
void splitChanges(ChangeRegister &reg, const UnitPicker &pick);

} // namespace estimate_change_registers
