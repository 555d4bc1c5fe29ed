#pragma once

// The register window's parts, shared by the window and the building of its
// controls; not public API.

#include "estimates/core/estimateregister.h"
#include "estimates/register/tfrmr_kosht.h"

#include <utility>

class QAction;
class QComboBox;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace ui {
class DataGrid;
}

namespace estimates {

class TfrmR_Kosht::Private {
public:
    Private(TfrmR_Kosht *window, common::Tdm &dm, common::GaugeService &gauge, EstimateRegisterWindows windows)
        : q(window),
          dm(dm),
          gauge(gauge),
          windows(std::move(windows)),
          reg(dm)
    {
    }

    TfrmR_Kosht *q;
    common::Tdm &dm;
    common::GaugeService &gauge;
    EstimateRegisterWindows windows;
    EstimateRegister reg;
    bool detailHidden = false;

    QComboBox *cxNrgl = nullptr;
    QTabWidget *cxGrid1 = nullptr;
    ui::DataGrid *tvRvdb = nullptr;
    ui::DataGrid *tvZvdb = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    // The tool bar's actions, each showing and enabling its button.
    QAction *acExec = nullptr;
    QAction *acAdd = nullptr;
    QAction *acUpdateItem = nullptr;
    QAction *acDelete = nullptr;
    QAction *acCheck = nullptr;
    QAction *acAddllAll = nullptr;
    QAction *acSaveZvdb = nullptr;
    QAction *acPartAll = nullptr;
    QAction *acPrint = nullptr;
    QAction *acExcel = nullptr;
    // The items of the drop-down buttons.
    QAction *acInsertItem = nullptr;
    QAction *acInsertItem1 = nullptr;
    QAction *checkItems[3] = {};
    QAction *printItems[6] = {};

    void buildKindBox(QVBoxLayout *layout);
    void buildToolBar(QVBoxLayout *layout);
    void buildGrids(QVBoxLayout *layout);

    bool estimateTab() const;
    // Shows and enables what the tab and the windows given allow.
    void updateActions();

    void FormShow();
    void cxNrglChange();
    void cxGrid1TabChange();
    void acExecExecute();
    void acInsertItemExecute();
    void acInsertItem1Execute();
    void acUpdateItemExecute();
    void acExitExecute();
};

} // namespace estimates
