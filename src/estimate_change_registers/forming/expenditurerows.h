#pragma once

namespace estimate_change_registers {

struct CertificatePassContext;
struct CertificateRow;

// The repayment lines of every pass: the heading (kind 17) with the sums of
// the pass's repayment rows and those rows by code, nothing when the pass
// has none, or a zero heading when there is no repayment table.
void writeRepaymentRows(const CertificatePassContext &pass);

// The rest of the second block of a pass with a total row: the expenditure
// total (kind 18), "у тому числі:" (19), the expenditure heading (20), the
// economic-code groups and codes of the assignment rows in ascending code
// (common::economicCodeGroups; a group whose sum is 0 is left out, in the
// main spending unit's register only when both funds are 0), the credit
// heading (21) and the credit rows by code.
void writeExpenditureRows(const CertificatePassContext &pass, const CertificateRow &total);

} // namespace estimate_change_registers
