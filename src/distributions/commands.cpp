/*
 * Registers the window commands by name; each stored function holds its own copy of the site, so
 * it can run after registration has returned.
 */
#include "distributions/commands.h"

#include "distributions/accounts/accddictionary.h"
#include "distributions/orders/tfrmr_order.h"
#include "distributions/register/tfrmr_distrib.h"

namespace distributions {

void registerDistributionCommands(const documents::CommandSite &site)
{
    site.setCommand(QStringLiteral("ShowR_Distrib"), [site] { ShowR_Distrib(site.dm, site.parent); });
    site.setCommand(QStringLiteral("ShowAccD"), [site] { ShowAccD(site.dm, site.parent); });
    site.setCommand(QStringLiteral("ShowR_Order"), [site] { ShowR_Order(site.dm, site.parent); });
}

} // namespace distributions
