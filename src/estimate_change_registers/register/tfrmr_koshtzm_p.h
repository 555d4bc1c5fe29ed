#pragma once

// The register window's parts, shared by the window and the building of its
// controls; not public API.

#include "estimate_change_registers/core/changeentries.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/forming/consolidatedregister.h"
#include "estimate_change_registers/register/tfrmr_koshtzm.h"

#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace sql {
class Query;
}
namespace ui {
class DataGrid;
}

namespace estimate_change_registers {

class TfrmR_KoshtZm::Private {
public:
    Private(TfrmR_KoshtZm *window, const ChangeProfile &profile, common::Tdm &dm, common::GaugeService &gauge,
            ChangeRegisterWindows windows)
        : q(window),
          profile(profile),
          dm(dm),
          windows(std::move(windows)),
          reg(dm, gauge, profile)
    {
    }

    TfrmR_KoshtZm *q;
    const ChangeProfile &profile;
    common::Tdm &dm;
    ChangeRegisterWindows windows;
    ChangeRegister reg;
    // The certificate of the last consolidated register printed.
    FormedCertificate chosen;
    bool shown = false;

    QComboBox *cxNrgl = nullptr;
    QComboBox *cxNom = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QTabWidget *cxGrid1 = nullptr;
    // The ministry's notice sheets (none in the other register), the changes.
    ui::DataGrid *tvDvdrv = nullptr;
    ui::DataGrid *tvDvdmv = nullptr;
    ui::DataGrid *tvZminv = nullptr;
    QStatusBar *sb = nullptr;

    QToolButton *ToolButton3 = nullptr;
    QAction *acInsertItemDov = nullptr;
    QAction *acInsertItem = nullptr;
    QAction *acInsertItem1 = nullptr;
    QAction *acUpdateItem = nullptr;
    // The ministry's buttons shown on the change sheet only.
    std::vector<QAction *> changeSheetActions;

    void buildSelection(QVBoxLayout *layout);
    void buildToolBar(QVBoxLayout *layout);
    void buildGrids(QVBoxLayout *layout);

    bool onChangeSheet() const;
    // Shows and enables what the sheet and the windows given allow.
    void updateActions();

    void FormShow();
    void cxNrglChange();
    void rebuildCertificateList();
    void cxGrid1ActiveTabChanged();
    void setGridHint(const QString &hint);
    void acExecExecute();
    void acInsertItemDovExecute();
    void acInsertItemExecute();
    void acInsertItem1Execute();
    void acUpdateItemExecute();
    void acDeleteExecute();
    void acExitExecute();
    // The export (acSaveZminf, acSaveZminG) and the import of change files.
    void acSaveZminfExecute();
    void acAddllAllExecute();
    void acPrintKoshtZmFExecute();
    void PopupMenu2Popup();
    void acPrintPlanZmSFI2Execute();
    void acPartAllExecute();
    ChangeSheet currentSheet() const;
};

} // namespace estimate_change_registers
