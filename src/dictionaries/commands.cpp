#include "dictionaries/dictionaries.h"

#include "common/currentbudget.h"

namespace dictionaries {

void registerDictionaryCommands(common::Tdm &dm, const documents::SetCommand &setCommand)
{
    setCommand(QStringLiteral("ShowRSK"), [&dm] { ShowRSK(dm); });
    setCommand(QStringLiteral("ShowKfk"), [&dm] { ShowKfk(dm); });
    setCommand(QStringLiteral("ShowKPK"), [&dm] { ShowKPK(dm); });
    setCommand(QStringLiteral("ShowKEKVn"), [&dm] { ShowKEKVn(dm); });
    setCommand(QStringLiteral("ShowBNK"), [&dm] { ShowBNK(dm); });
    setCommand(QStringLiteral("ShowAccKr"), [&dm] { ShowAccKr(dm); });
    setCommand(QStringLiteral("ShowFpo"), [&dm] { ShowFpo(dm); });
    setCommand(QStringLiteral("ShowKvkmb"), [&dm] { ShowKvkmb(dm); });
    setCommand(QStringLiteral("ShowKpkMb"), [&dm] { ShowKpkMb(dm); });
    setCommand(QStringLiteral("ShowAcc"), [&dm] { ShowAcc(dm); });
    setCommand(QStringLiteral("ShowBudg"), [&dm] { ShowBudg(dm); });
    setCommand(QStringLiteral("ShowOTRIM"), [&dm] { ShowOTRIM(dm); });
    setCommand(QStringLiteral("PickBudget"), [&dm] { PickBudget(dm, common::CurrentBudgetLabel(dm)); });
}

} // namespace dictionaries
