#include "estimates/core/estimaterow.h"

#include "platform/data/memtable.h"

namespace estimates {

EstimateKey keyOfRow(const data::MemTable &table, int row)
{
    return {common::estimateKeyFields(), table, row};
}

bool isRemovedRow(const data::MemTable &table, int row)
{
    return table.value(row, u"KVK").toLongLong() == 0;
}

} // namespace estimates
