/*
 * Builds the register window's controls in three steps: the kind box, the tool bar with its menus,
 * then the two grids with the status line. The steps share the fields of Private: each stores the
 * widgets and actions it makes there, and the event handlers read them later. buildGrids has to
 * come after buildToolBar, because it gives acInsertItem1 its key. The tool callbacks hold only
 * the Private pointer, so they use the kind and the windows as they are at the moment of the
 * click.
 */
#include "estimates/core/estimatecolumns.h"
#include "estimates/core/estimatehelp.h"
#include "estimates/core/estimatesavers.h"
#include "estimates/register/tfrmr_kosht_p.h"

#include "common/formbuttonicons.h"
#include "common/tdm.h"
#include "documentwindows/kindbox.h"
#include "documentwindows/registertools.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/gridtabs.h"
#include "platform/ui/toolspec.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace estimates {

// Puts the kind box at the top of the layout. The callback goes on to cxNrglChange, which renames
// the tabs of cxGrid1, and those do not exist yet when this method runs.
void TfrmR_Kosht::Private::buildKindBox(QVBoxLayout *layout)
{
    cxNrgl = documentwindows::addKindBox(q, layout, QStringLiteral("Виберіть вид розпису !"), [this] {
        // Choices made before the window is opened are ignored; FormShow makes the first one
        // itself and calls cxNrglChange directly.
        if (q->opened())
            cxNrglChange();
    });
    // Index -1 leaves the text empty until FormShow picks the first entry; an empty text is also
    // what makes acExecExecute refuse to load.
    cxNrgl->setCurrentIndex(-1);
}

// Describes every button and menu item in one table, has ui::addTools create them, then fetches
// the resulting actions by name into the fields. The names in the table are therefore the link to
// the rest of the class: renaming one means changing its lookup below as well.
void TfrmR_Kosht::Private::buildToolBar(QVBoxLayout *layout)
{
    QToolBar *toolBar = documentwindows::registerToolBar(q);
    const auto picture = [this](common::FormPicture picture) { return common::formPicture(dm.ilFormButtons, picture); };
    using common::FormPicture;
    // Makes the callback of a numbered menu item. The number is copied into the inner lambda,
    // since the parameter is gone by the time the item is clicked. windows.checks may be empty,
    // and calling an empty std::function throws, so the item must stay disabled then;
    // updateActions sees to that.
    const auto check = [this](int item) { return [this, item] { windows.checks(reg, item); }; };
    // The same pattern for the print menu, guarded in updateActions by windows.print.
    const auto print = [this](int item) { return [this, item] { windows.print(reg, item); }; };
    // Items 1 to 3 of the print menu are the consolidated prints, 4 to 6 the
    // individual ones.
    const ui::ToolSpec tools[] = {
        documentwindows::loadTool(dm.ilFormButtons, [this] { acExecExecute(); }),
        {"tbAdd",
         "acAdd",
         QString(),
         QStringLiteral("Додати запис "),
         QKeySequence(),
         picture(FormPicture::Add),
         {},
         {"PopupMenuAdd",
          {{"acInsertItem", QStringLiteral("річний кошторис"), QStringLiteral("Додати запис до річного кошторису"),
            QKeySequence(Qt::Key_Insert), [this] { acInsertItemExecute(); }},
           // Its key, Ctrl+V, works only in the estimate grid (buildGrids).
           {"acInsertItem1", QStringLiteral("помісячний план"),
            QStringLiteral("Додати запис до помісячного плану асигнувань"), QKeySequence(),
            [this] { acInsertItem1Execute(); }}}}},
        {"tbUpdate", "acUpdateItem", QString(),
         QStringLiteral("Перегляд та зміна значень полів річного кошторису або помісячного плану "),
         QKeySequence(Qt::CTRL | Qt::Key_Insert), picture(FormPicture::Change), [this] { acUpdateItemExecute(); }},
        documentwindows::deleteTool(dm.ilFormButtons, [this] { deleteEstimateRow(dm, reg.yearTableName()); }),
        {"tbCheck",
         "acCheck",
         QString(),
         QStringLiteral("Перевірка кошторису на відповідність помісячному плану, розпису витрат СФ та розпису "
                        "асигнувань"),
         QKeySequence(),
         picture(FormPicture::Check),
         {},
         {"PopupMenuCheck",
          {{"miCheck1", QStringLiteral("Перевірка кошторису на відповідність помісячному плану (ЗФ)"), QString(),
            QKeySequence(), check(1)},
           {"miCheck2", QStringLiteral("Перевірка кошторису на відповідність розпису витрат (СФ)"), QString(),
            QKeySequence(), check(2)},
           {"miCheck3", QStringLiteral("Перевірка кошторису на відповідність розпису асигнувань"), QString(),
            QKeySequence(), check(3)}}}},
        {"tbImport", "acAddllAll", QString(),
         QStringLiteral("Дозапис інформації з магнітного носія в БД кошторису та помісячного плану"), QKeySequence(),
         picture(FormPicture::Import), [this] { windows.acAddllAll(reg); }},
        {"tbExport", "acSaveZvdb", QString(),
         QStringLiteral("Записати дані кошторису та плану асигнувань на змінний магнітний носій в форматі Dbf"),
         QKeySequence(), picture(FormPicture::Export), [this] { windows.acSaveZvdb(reg); }},
        {"tbSplit", "acPartAll", QString(), QStringLiteral("Формування індивідуального кошторису із зведеного"),
         QKeySequence(), picture(FormPicture::Split), [this] { windows.acPartAll(reg); }},
        {"tbPrint",
         "acPrint",
         QString(),
         QStringLiteral("Друк документів"),
         QKeySequence(),
         picture(FormPicture::Print),
         {},
         {"PopupMenuPrint",
          {{"acPrintKosht", QStringLiteral("Річний кошторис"), QString(), QKeySequence(Qt::CTRL | Qt::Key_P), print(1)},
           {"miPlanZF", QStringLiteral("Розподіл показників зведених планів ЗФ"), QString(), QKeySequence(), print(2)},
           {"miPlanSF", QStringLiteral("Розподіл показників зведених планів СФ"), QString(), QKeySequence(), print(3)},
           {"acPrintKoshtI2", QStringLiteral("Річний індивідуальний кошторис"), QString(), QKeySequence(), print(4)},
           {"miIPlanZF", QStringLiteral("План асигнувань ЗФ бюджету"), QString(), QKeySequence(), print(5)},
           {"miIPlanSF", QStringLiteral("План СФ бюджету"), QString(), QKeySequence(), print(6)}}}},
        {"tbExcel", "acExcel", QString(), QStringLiteral("Записати документи в таблицю Excel"), QKeySequence(),
         picture(FormPicture::Excel), [this] { windows.ExcelReport(reg); }},
        {"tbHelp", "acHelp", QString(), QStringLiteral("Допомога"), QKeySequence(), picture(FormPicture::Help),
         [this] { ShowR_KoshtHlp(q); }},
        documentwindows::exitTool(dm.ilFormButtons, [this] { acExitExecute(); }),
    };
    // The status tip repeats the tool tip, so the same text serves both places. Only the buttons'
    // own actions are covered here, not the items inside their menus.
    for (QToolButton *button : ui::addTools(toolBar, q, tools))
        button->defaultAction()->setStatusTip(button->defaultAction()->toolTip());
    // findChild gives null for a name that no action under the window carries. updateActions and
    // buildGrids use these pointers without a test, so each lookup has to match an existing action
    // name, including those set by loadTool and deleteTool.
    const auto action = [this](const char *name) { return q->findChild<QAction *>(QLatin1String(name)); };
    acExec = action("acExec");
    acAdd = action("acAdd");
    acUpdateItem = action("acUpdateItem");
    acDelete = action("acDelete");
    acCheck = action("acCheck");
    acAddllAll = action("acAddllAll");
    acSaveZvdb = action("acSaveZvdb");
    acPartAll = action("acPartAll");
    acPrint = action("acPrint");
    acExcel = action("acExcel");
    acInsertItem = action("acInsertItem");
    acInsertItem1 = action("acInsertItem1");
    // Kept in the order of the check numbers: checkItems[0] is the item that runs check 1.
    const char *const checks[] = {"miCheck1", "miCheck2", "miCheck3"};
    for (std::size_t i = 0; i < std::size(checks); ++i)
        checkItems[i] = action(checks[i]);
    // In the order of the print numbers, so index i is item i + 1: indices 0 to 2 are the
    // consolidated prints and 3 to 5 the individual ones. The visibility test below depends on
    // this order.
    const char *const prints[] = {"acPrintKosht", "miPlanZF", "miPlanSF", "acPrintKoshtI2", "miIPlanZF", "miIPlanSF"};
    // The setting is read once, while the window is being built; a later change of it does not
    // alter the menu of an open window.
    const bool individual = dm.settings.Vrosp == QStringLiteral("інд.");
    for (std::size_t i = 0; i < std::size(prints); ++i) {
        printItems[i] = action(prints[i]);
        // Shows just one half of the menu. With the individual setting, index 4 gives true == true
        // and is shown, while index 1 gives true == false and is hidden; without it the two swap.
        // updateActions later changes only whether the items are enabled.
        printItems[i]->setVisible(individual == (i >= 3));
    }
    layout->addWidget(toolBar);
}

// Creates the schedule and estimate tabs over the two working tables of dm and the status line
// under them. Needs acInsertItem1 from buildToolBar.
void TfrmR_Kosht::Private::buildGrids(QVBoxLayout *layout)
{
    cxGrid1 = ui::named(new QTabWidget(q), "cxGrid1");
    // The order here fixes the tab order and the indices by which the grids are taken out below.
    const ui::GridTab tabs[] = {
        {"tvRvdb", QStringLiteral("Розпис видатків, надання і повернення кредитів бюджетів"), &dm.dxMemRvdb_gg,
         scheduleColumns()},
        {"tvZvdb", QStringLiteral("Річний кошторис та помісячний план асигнувань"), &dm.dxMemZvdb_gg,
         estimateColumns(dm.ilFormButtons, dm.settings.SumK)},
    };
    const std::vector<ui::DataGrid *> grids = ui::addGridTabs(cxGrid1, tabs);
    tvRvdb = grids[0];
    tvZvdb = grids[1];
    for (ui::DataGrid *grid : grids) {
        grid->setPickMode(true);
        // No row can be edited in its cells, whatever it holds; rows are added, changed and
        // removed through the actions of the tool bar.
        grid->setRowReadOnly([](const data::MemTable &, int) { return true; });
        grid->setEnterKey(ui::DataGrid::EnterKey::NextControl);
        grid->setDoubleClickChooses(false);
    }
    // Ctrl+V adds a plan row only from the grid, so that it pastes elsewhere.
    acInsertItem1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    // The context set below makes Qt fire the key while the focus is in a widget the action was
    // added to, or in a child of it. Without adding the action to the grid the key would have no
    // such widget there.
    tvZvdb->addAction(acInsertItem1);
    acInsertItem1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Connected only after both tabs exist and tvZvdb is set. QTabWidget already emits
    // currentChanged when the first tab is added, and the handler would then compare against a
    // null tvZvdb and enable the wrong actions.
    QObject::connect(cxGrid1, &QTabWidget::currentChanged, q, [this] { cxGrid1TabChange(); });
    // Stretch 1 lets the tabs take all the spare height, so the bars above and below keep their
    // own.
    layout->addWidget(cxGrid1, 1);

    StatusBar1 = ui::named(new QStatusBar(q), "StatusBar1");
    auto *hintLabel = ui::named(new QLabel(q), "StatusHint");
    StatusBar1->addWidget(hintLabel, 1);
    // The window is given this label as the place for its hints.
    q->hintsIn(hintLabel);
    layout->addWidget(StatusBar1);
}

} // namespace estimates
