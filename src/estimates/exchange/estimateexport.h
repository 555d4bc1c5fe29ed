#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace estimates {

// The plan test of the export over the year table of the kind, rows with
// KVK 0 left out, totals over all rows with a null as 0: the lines for the
// general fund (SUTVG of the annual rows against SUTVR of the general plan)
// and the special fund (SUTVSG against the special plan) that disagree, each
// "\rСуми річного кошторису ... фонду\rне відповідають сумам помісячного
// плану!"; empty when both agree.
QString planMismatches(common::Tdm &dm, int kind);

// The export of the estimate register: without loaded rows "Потрібно
// завантажити дані!"; the plan test and its question (No writes nothing);
// the work file "f" + prefix + KPOL from "Zzdb1.Dbf" with the rows of KVK
// not 0 (KPOL of the current budget in individual mode, else dm.OwnKpol);
// the save dialog and the copy, then "Файл ... %s зформовано!". A cancelled
// dialog writes nothing. Failures show their message. The work file is
// removed when the export ends, however it ends.
void exportEstimate(common::Tdm &dm, int kind, QWidget *parent);

// Chooses a recipient of the given list (its rows as qrSelKpol gives them:
// Kvk, kpol, Utrv, Vtrv, Npopr): the Kpol chosen, 0 when cancelled.
using KpolPicker = std::function<int(data::MemTable &recipients)>;

// The split of the estimate register: without loaded rows "Потрібно
// завантажити дані!"; the recipients of the year table for `pick` (0 writes
// nothing); the split file from "Zzdb1.Dbf" with that KPOL's rows of KVK not
// 0, made in the job folder and copied into the program folder's "TEMP" (made
// when missing), then "Індивідуальний кошторис %s зформовано!"; only the copy
// stays. Failures show their message.
void splitEstimate(common::Tdm &dm, int kind, const KpolPicker &pick);

} // namespace estimates
