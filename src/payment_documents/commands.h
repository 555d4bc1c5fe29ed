#pragma once

#include "common/documents/commands.h"

namespace payment_documents {

// Gives the main window the commands of the payment documents, by the names
// of their procedures ("ShowR_Docum"), through the site; their windows open
// over its parent.
void registerPaymentDocumentCommands(const documents::CommandSite &site);

} // namespace payment_documents
