#pragma once

#include "distributions/distributionfixture.h"

#include "distributions/editors/distribentry.h"

#include <QString>

namespace distributiontests {

// The register's folder with what the row editor of levels 2 and 3 reads:
// a state budget of organ code "2601" at level "2", its payer account of
// fund 1 and programme 3501010 in the accounts of open allocations, the
// regional offices 26 and 14 with district office 3 of 26, the banks 820172
// and 305299, KEKV 2610, a network row of KPOL 101 under office 26, a
// recipient in "Otrim.dbf" and a credit account in "AccDisKr.dbf".
class EditorFolder : public DistributionFolder {
public:
    EditorFolder();

    static const QString kPayer;      // the payer account
    static const QString kCode;       // a valid EDRPOU code
    static const QString kIban;       // a recipient's IBAN at bank 820172
    static const QString kOtherIban;  // one at bank 305299
    static const QString kCreditIban; // the credit account's IBAN
};

// Rows of the editors that every check accepts, in an EditorFolder: an
// invoice to a recipient of the own regional office 26 (levels 2 and 3),
// network unit 101 of office 26 (level 1), a transfer to budget 2610100000
// of region 26.
distributions::DistribFields acceptedRow();
distributions::DistribFields acceptedLevelOneRow();
distributions::DistribFields acceptedTransfer();

} // namespace distributiontests
