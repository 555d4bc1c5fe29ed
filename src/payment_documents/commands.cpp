/*
 * Registers five named commands through the site, each bound to a lambda that calls one Show
 * function with the parts of the site it needs.
 */
#include "payment_documents/commands.h"

#include "payment_documents/exchange/tfrmexpr_docum.h"
#include "payment_documents/exchange/tfrmimr_docum.h"
#include "payment_documents/purposes/tfrmbnp.h"
#include "payment_documents/register/tfrmr_docum.h"
#include "payment_documents/search/tfrmfndr_docum.h"

namespace payment_documents {

void registerPaymentDocumentCommands(const documents::CommandSite &site)
{
    // Each lambda holds its own copy of the site, so the caller's struct need not outlive the
    // commands; the parent window it points to must.
    site.setCommand(QStringLiteral("ShowR_Docum"), [site] { ShowR_Docum(site.dm, site.gauge, site.parent); });
    site.setCommand(QStringLiteral("ShowFndR_Docum"), [site] { ShowFndR_Docum(site.dm, site.gauge, site.parent); });
    site.setCommand(QStringLiteral("ShowExpR_Docum"), [site] { ShowExpR_Docum(site.dm, site.parent); });
    site.setCommand(QStringLiteral("ShowImR_Docum"), [site] { ShowImR_Docum(site.dm, site.parent); });
    site.setCommand(QStringLiteral("ShowBnp"), [site] { ShowBnp(site.dm, bnpmode::List); });
}

} // namespace payment_documents
