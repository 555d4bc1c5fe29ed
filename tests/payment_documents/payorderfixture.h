#pragma once

#include "registerfixture.h"

#include "payment_documents/editors/payordersave.h"

#include <QString>

namespace payordertests {

// A payee account with right check digits.
extern const QString kPayeeAccount;

// A new instruction of kind 6 paying "ФЗ-1" (KEKV 2210) of the register's
// account: 100.00 to kPayeeAccount, programme 2011350 named in the purpose.
payment_documents::PayOrderFields validInstruction();

// A new instruction of kind 6 as the editor opens it for an account without
// a programme code: only the payer, the dates and KPK "0".
payment_documents::PayOrderFields nothingEntered();

// A financial obligation of the register's account (fund 1) to kPayeeAccount,
// creditor 87654321, legal obligation "ЮЗ-1", dated today.
registertests::Values obligation(const QString &ndocf, int kekv, const QString &sum);

// Puts the empty template of the obligation choice, "ZfinzbP1.Dbf", into
// the folder.
void addChoiceTemplate(registertests::RegisterFolder &folder);

} // namespace payordertests
