/*
 * Describes an export of the marked distribution rows and leaves the run to
 * documentwindows::exportMarkedRows. One structure says what to write and which messages to show,
 * the other where the copy goes; each carries a callback, one working from the marked rows and one
 * from the chosen folder.
 */
#include "distributions/register/markedexport.h"

#include "common/documents/markedexport.h"
#include "common/tdm.h"
#include "distributions/core/distributionregister.h"
#include "distributions/exchange/distributionexchange.h"
#include "documentwindows/markedrowsexport.h"
#include "platform/data/memtable.h"

namespace distributions {

bool exportDistribution(DistributionRegister &reg, QWidget *parent)
{
    common::Tdm &dm = reg.dm();
    // Copied so that the callbacks below hold their own values rather than references to the
    // register.
    const QString account = reg.account;
    const QString kpol = dm.OwnKpol;
    const documents::MarkedExport how{
        .statusField = QStringLiteral("Kvkd"),
        .notLoaded = QStringLiteral("Потрібно завантажити розподіл !"),
        .notMarked = QStringLiteral("Відсутні відмічені записи розподілу !"),
        .files =
            [account, kpol](const data::MemTable &table, const std::vector<int> &marked) {
                // The layout comes from the marked rows themselves, and both the file's structure
                // and the dk in its name follow from it, so the two cannot disagree.
                const DistributionLayout layout = layoutOfMarkedRows(table, marked);
                const int dk = layout == DistributionLayout::Transfers ? kTransferDk : 0;
                return std::vector<documents::ExportFile>{
                    {.workFile = distributionWorkFile(account),
                     .layout = distributionExchangeLayout(layout),
                     .name = distributionExportName(dk, kpol),
                     .done = QStringLiteral("Файл розподілу асигнувань %1 зформовано!")}};
            },
    };
    const documentwindows::ExportDestination where{
        .caption = QStringLiteral("Зберегти документи в файлі DBF "),
        .place = [account](const QString &chosen) { return accountFolderTarget(chosen, account, Qt::CaseInsensitive); },
    };
    return documentwindows::exportMarkedRows(dm, dm.dxMemR_DR, how, where, parent);
}

} // namespace distributions
