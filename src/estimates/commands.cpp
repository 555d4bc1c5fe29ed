#include "estimates/commands.h"

#include "estimates/core/estimatehelp.h"
#include "estimates/refined/tfrmr_koshtuz.h"
#include "estimates/register/tfrmr_kosht.h"

namespace estimates {

void registerEstimateCommands(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent,
                              const documents::SetCommand &setCommand)
{
    setCommand(QStringLiteral("ShowR_Kosht"), [&dm, &gauge, parent] { ShowR_Kosht(dm, gauge, parent); });
    setCommand(QStringLiteral("ShowR_KoshtUz"), [&dm, &gauge, parent] { ShowR_KoshtUz(dm, gauge, parent); });
    setCommand(QStringLiteral("ShowKoshtHlp"), [parent] { ShowKoshtHlp(parent); });
}

} // namespace estimates
