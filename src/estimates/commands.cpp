/*
 * Binds the estimate windows to their command names. Each command captures its own copy of the
 * site, so it does not depend on the caller's object after registration returns.
 */
#include "estimates/commands.h"

#include "estimates/core/estimatehelp.h"
#include "estimates/refined/tfrmr_koshtuz.h"
#include "estimates/register/tfrmr_kosht.h"

namespace estimates {

void registerEstimateCommands(const documents::CommandSite &site)
{
    site.setCommand(QStringLiteral("ShowR_Kosht"), [site] { ShowR_Kosht(site.dm, site.gauge, site.parent); });
    site.setCommand(QStringLiteral("ShowR_KoshtUz"), [site] { ShowR_KoshtUz(site.dm, site.gauge, site.parent); });
    site.setCommand(QStringLiteral("ShowKoshtHlp"), [site] { ShowKoshtHlp(site.parent); });
}

} // namespace estimates
