/*
 * Exports the yearly and monthly plan of use to a DBF exchange file and holds the steps that the
 * plan change export shares. acSavePvdbExecute first compares the yearly with the monthly sums and
 * lets the user go on despite a difference. Then planOfUseExchangeFile describes the file,
 * writeExchangeFile makes it in the job folder, and offerExchangeFile copies it to where the user
 * chooses. Failures travel up as qz::Error and are shown by the export command.
 */
#include "period_plans/exchange/planexport.h"

#include "period_plans/core/planrow.h"

#include "common/documents/printtexts.h"
#include "common/documents/workfile.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messageservice.h"

#include <QFileInfo>

#include <map>

namespace period_plans {

namespace {

const QString kExchangeTemplate = QStringLiteral("ZzPvdb.Dbf");

using KvkTotals = std::map<qint64, data::Money>;

// The sums of `amount` per KVK of the rows of the fund code `sk`.
KvkTotals totalsByKvk(common::Tdm &dm, const QString &yearTable, const QString &amount, int sk)
{
    // A column or table name cannot be a query parameter, so both go into the text, the table name
    // quoted; the fund code is bound. Grouping gives one row per KVK, which becomes the map key.
    sql::Query query(&dm.ADOConnection2);
    query.setSql(QStringLiteral("Select Kvk, SUM(%1) from\n%2\nwhere Sk = :paSk group by Kvk")
                     .arg(amount, sql::quoteTableName(yearTable)));
    query.setParameter(u"paSk", sk);
    query.open();
    KvkTotals totals;
    for (int row = 0; row < query.rowCount(); ++row)
        totals[query.value(row, 0).toLongLong()] = documents::moneyOf(query.value(row, 1));
    return totals;
}

} // namespace

QString planOfUseExportName(qint64 kpol)
{
    // The name has two underscores: KPOL 123456 gives "Pvdb__123456.dbf", and the work file
    // "fPvdb__123456.dbf".
    return QStringLiteral("Pvdb__%1.dbf").arg(kpol);
}

documents::WorkFileExport planOfUseExchangeFile(const QString &yearTable, qint64 kpol)
{
    return {.templateFile = kExchangeTemplate,
            .workFile = QLatin1Char('f') + planOfUseExportName(kpol),
            .columns = documents::selectList(common::PlanOfUseFieldList()),
            .source = yearTable,
            .rowKey = planKeyFields(),
            .condition = QString()};
}

documents::WorkFile writeExchangeFile(common::Tdm &dm, const documents::WorkFileExport &work)
{
    // Checked before writing so that the message can name both the missing template and its
    // folder.
    if (!QFileInfo(qz::resolvePath(dm.folders.programDir, work.templateFile)).isFile())
        throw qz::Error(QStringLiteral("Файл %1 не знайдено!\rПеревірте його існування в папці %2")
                            .arg(work.templateFile, qz::nativeName(dm.folders.programDir)));
    // The caller must hold the result for as long as it needs the file on disk.
    return work.write(dm);
}

QString planTotalsMismatch(common::Tdm &dm, const QString &yearTable)
{
    // Compares the general fund only: SUTVG of the yearly rows (SK 10) with the monthly year sums
    // SUTVR (SK 11).
    const KvkTotals yearly = totalsByKvk(dm, yearTable, QStringLiteral("Sutvg"), 10);
    const KvkTotals monthly = totalsByKvk(dm, yearTable, QStringLiteral("Sutvr"), 11);
    // Two empty maps would compare equal, so emptiness is tested separately. A KVK found on one
    // side only is a mismatch too: yearly 500 for KVK 1 and 300 for KVK 2 against monthly 500 for
    // KVK 1 alone differs.
    if (yearly.empty() || monthly.empty() || yearly != monthly)
        return QStringLiteral("\rСуми річного плану використання бюджетних коштів"
                              "\rне відповідають сумам помісячного плану!");
    return {};
}

void offerExchangeFile(common::Tdm &dm, const QString &workFile, const QString &offeredName, const QString &done,
                       QWidget *parent)
{
    const QString target = ui::chooseFileToSave(parent, QStringLiteral("Зберегти документи в файлі DBF "), QString(),
                                                qz::joinPath(ui::exportFolder(), offeredName));
    if (target.isEmpty())
        return;
    // If the copy throws, the folder is not remembered and no completion message appears.
    documents::copyWorkFile(dm, workFile, target);
    ui::rememberExportFolder(QFileInfo(target).absolutePath());
    // The text in done needs a %1, which receives the chosen path.
    ui::messages().message(done.arg(qz::nativeName(target)));
}

void acSavePvdbExecute(common::Tdm &dm, const QString &yearTable, QWidget *parent)
{
    data::MemTable &rows = dm.dxMemPvdb_gg;
    if (!rows.isActive() || rows.rowCount() == 0) {
        ui::messages().message(QStringLiteral("Потрібно завантажити дані!"));
        return;
    }
    try {
        const QString mismatch = planTotalsMismatch(dm, yearTable);
        // A mismatch is a warning, not a stop: only a refusal ends the export. The mismatch text
        // starts with its own line break, so none is added before it.
        if (!mismatch.isEmpty()
            && !ui::messages().question(QStringLiteral("Виявлено помилки:\r") + mismatch
                                        + QStringLiteral("\r\rВи бажаєте виконати запис на змінний магнітний носій ?")))
            return;
        // The row check above guarantees a row to read KPOL from; it names both the work file and
        // the offered file.
        const qint64 kpol = rows.fieldValue(u"KPOL").toLongLong();
        const documents::WorkFileExport work = planOfUseExchangeFile(yearTable, kpol);
        // Not used again by name, but it keeps the work file in place while offerExchangeFile
        // copies it.
        const documents::WorkFile made = writeExchangeFile(dm, work);
        offerExchangeFile(dm, work.workFile, planOfUseExportName(kpol),
                          QStringLiteral(
                              "Файл річного та помісячного плану використання бюджетних коштів %1 зформовано!"),
                          parent);
    } catch (const qz::Error &error) {
        ui::messages().message(error.message());
    }
}

} // namespace period_plans
