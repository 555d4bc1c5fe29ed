/*
 * Writes rows of the estimate year table to exchange files, either the whole estimate through a
 * save dialog or one recipient's rows into the program folder's TEMP. Both exports first require
 * loaded rows, then describe the file in a WorkFileExport, write it as a work file and copy that
 * to its destination. They share the template, the column list and the row key, and leave out rows
 * with KVK 0. Only the full export compares the annual sums with the monthly plans, and the user
 * may go on despite a difference.
 */
#include "estimates/exchange/estimateexport.h"

#include "estimates/core/estimatekinds.h"
#include "estimates/exchange/exchangenames.h"

#include "common/documents/printtexts.h"
#include "common/documents/workfileexport.h"
#include "common/schedulekinds.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "common/yeartablerow.h"
#include "documentwindows/workfilesave.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messageservice.h"

namespace estimates {

namespace {

const QString kTemplate = QStringLiteral("Zzdb1.Dbf");

// Tests the loaded table for a current row and tells the user when there is none; the exports
// themselves read the year table by name.
bool rowsLoaded(const common::Tdm &dm)
{
    if (dm.dxMemZvdb_gg.isActive() && dm.dxMemZvdb_gg.currentRow() >= 0)
        return true;
    ui::messages().message(QStringLiteral("Потрібно завантажити дані!"));
    return false;
}

// The 39 fields of the estimate row in file order, as the select list of
// the exchange files.
QString estimateColumns()
{
    return documents::selectList(common::EstimateRowFieldList());
}

// The total of `sum` over the rows of the row code, removed rows left out.
data::Money totalOf(common::Tdm &dm, const QString &yearTable, const QString &sum, int sk)
{
    // The column name goes into the SQL text by arg(), since a column cannot be a parameter, so
    // `sum` must be a plain field name from the code. NVL turns the null sum of no matching rows
    // into 0, so a fund with neither annual nor plan rows counts as agreeing.
    sql::Query total(&dm.ADOConnection2);
    total.setSql(QStringLiteral("SELECT NVL(SUM(%1), 0) from %2 where Sk = :paSk and Kvk <> 0")
                     .arg(sum, sql::quoteTableName(yearTable)));
    total.setParameter(u"paSk", sk);
    total.open();
    return documents::moneyOf(total.value(0));
}

} // namespace

QString planMismatches(common::Tdm &dm, int kind)
{
    const QString table = estimateTableName(dm, kind);
    const common::KindCodes codes = common::kindCodes(kind);
    QString text;
    // The totals are compared over the whole table and not row by row, so differences between
    // recipients that cancel out are not reported. Each text starts with a carriage return because
    // it is appended to a heading or to the other fund's text.
    if (totalOf(dm, table, QStringLiteral("Sutvg"), codes.annual)
        != totalOf(dm, table, QStringLiteral("Sutvr"), codes.generalPlan))
        text += QStringLiteral("\rСуми річного кошторису загального фонду\rне відповідають сумам помісячного плану!");
    if (totalOf(dm, table, QStringLiteral("Sutvsg"), codes.annual)
        != totalOf(dm, table, QStringLiteral("Sutvr"), codes.specialPlan))
        text += QStringLiteral("\rСуми річного кошторису спеціального фонду\rне відповідають сумам помісячного плану!");
    return text;
}

void exportEstimate(common::Tdm &dm, int kind, QWidget *parent)
{
    if (!rowsLoaded(dm))
        return;
    try {
        // The test runs inside the try, so a failing query is shown as a message like any other
        // qz::Error. The question comes before the work file is written, so that refusing leaves
        // nothing behind.
        const QString mismatches = planMismatches(dm, kind);
        if (!mismatches.isEmpty()
            && !ui::messages().question(QStringLiteral("Виявлено помилки:\r") + mismatches
                                        + QStringLiteral("\r\rВи бажаєте виконати запис на змінний магнітний носій ?")))
            return;
        const ExchangeFileNames names = exchangeFileNames(kind, dm.settings.OnYear, documents::exportKpol(dm));
        const documents::WorkFileExport work{.templateFile = kTemplate,
                                             .workFile = names.workFile,
                                             .columns = estimateColumns(),
                                             .source = estimateTableName(dm, kind),
                                             .rowKey = common::estimateKeyFields(),
                                             .condition = QStringLiteral("kvk<>0")};
        // `made` is not used again, but it must stay a named local: the work file lasts as long as
        // this object, and the save below still copies from it.
        const documents::WorkFile made = work.write(dm);
        const QString target =
            documentwindows::saveWorkFileAs(dm, work, parent,
                                            QStringLiteral("Запис кошторису на змінний магнітний носій "),
                                            qz::joinPath(ui::removableMediaFolder(), names.exportName));
        // An empty target means the dialog was cancelled, so no success message follows.
        if (target.isEmpty())
            return;
        ui::messages().message(
            QStringLiteral("Файл річного кошторису та помісячного плану %1 зформовано!").arg(qz::nativeName(target)));
    } catch (const qz::Error &error) {
        ui::messages().message(error.message());
    }
}

void splitEstimate(common::Tdm &dm, int kind, const KpolPicker &pick)
{
    if (!rowsLoaded(dm))
        return;
    try {
        const QString yearTable = estimateTableName(dm, kind);
        sql::Query qrSelKpol(&dm.ADOConnection2, QStringLiteral("qrSelKpol"));
        // DISTINCT covers Kvk, kpol, Utrv and Vtrv together, so a KPOL used with two UTRV values
        // is listed twice. The name is looked up by both kpol and Utrv.
        qrSelKpol.setSql(QStringLiteral("SELECT DISTINCT Zv.Kvk, Zv.kpol, Zv.Utrv, Zv.Vtrv,\n"
                                        "  (select Fp.Npop from \"Fpo.dbf\" Fp\n"
                                        " where Zv.kpol = Fp.kpol and Zv.Utrv = Fp.Utrv) as Npopr\n"
                                        "  from\n%1\n  Zv\nwhere Zv.kvk<>0 order by Zv.kpol, Zv.Utrv")
                             .arg(sql::quoteTableName(yearTable)));
        data::MemTable recipients(QStringLiteral("qrSelKpol"));
        // The list is copied into memory and the query closed before `pick` runs, so the query is
        // not held open while a choice is made.
        sql::loadMemTable(qrSelKpol, recipients);
        qrSelKpol.close();
        const int kpol = pick(recipients);
        if (kpol == 0)
            return;
        const ExchangeFileNames names = exchangeFileNames(kind, dm.settings.OnYear, kpol);
        // Rows are selected by KPOL alone: whichever of its UTRV lines was picked, all its rows
        // with KVK not 0 are written. The condition's :paKpol has to be set through `bind`, which
        // captures the number by value and so does not depend on this function's variable.
        const documents::WorkFileExport work{.templateFile = kTemplate,
                                             .workFile = names.splitFile,
                                             .columns = estimateColumns(),
                                             .source = yearTable,
                                             .rowKey = common::estimateKeyFields(),
                                             .condition = QStringLiteral("(Kpol =:paKpol) and (kvk<>0)"),
                                             .bind = [kpol](sql::Query &insert) {
                                                 insert.setParameter(u"paKpol", kpol);
                                             }};
        const documents::WorkFile made = work.write(dm);
        // Here the destination is a fixed folder, so there is no dialog to cancel. The work file
        // must still exist at this point, which `made` ensures.
        const QString target = work.copyInto(dm, qz::resolvePath(dm.folders.programDir, QStringLiteral("TEMP")));
        ui::messages().message(QStringLiteral("Індивідуальний кошторис %1 зформовано!").arg(qz::nativeName(target)));
    } catch (const qz::Error &error) {
        ui::messages().message(error.message());
    }
}

} // namespace estimates
