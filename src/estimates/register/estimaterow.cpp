/*
 * Reads the identity of an estimate row from a memory table and turns it into SQL conditions and
 * parameters. The parameter names in the condition and in the binding functions must stay the
 * same.
 */
#include "estimates/register/estimaterow.h"

#include "platform/data/memtable.h"
#include "platform/sql/query.h"

namespace estimates {

QString EstimateKey::text() const
{
    return QStringLiteral("КПОЛ %1, ГУТРВ %2, КПК %3, КФК %4, КЕКВ %5, вид %6")
        .arg(KPOL)
        .arg(UTRV)
        .arg(KPK)
        .arg(KFK)
        .arg(KEKV)
        .arg(SK);
}

EstimateKey keyOfRow(const data::MemTable &table, int row)
{
    const auto code = [&](QStringView field) { return table.value(row, field).toLongLong(); };
    return {.KPOL = code(u"KPOL"),
            .UTRV = code(u"UTRV"),
            .KPK = code(u"KPK"),
            .KFK = code(u"KFK"),
            .KEKV = code(u"KEKV"),
            .SK = code(u"SK")};
}

void bindKey(sql::Query &query, const EstimateKey &key)
{
    query.setParameter(u"paKpol", key.KPOL);
    query.setParameter(u"paUtrv", key.UTRV);
    query.setParameter(u"paKpk", key.KPK);
    query.setParameter(u"paKfk", key.KFK);
    query.setParameter(u"paKekv", key.KEKV);
    query.setParameter(u"paSk", key.SK);
}

// The rowid alone would find a record; the key beside it makes the statement touch no row when
// that record now holds another key.
QString storedRowCondition()
{
    return QStringLiteral("rowid = :RecNo and Kpol =:paKpol and Utrv =:paUtrv and Kpk =:paKpk and Kfk =:paKfk and "
                          "Kekv =:paKekv and Sk = :paSk");
}

void bindStoredRow(sql::Query &query, const EstimateKey &key, qint64 recordNumber)
{
    query.setParameter(u"RecNo", recordNumber);
    bindKey(query, key);
}

bool isRemovedRow(const data::MemTable &table, int row)
{
    // A null KVK converts to 0, so it counts as removed as well.
    return table.value(row, u"KVK").toLongLong() == 0;
}

} // namespace estimates
