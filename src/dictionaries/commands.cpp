#include "dictionaries/dictionaries.h"

namespace dictionaries {

void registerDictionaryCommands(common::Tdm &dm, const SetCommand &setCommand)
{
    setCommand(QStringLiteral("ShowRSK"), [&dm] { ShowRSK(dm); });
    setCommand(QStringLiteral("ShowKfk"), [&dm] { ShowKfk(dm); });
    setCommand(QStringLiteral("ShowKPK"), [&dm] { ShowKPK(dm); });
    setCommand(QStringLiteral("ShowKEKVn"), [&dm] { ShowKEKVn(dm); });
    setCommand(QStringLiteral("ShowBNK"), [&dm] { ShowBNK(dm); });
}

} // namespace dictionaries
