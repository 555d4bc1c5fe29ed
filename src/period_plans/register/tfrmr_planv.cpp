/*
 * Runs the register of the plan of use as a modal window. ShowR_PlanV prepares the table, collects
 * the editors, checks and prints as callbacks, and hands them to the window; the handlers in
 * Private then load rows, reload the code list and call these callbacks with the register. A
 * callback left empty disables its actions. The rows and the code list live in dm, so they are
 * shared with whatever else uses it.
 */
#include "period_plans/register/tfrmr_planv.h"
#include "period_plans/register/tfrmr_planv_p.h"

#include "period_plans/check/plancheck.h"
#include "period_plans/core/planloads.h"
#include "period_plans/core/plantables.h"
#include "period_plans/core/planwriter.h"
#include "period_plans/editors/tfrmvplanm.h"
#include "period_plans/editors/tfrmvplanr.h"
#include "period_plans/exchange/planexport.h"
#include "period_plans/periodplans.h"
#include "period_plans/prints/consolidatedplanprints.h"
#include "period_plans/prints/individualplans.h"

#include "common/dataaccess.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "documentwindows/yeartableregister.h"
#include "platform/data/memtable.h"
#include "platform/ui/formbehaviour.h"

#include <QAction>
#include <QVBoxLayout>

namespace period_plans {

// The register gets a closure, not the text, so it sees the code as typed at the time of asking.
// It must not ask before buildHeader has made `head`.
TfrmR_PlanV::Private::Private(TfrmR_PlanV *window, common::Tdm &dm, common::GaugeService &gauge,
                              PlanRegisterWindows windows)
    : q(window),
      dm(dm),
      gauge(gauge),
      windows(std::move(windows)),
      reg(dm, PlanTable::PlanOfUse, [this] { return head->text(); })
{
}

QAction *TfrmR_PlanV::Private::action(const char *name) const
{
    return q->findChild<QAction *>(QLatin1String(name));
}

// Needs the actions in place, so it runs after buildHeader. A menu's parent action is on when at
// least one editor is given: with ShowVPlanR alone, "acAdd" and "acInsertItem" are enabled and
// "acInsertItem1" is not.
void TfrmR_PlanV::Private::updateActions()
{
    const std::pair<const char *, bool> given[] = {
        {"acAdd", windows.ShowVPlanR || windows.ShowVPlanm},
        {"acInsertItem", bool(windows.ShowVPlanR)},
        {"acInsertItem1", bool(windows.ShowVPlanm)},
        {"acUpdateItem", windows.ShowVPlanR || windows.ShowVPlanm},
        {"acCheck", bool(windows.check)},
        {"acSavePvdb", bool(windows.acSavePvdb)},
        {"acPrint", bool(windows.print)},
        {"acPrintPlan", bool(windows.print)},
        {"miPlanM", bool(windows.print)},
        {"miPlanMSF", bool(windows.print)},
        {"miIPlan", bool(windows.print)},
        {"miIPlanM", bool(windows.print)},
        {"miIPlanMSF", bool(windows.print)},
    };
    for (const auto &[name, enabled] : given)
        action(name)->setEnabled(enabled);
}

void TfrmR_PlanV::Private::FormShow()
{
    common::ReloadCodeList(dm.qrSelKEKVpv, dm.dxMemR_ZPK);
}

void TfrmR_PlanV::Private::acExecExecute()
{
    loadPlanRows(dm, head->text(), gauge);
}

void TfrmR_PlanV::Private::addRow(int kind)
{
    // Checked first, so that a refused code leaves the code list and EditMode as they were.
    if (!head->codeForNewRow())
        return;
    // Reloads the same dxMemR_ZPK that FormShow fills, now from the query for the chosen kind,
    // before the editor opens. Kind 1 is the yearly plan, any other value the monthly one.
    common::ReloadCodeList(kind == 1 ? dm.qrSelKekvAPv : dm.qrSelKekvShPv, dm.dxMemR_ZPK);
    dm.EditMode = 1;
    (kind == 1 ? windows.ShowVPlanR : windows.ShowVPlanm)(reg, 1);
}

void TfrmR_PlanV::Private::acUpdateItemExecute()
{
    // An empty callback is passed on as an empty function. Wrapped in a lambda it would look
    // present and throw std::bad_function_call once run. The mode 0 marks a change, against the 1
    // of addRow.
    documentwindows::editCurrentYearRow(
        dm, dm.dxMemPvdb_gg,
        {.annual = windows.ShowVPlanR ? [this] { windows.ShowVPlanR(reg, 0); } : std::function<void()>(),
         .annualCodes = &dm.qrSelKekvAPv,
         .monthly = windows.ShowVPlanm ? [this] { windows.ShowVPlanm(reg, 0); } : std::function<void()>(),
         .monthlyCodes = &dm.qrSelKekvShPv});
}

void TfrmR_PlanV::Private::acExitExecute()
{
    q->close();
}

TfrmR_PlanV::TfrmR_PlanV(common::Tdm &dm, common::GaugeService &gauge, PlanRegisterWindows windows, QWidget *parent)
    : documentwindows::RegisterWindow(dm, parent),
      d(std::make_unique<Private>(this, dm, gauge, std::move(windows)))
{
    setObjectName(QStringLiteral("frmR_PlanV"));
    setWindowTitle(QStringLiteral("План використання бюджетних коштів"));
    auto *layout = new QVBoxLayout(this);
    d->buildHeader(layout);
    d->buildGrid(layout);
    ui::installEnterAsTab(this);
    d->updateActions();
    resize(1200, 600);
}

TfrmR_PlanV::~TfrmR_PlanV() = default;

PlanRegister &TfrmR_PlanV::planRegister()
{
    return d->reg;
}

void TfrmR_PlanV::firstShow()
{
    d->FormShow();
}

// The table belongs to dm and outlives the window, so it is closed explicitly here.
void TfrmR_PlanV::release()
{
    d->dm.dxMemPvdb_gg.close();
}

void ShowR_PlanV(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent)
{
    makePlanTable(dm, planOfUseTable(dm), common::PlanOfUseFieldList());
    // The callbacks must exist before the window they need as parent, so they capture this
    // variable by reference and read it when called. It is filled in before exec(), and these
    // locals last until exec() has returned.
    QWidget *owner = nullptr; // the register, once it is made
    PlanRegisterWindows windows;
    windows.ShowVPlanR = [&owner](PlanRegister &reg, int mode) { ShowVPlanR(reg, mode, owner); };
    windows.ShowVPlanm = [&owner](PlanRegister &reg, int mode) { ShowVPlanm(reg, mode, owner); };
    windows.check = acCheckPvExecute;
    windows.acSavePvdb = [&owner](PlanRegister &reg) { acSavePvdbExecute(reg.dm(), reg.yearTableName(), owner); };
    windows.print = [&gauge](PlanRegister &reg, int item) {
        // Items 4, 5 and 6 become IndividualPlan values 0, 1 and 2, so the order of that
        // enumeration has to match the print menu; lower numbers pass through unchanged.
        if (item >= 4)
            printIndividualPlan(reg.dm(), gauge, IndividualPlan(item - 4));
        else
            runConsolidatedPlanPrint(reg.dm(), gauge, item);
    };
    TfrmR_PlanV window(dm, gauge, std::move(windows), parent);
    owner = &window;
    window.exec();
}

} // namespace period_plans
