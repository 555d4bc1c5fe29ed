#include "period_plans/core/planrow.h"

#include "common/tablelayouts.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"

namespace period_plans {

QString PlanKey::text() const
{
    QString text = QStringLiteral("КПОЛ %1, КПК %2, КФК %3, КЕКВБ %4, КЕКВ %5, вид %6")
                       .arg(KPOL)
                       .arg(KPK)
                       .arg(KFK)
                       .arg(KEKVB)
                       .arg(KEKV)
                       .arg(SK);
    if (!NOM.isEmpty())
        text += QStringLiteral(", довідка ") + NOM;
    return text;
}

PlanKey planKeyOfRow(const data::MemTable &table, int row)
{
    const auto code = [&](QStringView field) { return table.value(row, field).toLongLong(); };
    return {.KPOL = code(u"KPOL"),
            .KPK = code(u"KPK"),
            .KFK = code(u"KFK"),
            .KEKVB = code(u"KEKVB"),
            .KEKV = code(u"KEKV"),
            .SK = code(u"SK"),
            .NOM = table.fieldIndex(u"NOM") < 0 ? QString() : table.value(row, u"NOM").toString().trimmed()};
}

sql::RowFields planOfUseFields()
{
    sql::RowFields fields;
    for (const dbf::FieldDef &field : common::PlanOfUseFieldList().fields)
        fields.push_back(sql::RowField::fromDbf(field));
    return fields;
}

QString planKeyCondition(PlanTable table)
{
    const QString codes = QStringLiteral(
        "Kpol =:paKpol and Kpk =:paKpk and Kfk =:paKfk and Kekvb =:paKekvb and Kekv =:paKekv and Sk =:paSk");
    return table == PlanTable::Change ? codes + QStringLiteral(" and trim(Nom) =:paNom") : codes;
}

QString storedPlanRowCondition(PlanTable table)
{
    return QStringLiteral("rowid = :RecNo and ") + planKeyCondition(table);
}

void bindStoredPlanRow(sql::Query &query, const PlanKey &key, qint64 recordNumber, PlanTable table)
{
    if (table == PlanTable::Change)
        query.setParameter(u"paNom", key.NOM.trimmed(), sql::Query::ParameterType::Text);
    query.setParameter(u"RecNo", recordNumber);
    query.setParameter(u"paKpol", key.KPOL);
    query.setParameter(u"paKpk", key.KPK);
    query.setParameter(u"paKfk", key.KFK);
    query.setParameter(u"paKekvb", key.KEKVB);
    query.setParameter(u"paKekv", key.KEKV);
    query.setParameter(u"paSk", key.SK);
}

} // namespace period_plans
