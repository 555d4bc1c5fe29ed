#include "estimate_change_registers/core/changeremoval.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changerows.h"

#include "common/letterforms.h"
#include "common/tdm.h"
#include "documentwindows/yearrowremoval.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"

namespace estimate_change_registers {

namespace {

const QString kNoticeKey = QStringLiteral("Kpk =:paKpk and Kfk =:paKfk and Kekv =:paKekv\n"
                                          "and Sk = :paSk and Nmin =:paNmin");

void bindNoticeKey(sql::Query &query, const data::MemTable &table, int row)
{
    for (const QString &code : {u"KPK"_qs, u"KFK"_qs, u"KEKV"_qs, u"SK"_qs})
        query.setParameter(QStringLiteral("pa") + code, table.value(row, code).toLongLong(),
                           sql::Query::ParameterType::Integer);
    query.setParameter(u"paNmin", common::ToOemLetters(table.value(row, u"NMIN").toString()),
                       sql::Query::ParameterType::Text);
}

QString noticeText(const data::MemTable &table, int row)
{
    return QStringLiteral("КПК %1, КФК %2, КЕКВ %3, вид %4, довідка %5")
        .arg(table.value(row, u"KPK").toLongLong())
        .arg(table.value(row, u"KFK").toLongLong())
        .arg(table.value(row, u"KEKV").toLongLong())
        .arg(table.value(row, u"SK").toLongLong())
        .arg(table.value(row, u"NMIN").toString());
}

// The stored notice of the row, by its codes and certificate number.
documentwindows::StoredRowKey storedNotice(const data::MemTable &table, int row)
{
    return {.condition = {.text = kNoticeKey,
                          .bind = [&table, row](sql::Query &query) { bindNoticeKey(query, table, row); }},
            .text = noticeText(table, row)};
}

} // namespace

bool removeAnnualNotice(ChangeRegister &reg)
{
    return documentwindows::removeYearTableRow(
        reg.dm().ADOConnection2, reg.dm().dxMemDvdrv_gg, reg.annualNoticeTable(),
        QStringLiteral("Ви бажаєте вилучити запис \rз бази змін кошторису та плану асигнувань за довідками Мінфіну ?"),
        storedNotice);
}

bool removeMonthlyNotice(ChangeRegister &reg)
{
    return documentwindows::removeYearTableRow(
        reg.dm().ADOConnection2, reg.dm().dxMemDvdmv_gg, reg.monthlyNoticeTable(),
        QStringLiteral("Ви бажаєте вилучити запис \rз бази довідок Мінфіну про зміни помісячного плану ?"),
        storedNotice);
}

bool removeChange(ChangeRegister &reg)
{
    return documentwindows::removeYearTableRow(reg.dm().ADOConnection2, reg.dm().dxMemZminv_gg, reg.changeTable(),
                                               reg.profile().removalQuestion, [](const data::MemTable &table, int row) {
                                                   const common::YearRowKey key = changeKeyOfRow(table, row);
                                                   return documentwindows::StoredRowKey{key.condition(), key.text()};
                                               });
}

} // namespace estimate_change_registers
