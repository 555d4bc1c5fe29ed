/*
 * Runs the register window: it reacts to the kind box, the tabs and the tool bar, and ShowR_Kosht
 * joins it to the editors, checks, prints and file exchange. The chosen kind goes from the box
 * into reg.kind, from where the loads, editors and prints take it. Every change of tab ends in
 * updateActions, which decides what can be clicked from the tab shown and the windows given. The
 * handlers call those windows without testing them, so they rely on updateActions having disabled
 * whatever is missing.
 */
#include "estimates/register/tfrmr_kosht.h"
#include "estimates/register/tfrmr_kosht_p.h"

#include "estimates/checks/estimatechecks.h"
#include "estimates/core/estimatecolumns.h"
#include "estimates/core/estimatehelp.h"
#include "estimates/core/estimatekinds.h"
#include "estimates/core/estimatesavers.h"
#include "estimates/editors/tfrmkosht.h"
#include "estimates/editors/tfrmplan.h"
#include "estimates/exchange/estimateexport.h"
#include "estimates/exchange/estimateimport.h"
#include "estimates/prints/consolidatedprints.h"
#include "estimates/prints/individualprints.h"
#include "estimates/register/estimateexcel.h"

#include "common/dataaccess.h"
#include "common/schedulekinds.h"
#include "common/tdm.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/otherreceiptswindow.h"
#include "documentwindows/yeartableregister.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/messageservice.h"

#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace estimates {

namespace {

// The hints of the two tabs; cxGrid1TabChange puts the one that fits on the tab widget.
const QString kScheduleHint = QStringLiteral("Перегляд річного розпису та помісячного плану асигнувань");
const QString kEstimateHint =
    QStringLiteral("Введення та перегляд показників річного кошторису та помісячного плану асигнувань");

} // namespace

// Compares widgets rather than indices, so the order of the tabs does not matter here.
bool TfrmR_Kosht::Private::estimateTab() const
{
    return cxGrid1->currentWidget() == tvZvdb;
}

// Recomputes the state of the actions from scratch, so it can be called at any time once the tool
// bar and the grids are built.
void TfrmR_Kosht::Private::updateActions()
{
    const bool estimate = estimateTab();
    // One editor is enough to enable the add and change buttons; the two items of the add menu
    // each follow their own editor.
    const bool editors = bool(windows.ShowKosht) || bool(windows.ShowPlan);
    // Pairs each action with whether its window was given. Deleting needs no window, hence the
    // plain true.
    const std::pair<QAction *, bool> tabActions[] = {
        {acCheck, bool(windows.checks)},
        {acAdd, editors},
        {acUpdateItem, editors},
        {acPartAll, bool(windows.acPartAll)},
        {acAddllAll, bool(windows.acAddllAll)},
        {acSaveZvdb, bool(windows.acSaveZvdb)},
        {acDelete, true},
        {acPrint, bool(windows.print)},
        {acInsertItem, bool(windows.ShowKosht)},
        {acInsertItem1, bool(windows.ShowPlan)},
    };
    for (const auto &[action, given] : tabActions) {
        // On the schedule tab the buttons of the estimate disappear, while the two insert items
        // stay visible and are only disabled. For example, acCheck is then hidden and disabled,
        // acInsertItem visible and disabled.
        action->setVisible(estimate || action == acInsertItem || action == acInsertItem1);
        action->setEnabled(estimate && given);
    }
    for (QAction *item : checkItems)
        item->setEnabled(estimate && bool(windows.checks));
    for (QAction *item : printItems)
        item->setEnabled(estimate && bool(windows.print));
    // The workbook covers both tabs, so the tab plays no part here.
    acExcel->setEnabled(bool(windows.ExcelReport));
}

// Brings the window to its starting state: the first kind, then the estimate tab.
void TfrmR_Kosht::Private::FormShow()
{
    {
        // Going from -1 to 0 would signal a change; with the signal blocked, the direct call below
        // is the only run of cxNrglChange.
        const QSignalBlocker block(cxNrgl);
        cxNrgl->setCurrentIndex(0);
    }
    cxNrglChange();
    cxGrid1->setCurrentWidget(tvZvdb);
    // setCurrentWidget signals only when the tab really changes, so the handler is called directly
    // as well. A second run just sets the same texts and states again.
    cxGrid1TabChange();
}

// Applies the chosen kind to the tab captions, to reg and to dm. The tabs are found by their
// grids, not by fixed indices.
void TfrmR_Kosht::Private::cxNrglChange()
{
    const int kind = common::kindOfText(cxNrgl->currentText());
    cxGrid1->setTabText(cxGrid1->indexOf(tvRvdb), scheduleCaption(kind));
    cxGrid1->setTabText(cxGrid1->indexOf(tvZvdb), estimateCaption(kind));
    reg.kind = kind;
    chooseKind(dm, kind);
}

void TfrmR_Kosht::Private::cxGrid1TabChange()
{
    const QString hint = estimateTab() ? kEstimateHint : kScheduleHint;
    cxGrid1->setToolTip(hint);
    cxGrid1->setStatusTip(hint);
    updateActions();
}

// Loads both tables for the chosen kind. Without a kind it only shows a message and leaves the
// tables alone.
void TfrmR_Kosht::Private::acExecExecute()
{
    if (cxNrgl->currentText().isEmpty()) {
        ui::messages().message(QStringLiteral("Потрібно задати параметри відбору!"));
        return;
    }
    try {
        const int kind = common::kindOfText(cxNrgl->currentText());
        // At level "1" the detail columns of the schedule are hidden on the first load.
        // detailHidden keeps later loads from repeating this, and nothing in this class shows the
        // columns again.
        if (dm.settings.cxRiv == QStringLiteral("1") && !detailHidden) {
            for (const QString &column : detailScheduleColumns())
                tvRvdb->setColumnVisible(column, false);
            detailHidden = true;
        }
        reg.kind = kind;
        loadEstimateTables(dm, kind, gauge);
    } catch (const std::exception &) {
        ui::messages().message(QStringLiteral("Виникла помилка під час завантаження даних !!!"));
        // The user has seen the general message; the original exception still goes on to the
        // caller with its own text.
        throw;
    }
}

// Opens the annual editor for a new row. For kind 1 the code list dm.dxMemR_ZPK is first filled
// from the annual query; for other kinds it stays as it is. The mode 1 is given twice, in
// dm.EditMode and as the argument, and the two must agree.
void TfrmR_Kosht::Private::acInsertItemExecute()
{
    if (reg.kind == 1)
        common::RefreshMem(dm.qrSelKekvA, dm.dxMemR_ZPK);
    dm.EditMode = 1;
    windows.ShowKosht(reg, 1);
}

// The counterpart for the monthly plan, which takes its codes from qrSelKekvSh. The annual and
// monthly editors share one code list, so for kind 1 each has to fill it anew before opening.
void TfrmR_Kosht::Private::acInsertItem1Execute()
{
    dm.EditMode = 1;
    if (reg.kind == 1)
        common::ReloadCodeList(dm.qrSelKekvSh, dm.dxMemR_ZPK);
    windows.ShowPlan(reg, 1);
}

void TfrmR_Kosht::Private::acUpdateItemExecute()
{
    // A lambda wrapped round a missing editor would itself count as a callable function. An empty
    // std::function is passed instead, so that the absence remains detectable. Both editors get
    // mode 0, the current row.
    documentwindows::editCurrentYearRow(
        dm, dm.dxMemZvdb_gg,
        {.annual = windows.ShowKosht ? [this] { windows.ShowKosht(reg, 0); } : std::function<void()>(),
         .annualCodes = &dm.qrSelKekvA,
         .monthly = windows.ShowPlan ? [this] { windows.ShowPlan(reg, 0); } : std::function<void()>(),
         .monthlyCodes = &dm.qrSelKekvSh});
}

void TfrmR_Kosht::Private::acExitExecute()
{
    q->close();
}

// The builders run in the order in which the controls stand in the window, and buildGrids also
// needs an action made by buildToolBar. updateActions comes after them because it reads the tabs
// and all the actions.
TfrmR_Kosht::TfrmR_Kosht(common::Tdm &dm, common::GaugeService &gauge, EstimateRegisterWindows windows, QWidget *parent)
    : documentwindows::RegisterWindow(dm, parent),
      d(std::make_unique<Private>(this, dm, gauge, std::move(windows)))
{
    setObjectName(QStringLiteral("frmR_Kosht"));
    setWindowTitle(QStringLiteral("Розпис, кошторис та план асигнувань видатків, надання і повернення кредитів"));
    auto *layout = new QVBoxLayout(this);
    d->buildKindBox(layout);
    d->buildToolBar(layout);
    d->buildGrids(layout);
    ui::installEnterAsTab(this);
    d->updateActions();
    resize(1200, 600);
}

// Defined here, where Private is a complete type, as the unique_ptr in the header needs for
// deleting it.
TfrmR_Kosht::~TfrmR_Kosht() = default;

EstimateRegister &TfrmR_Kosht::estimateRegister()
{
    return d->reg;
}

void TfrmR_Kosht::firstShow()
{
    d->FormShow();
}

// Both tables belong to dm and outlive the window, so their rows would stay loaded if they were
// not closed here.
void TfrmR_Kosht::release()
{
    d->dm.dxMemRvdb_gg.close();
    d->dm.dxMemZvdb_gg.close();
}

// Wires the window to the other parts and runs it. The callbacks refer to the locals below, which
// are declared before the window and so are destroyed after it.
void ShowR_Kosht(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent)
{
    QWidget *owner = nullptr; // the register, once it is made
    EstimateRegisterWindows windows;
    QString importFolder; // the folder of the last file imported
    // Captures owner by reference because the window does not exist yet; by the time a button is
    // clicked it points to the window, which then becomes the parent of the editor.
    windows.ShowKosht = [&owner](EstimateRegister &reg, int mode) {
        ShowKosht(
            reg, mode,
            [&reg, &owner](const QStringList &texts, dictionaries::ReceiptsTotal &total) {
                dictionaries::ShowOtherReceipts(reg.dm(), texts, total, owner);
            },
            owner);
    };
    windows.ShowPlan = [&owner](EstimateRegister &reg, int mode) { ShowPlan(reg, mode, owner); };
    windows.ExcelReport = [&owner](EstimateRegister &reg) { Excel_Export_2(reg.dm(), owner); };
    windows.checks = runEstimateCheck;
    // Reloads the tables only after an import that returned true; an empty path or a false result
    // leaves the rows shown as they are. importFolder is held by reference, so it lasts from one
    // import to the next while the window is open.
    windows.acAddllAll = [&owner, &gauge, &importFolder](EstimateRegister &reg) {
        const QString path = chooseImportFile(owner, reg.kind, importFolder);
        if (!path.isEmpty() && importEstimate(reg.dm(), reg.kind, path))
            loadEstimateTables(reg.dm(), reg.kind, gauge);
    };
    windows.acSaveZvdb = [&owner](EstimateRegister &reg) { exportEstimate(reg.dm(), reg.kind, owner); };
    // Both runners get the same item number, one after the other; no choice between them is made
    // here.
    windows.print = [&gauge](EstimateRegister &reg, int item) {
        runConsolidatedPrint(reg.dm(), gauge, reg.kind, item);
        runIndividualPrint(reg.dm(), gauge, item,
                           [&reg](data::MemTable &units) { return dictionaries::PickKpol(reg.dm(), units); });
    };
    windows.acPartAll = [](EstimateRegister &reg) {
        splitEstimate(reg.dm(), reg.kind,
                      [&reg](data::MemTable &recipients) { return dictionaries::PickKpol(reg.dm(), recipients); });
    };
    TfrmR_Kosht window(dm, gauge, std::move(windows), parent);
    // Must be set before exec, since the callbacks pass owner on as the parent.
    owner = &window;
    window.exec();
}

} // namespace estimates
