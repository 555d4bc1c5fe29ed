#pragma once

#include "period_plans/register/tfrmr_planv.h"

#include "documentwindows/registerwindow.h"

#include <memory>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace period_plans {

class PlanRegister;

// The register "Зміни до плану використання бюджетних коштів": the KEKVB
// box cxKekvb with the name of its code in Panel4, the certificate box cxNom
// (its list filled on showing: kAllCertificates and the stored numbers), the
// tool bar, the grid cxGrid1 over dm.dxMemZmPv_gg with the certificate's
// number and date after "Рів.розп.", and the hints in StatusBar1.
//
//     TfrmR_PlanvZm window(dm, gauge, windows);
//     window.exec();
//
// Of `windows` it opens the change-row editors (ShowVPlanR the yearly,
// ShowVPlanm the monthly, over planRegister()), the exchange file
// (acSavePvdb) and the certificates of the print menu (print, item 1 of the
// yearly plan, 2 of the monthly); the check stays hidden. The prints need
// the individual estimate mode; what they leave unhandled is told as
// "Неможливо загрузити файл\r помилкова структура або невірні дані!".
// Actions: acExec, acInsertItem (Ins), acInsertItem1 (Ctrl+V), acUpdateItem
// (Ctrl+Ins), acDelete (Ctrl+Del), acSaveZmpv, acPrint (acPrintDov,
// acPrintDovM), acExit; a new row of either kind needs a KEKVB among the
// choices in the box. However the window closes, dm.dxMemR_ZPK takes back the
// whole list of economic codes and the table of changes is closed, its rows
// let go.
class TfrmR_PlanvZm : public documentwindows::RegisterWindow {
    Q_OBJECT
public:
    TfrmR_PlanvZm(common::Tdm &dm, common::GaugeService &gauge, PlanRegisterWindows windows = {},
                  QWidget *parent = nullptr);
    ~TfrmR_PlanvZm() override;

    PlanRegister &planRegister();

protected:
    void firstShow() override;
    void release() override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace period_plans
