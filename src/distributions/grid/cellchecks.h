#pragma once

#include "distributions/grid/listcorrection.h"

#include <vector>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace distributions {

// The rows of "Vdd.dbf" behind dm.dxMemR_DR: the fields a correction may
// write (those of the row insert), the running number RecId, the record
// number RecNo, and the key NRGL, KOKPO, KEKV and the row's programme code
// (KFK under the classifier "ТКВМБ", else KPK; the other code bound as -1,
// which no row carries).
StoredRows distributionStoredRows(const QString &budgetVidB);

// The checks of a corrected distribution row (CheckCell) by field: codes
// against the data module's dictionaries, found by key (nothing moves), at
// the network level dm.settings.cxRiv and by the classifier
// dm.settings.BudgetVidB; the bank and the account are required of a row of
// the regional office of cxObl at levels "2" and "3"; an account passes as
// an old account number or an IBAN of the row's bank.
std::vector<CellRule> distributionCellRules(common::Tdm &dm);

// The checks of a corrected row of recipients that both registers make: the
// recipient Kpol (in dm.dxMemAccKr), the bank Mfo, the account Nlsk, the tax
// id Kokpo, the name Polut and the economic code Kekv, as distributionCellRules
// makes them.
std::vector<CellRule> recipientCellRules(common::Tdm &dm);

// A code that is required ("missing" for 0 or empty) and must be in the
// field of its name of the dictionary ("unknown" otherwise), looked up
// without moving it; a closed dictionary holds none.
CellRule dictionaryCodeRule(const char *field, const data::MemTable &dictionary, const char *missing,
                            const char *unknown);

} // namespace distributions
