#include "estimate_change_registers/core/changerows.h"

#include "common/letterforms.h"
#include "common/tablelayouts.h"
#include "platform/data/memtable.h"
#include "platform/dbf/fielddef.h"
#include "platform/sql/query.h"

#include <vector>

namespace estimate_change_registers {

namespace {

// An empty field of the row is written blank, whatever its type.
sql::RowFields blankWhenEmpty(sql::RowFields fields)
{
    for (sql::RowField &field : fields)
        field.ifNull = QVariant();
    return fields;
}

NoticeLine noticeLine(const QStringList &amounts)
{
    sql::RowFields fields = {
        sql::RowField::text(u"BUDGET", common::ToOemLetters),
        sql::RowField::date(u"DATVV"),
        sql::RowField::text(u"NMIN", common::ToOemLetters),
        sql::RowField::date(u"DTSP"),
    };
    for (const QStringView code : {u"KVK", u"KPK", u"KFK", u"KEKV", u"SK"})
        fields.push_back(sql::RowField::integer(code));
    for (const QString &amount : amounts)
        fields.push_back(sql::RowField::amount(amount));
    return {blankWhenEmpty(std::move(fields)), amounts};
}

} // namespace

QString ChangeKey::text() const
{
    return QStringLiteral("КПОЛ %1, КПК %2, КФК %3, КЕКВ %4, вид %5, № реєстру %6, довідка %7")
        .arg(KPOL)
        .arg(KPK)
        .arg(KFK)
        .arg(KEKV)
        .arg(SK)
        .arg(NR)
        .arg(NOM);
}

bool isAnnualRowCode(qint64 sk)
{
    return sk == 10 || sk == 20 || sk == 21;
}

ChangeKey changeKeyOfRow(const data::MemTable &table, int row)
{
    const auto code = [&](QStringView field) { return table.value(row, field).toLongLong(); };
    QString number = table.value(row, u"NOM").toString();
    while (number.endsWith(QLatin1Char(' ')))
        number.chop(1);
    return {.KPOL = code(u"KPOL"),
            .KPK = code(u"KPK"),
            .KFK = code(u"KFK"),
            .KEKV = code(u"KEKV"),
            .SK = code(u"SK"),
            .NR = code(u"NR"),
            .NOM = number};
}

QString changeKeyCondition()
{
    return QStringLiteral("Kpol =:paKpol and Kpk =:paKpk and Kfk =:paKfk and Kekv =:paKekv\n"
                          "and Sk = :paSk and Nr =:paNr and Nom =:paNom");
}

void bindChangeKey(sql::Query &query, const ChangeKey &key)
{
    query.setParameter(u"paKpol", key.KPOL, sql::Query::ParameterType::Integer);
    query.setParameter(u"paKpk", key.KPK, sql::Query::ParameterType::Integer);
    query.setParameter(u"paKfk", key.KFK, sql::Query::ParameterType::Integer);
    query.setParameter(u"paKekv", key.KEKV, sql::Query::ParameterType::Integer);
    query.setParameter(u"paSk", key.SK, sql::Query::ParameterType::Integer);
    query.setParameter(u"paNr", key.NR, sql::Query::ParameterType::Integer);
    query.setParameter(u"paNom", common::ToOemLetters(key.NOM), sql::Query::ParameterType::Text);
}

sql::RowFields changeRowFields()
{
    sql::RowFields fields;
    for (const dbf::FieldDef &field : common::ChangeRowFieldList().fields)
        fields.push_back(sql::RowField::fromDbf(field, common::ToOemLetters));
    return blankWhenEmpty(std::move(fields));
}

sql::RowFields changeUpdateFields()
{
    sql::RowFields fields = changeRowFields();
    std::erase_if(fields, [](const sql::RowField &field) { return field.name == u"BUDGET" || field.name == u"KVK"; });
    return fields;
}

NoticeLine annualNoticeLine()
{
    return noticeLine({QStringLiteral("SUTVG"), QStringLiteral("SUTVSG")});
}

NoticeLine monthlyNoticeLine()
{
    QStringList amounts = {QStringLiteral("SUTVR")};
    for (int month = 1; month <= 12; ++month)
        amounts << QStringLiteral("SUTV%1").arg(month);
    return noticeLine(amounts);
}

} // namespace estimate_change_registers
