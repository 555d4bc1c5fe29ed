#include "common/documents/workfileexport.h"

#include "common/commonroutines.h"
#include "common/dataaccess.h"
#include "common/tdm.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/data/memtable.h"
#include "platform/dbf/fielddef.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QStringList>

namespace documents {

void copyWorkFile(common::Tdm &dm, const QString &workFile, const QString &target)
{
    common::ReconnectKeepQueries(dm.ADOConnection2, workFile);
    qz::copyFileReplacing(qz::resolvePath(dm.folders.programDir, workFile), target);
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
    if (dm.settings.Vrosp == QStringLiteral("інд.") && budgets.isActive() && budgets.currentRow() >= 0)
        return budgets.fieldValue(u"Kpol").toLongLong();
    return dm.OwnKpol.toLongLong();
}

WorkFile WorkFileExport::write(common::Tdm &dm) const
{
    WorkFile made(dm, workFile);
    qz::copyFileReplacing(qz::resolvePath(dm.folders.programDir, templateFile),
                          qz::resolvePath(dm.folders.programDir, workFile));
    sql::Query insert(&dm.ADOConnection2);
    const QString where = condition.isEmpty() ? QString() : QStringLiteral("\nwhere ") + condition;
    insert.setSql(QStringLiteral("Insert into %1\n Select %2 from\n%3%4")
                      .arg(sql::quoteTableName(workFile), columns, sql::quoteTableName(source), where));
    if (bind)
        bind(insert);
    insert.execute();
    return made;
}

QString WorkFileExport::copyInto(common::Tdm &dm, const QString &folder, const QString &name) const
{
    common::EnsureDir(folder, true);
    const QString target = qz::resolvePath(folder, name.isEmpty() ? workFile : name);
    copyWorkFile(dm, workFile, target);
    return target;
}

} // namespace documents
