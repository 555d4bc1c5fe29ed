/*
 * Answers the row editors' questions about the open register and passes their saves on to the
 * writers. The table name is worked out anew from the kind at each call, so a changed kind takes
 * effect with the next write.
 */
#include "estimates/core/estimateregister.h"

#include "estimates/core/estimatekinds.h"
#include "estimates/core/estimatesavers.h"

#include "common/tdm.h"
#include "common/yeartablerow.h"

namespace estimates {

EstimateRegister::EstimateRegister(common::Tdm &dm)
    : m_dm(&dm)
{
}

QString EstimateRegister::yearTableName() const
{
    return estimateTableName(*m_dm, kind);
}

data::MemTable &EstimateRegister::workingTable() const
{
    return m_dm->dxMemZvdb_gg;
}

common::KeyFields EstimateRegister::keyFields() const
{
    return common::estimateKeyFields();
}

// A new row has no stored predecessor, so the old key and record number are used only for mode 0.
// Modes other than 0 and 1 write nothing.
void EstimateRegister::writeRow(int editMode, const common::YearRowKey &oldKey, qint64 recordNumber)
{
    if (editMode == 1)
        insertEstimateRow(*m_dm, yearTableName());
    else if (editMode == 0)
        updateEstimateRow(*m_dm, yearTableName(), oldKey, recordNumber);
}

QString EstimateRegister::storedText(int editMode) const
{
    return editMode == 1 ? QStringLiteral("Запис внесено в базу кошторисів !") : QString();
}

} // namespace estimates
