#include "estimate_change_registers/core/changeremoval.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changerows.h"

#include "common/documents/rowremoval.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "common/yeartablerow.h"
#include "documentwindows/currentrowremoval.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"

#include <functional>

namespace estimate_change_registers {

namespace {

const QString kNoticeKey = QStringLiteral("Kpk =:paKpk and Kfk =:paKfk and Kekv =:paKekv\n"
                                          "and Sk = :paSk and Nmin =:paNmin");

// Removes the current row of `rows` from `file` by `key`, bound from the
// row by `bindKey`; `described` names the key in the message of a row no
// live stored row holds.
bool removeRow(ChangeRegister &reg, data::MemTable &rows, const QString &file, const QString &question,
               const QString &key, const std::function<void(sql::Query &, const data::MemTable &, int)> &bindKey,
               const std::function<QString(const data::MemTable &, int)> &described)
{
    common::Tdm &dm = reg.dm();
    const documentwindows::CurrentRowRemoval removal{
        .question = question,
        .removable = [](const data::MemTable &table, int row) { return !isRemovedRow(table, row); },
        .removeStored =
            [&](const data::MemTable &table, int row) {
                const documents::RowDeleter deleter{
                    .file = file,
                    .key = key,
                    .statusField = QStringLiteral("Kvk"),
                    .removedStatus = 0,
                    .markingCondition = QStringLiteral("kvk <>0"),
                    .bindKey = [&](sql::Query &query) { bindKey(query, table, row); },
                };
                if (deleter.deleteRows(dm.ADOConnection2) == 0)
                    throw qz::Error(common::missingRowText(file, described(table, row)));
            },
        .statusField = QStringLiteral("KVK"),
        .removedStatus = 0,
    };
    return documentwindows::removeCurrentRow(rows, removal);
}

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

} // namespace

bool isRemovedRow(const data::MemTable &table, int row)
{
    return table.value(row, u"KVK").toLongLong() == 0;
}

bool removeAnnualNotice(ChangeRegister &reg)
{
    return removeRow(
        reg, reg.dm().dxMemDvdrv_gg, reg.annualNoticeTable(),
        QStringLiteral("Ви бажаєте вилучити запис \rз бази змін кошторису та плану асигнувань за довідками Мінфіну ?"),
        kNoticeKey, bindNoticeKey, noticeText);
}

bool removeMonthlyNotice(ChangeRegister &reg)
{
    return removeRow(reg, reg.dm().dxMemDvdmv_gg, reg.monthlyNoticeTable(),
                     QStringLiteral("Ви бажаєте вилучити запис \rз бази довідок Мінфіну про зміни помісячного плану ?"),
                     kNoticeKey, bindNoticeKey, noticeText);
}

bool removeChange(ChangeRegister &reg)
{
    return removeRow(
        reg, reg.dm().dxMemZminv_gg, reg.changeTable(), reg.profile().removalQuestion,
        common::keyCondition(changeKeyFields()),
        [](sql::Query &query, const data::MemTable &table, int row) { changeKeyOfRow(table, row).bind(query); },
        [](const data::MemTable &table, int row) { return changeKeyOfRow(table, row).text(); });
}

} // namespace estimate_change_registers
