/*
 * Builds the controls of the plan-of-use register and ties them to its handlers. The head and the
 * toolbar share the top row, and the grid with its status bar goes below. The tools either call
 * the window's own methods or pass the register to the callbacks in `windows`. The action names
 * given here are the ones updateActions later looks up to enable or disable them.
 */
#include "period_plans/register/tfrmr_planv_p.h"

#include "period_plans/core/planwriter.h"

#include "common/formbuttonicons.h"
#include "common/tdm.h"
#include "documentwindows/registertools.h"
#include "platform/ui/controls.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/toolspec.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace period_plans {

void TfrmR_PlanV::Private::buildHeader(QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    // Made before the toolbar, so the code box stands to its left. The register reads its code
    // through `head`, which is null until this line.
    head = std::make_unique<KekvbHeader>(q, dm, row);
    buildToolBar(row);
    layout->addLayout(row);
}

void TfrmR_PlanV::Private::buildToolBar(QHBoxLayout *row)
{
    QToolBar *toolBar = documentwindows::registerToolBar(q);
    const auto picture = [this](common::FormPicture picture) { return common::formPicture(dm.ilFormButtons, picture); };
    using common::FormPicture;
    // Gives a handler that keeps its item number by value and reaches windows.print when it runs.
    // The numbers are a contract with ShowR_PlanV, which sends 1 to 3 to the consolidated prints
    // and 4 to 6 to the individual ones.
    const auto print = [this](int item) { return [this, item] { windows.print(reg, item); }; };
    // "acAdd" and "acPrint" have empty handlers, as the work is done by the items of their menus.
    // Renaming an action here means renaming it in updateActions too, which uses the action it
    // finds without testing for null.
    const ui::ToolSpec tools[] = {
        documentwindows::loadTool(dm.ilFormButtons, [this] { acExecExecute(); }),
        {"tbAdd",
         "acAdd",
         QString(),
         QStringLiteral("Додати запис до  річного/помісячного плану використання"),
         QKeySequence(),
         picture(FormPicture::Add),
         {},
         {"PopupMenuAdd",
          {menuItem("acInsertItem", "річний план використання", QKeySequence(Qt::Key_Insert), [this] { addRow(1); }),
           menuItem("acInsertItem1", "помісячний план використання", QKeySequence(Qt::CTRL | Qt::Key_V),
                    [this] { addRow(2); })}}},
        {"tbUpdate", "acUpdateItem", QString(),
         QStringLiteral("Перегляд та зміна значень полів річного/помісячного плану використання"),
         QKeySequence(Qt::CTRL | Qt::Key_Insert), picture(FormPicture::Change), [this] { acUpdateItemExecute(); }},
        documentwindows::deleteTool(dm.ilFormButtons, [this] { removePlanRow(dm, reg.yearTableName()); }),
        {"tbCheck", "acCheck", QString(),
         QStringLiteral("Перевірка на відповідність показників річного та помісячного плану використання "
                        "бюджетних коштів"),
         QKeySequence(), picture(FormPicture::Check), [this] { windows.check(reg); }},
        {"tbExport", "acSavePvdb", QString(),
         QStringLiteral("Записати дані плану використання бюджетних коштів на змінний магнітний носій в форматі Dbf"),
         QKeySequence(), picture(FormPicture::Export), [this] { windows.acSavePvdb(reg); }},
        {"tbPrint",
         "acPrint",
         QString(),
         QStringLiteral("Друк зведеного річного та помісячного плану використання бюджетних коштів"),
         QKeySequence(),
         picture(FormPicture::Print),
         {},
         {"PopupMenuPrint",
          {menuItem("acPrintPlan", "Зведений план використання ", QKeySequence(Qt::CTRL | Qt::Key_P), print(1)),
           menuItem("miPlanM", "Зведений помісячний план використання", QKeySequence(), print(2)),
           {},
           menuItem("miPlanMSF", "Зведений помісячний план використання СФ", QKeySequence(), print(3)),
           {},
           menuItem("miIPlan", "План використання ", QKeySequence(), print(4)),
           menuItem("miIPlanM", "Помісячний план використання ", QKeySequence(), print(5)),
           {},
           menuItem("miIPlanMSF", "Помісячний план використання  СФ", QKeySequence(), print(6))}}},
        documentwindows::exitTool(dm.ilFormButtons, [this] { acExitExecute(); }),
    };
    // Copies the tooltip into the status tip, which is what a window gets to show in its hint bar.
    for (QToolButton *button : ui::addTools(toolBar, q, tools))
        button->defaultAction()->setStatusTip(button->defaultAction()->toolTip());
    // Without this, a code refused by the check on leaving the box would also hold back the click
    // that closes the window.
    ui::exemptFromLeaveChecks(ui::toolButton(toolBar, "tbExit"));
    row->addWidget(toolBar);
}

void TfrmR_PlanV::Private::buildGrid(QVBoxLayout *layout)
{
    // The grid shows the table in dm itself, the one the editing handler works on and release()
    // closes. No certificate columns are passed, so "KVK" follows "SRK" directly.
    const PlanGrid grid = addPlanGrid(q, layout, planColumns(dm.ilFormButtons, dm.settings.SumK), dm.dxMemPvdb_gg);
    cxGrid1 = grid.cxGrid1;
    q->hintsIn(grid.hintLabel);
}

} // namespace period_plans
