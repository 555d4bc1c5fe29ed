#pragma once

class QString;

namespace payment_documents {

// A creditor account of fewer than 5 or of 15 to 28 characters is incomplete.
bool RecipientAccountIncomplete(const QString &account);

} // namespace payment_documents
