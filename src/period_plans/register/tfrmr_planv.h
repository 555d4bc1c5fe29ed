#pragma once

#include "documentwindows/registerwindow.h"

#include <functional>
#include <memory>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace period_plans {

class PlanRegister;

// The windows the register opens that belong to other parts of the
// subsystem. While one is missing, its buttons, menu items and actions stay
// disabled.
struct PlanRegisterWindows {
    // The row editors over reg.workingTable(), in the mode given (1 a new
    // row, 0 the current one): the yearly and the monthly row.
    std::function<void(PlanRegister &reg, int editMode)> ShowVPlanR{};
    std::function<void(PlanRegister &reg, int editMode)> ShowVPlanm{};
    // The check of the yearly against the monthly plan.
    std::function<void(PlanRegister &reg)> check{};
    // The exchange file of the plan of use.
    std::function<void(PlanRegister &reg)> acSavePvdb{};
    // The prints of the print menu, by item from 1: the consolidated yearly,
    // monthly and monthly special-fund plans, the individual yearly, monthly
    // and monthly special-fund plans.
    std::function<void(PlanRegister &reg, int item)> print{};
};

// The register "План використання бюджетних коштів": the KEKVB box cxKekvb
// with the name of its code in Panel4, the tool bar, the grid cxGrid1 over
// dm.dxMemPvdb_gg and the hints in StatusBar1.
//
//     TfrmR_PlanV window(dm, gauge, windows);
//     window.exec();
//
// Controls and actions carry the names the program's parts know them by
// (cxKekvb, Panel4, cxGrid1, tbExec ... tbExit, acExec, acInsertItem (Ins),
// acInsertItem1 (Ctrl+V), acUpdateItem (Ctrl+Ins), acDelete (Ctrl+Del),
// acPrintPlan (Ctrl+P), acExit); the keys act also from the box. A new row
// needs a KEKVB among the choices in the box. However the window closes,
// dm.dxMemR_ZPK takes back the whole list of economic codes and the plan's
// table is closed, its rows let go.
class TfrmR_PlanV : public documentwindows::RegisterWindow {
    Q_OBJECT
public:
    TfrmR_PlanV(common::Tdm &dm, common::GaugeService &gauge, PlanRegisterWindows windows = {},
                QWidget *parent = nullptr);
    ~TfrmR_PlanV() override;

    PlanRegister &planRegister();

protected:
    void firstShow() override;
    void release() override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace period_plans
