/*
 * Describes the export of marked order rows to the shared documentwindows::exportMarkedRows: which
 * field holds the mark, the messages, the single file to make and the folder it goes to. The work
 * itself happens in that call, which gets the file's name and layout through callbacks.
 */
#include "distributions/orders/orderexport.h"

#include "common/documents/markedexport.h"
#include "common/tdm.h"
#include "distributions/exchange/distributionexchange.h"
#include "distributions/orders/orderexchange.h"
#include "documentwindows/markedrowsexport.h"
#include "platform/data/memtable.h"

namespace distributions {

bool exportOrder(common::Tdm &dm, const QString &account, QWidget *parent)
{
    const documents::MarkedExport how{
        .statusField = QStringLiteral("Kvkd"),
        .notLoaded = QStringLiteral("Потрібно завантажити розпорядження !"),
        .notMarked = QStringLiteral("Відсутні відмічені записи розпорядження !"),
        .files =
            [](const data::MemTable &table, const std::vector<int> &marked) {
                // front() needs at least one marked row. The rows may belong to different dates;
                // the first one alone names the file.
                const QString file = orderExchangeFile(table.value(marked.front(), u"Dagl").toDate());
                return std::vector<documents::ExportFile>{
                    {.workFile = file,
                     .layout = orderExchangeLayout(),
                     .codeMode = kOrderExchangeCodeMode,
                     .name = file,
                     .done = QStringLiteral("Файл розпорядження на виділення коштів %1 зформовано!")}};
            },
    };
    const QString payer = account.trimmed();
    // The callback holds its own copy of the trimmed payer, so it does not depend on the caller's
    // string.
    const documentwindows::ExportDestination where{
        .caption = QStringLiteral("Зберегти документи в файлі DBF "),
        .place = [payer](const QString &chosen) { return accountFolderTarget(chosen, payer, Qt::CaseSensitive); },
    };
    return documentwindows::exportMarkedRows(dm, dm.dxMemR_OR, how, where, parent);
}

} // namespace distributions
