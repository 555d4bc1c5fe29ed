#include "common/documents/workfileexport.h"

#include "common/commonroutines.h"
#include "common/dataaccess.h"
#include "common/tdm.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/data/memtable.h"
#include "platform/dbf/fielddef.h"
#include "platform/sql/insertselect.h"

#include <QStringList>

namespace documents {

void copyWorkFile(common::Tdm &dm, const QString &workFile, const QString &target)
{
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
    if (dm.settings.Vrosp == QStringLiteral("інд.") && budgets.isActive() && budgets.currentRow() >= 0)
        return budgets.fieldValue(u"Kpol").toLongLong();
    return dm.OwnKpol.toLongLong();
}

WorkFile WorkFileExport::write(common::Tdm &dm) const
{
    WorkFile made(dm, workFile);
    qz::copyFileReplacing(qz::resolvePath(dm.folders.programDir, templateFile), made.path());
    sql::InsertSelect{.target = workFile, .columns = columns, .source = source, .condition = condition, .bind = bind}
        .run(dm.ADOConnection2);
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
