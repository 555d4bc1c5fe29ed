#pragma once

class QString;

namespace distributions {

// The balance account of an account: its first four characters; for an
// IBAN, the first four digits of its account number (characters 11 to 29
// without their leading zeros). Blanks around the account are not counted.
// 3241 marks the accounts of open allocations.
QString balanceAccount(const QString &account);

} // namespace distributions
