#include "distributions/orders/orderexport.h"

#include "common/tdm.h"
#include "distributions/exchange/orderexchange.h"
#include "distributions/register/markedexport.h"
#include "platform/data/memtable.h"

namespace distributions {

bool exportOrder(common::Tdm &dm, const QString &account, QString &lastFolder, QWidget *parent)
{
    const MarkedRowsExport how{
        .statusField = QStringLiteral("Kvkd"),
        .notLoaded = QStringLiteral("Потрібно завантажити розпорядження !"),
        .notMarked = QStringLiteral("Відсутні відмічені записи розпорядження !"),
        .caption = QStringLiteral("Зберегти документи в файлі DBF "),
        .done = QStringLiteral("Файл розпорядження на виділення коштів %1 зформовано!"),
        .account = account.trimmed(),
        .accountFolderCase = Qt::CaseSensitive,
        .target =
            [](const data::MemTable &table, const std::vector<int> &marked) {
                const QString file = orderExchangeFile(table.value(marked.front(), u"Dagl").toDate());
                return ExchangeTarget{.workFile = file,
                                      .layout = orderExchangeLayout(),
                                      .offeredName = file,
                                      .codeMode = kOrderExchangeCodeMode};
            },
    };
    return exportMarkedRows(dm, dm.dxMemR_OR, how, lastFolder, parent);
}

} // namespace distributions
