/*
 * Adds the rows of a chosen exchange file to the register's change table. importChanges() checks
 * the file's structure and hands it to importFile(), which works on a copy: the user marks
 * certificates, their values are checked for width, and their rows pass through a work table into
 * memory. The year table is backed up and merged last, so whatever stops the import earlier leaves
 * it untouched. Errors travel as qz::Error to importChanges(), which shows them.
 */
#include "estimate_change_registers/exchange/changeimport.h"

#include "estimate_change_registers/core/changeexchange.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/exchange/changemerge.h"

#include "common/documents/exchangefilecheck.h"
#include "common/documents/workfile.h"
#include "common/documents/workfileexport.h"
#include "common/loadfailure.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messageservice.h"

#include <QFileInfo>

namespace estimate_change_registers {

namespace {

// The chosen file's copy in the job folder, under a name of the program's:
// no file of the program folder is named after a file the user chose.
const QString kImportCopy = QStringLiteral("ChangeImport.dbf");

// Steps 3 to 9 of the import once the file is known to be an exchange file.
bool importFile(ChangeRegister &reg, const QString &path, const documents::CertificateMarker &mark)
{
    common::Tdm &dm = reg.dm();
    const ChangeProfile &profile = reg.profile();
    const QString yearTable = reg.changeTable();
    // Owns the copy for the whole function, so the file is removed on each return and on an
    // exception.
    const documents::WorkFile copied(dm, kImportCopy);
    qz::copyFileReplacing(path, copied.path());

    // The register's own certificate query is reused with its table line pointed at the copy, so
    // the user marks what the file holds, not what the year table holds.
    sql::Query list(&dm.ADOConnection2, reg.qrSelNDovA.name());
    list.setSql(reg.qrSelNDovA.sql());
    common::setYearTableLine(list, yearTable, kImportCopy);
    const documents::CertificateFilter marked =
        documents::chooseMarkedCertificates(list, dm.dxMemNDov, mark, documents::CertificateKey::NumberAndDate);
    if (marked.condition.isEmpty())
        return false;
    // The records are picked from the copy but checked in the user's file, whose name the message
    // needs. The copy has the same contents, so the record numbers agree.
    documents::checkValuesFit(path, common::ChangeRowFieldList(),
                              documents::recordsWhere(dm.ADOConnection2, kImportCopy, marked.condition, marked.bind));
    // Here the copy is the source and the profile's import table the target; the result must
    // outlive the query that reads it below.
    const documents::WorkFile work = changeExchangeFile(profile.importTable, kImportCopy, marked).write(dm);
    sql::Query qrSelZdbMd(&dm.ADOConnection2, QStringLiteral("qrSelZdbMd"));
    qrSelZdbMd.setSql(QStringLiteral("SELECT * FROM %1").arg(sql::quoteTableName(profile.importTable)));
    data::MemTable rows(QStringLiteral("qrSelZdbMd"));
    sql::loadMemTable(qrSelZdbMd, rows);
    qrSelZdbMd.close();
    // Marked certificates can still give nothing, when none of their rows is live.
    if (rows.rowCount() == 0) {
        ui::messages().message(QStringLiteral("Дані на магнітному носії відсутні !"));
        return false;
    }
    // Backed up only now: a refused or empty file leaves the last import's
    // backup as it was.
    qz::copyFileReplacing(qz::resolvePath(dm.folders.programDir, yearTable),
                          qz::resolvePath(dm.folders.programDir, changeExchangeNames(reg, dm.OwnKpol, 0).backup));
    mergeChangeRows(dm, yearTable, rows, profile);
    return true;
}

} // namespace

QString chooseChangeFile(QWidget *parent, const ChangeRegister &reg)
{
    // Kinds count from 1 and the prefixes from 0, so kind 1 takes the first prefix.
    const QString prefix = QLatin1String(reg.profile().changePrefixes.at(std::size_t(reg.kind() - 1)));
    const QString path =
        ui::chooseFileToOpen(parent, QStringLiteral("Файл змін кошторису та помісячного плану в форматі Dbf"),
                             QStringLiteral("Файл бази даних (%1*.dbf)").arg(prefix), ui::exportFolder());
    if (!path.isEmpty())
        ui::rememberExportFolder(QFileInfo(path).absolutePath());
    return path;
}

bool importChanges(ChangeRegister &reg, const QString &path, const documents::CertificateMarker &mark)
{
    try {
        documents::checkExchangeFile(path, common::ChangeRowFieldList());
        // False means the import ended without a merge and has said what it had to, so the closing
        // message is skipped.
        if (!importFile(reg, path, mark))
            return false;
    } catch (const qz::Error &error) {
        ui::messages().message(common::loadFailureText() + QLatin1Char('\r') + error.message());
        return false;
    }
    ui::messages().message(QStringLiteral("Дані з магнітного носія дописано в БД змін кошторису !"));
    return true;
}

} // namespace estimate_change_registers
