/*
 * Judges an account by its trimmed length alone; 5 to 14 characters, or over 28, return false.
 */
#include "payment_documents/editors/commitrecipients.h"

#include <QString>

namespace payment_documents {

bool RecipientAccountIncomplete(const QString &account)
{
    const qsizetype length = account.trimmed().size();
    return length < 5 || (length >= 15 && length <= 28);
}

} // namespace payment_documents
