#include "estimates/register/estimatecolumns.h"
#include "estimates/register/estimatehelp.h"
#include "estimates/register/estimatesavers.h"
#include "estimates/register/kindbox.h"
#include "estimates/register/tfrmr_kosht_p.h"

#include "common/formbuttonicons.h"
#include "common/tdm.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/gridtabs.h"
#include "platform/ui/toolspec.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace estimates {

namespace {

// An item of a drop-down button's menu that runs `run` guarded.
QAction *menuItem(QMenu *menu, const char *name, const QString &caption, std::function<void()> run)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    QObject::connect(item, &QAction::triggered, menu, [run = std::move(run)] { ui::runGuarded(run); });
    return item;
}

void dropDown(QToolButton *button, QMenu *menu)
{
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
}

} // namespace

void TfrmR_Kosht::Private::buildKindBox(QVBoxLayout *layout)
{
    cxNrgl = addKindBox(q, layout, QStringLiteral("Виберіть вид розпису !"), [this] {
        if (opened)
            cxNrglChange();
    });
    cxNrgl->setCurrentIndex(-1);
}

void TfrmR_Kosht::Private::buildToolBar(QVBoxLayout *layout)
{
    auto *toolBar = ui::named(new QToolBar(q), "ToolBar1");
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const auto picture = [this](common::FormPicture picture) { return common::formPicture(dm.ilFormButtons, picture); };
    using common::FormPicture;
    const auto none = [] {};
    const ui::ToolSpec tools[] = {
        {"tbExec", "acExec", QString(), QStringLiteral("Завантажити"), QKeySequence(), QIcon(),
         [this] { acExecExecute(); }},
        {"tbAdd", "acAdd", QString(), QStringLiteral("Додати запис "), QKeySequence(), picture(FormPicture::Add), none},
        {"tbUpdate", "acUpdateItem", QString(),
         QStringLiteral("Перегляд та зміна значень полів річного кошторису або помісячного плану "),
         QKeySequence(Qt::CTRL | Qt::Key_Insert), QIcon(), [this] { acUpdateItemExecute(); }},
        {"tbDelete", "acDelete", QString(), QStringLiteral("Вилучити"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
         picture(FormPicture::Removed), [this] { deleteEstimateRow(dm, reg.yearTableName()); }},
        {"tbCheck", "acCheck", QString(),
         QStringLiteral("Перевірка кошторису на відповідність помісячному плану, розпису витрат СФ та розпису "
                        "асигнувань"),
         QKeySequence(), QIcon(), none},
        {"tbImport", "acAddllAll", QString(),
         QStringLiteral("Дозапис інформації з магнітного носія в БД кошторису та помісячного плану"), QKeySequence(),
         QIcon(), [this] { windows.acAddllAll(reg); }},
        {"tbExport", "acSaveZvdb", QString(),
         QStringLiteral("Записати дані кошторису та плану асигнувань на змінний магнітний носій в форматі Dbf"),
         QKeySequence(), QIcon(), [this] { windows.acSaveZvdb(reg); }},
        {"tbSplit", "acPartAll", QString(), QStringLiteral("Формування індивідуального кошторису із зведеного"),
         QKeySequence(), QIcon(), [this] { windows.acPartAll(reg); }},
        {"tbPrint", "acPrint", QString(), QStringLiteral("Друк документів"), QKeySequence(), QIcon(), none},
        {"tbExcel", "acExcel", QString(), QStringLiteral("Записати документи в таблицю Excel"), QKeySequence(), QIcon(),
         [this] { windows.ExcelReport(reg); }},
        {"tbHelp", "acHelp", QString(), QStringLiteral("Допомога"), QKeySequence(), picture(FormPicture::Help),
         [this] { ShowR_KoshtHlp(q); }},
        {"tbExit", "acExit", QString(), QStringLiteral("Вихід"), QKeySequence(), picture(FormPicture::Exit),
         [this] { acExitExecute(); }},
    };
    const std::vector<QToolButton *> buttons = ui::addTools(toolBar, q, tools);
    QAction **const actions[] = {&acExec,     &acAdd,      &acUpdateItem, &acDelete, &acCheck,
                                 &acAddllAll, &acSaveZvdb, &acPartAll,    &acPrint,  &acExcel};
    for (std::size_t i = 0; i < std::size(actions); ++i)
        *actions[i] = buttons[i]->defaultAction();
    for (QToolButton *button : buttons)
        button->defaultAction()->setStatusTip(button->defaultAction()->toolTip());

    auto *addMenu = ui::named(new QMenu(q), "PopupMenuAdd");
    acInsertItem =
        menuItem(addMenu, "acInsertItem", QStringLiteral("річний кошторис"), [this] { acInsertItemExecute(); });
    acInsertItem->setShortcut(QKeySequence(Qt::Key_Insert));
    acInsertItem->setStatusTip(QStringLiteral("Додати запис до річного кошторису"));
    q->addAction(acInsertItem);
    acInsertItem1 =
        menuItem(addMenu, "acInsertItem1", QStringLiteral("помісячний план"), [this] { acInsertItem1Execute(); });
    acInsertItem1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    acInsertItem1->setStatusTip(QStringLiteral("Додати запис до помісячного плану асигнувань"));
    dropDown(buttons[1], addMenu);

    auto *checkMenu = ui::named(new QMenu(q), "PopupMenuCheck");
    const char *const checks[] = {"Перевірка кошторису на відповідність помісячному плану (ЗФ)",
                                  "Перевірка кошторису на відповідність розпису витрат (СФ)",
                                  "Перевірка кошторису на відповідність розпису асигнувань"};
    for (int i = 0; i < 3; ++i)
        checkItems[i] = menuItem(checkMenu, qPrintable(QStringLiteral("miCheck%1").arg(i + 1)),
                                 QString::fromUtf8(checks[i]), [this, i] { windows.checks(reg, i + 1); });
    dropDown(buttons[4], checkMenu);

    // Items 1 to 3 are the consolidated prints, 4 to 6 the individual ones.
    auto *printMenu = ui::named(new QMenu(q), "PopupMenuPrint");
    const std::pair<const char *, const char *> prints[] = {
        {"acPrintKosht", "Річний кошторис"},
        {"miPlanZF", "Розподіл показників зведених планів ЗФ"},
        {"miPlanSF", "Розподіл показників зведених планів СФ"},
        {"acPrintKoshtI2", "Річний індивідуальний кошторис"},
        {"miIPlanZF", "План асигнувань ЗФ бюджету"},
        {"miIPlanSF", "План СФ бюджету"},
    };
    const bool individual = dm.settings.Vrosp == QStringLiteral("інд.");
    for (int i = 0; i < 6; ++i) {
        printItems[i] = menuItem(printMenu, prints[i].first, QString::fromUtf8(prints[i].second),
                                 [this, i] { windows.print(reg, i + 1); });
        printItems[i]->setVisible(individual == (i >= 3));
    }
    printItems[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    q->addAction(printItems[0]);
    dropDown(buttons[8], printMenu);
    layout->addWidget(toolBar);
}

void TfrmR_Kosht::Private::buildGrids(QVBoxLayout *layout)
{
    cxGrid1 = ui::named(new QTabWidget(q), "cxGrid1");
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
        grid->setRowReadOnly([](const data::MemTable &, int) { return true; });
        grid->setEnterKey(ui::DataGrid::EnterKey::NextControl);
        grid->setDoubleClickChooses(false);
    }
    // Ctrl+V adds a plan row only from the grid, so that it pastes elsewhere.
    tvZvdb->addAction(acInsertItem1);
    acInsertItem1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(cxGrid1, &QTabWidget::currentChanged, q, [this] { cxGrid1TabChange(); });
    layout->addWidget(cxGrid1, 1);

    StatusBar1 = ui::named(new QStatusBar(q), "StatusBar1");
    hintLabel = ui::named(new QLabel(q), "StatusHint");
    StatusBar1->addWidget(hintLabel, 1);
    layout->addWidget(StatusBar1);
}

} // namespace estimates
