#pragma once

namespace estimate_change_registers {

struct CertificatePassContext;
struct CertificateRow;

// The first block of a pass with a total row: the revenue total (kind 10),
// the special-fund revenue (11), "у тому числі:" (12), the income heading
// (14), the own-revenue lines of the total's breakdown and the income lines
// of the other receipts in ascending code, the financing headings (15, 16),
// the 602100 line and the financing lines with a special-fund amount in
// ascending code. Throws what a statement throws; the stage says where.
void writeRevenueRows(const CertificatePassContext &pass, const CertificateRow &total);

} // namespace estimate_change_registers
