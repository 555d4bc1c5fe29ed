#pragma once

#include <QtGlobal>

class QDate;
class QString;

namespace sql {
class Connection;
}

namespace payment_documents {

// The three document tables of the program folder, by the names their SQL
// uses (quote them with sql::quoteTableName).
inline constexpr const char *kLegalTable = "URZB.dbf";
inline constexpr const char *kFinancialTable = "FINZB.dbf";
inline constexpr const char *kInstructionTable = "QZ.dbf";

// Width of an instruction number `ND`: digits right-aligned, blanks before.
inline constexpr int kNdWidth = 10;

// An instruction number as "QZ.dbf" stores it: right-aligned in 10.
// Never trim an `ND` on the left when storing or comparing it.
QString NdText(qint64 number);

// `RRAX` of "QZ.dbf": the spending-unit code padded with "0" to 12
// (the obligation tables keep the payer account in their `RRAX`).
QString InstructionRrax(qint64 kpol);

// The twin account of a payer IBAN for funds 4 and 7: the same bank, the
// fund's digit ("1" for 4, "4" for 7) in place of character 21, a new control
// digit and new check digits. Empty for any other fund or for a text that is
// not 29 characters long.
QString TwinAccount(const QString &iban, int fund);

// The number a new instruction of the payer account gets: 1 + the largest
// whole number among the account's `ND` (trimmed), skipping the numbers that
// are not whole numbers; 1 for the first one. Rows with the deletion mark do
// not count. Throws sql::SqlError when "QZ.dbf" cannot be read, and qz::Error
// naming the account when the number would not fit the width of `ND`.
qint64 NextInstructionNumber(sql::Connection &programFolder, const QString &account);

// Whether an instruction of the account numbered `nd` (as stored, NdText)
// is stored with a date in `year`, of any status (the logically deleted ones
// too). Throws sql::SqlError when "QZ.dbf" cannot be read.
bool InstructionNumberTaken(sql::Connection &programFolder, const QString &account, const QString &nd, int year);
// The refusal of a number InstructionNumberTaken finds.
QString InstructionNumberTakenText(const QString &nd, const QString &account);

// The number of the account's register of obligations of `date` in the
// obligation table `file` (kLegalTable or kFinancialTable): the number of
// that date's register, else the largest number of the whole table + 1.
// Throws sql::SqlError.
qint64 ObligationRegisterNumber(sql::Connection &programFolder, const char *file, const QString &account,
                                const QDate &date);

} // namespace payment_documents
