#pragma once

#include "estimate_change_registers/forming/certificatepick.h"

namespace estimate_change_registers {

class ChangeRegister;

// The certificate line the whole-estimate forming was given, which the
// special-fund forming after it forms again; none after a cancelled pick.
struct FormedCertificate {
    std::optional<CertificateLine> line;
};

// The consolidated register of changes of one certificate of all the
// spending units, in "ZminrTmp.Dbf" for the prints of the consolidated
// registers:
//
//     FormedCertificate chosen;
//     if (acFormKoshtZmFV2(reg, chosen, dictionaries::PickNDov)) {
//         ShowR_koshtZmPr(...);
//         if (acFormKoshtZmFV2Sf(reg, chosen))
//             ShowR_koshtZmZsfPr(...);
//     }
//
// The whole-estimate forming gathers the live rows (KVK other than 0) of the
// kind's change tables that exist into "ZminrTm.Dbf" (kinds 1 and 2: SK 10
// of the assignments and SK 20 of the credits granted; kind 3: SK 21 of the
// repayment), lets the user pick a certificate line of them and forms the
// certificate's number: the group keys of dm.settings.BudgetVidB in
// "KpkTmp.Dbf" (from "ZKpk.Dbf" of NDI) and in the register, the grand total
// ("ТКВМБ"), the group totals, the programme totals, the programme and code
// totals (each with UTRVR -2) and the rows themselves. The special-fund
// forming does the same with the rows that change the special fund, with no
// pick. Each gives true once the register is formed (also empty), false
// after a cancelled pick, with nothing chosen, or on a failure, which shows
// common::loadFailureText() and leaves no row of the run in the register. A
// forming leaves the progress window open, but for the main spending unit's
// special fund.
bool acFormKoshtZmFV2(ChangeRegister &reg, FormedCertificate &chosen, const CertificatePicker &pick);
bool acFormKoshtZmFV2Sf(ChangeRegister &reg, const FormedCertificate &chosen);

} // namespace estimate_change_registers
