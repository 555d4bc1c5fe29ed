/*
 * Saves the certificates the user marks in the change register as a DBF exchange file. The rows go
 * from the year table into a work file and from there to the place chosen in the save dialog; an
 * empty choice at either the marking or the dialog ends the export.
 */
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
#include "platform/ui/desktop.h"
#include "platform/ui/messageservice.h"

#include <QFileInfo>

namespace estimate_change_registers {

void exportChanges(ChangeRegister &reg, const documents::CertificateMarker &mark, QWidget *parent)
{
    common::Tdm &dm = reg.dm();
    const ChangeProfile &profile = reg.profile();
    if (!dm.dxMemZminv_gg.isActive() || dm.dxMemZminv_gg.rowCount() == 0) {
        ui::messages().message(profile.exportNotLoaded);
        return;
    }
    try {
        const documents::CertificateFilter marked =
            documents::chooseMarkedCertificates(reg.qrSelNDovA, dm.dxMemNDov, mark,
                                                documents::CertificateKey::NumberAndDate);
        if (marked.condition.isEmpty())
            return;
        // The two codes can differ: OwnKpol goes into the work file's name, exportKpol() into the
        // name offered to the user.
        const ChangeExchangeNames names = changeExchangeNames(reg, dm.OwnKpol, documents::exportKpol(dm));
        const documents::WorkFileExport work = changeExchangeFile(names.workFile, reg.changeTable(), marked);
        // Must stay in scope until the save is over, because the work file is removed with it,
        // also on a return or an exception.
        const documents::WorkFile made = work.write(dm);
        const QString target =
            documentwindows::saveWorkFileAs(dm, work, parent, QStringLiteral("Зберегти документи в файлі DBF "),
                                            qz::joinPath(ui::exportFolder(), names.exportName));
        if (target.isEmpty())
            return;
        // Reached only after a save, so a cancelled dialog does not change the remembered folder.
        ui::rememberExportFolder(QFileInfo(target).absolutePath());
        ui::messages().message(profile.exportDone.arg(qz::nativeName(target)));
    } catch (const qz::Error &error) {
        ui::messages().message(error.message());
    }
}

} // namespace estimate_change_registers
