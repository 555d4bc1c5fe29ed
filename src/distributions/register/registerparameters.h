#pragma once

#include "distributions/core/distributionregister.h"

#include <QDate>
#include <QString>

namespace common {
class Tdm;
}

namespace distributions {

// The header's parameters, as the parameters state remembers them on entry
// and puts them back on cancel.
struct DistributionParameters {
    qint64 number = 0;
    QDate date{};
    QString account{};
    QString fund{};
    DistributionKind kind = DistributionKind::Allocations;
};

DistributionParameters parametersOf(const DistributionRegister &reg);
void putParameters(DistributionRegister &reg, const DistributionParameters &parameters);

// Writes the number, date and account of `changed` that differ from those of
// `remembered` (which the rows carry) into the rows of "Vdd.dbf" numbered
// `remembered.number`, then into every row of dm.dxMemR_DR. The statements
// run as one change of the table: a failure throws with the file and the
// screen rows as they were. Nothing runs, and false is returned, when none
// of the three differs.
bool applyParameters(common::Tdm &dm, const DistributionParameters &remembered, const DistributionParameters &changed);

// Puts the signers of the settings (Keru, PKeru, Buh, PBuh through
// ToOemLetters) into FN, PON, FB and POB of every row of "Vdd.dbf", as one
// change of the table, then of dm.dxMemR_DR, which the export reads. A
// failure throws with the file and the screen rows as they were.
void replaceSigners(common::Tdm &dm);

// Loads dm.dxMemAccKr with the recipients' accounts of the stored account of
// open allocations `account` (its fund and programme in dm.dxMemAccD); an
// account not stored there loads nothing.
void reloadRecipientAccounts(common::Tdm &dm, const QString &account);

} // namespace distributions
