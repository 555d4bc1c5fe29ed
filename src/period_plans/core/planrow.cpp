#include "period_plans/core/planrow.h"

#include "common/tablelayouts.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"

namespace period_plans {

QString PlanKey::text() const
{
    return QStringLiteral("КПОЛ %1, КПК %2, КФК %3, КЕКВБ %4, КЕКВ %5, вид %6")
        .arg(KPOL)
        .arg(KPK)
        .arg(KFK)
        .arg(KEKVB)
        .arg(KEKV)
        .arg(SK);
}

PlanKey planKeyOfRow(const data::MemTable &table, int row)
{
    const auto code = [&](QStringView field) { return table.value(row, field).toLongLong(); };
    return {.KPOL = code(u"KPOL"),
            .KPK = code(u"KPK"),
            .KFK = code(u"KFK"),
            .KEKVB = code(u"KEKVB"),
            .KEKV = code(u"KEKV"),
            .SK = code(u"SK")};
}

sql::RowFields planOfUseFields()
{
    sql::RowFields fields;
    for (const dbf::FieldDef &field : common::PlanOfUseFieldList().fields)
        fields.push_back(sql::RowField::fromDbf(field));
    return fields;
}

QString storedPlanRowCondition()
{
    return QStringLiteral("rowid = :RecNo and Kpol =:paKpol and Kpk =:paKpk and Kfk =:paKfk and Kekvb =:paKekvb and "
                          "Kekv =:paKekv and Sk =:paSk");
}

void bindStoredPlanRow(sql::Query &query, const PlanKey &key, qint64 recordNumber)
{
    query.setParameter(u"RecNo", recordNumber);
    query.setParameter(u"paKpol", key.KPOL);
    query.setParameter(u"paKpk", key.KPK);
    query.setParameter(u"paKfk", key.KFK);
    query.setParameter(u"paKekvb", key.KEKVB);
    query.setParameter(u"paKekv", key.KEKV);
    query.setParameter(u"paSk", key.SK);
}

} // namespace period_plans
