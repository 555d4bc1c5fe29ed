#include "estimate_change_registers/exchange/changeexport.h"

#include "estimate_change_registers/core/changeexchange.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"

#include "common/documents/workfileexport.h"
#include "common/tdm.h"
#include "documentwindows/workfilesave.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messageservice.h"

#include <QFileInfo>

namespace estimate_change_registers {

namespace {

qint64 exportKpol(const common::Tdm &dm)
{
    const data::MemTable &budgets = dm.dxMemR_ZPBudg;
    if (dm.settings.Vrosp == QStringLiteral("інд.") && budgets.isActive() && budgets.currentRow() >= 0)
        return budgets.fieldValue(u"Kpol").toLongLong();
    return dm.OwnKpol.toLongLong();
}

} // namespace

void exportChanges(ChangeRegister &reg, const CertificateMarker &mark, QWidget *parent)
{
    common::Tdm &dm = reg.dm();
    const ChangeProfile &profile = reg.profile();
    if (!dm.dxMemZminv_gg.isActive() || dm.dxMemZminv_gg.rowCount() == 0) {
        ui::messages().message(profile.exportNotLoaded);
        return;
    }
    try {
        sql::loadMemTable(reg.qrSelNDovA, dm.dxMemNDov);
        reg.qrSelNDovA.close();
        if (dm.dxMemNDov.rowCount() == 0 || !mark(dm.dxMemNDov))
            return;
        const CertificateFilter marked = markedCertificates(dm.dxMemNDov);
        if (marked.condition.isEmpty()) {
            ui::messages().message(QStringLiteral("Відсутні відмічені довідки для запису на магнітний носій !"));
            return;
        }
        const ChangeExchangeNames names = changeExchangeNames(reg, dm.OwnKpol, exportKpol(dm));
        const documents::WorkFileExport work = changeExchangeFile(names.workFile, reg.changeTable(), marked);
        const documents::WorkFile made = work.write(dm);
        const QString target =
            documentwindows::saveWorkFileAs(dm, work, parent, QStringLiteral("Зберегти документи в файлі DBF "),
                                            qz::joinPath(ui::exportFolder(), names.exportName));
        if (target.isEmpty())
            return;
        ui::rememberExportFolder(QFileInfo(target).absolutePath());
        ui::messages().message(profile.exportDone.arg(qz::nativeName(target)));
    } catch (const qz::Error &error) {
        ui::messages().message(error.message());
    }
}

} // namespace estimate_change_registers
