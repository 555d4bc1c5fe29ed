#include "distributions/commands.h"

#include "distributions/accounts/accddictionary.h"
#include "distributions/orders/tfrmr_order.h"
#include "distributions/register/tfrmr_distrib.h"

namespace distributions {

void registerDistributionCommands(common::Tdm &dm, common::GaugeService &, QWidget *parent,
                                  const documents::SetCommand &setCommand)
{
    setCommand(QStringLiteral("ShowR_Distrib"), [&dm, parent] { ShowR_Distrib(dm, parent); });
    setCommand(QStringLiteral("ShowAccD"), [&dm, parent] { ShowAccD(dm, parent); });
    setCommand(QStringLiteral("ShowR_Order"), [&dm, parent] { ShowR_Order(dm, parent); });
}

} // namespace distributions
