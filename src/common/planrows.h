#pragma once

#include "platform/data/money.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace data {
class MemTable;
}

namespace common {

class Tdm;

// What every editor of a year-table row (estimate, plan, change line) shares
// below its window: how the row is keyed by the classifier, the office and
// network it starts from, the departmental name, the collected refusal and
// the running totals.
//
//     const ProgrammeCode code = programmeCode(dm, kpkOrKfkText.toLongLong());
//     if (const auto one = LoadNetwork(dm, 26)) { kpol = one->KPOL; srk = one->SRK; }
//     const QString refusal = CollectedErrors(lines);   // empty: the row may be written

// A budget of the classifier "ТКВМБ" is keyed by function (KFK), the others
// by programme (KPK); a row stores 0 in the code not in use.
bool byFunction(const Tdm &dm);

// The codes a row stores and the totals bind: the code typed in its place by
// the classifier, 0 in the other.
struct ProgrammeCode {
    qint64 KPK = 0;
    qint64 KFK = 0;
};
ProgrammeCode programmeCode(const Tdm &dm, qint64 code);

// The dictionary of the code in use: dm.dxMemR_ZPF ("ТКВМБ"),
// dm.dxMemR_ZppMb ("ПКВМБ") or dm.dxMemR_ZPP (the others).
data::MemTable &programmeCodes(Tdm &dm);

// The one recipient of a network.
struct NetworkRecipient {
    QString KPOL;
    QString SRK; // empty for a null level
};

// Loads the network of the office `utrv` into dm.dxMemR_FPO (dm.qrSelFpo
// with paUtrv). A network of exactly one recipient gives it. Throws qz::Error
// when the network cannot be read; dm.dxMemR_FPO is then as it was.
std::optional<NetworkRecipient> LoadNetwork(Tdm &dm, qint64 utrv);

// VTRV of the recipient `kpol` (trimmed) in the network loaded, or 0.
qint64 NetworkVtrv(const Tdm &dm, const QString &kpol);

// The name of the departmental code `kvk`: classifier "ДБ": Namek of the
// programme code kvk × 10000 in dm.dxMemR_ZPP (letters fixed); otherwise, or
// when there is none: the current budget's NaVk unchanged, or when that is
// blank Namek of `kvk` in the open dm.qrSelKVK_MB (letters fixed); "" when
// nothing names it.
QString DepartmentName(Tdm &dm, qint64 kvk);
// The same from the dictionaries alone: of the state budget (Namek of kvk ×
// 10000 in dm.dxMemR_ZPP) or of a local one (Namek of kvk in the open
// dm.qrSelKVK_MB), letters fixed; "" when the dictionary lacks it.
QString DictionaryDepartmentName(Tdm &dm, qint64 kvk, bool stateBudget);

// KVK of the current budget (dm.dxMemR_ZPBudg), 0 when none is chosen.
qint64 budgetKvk(const Tdm &dm);

// The refusal of a row check: "Виявлено помилки:", then each failure on a
// line of its own ("\r" before each); empty when there is none.
QString CollectedErrors(const QStringList &failures);

// A running total: the sum the table holds plus the window's share of it,
// the amount of a new row, or for an edited row what its amount adds to the
// amount stored.
data::Money RunningTotal(const data::Money &held, const data::Money &amount, const std::optional<data::Money> &stored);

// Whether the amount can be written into a numeric field of `width`
// characters with `decimals` decimals (sign and point included).
bool AmountFits(const data::Money &amount, int width, int decimals);

} // namespace common
