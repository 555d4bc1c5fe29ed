#include "documentwindows/yeartableregister.h"

#include "common/tdm.h"
#include "platform/ui/messageservice.h"

namespace documentwindows {

bool saveYearTableRow(YearTableRegister &reg, documents::WorkingRowSave save, int editMode,
                      const common::YearRowKey &oldKey, qint64 recordNumber)
{
    if (!save.check)
        save.check = [] { return QString(); };
    save.isNew = reg.addsRow(editMode);
    save.numberField = QStringLiteral("RecId");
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

} // namespace documentwindows
