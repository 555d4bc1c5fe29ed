/*
 * Removes a table's current row in a fixed order: guards, question, stored deletion, status mark.
 * The removed status is set last, so a row whose deletion threw keeps its old one.
 */
#include "documentwindows/currentrowremoval.h"

#include "common/documents/recordstatus.h"
#include "platform/data/memtable.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/messageservice.h"

#include <exception>

namespace documentwindows {

bool removeCurrentRow(data::MemTable &table, const CurrentRowRemoval &removal)
{
    const int row = table.currentRow();
    // The index is tested before removable is called, so that function gets a row of at least 0.
    if (!table.isActive() || row < 0 || !removal.removable(table, row))
        return false;
    if (!ui::messages().question(removal.question))
        return false;
    try {
        removal.removeStored(table, row);
    } catch (const std::exception &error) {
        ui::reportUnhandledError(error);
        return false;
    }
    documents::setStatus(table, row, removal.statusField, removal.removedStatus);
    return true;
}

} // namespace documentwindows
