#include "estimates/exchange/estimateimport.h"

#include "estimates/core/estimatekinds.h"
#include "estimates/core/estimaterow.h"
#include "estimates/exchange/exchangenames.h"

#include "common/documents/exchangefilecheck.h"
#include "common/documents/workfile.h"
#include "common/formingtables.h"
#include "common/loadfailure.h"
#include "common/schedulekinds.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "common/yeartablerow.h"
#include "common/yeartables.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/tablechange.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messageservice.h"

#include <QFileInfo>

#include <map>

namespace estimates {

namespace {

// The chosen file's copy in the job folder, under a name of the program's:
// no file of the program folder is named after a file the user chose.
const QString kImportCopy = QStringLiteral("EstimateImport.dbf");

// The column of the rows read from the copy that holds each row's record
// number in the chosen file.
const QString kFileRecord = QStringLiteral("FileRecNo");

// What keeps the rows of an exchange file (as read, in file order, each with
// its record number in kFileRecord) out of the year table of the kind, one
// item a faulty row, a line for each of its faults by its record number: a
// row code SK not of the kind, a key (KPOL, UTRV, KPK, KFK, KEKV, SK) given
// twice. Empty when the rows may be written.
QStringList rowFaults(const data::MemTable &rows, int kind)
{
    const common::KindCodes codes = common::kindCodes(kind);
    std::map<QString, qint64> firstRowOf; // by the key's text
    QStringList faults;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const qint64 record = rows.value(row, kFileRecord).toLongLong();
        const QString number = QStringLiteral("рядок %1: ").arg(record);
        const EstimateKey key = keyOfRow(rows, row);
        QStringList found;
        const qint64 sk = key.code(u"SK");
        if (sk != codes.annual && sk != codes.generalPlan && sk != codes.specialPlan)
            found << number + QStringLiteral("вид розпису SK %1 не належить виду розпису %2").arg(sk).arg(kind);
        const auto [first, added] = firstRowOf.emplace(key.text(), record);
        if (!added)
            found << number + QStringLiteral("%1 повторює рядок %2").arg(key.text()).arg(first->second);
        if (!found.isEmpty())
            faults << found.join(QLatin1Char('\r'));
    }
    return faults;
}

// Writes the rows into the year table as one change under its lock: each key
// is looked for and its row added or its sums written with no other program
// in between, and a failure puts the whole table back as it was.
void writeRows(common::Tdm &dm, const QString &yearTable, const data::MemTable &rows)
{
    const common::YearTableRow estimate = common::estimateRow();
    const sql::RowFields &all = estimate.fields();
    const sql::RowFields sums = estimate.amounts();
    // A stored row of the key, not a removed one.
    const QString ofKey = common::keyCondition(common::estimateKeyFields()) + QStringLiteral(" and Kvk <> 0");
    sql::Query qrSelZdbP(&dm.ADOConnection2, QStringLiteral("qrSelZdbP"));
    qrSelZdbP.setSql(QStringLiteral("Select count(*) from %1 where %2").arg(sql::quoteTableName(yearTable), ofKey));
    sql::Query insert(&dm.ADOConnection2, QStringLiteral("qrInR_Zvdb"));
    insert.setSql(sql::insertSql(yearTable, all));
    sql::Query qrUpR_ZvdbP(&dm.ADOConnection2, QStringLiteral("qrUpR_ZvdbP"));
    qrUpR_ZvdbP.setSql(sql::updateSql(yearTable, sums, ofKey));

    sql::TableChange change(dm.ADOConnection2, yearTable);
    for (int row = 0; row < rows.rowCount(); ++row) {
        const EstimateKey key = keyOfRow(rows, row);
        key.bind(qrSelZdbP);
        qrSelZdbP.open();
        const bool stored = qrSelZdbP.value(0).toLongLong() > 0;
        qrSelZdbP.close();
        if (!stored) {
            sql::bind(insert, rows, row, all);
            insert.execute();
        } else {
            sql::bind(qrUpR_ZvdbP, rows, row, sums);
            key.bind(qrUpR_ZvdbP);
            qrUpR_ZvdbP.execute();
        }
    }
    change.commit();
}

} // namespace

QString chooseImportFile(QWidget *parent, int kind, QString &lastFolder)
{
    const QString folder = QFileInfo(lastFolder).isDir() ? lastFolder : ui::removableMediaFolder();
    const QString path = ui::chooseFileToOpen(
        parent, QStringLiteral("Файл кошторису та плану асигнувань в форматі Dbf"),
        QStringLiteral("Файл бази даних (%1*.dbf)").arg(QLatin1String(common::kEstimatePrefixes.at(kind - 1))), folder);
    if (!path.isEmpty())
        lastFolder = QFileInfo(path).absolutePath();
    return path;
}

bool importEstimate(common::Tdm &dm, int kind, const QString &path)
{
    const QString yearTable = estimateTableName(dm, kind);
    const ExchangeFileNames names = exchangeFileNames(kind, dm.settings.OnYear, 0);
    try {
        documents::checkExchangeFile(path, common::EstimateRowFieldList());
        const documents::WorkFile copied(dm, kImportCopy);
        qz::copyFileReplacing(path, copied.path());
        documents::checkValuesFit(path, common::EstimateRowFieldList(),
                                  documents::recordsWhere(dm.ADOConnection2, kImportCopy, common::liveRows()));
        sql::Query qrSelZdbMd(&dm.ADOConnection2, QStringLiteral("qrSelZdbMd"));
        qrSelZdbMd.setSql(QStringLiteral(" SELECT rowid AS %1, *  from\n%2\nwhere %3")
                              .arg(kFileRecord, sql::quoteTableName(kImportCopy), common::liveRows()));
        data::MemTable rows(QStringLiteral("qrSelZdbMd"));
        sql::loadMemTable(qrSelZdbMd, rows);
        qrSelZdbMd.close();
        if (rows.rowCount() == 0) {
            ui::messages().message(QStringLiteral("Дані на магнітному носії відсутні !"));
            return false;
        }
        const QStringList faults = rowFaults(rows, kind);
        if (!faults.isEmpty())
            throw documents::rowFaultsError(path, faults);
        qz::copyFileReplacing(qz::resolvePath(dm.folders.programDir, yearTable),
                              qz::resolvePath(dm.folders.programDir, names.backup));
        writeRows(dm, yearTable, rows);
    } catch (const qz::Error &error) {
        ui::messages().message(common::loadFailureText() + QLatin1Char('\r') + error.message());
        return false;
    }
    ui::messages().message(QStringLiteral("Дані з магнітного носія дописано в БД кошторису !"));
    return true;
}

} // namespace estimates
