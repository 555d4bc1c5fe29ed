#pragma once

#include "distributions/editors/distribentry.h"

#include <QString>

#include <functional>
#include <vector>

namespace distributions {

class DistributionRegister;

// A text a row editor stores as it was typed or picked: the caption of its
// field as the window shows it, the field of the row, and the member of the
// editor's fields that holds it.
struct DistribText {
    const char16_t *caption;
    const char16_t *field;
    QString DistribFields::*typed;
};

// How a row editor of the register stores what it has entered: its checks,
// the fields it sets in the row beside those every distribution row takes
// from the register (FillDistribRow), the store of the posted row, and the
// texts it shows (the typed-text check of documents::saveWorkingRow).
struct DistribVariant {
    const DistribChecks &checks;
    std::function<void(const DistributionRegister &reg, const DistribFields &fields)> fill{};
    std::function<void(DistributionRegister &reg)> store{};
    std::vector<DistribText> texts{};
};

// The editor of network levels 2 and 3: networkLevelChecks, the allocation
// row (DK 0, the office, network and source codes), the register's row
// insert; the names of both offices, the bank and the recipient and the note.
DistribVariant networkLevelVariant();
// The editor of level 1: levelOneChecks, the row of a network unit served by
// a regional office (its district office from the network row of KPOL), no
// bank, the programme code under every classifier, the amount to invoices;
// the office's and the recipient's names and the note.
DistribVariant levelOneVariant();
// The transfer editor: transferChecks, the row of DK 30 to the receiving
// budget (its code in NLSK, its district office from the ministry's list),
// the fund of the transfer, the income code, KPOL of the own budget; the
// office's name and the note.
DistribVariant transferVariant();

// Sets the current row of dm.dxMemR_DR as every row of the register's
// distribution has it: the header's number, date, account, budget and fund,
// the departmental code of the budget, the signers, the recipient, the bank,
// the economic and classification codes, the amount by payment type, the note
// and the network level.
void FillDistribRow(const DistributionRegister &reg, const DistribFields &fields);

// The save of a row editor through documents::saveWorkingRow: a text of the
// variant that "Vdd.dbf" or the exchange files cannot hold is refused by its
// caption; a failed check shows "Виявлено помилки:" with its messages in an
// error box; either writes nothing. Else a row is appended to dm.dxMemR_DR
// (Kvkd 2 until stored), filled and stored. A failed store is shown in an
// error box and takes the appended row away again. True when the row was
// stored.
bool SaveDistrib(DistributionRegister &reg, const DistribFields &fields, const DistribVariant &variant);

} // namespace distributions
