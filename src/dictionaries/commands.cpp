#include "dictionaries/dictionaries.h"

#include "common/currentbudget.h"

namespace dictionaries {

void registerDictionaryCommands(const documents::CommandSite &site)
{
    common::Tdm &dm = site.dm;
    site.setCommand(QStringLiteral("ShowRSK"), [&dm] { ShowRSK(dm); });
    site.setCommand(QStringLiteral("ShowKfk"), [&dm] { ShowKfk(dm); });
    site.setCommand(QStringLiteral("ShowKPK"), [&dm] { ShowKPK(dm); });
    site.setCommand(QStringLiteral("ShowKEKVn"), [&dm] { ShowKEKVn(dm); });
    site.setCommand(QStringLiteral("ShowBNK"), [&dm] { ShowBNK(dm); });
    site.setCommand(QStringLiteral("ShowAccKr"), [&dm] { ShowAccKr(dm); });
    site.setCommand(QStringLiteral("ShowFpo"), [&dm] { ShowFpo(dm); });
    site.setCommand(QStringLiteral("ShowKvkmb"), [&dm] { ShowKvkmb(dm); });
    site.setCommand(QStringLiteral("ShowKpkMb"), [&dm] { ShowKpkMb(dm); });
    site.setCommand(QStringLiteral("ShowAcc"), [&dm] { ShowAcc(dm); });
    site.setCommand(QStringLiteral("ShowBudg"), [&dm] { ShowBudg(dm); });
    site.setCommand(QStringLiteral("ShowOTRIM"), [&dm] { ShowOTRIM(dm); });
    site.setCommand(QStringLiteral("PickBudget"), [&dm] { PickBudget(dm, common::CurrentBudgetLabel(dm)); });
}

} // namespace dictionaries
