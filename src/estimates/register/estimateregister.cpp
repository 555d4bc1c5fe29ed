/*
 * Sends the current working row to the year table of the chosen kind, as an insert or an update.
 */
#include "estimates/register/estimateregister.h"

#include "estimates/register/estimatesavers.h"

#include "common/tdm.h"
#include "common/yeartables.h"

namespace estimates {

EstimateRegister::EstimateRegister(common::Tdm &dm)
    : m_dm(&dm)
{
}

QString EstimateRegister::yearTableName() const
{
    // Kinds count from 1 and prefixes from 0, so kind 2 takes the prefix at index 1.
    return common::YearTableName(QLatin1String(common::kEstimatePrefixes.at(kind - 1)), m_dm->settings.OnYear);
}

data::MemTable &EstimateRegister::workingTable() const
{
    return m_dm->dxMemZvdb_gg;
}

// Any mode other than 1 or 0 writes nothing.
void EstimateRegister::acSaveDExecute(int editMode, const EstimateKey &oldKey, qint64 recordNumber)
{
    if (editMode == 1)
        insertEstimateRow(*m_dm, yearTableName());
    else if (editMode == 0)
        updateEstimateRow(*m_dm, yearTableName(), oldKey, recordNumber);
}

} // namespace estimates
