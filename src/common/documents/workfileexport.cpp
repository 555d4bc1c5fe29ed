/*
 * Builds an export file in the job folder and copies it to where the user wants it.
 * WorkFileExport::write starts from a copy of a template and fills it with rows selected from the
 * source table; copyInto then places the result. The WorkFile that write returns owns the file, so
 * it must stay alive until copyInto has run.
 */
#include "common/documents/workfileexport.h"

#include "common/commonroutines.h"
#include "common/dataaccess.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/data/memtable.h"
#include "platform/dbf/fielddef.h"
#include "platform/sql/insertselect.h"
#include "platform/sql/query.h"
#include "platform/sql/sqlerror.h"
#include "platform/sql/sqltext.h"

#include <QStringList>

namespace documents {

namespace {

// The key of the record `record` (from 1) of the export's source.
common::YearRowKey keyOfRow(common::Tdm &dm, const WorkFileExport &work, qint64 record)
{
    QStringList names;
    for (const common::KeyField &field : work.rowKey)
        names << field.name;
    sql::Query row(&dm.ADOConnection2);
    row.setSql(QStringLiteral("Select %1 from %2 where rowid = :RecNo")
                   .arg(names.join(QStringLiteral(", ")), sql::quoteTableName(work.source)));
    // Record numbers count from 1, matching the rowid the statement compares with.
    row.setParameter(u"RecNo", record);
    row.openFirstRow();
    return {work.rowKey, [&row](const common::KeyField &field) { return row.value(field.name); }};
}

} // namespace

void copyWorkFile(common::Tdm &dm, const QString &workFile, const QString &target)
{
    // The connection may still hold the work file open after the insert, so it is made to let go
    // before the file is copied.
    common::ReconnectKeepQueries(dm.ADOConnection2, workFile);
    qz::copyFileReplacing(dm.workPath(workFile), target);
}

QString selectList(const dbf::FieldList &layout)
{
    QStringList names;
    for (const dbf::FieldDef &field : layout.fields)
        names << field.name;
    return names.join(QStringLiteral(", "));
}

qint64 exportKpol(const common::Tdm &dm)
{
    const data::MemTable &budgets = dm.dxMemR_ZPBudg;
    // The budget row counts only under this setting and with a current row; otherwise the
    // program's own code is used.
    if (dm.settings.Vrosp == QStringLiteral("інд.") && budgets.isActive() && budgets.currentRow() >= 0)
        return budgets.fieldValue(u"Kpol").toLongLong();
    return dm.OwnKpol.toLongLong();
}

WorkFile WorkFileExport::write(common::Tdm &dm) const
{
    // Made before the file exists, so that an exception from the copy or the insert also removes
    // whatever was written.
    WorkFile made(dm, workFile);
    // The fresh template replaces a work file left by an earlier job, so its rows cannot mix with
    // the new ones.
    qz::copyFileReplacing(qz::resolvePath(dm.folders.programDir, templateFile), made.path());
    try {
        sql::InsertSelect{
            .target = workFile, .columns = columns, .source = source, .condition = condition, .bind = bind}
            .run(dm.ADOConnection2);
    } catch (const sql::CopiedValueError &error) {
        // The work file is the program's own, which the user never sees:
        // the row of the year table the value came from is named instead.
        throw qz::Error(
            QStringLiteral("Таблиця %1, запис %2: поле %3: %4")
                .arg(source, keyOfRow(dm, *this, error.sourceRecord()).text(), error.field(), error.fault()));
    }
    // If this moves, the emptied local object has no path left and its destructor leaves the file
    // in place.
    return made;
}

QString WorkFileExport::copyInto(common::Tdm &dm, const QString &folder, const QString &name) const
{
    common::EnsureDir(folder, true);
    // An empty name keeps the work file's own name in the target folder.
    const QString target = qz::resolvePath(folder, name.isEmpty() ? workFile : name);
    copyWorkFile(dm, workFile, target);
    return target;
}

} // namespace documents
