/*
 * Reads the estimate key of one row from a table.
 */
#include "estimates/core/estimaterow.h"

#include "platform/data/memtable.h"

namespace estimates {

EstimateKey keyOfRow(const data::MemTable &table, int row)
{
    return {common::estimateKeyFields(), table, row};
}

} // namespace estimates
