#include "estimate_change_registers/core/changerows.h"

#include "common/letterforms.h"
#include "platform/data/memtable.h"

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

common::KeyFields changeKeyFields()
{
    return common::keyFields({u"KPOL", u"KPK", u"KFK", u"KEKV", u"SK", u"NR"}, common::KeyField::Kind::Number);
}

common::YearRowKey changeKeyOfRow(const data::MemTable &table, int row)
{
    return {changeKeyFields(), table, row};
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
