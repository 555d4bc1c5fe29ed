/*
 * Connects a year table's register with the row editors: one function saves what an editor posted,
 * the others decide whether an editor may open and which. The register supplies the table, the
 * write and the closing message, while the caller's save brings its own check. Opening starts from
 * the row code SK, read from the working table's current row.
 */
#include "documentwindows/yeartableregister.h"

#include "common/dataaccess.h"
#include "common/schedulekinds.h"
#include "common/tdm.h"
#include "common/yeartablerow.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/ui/messageservice.h"

namespace documentwindows {

bool saveYearTableRow(YearTableRegister &reg, documents::WorkingRowSave save, int editMode,
                      const common::YearRowKey &oldKey, qint64 recordNumber)
{
    // An empty std::function throws when called, so a missing check becomes one that returns no
    // refusal text.
    if (!save.check)
        save.check = [] { return QString(); };
    save.isNew = reg.addsRow(editMode);
    save.numberField = QStringLiteral("RecId");
    // oldKey and reg are held by reference; both outlive the save, which runs inside this call.
    save.write = [&reg, editMode, &oldKey, recordNumber] { reg.writeRow(editMode, oldKey, recordNumber); };
    save.connection = &reg.dm().ADOConnection2;
    save.file = reg.yearTableName();
    save.checkReadsFile = true; // the key held by another row
    if (!documents::saveWorkingRow(save))
        return false;
    if (const QString stored = reg.storedText(editMode); !stored.isEmpty())
        ui::messages().message(stored);
    return true;
}

bool refuseRemovedRow(const data::MemTable &rows)
{
    if (!rows.isActive() || rows.currentRow() < 0 || !common::isRemovedRow(rows, rows.currentRow()))
        return false;
    ui::messages().error(QStringLiteral("Запис вилучено"));
    return true;
}

void editCurrentYearRow(common::Tdm &dm, data::MemTable &rows, const YearRowEditors &editors)
{
    if (!rows.isActive() || rows.currentRow() < 0 || refuseRemovedRow(rows))
        return;
    dm.EditMode = 0;
    qint64 sk = rows.fieldValue(u"SK").toLongLong();
    if (common::isAnnualRowCode(sk) && editors.annual) {
        if (sk == 10)
            common::ReloadCodeList(*editors.annualCodes, dm.dxMemR_ZPK);
        editors.annual();
    }
    // The annual editor may have changed the current row, so both the row and its SK are read
    // again.
    if (rows.currentRow() < 0)
        return;
    sk = rows.fieldValue(u"SK").toLongLong();
    if (common::isMonthlyRowCode(sk) && editors.monthly) {
        if (sk == 11 || sk == 12)
            common::ReloadCodeList(*editors.monthlyCodes, dm.dxMemR_ZPK);
        editors.monthly();
    }
}

} // namespace documentwindows
