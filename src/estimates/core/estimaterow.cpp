#include "estimates/core/estimaterow.h"

#include "platform/data/memtable.h"
#include "platform/sql/query.h"

namespace estimates {

void bindKey(sql::Query &query, const EstimateKey &key)
{
    query.setParameter(u"paKpol", key.KPOL);
    query.setParameter(u"paUtrv", key.UTRV);
    query.setParameter(u"paKpk", key.KPK);
    query.setParameter(u"paKfk", key.KFK);
    query.setParameter(u"paKekv", key.KEKV);
    query.setParameter(u"paSk", key.SK);
}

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
    return table.value(row, u"KVK").toLongLong() == 0;
}

} // namespace estimates
