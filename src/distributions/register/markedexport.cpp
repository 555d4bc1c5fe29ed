#include "distributions/register/markedexport.h"

#include "common/commonroutines.h"
#include "common/dataaccess.h"
#include "common/documents/recordstatus.h"
#include "common/documents/workfileexport.h"
#include "common/tdm.h"
#include "distributions/exchange/distributionexchange.h"
#include "distributions/register/distributionregister.h"
#include "platform/core/filenames.h"
#include "platform/data/memtable.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messageservice.h"

#include <QFileInfo>

namespace distributions {

namespace {

// Makes the work file and writes the rows into it; false, the failure shown,
// when something could not be written.
bool writeWorkFile(common::Tdm &dm, const data::MemTable &table, const std::vector<int> &rows,
                   const ExchangeTarget &target)
{
    try {
        std::vector<dbf::FieldDef> fields;
        for (const documents::ExchangeField &field : target.layout.fields)
            fields.push_back(field.def);
        common::createTable(dm.folders, target.workFile, fields, target.codeMode);
        documents::ExchangeWriter writer(dm.ADOConnection2, target.layout);
        for (int row : rows)
            writer.append(target.workFile, table, row);
    } catch (const qz::Error &error) {
        ui::messages().error(error.message());
        return false;
    }
    return true;
}

} // namespace

bool exportMarkedRows(common::Tdm &dm, data::MemTable &table, const MarkedRowsExport &how, QString &lastFolder,
                      QWidget *parent)
{
    if (!table.isActive() || table.rowCount() == 0) {
        ui::messages().message(how.notLoaded);
        return false;
    }
    const std::vector<int> marked = documents::markedRows(table, how.statusField);
    if (marked.empty()) {
        ui::messages().message(how.notMarked);
        return false;
    }
    ExchangeTarget target;
    try {
        target = how.target(table, marked);
    } catch (const qz::Error &error) {
        ui::messages().error(error.message());
        return false;
    }
    if (!writeWorkFile(dm, table, marked, target))
        return false;

    const QString start = QFileInfo(lastFolder).isDir() ? lastFolder : ui::removableMediaFolder();
    const QString chosen = ui::chooseFileToSave(parent, how.caption, QStringLiteral("Файл бази даних (*.dbf)"),
                                                qz::joinPath(start, target.offeredName));
    if (chosen.isEmpty())
        return false;
    lastFolder = QFileInfo(chosen).path();
    const QString copy = accountFolderTarget(chosen, how.account, how.accountFolderCase);
    try {
        common::EnsureDir(QFileInfo(copy).path(), true);
        documents::copyWorkFile(dm, target.workFile, copy);
    } catch (const qz::Error &error) {
        ui::messages().error(error.message());
        return false;
    }
    for (int row : marked)
        documents::setStatus(table, row, how.statusField, documents::op::Stored);
    table.setCurrentRow(marked.front());
    ui::messages().message(how.done.arg(qz::nativeName(copy)));
    return true;
}

bool exportDistribution(DistributionRegister &reg, QString &lastFolder, QWidget *parent)
{
    common::Tdm &dm = reg.dm();
    const QString account = reg.account;
    const QString kpol = dm.OwnKpol;
    const MarkedRowsExport how{
        .statusField = QStringLiteral("Kvkd"),
        .notLoaded = QStringLiteral("Потрібно завантажити розподіл !"),
        .notMarked = QStringLiteral("Відсутні відмічені записи розподілу !"),
        .caption = QStringLiteral("Зберегти документи в файлі DBF "),
        .done = QStringLiteral("Файл розподілу асигнувань %1 зформовано!"),
        .account = account,
        .accountFolderCase = Qt::CaseInsensitive,
        .target =
            [account, kpol](const data::MemTable &table, const std::vector<int> &marked) {
                const DistributionLayout layout = layoutOfMarkedRows(table, marked);
                const int dk = layout == DistributionLayout::Transfers ? kTransferDk : 0;
                return ExchangeTarget{distributionWorkFile(account), distributionExchangeLayout(layout),
                                      distributionExportName(dk, kpol)};
            },
    };
    return exportMarkedRows(dm, dm.dxMemR_DR, how, lastFolder, parent);
}

} // namespace distributions
