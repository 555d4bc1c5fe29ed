#include "dictionaries/dictionaries.h"

#include "common/currentbudget.h"

namespace dictionaries {

namespace {

// The lists the main window opens on the data module alone, by the names of
// their procedures.
struct ListCommand {
    const char *name;
    void (*show)(common::Tdm &dm);
};

constexpr ListCommand kListCommands[] = {
    {"ShowRSK", ShowRSK},     {"ShowKfk", ShowKfk},     {"ShowKPK", ShowKPK},   {"ShowKEKVn", ShowKEKVn},
    {"ShowBNK", ShowBNK},     {"ShowAccKr", ShowAccKr}, {"ShowFpo", ShowFpo},   {"ShowKvkmb", ShowKvkmb},
    {"ShowKpkMb", ShowKpkMb}, {"ShowAcc", ShowAcc},     {"ShowBudg", ShowBudg}, {"ShowOTRIM", ShowOTRIM},
};

} // namespace

void registerDictionaryCommands(const documents::CommandSite &site)
{
    common::Tdm &dm = site.dm;
    for (const ListCommand &command : kListCommands)
        site.setCommand(QString::fromLatin1(command.name), [&dm, show = command.show] { show(dm); });
    site.setCommand(QStringLiteral("PickBudget"), [&dm] { PickBudget(dm, common::CurrentBudgetLabel(dm)); });
}

} // namespace dictionaries
