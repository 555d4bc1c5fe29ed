/*
 * Cuts the balance account out of an account, turning an IBAN into its account number first.
 */
#include "distributions/accounts/balanceaccount.h"

#include "common/identifierchecks.h"

#include <QString>

namespace distributions {

QString balanceAccount(const QString &account)
{
    const QString trimmed = account.trimmed();
    return (common::IsIban(trimmed) ? common::AccountFromIban(trimmed) : trimmed).left(4);
}

} // namespace distributions
