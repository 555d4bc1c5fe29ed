/*
 * Names the two year tables after the working year and creates one that is absent. A name computed
 * here goes back in through makePlanTable, which resolves it against the program folder and builds
 * the file field by field through TDBF.
 */
#include "period_plans/core/plantables.h"

#include "common/tdbf.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/filenames.h"
#include "platform/dbf/fielddef.h"

#include <QFileInfo>

namespace period_plans {

namespace {

// The component's kind of a field type: 0 logical, 1 date, 2 float,
// 3 numeric, 4 character.
int fieldKind(char type)
{
    // A letter outside the four cases counts as character, 4.
    switch (type) {
    case 'L':
        return 0;
    case 'D':
        return 1;
    case 'F':
        return 2;
    case 'N':
        return 3;
    default:
        return 4;
    }
}

} // namespace

QString planOfUseTable(const common::Tdm &dm)
{
    return common::YearTableName(QLatin1String(kPlanOfUsePrefix), dm.settings.OnYear);
}

QString planChangeTable(const common::Tdm &dm)
{
    return common::YearTableName(QLatin1String(kPlanChangePrefix), dm.settings.OnYear);
}

bool makePlanTable(const common::Tdm &dm, const QString &name, const dbf::FieldList &layout)
{
    const QString path = qz::resolvePath(dm.folders.programDir, name);
    // The existence test comes before the component is touched, so a table that already holds rows
    // is never created over.
    if (QFileInfo(path).isFile())
        return false;
    common::TDBF dbf;
    dbf.setTableName(path);
    for (const dbf::FieldDef &field : layout.fields)
        dbf.AddFieldDefs(field.name, fieldKind(field.type), field.decimals, field.width);
    dbf.CreateTable();
    dbf.SetCodePage(0);
    dbf.Close();
    return true;
}

} // namespace period_plans
