#pragma once

#include "distributions/editors/distribentry.h"

#include <functional>

namespace distributions {

class DistributionRegister;

// How a row editor of the register stores what it has entered: its checks,
// the fields it sets in the row beside those every distribution row takes
// from the register (FillDistribRow), and the store of the posted row.
struct DistribVariant {
    const DistribChecks &checks;
    std::function<void(const DistributionRegister &reg, const DistribFields &fields)> fill{};
    std::function<void(DistributionRegister &reg)> store{};
};

// The editor of network levels 2 and 3: networkLevelChecks, the allocation
// row (DK 0, the office, network and source codes), the register's row
// insert.
DistribVariant networkLevelVariant();
// The editor of level 1: levelOneChecks, the row of a network unit served by
// a regional office (its district office from the network row of KPOL), no
// bank, the programme code under every classifier, the amount to invoices.
DistribVariant levelOneVariant();
// The transfer editor: transferChecks, the row of DK 30 to the receiving
// budget (its code in NLSK, its district office from the ministry's list),
// the fund of the transfer, the income code, KPOL of the own budget.
DistribVariant transferVariant();

// Sets the current row of dm.dxMemR_DR as every row of the register's
// distribution has it: the header's number, date, account, budget and fund,
// the departmental code of the budget, the signers, the recipient, the bank,
// the economic and classification codes, the amount by payment type, the note
// and the network level.
void FillDistribRow(const DistributionRegister &reg, const DistribFields &fields);

// The save of a row editor: a failed check shows "Виявлено помилки:" with its
// messages in an error box and writes nothing; else a row is appended to
// dm.dxMemR_DR, filled and stored. A failed store is shown in an error box
// and takes the appended row away again. True when the row was stored.
bool SaveDistrib(DistributionRegister &reg, const DistribFields &fields, const DistribVariant &variant);

} // namespace distributions
