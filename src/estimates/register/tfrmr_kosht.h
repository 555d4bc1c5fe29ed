#pragma once

#include "documentwindows/registerwindow.h"

#include <functional>
#include <memory>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimates {

class EstimateRegister;

// The windows the register opens that belong to other parts of the
// subsystem. Each is given by the caller; while one is missing, its buttons,
// menu items and actions stay disabled.
struct EstimateRegisterWindows {
    // The row editors over reg.workingTable(), in the mode given (1 a new
    // row, 0 the current one): the annual estimate and the monthly plan.
    std::function<void(EstimateRegister &reg, int editMode)> ShowKosht{};
    std::function<void(EstimateRegister &reg, int editMode)> ShowPlan{};
    // The checks of the checks menu, by number from 1.
    std::function<void(EstimateRegister &reg, int check)> checks{};
    // The exchange files: import, export, split.
    std::function<void(EstimateRegister &reg)> acAddllAll{};
    std::function<void(EstimateRegister &reg)> acSaveZvdb{};
    std::function<void(EstimateRegister &reg)> acPartAll{};
    // The prints of the print menu, by item from 1.
    std::function<void(EstimateRegister &reg, int item)> print{};
    // The workbook of both tabs.
    std::function<void(EstimateRegister &reg)> ExcelReport{};
};

// The register "Розпис, кошторис та план асигнувань видатків, надання і
// повернення кредитів": the kind box cxNrgl, the schedule and estimate tabs
// of cxGrid1 over dm.dxMemRvdb_gg and dm.dxMemZvdb_gg, and the tool bar.
//
//     TfrmR_Kosht window(dm, gauge, windows);
//     window.exec();
//
// Controls and actions carry the names the program's parts know them by
// (cxNrgl, cxGrid1, tvRvdb, tvZvdb, tbExec ... tbExit, acExec, acInsertItem,
// acInsertItem1, acUpdateItem, acDelete, acPrintKosht, acPrintKoshtI2,
// acAddllAll, acSaveZvdb, acPartAll, acHelp, acExit). The actions of the
// estimate tab work only while it is shown; Ctrl+V (acInsertItem1) only in
// its grid. However the window closes, dm.dxMemR_ZPK takes back the full
// list of economic codes and the schedule and estimate tables are closed,
// their rows let go.
class TfrmR_Kosht : public documentwindows::RegisterWindow {
    Q_OBJECT
public:
    TfrmR_Kosht(common::Tdm &dm, common::GaugeService &gauge, EstimateRegisterWindows windows = {},
                QWidget *parent = nullptr);
    ~TfrmR_Kosht() override;

    EstimateRegister &estimateRegister();

protected:
    void firstShow() override;
    void release() override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

// Shows the register modally and frees it; the load reports its progress
// through `gauge`.
void ShowR_Kosht(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent = nullptr);

} // namespace estimates
