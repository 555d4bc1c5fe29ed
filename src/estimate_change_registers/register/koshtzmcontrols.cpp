/*
 * Builds the controls of the register's window: the selection row, the toolbar with its two menus,
 * and the sheets with the status bar. Each builder appends to the layout it is given, so the order
 * of the calls is the order on screen. The profile decides which tools, captions and sheets
 * appear. Commands are lambdas that call the window's own methods or the forming functions with
 * the shared register and windows. Buttons, menus and actions are found again by object name after
 * they are made, so a name changed in a table must be changed in its lookup too.
 */
#include "estimate_change_registers/register/changecolumns.h"
#include "estimate_change_registers/register/changeexcel.h"
#include "estimate_change_registers/register/tfrmr_koshtzm_p.h"

#include "estimate_change_registers/core/noticecheck.h"
#include "estimate_change_registers/forming/certificateforming.h"
#include "estimate_change_registers/forming/generalfundcertificate.h"
#include "estimate_change_registers/forming/registerprint.h"

#include "common/formbuttonicons.h"
#include "common/schedulekinds.h"
#include "common/tdm.h"
#include "dictionaries/dictionaries.h"
#include "documentwindows/kindbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/gridtabs.h"
#include "platform/ui/toolspec.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace estimate_change_registers {

namespace {

// Leaves Ctrl+V of the certificate box's line to the window, where it adds a
// monthly change row, instead of pasting.
class PasteToWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends ShortcutOverride before it looks for a shortcut, and a line edit accepts it for
        // Ctrl+V to keep the key for pasting. Swallowing the event unaccepted lets the lookup go
        // on to the window's action. The whole combination must match, so Ctrl+Shift+V is still
        // left to the line.
        if (event->type() == QEvent::ShortcutOverride
            && static_cast<QKeyEvent *>(event)->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_V))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

// Keeps the menu tables below down to plain literals: it converts them from UTF-8, and an item
// without a hint or a key simply leaves those empty.
ui::ToolMenuItem printItem(const char *action, const char *caption, const char *hint = "",
                           QKeySequence key = QKeySequence(), std::function<void()> run = {})
{
    return {action, QString::fromUtf8(caption), QString::fromUtf8(hint), key, std::move(run)};
}

} // namespace

void TfrmR_KoshtZm::Private::buildSelection(QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    // The handler does nothing until `shown` is set. Filling the box and clearing its choice below
    // may report a change while the other controls do not exist yet.
    cxNrgl = documentwindows::addKindBox(q, row, profile.kindPrompt, [this] {
        if (shown)
            cxNrglChange();
    });
    // Index -1 leaves the box with no kind chosen, so the first entry does not look like the
    // user's choice.
    cxNrgl->setCurrentIndex(-1);
    row->addWidget(ui::named(new QLabel(QStringLiteral("№ дов."), q), "Label3"));
    cxNom = ui::named(new QComboBox(q), "cxNom");
    // Must come before lineEdit() is used below: a combo box that is not editable has no line and
    // returns null.
    cxNom->setEditable(true);
    cxNom->setMinimumWidth(150);
    ui::openListOnClick(cxNom);
    // The box hands the key on to its line as well.
    auto *pasteToWindow = new PasteToWindow(cxNom);
    // One filter object serves both the box and its line. The box owns it as parent, so it is
    // deleted together with them.
    cxNom->installEventFilter(pasteToWindow);
    cxNom->lineEdit()->installEventFilter(pasteToWindow);
    row->addWidget(cxNom);
    // The stretch takes the spare width and keeps the labels and boxes together at the left.
    row->addStretch(1);
    layout->addLayout(row);
}

void TfrmR_KoshtZm::Private::buildToolBar(QVBoxLayout *layout)
{
    ToolBar1 = ui::named(new QToolBar(q), "ToolBar1");
    // The buttons show pictures only, so a tool's caption and hint reach the user through its
    // tooltip.
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const auto picture = [this](common::FormPicture picture) { return common::formPicture(dm.ilFormButtons, picture); };
    using common::FormPicture;
    const bool ministry = profile.notices;
    // Both profiles use this menu under their add button. Ctrl+V of the second item is the key
    // that PasteToWindow keeps away from the certificate box; without that filter it would paste
    // while the box has the focus.
    const ui::ToolMenu addMenu{"PopupMenu5",
                               {{"acInsertItem", QStringLiteral("зміни річного кошторису"),
                                 QStringLiteral("Додати запис до змін річного кошторису"), QKeySequence(Qt::Key_Insert),
                                 [this] { acInsertItemExecute(); }},
                                {"acInsertItem1", QStringLiteral("зміни помісячного плану асигнувань"),
                                 QStringLiteral("Додати запис до змін помісячного плану асигнувань"),
                                 QKeySequence(Qt::CTRL | Qt::Key_V), [this] { acInsertItem1Execute(); }}}};
    // These three commands are shared by both variants of the print menu, so the variants can
    // differ in wording but not in what is run. The plan's print is also given the dictionary
    // function PickNDov as an argument.
    const auto printCertificate = [this] { acPrintKoshtZmI2Execute(reg, windows, q); };
    const auto printPlan = [this] { acPrintPlanZmZfExecute(reg, windows, dictionaries::PickNDov, q); };
    const auto printGeneralFund = [this] { acPrintPlanZmZFI2Execute(reg, windows, q); };
    // Caption, hint and command are the same for both profiles; only the action's name differs, so
    // it is the parameter.
    const auto specialFundCertificate = [this](const char *action) {
        return ui::ToolMenuItem{action, QStringLiteral("Довідка про зміни до плану СФ"),
                                QStringLiteral(
                                    "Друк довідки про зміни індивідуального плану спеціального фонду бюджету"),
                                QKeySequence(), [this] { acPrintPlanZmSFI2Execute(); }};
    };
    // Both variants hold the same five commands in the same order and differ in captions, hints
    // and some action names. Both must keep the name PopupMenu2, by which the menu is looked up
    // below.
    const ui::ToolMenu printMenu = ministry
        ? ui::ToolMenu{"PopupMenu2",
                       {printItem("acPrintKoshtZmF", "Друк змін річного кошторису",
                                  "Друк змін  річного кошторису за довідками Мінфіну",
                                  QKeySequence(Qt::CTRL | Qt::Key_P), [this] { acPrintKoshtZmFExecute(); }),
                        printItem("acPrintPlanZmZf", "Друк змін помісячного плану",
                                  "Друк змін помісячного плану за довідками Мінфіну", QKeySequence(), printPlan),
                        printItem("acPrintKoshtZmI2", "Друк довідки про зміни індивід. кошторису (2)",
                                  "Друк довідки про зміни індивідуального кошторису", QKeySequence(), printCertificate),
                        printItem("acPrintPlanZmZFI2", "Довідка про зміни до плану асигнувань ЗФ",
                                  "Друк довідки про зміни до індивідуального плану асигнувань загального фонду бюджету",
                                  QKeySequence(), printGeneralFund),
                        specialFundCertificate("acPrintPlanZmSFI2")}}
        : ui::ToolMenu{"PopupMenu2",
                       {printItem("acPrintKoshtZmF", "Друк змін річного кошторису",
                                  "Друк змін річного кошторису за довідками головного розпорядника",
                                  QKeySequence(Qt::CTRL | Qt::Key_P), [this] { acPrintKoshtZmFExecute(); }),
                        printItem("acPrintPlanZmZf", "Друк змін помісячного плану",
                                  "Друк змін помісячного плану загального та спеціального фондів за "
                                  "довідками головного розпорядника",
                                  QKeySequence(), printPlan),
                        printItem("acPrintKoshtZmI2", "Друк довідки про зміни індивід. кошторису (2)",
                                  "Друк довідки про зміни індивідуального кошторису", QKeySequence(), printCertificate),
                        printItem("N22", "Довідка про зміни плану асигнувань ЗФ", "", QKeySequence(), printGeneralFund),
                        specialFundCertificate("N3")}};
    const QString update = QStringLiteral("зміни річного кошторису та помісячного плану");
    const QString updateHint =
        QStringLiteral("Перегляд та зміна значень полів змін річного кошторису або помісячного плану ");
    // The tools from here to `split` are built once and placed by the lists further down; their
    // order here has no effect on the toolbar.
    const ui::ToolSpec exec{"ToolButton6",
                            "acExec",
                            QString(),
                            QStringLiteral("Завантажити"),
                            QKeySequence(),
                            picture(FormPicture::Load),
                            [this] { acExecExecute(); }};
    // Has neither an action name nor a command of its own; the printing is started from the items
    // of its menu.
    const ui::ToolSpec print{"ToolButton27",
                             "",
                             QStringLiteral("Друк змін кошторису та помісячного плану"),
                             QStringLiteral("Друк змін зведеного річного кошторису та помісячного плану"),
                             QKeySequence(),
                             picture(FormPicture::Print),
                             {},
                             printMenu};
    const ui::ToolSpec excel{"ToolButton1",
                             "Excel_Export_1",
                             QString(),
                             QStringLiteral("Записати документи в таблицю Excel"),
                             QKeySequence(),
                             picture(FormPicture::Excel),
                             [this] { Excel_Export_1(dm, q); }};
    // The help shown belongs to the profile, so both registers share this tool and still open
    // their own text.
    const ui::ToolSpec help{"ToolButton9",
                            "acHelp",
                            QStringLiteral("Допомога"),
                            QString(),
                            QKeySequence(),
                            picture(FormPicture::Help),
                            [this] { profile.showHelp(q); }};
    const ui::ToolSpec exit{"ToolButton4",
                            "acExit",
                            QString(),
                            QStringLiteral("Вихід"),
                            QKeySequence(),
                            picture(FormPicture::Exit),
                            [this] { acExitExecute(); }};
    // The ministry's list takes this tool whole. The other list reuses only its caption and names
    // the button ToolButton7, a name that belongs to the check tool in the ministry's window.
    const ui::ToolSpec split{"ToolButton8",
                             "acPartAll",
                             QStringLiteral("Формування індивідуальних змін"),
                             QString(),
                             QKeySequence(),
                             picture(FormPicture::Split),
                             [this] { acPartAllExecute(); }};
    const QString exportCaption = QStringLiteral("Записати дані в файл Dbf");
    const QString exportHint = QStringLiteral("Записати дані змін кошторису та помісячного плану в файл Dbf");
    std::vector<ui::ToolSpec> tools;
    if (ministry) {
        // The order of the list is the order on the toolbar. Here the add button has both a
        // command of its own, acInsertItemDov, and the menu with the two other kinds of change.
        tools = {
            exec,
            {"ToolButton3", "acInsertItemDov", QStringLiteral("довідка про зміни розпису"),
             QStringLiteral("Додати запис до довідки про зміни розпису асигнувань/помісячного розпису асигнувань"),
             QKeySequence(), picture(FormPicture::Add), [this] { acInsertItemDovExecute(); }, addMenu},
            {"ToolButton11", "acUpdateItem", update, updateHint, QKeySequence(Qt::CTRL | Qt::Key_Insert),
             picture(FormPicture::Change), [this] { acUpdateItemExecute(); }},
            {"ToolButton10", "acDelete", QStringLiteral("&Вилучити"), QStringLiteral("Вилучити"),
             QKeySequence(Qt::CTRL | Qt::Key_Delete), picture(FormPicture::Removed), [this] { acDeleteExecute(); }},
            {"ToolButton7", "acCheckZmR", QStringLiteral("Перевірка змін кошторису та плану"), QString(),
             QKeySequence(), picture(FormPicture::Check), [this] { acCheckZmR(reg, windows, q); }},
            {"ToolButton2", "acAddllAll", QString(),
             QStringLiteral("Дозапис інформації з магнітного носія в БД змін кошторису"), QKeySequence(),
             picture(FormPicture::Import), [this] { acAddllAllExecute(); }},
            {"ToolButton5", "acSaveZminf", exportCaption, exportHint, QKeySequence(), picture(FormPicture::Export),
             [this] { acSaveZminfExecute(); }},
            split,
            print,
            excel,
            help,
            exit,
        };
    } else {
        // Without notices there is no check tool, and the add button only offers its menu. The
        // export action is named acSaveZminG here but runs the same method as the ministry's
        // acSaveZminf.
        tools = {
            exec,
            {"ToolButton3",
             "",
             QStringLiteral("довідка про зміни розпису"),
             QString(),
             QKeySequence(),
             picture(FormPicture::Add),
             {},
             addMenu},
            {"ToolButton10", "acUpdateItem", update, updateHint, QKeySequence(Qt::CTRL | Qt::Key_Insert),
             picture(FormPicture::Change), [this] { acUpdateItemExecute(); }},
            {"ToolButton18", "acDelete", QStringLiteral("&Вилучити"), QStringLiteral("Вилучити"),
             QKeySequence(Qt::CTRL | Qt::Key_Delete), picture(FormPicture::Removed), [this] { acDeleteExecute(); }},
            {"ToolButton2", "acAddllAll", QString(),
             QStringLiteral("Дозапис інформації з магнітного носія в БД змін кошторису та помісячного плану за "
                            "довідками ГРК"),
             QKeySequence(), picture(FormPicture::Import), [this] { acAddllAllExecute(); }},
            {"ToolButton5", "acSaveZminG", exportCaption, exportHint, QKeySequence(), picture(FormPicture::Export),
             [this] { acSaveZminfExecute(); }},
            {"ToolButton7", "acPartAll", split.caption, QString(), QKeySequence(), picture(FormPicture::Split),
             [this] { acPartAllExecute(); }},
            print,
            excel,
            help,
            exit,
        };
    }
    // QAction::toolTip() falls back to the action's text when no tip was set, so a tool with only
    // a caption, such as help, gets a status tip as well. The loop relies on each button having a
    // default action, the menu-only ones included.
    for (QToolButton *button : ui::addTools(ToolBar1, q, tools))
        button->defaultAction()->setStatusTip(button->defaultAction()->toolTip());
    // Can only run after addTools has made the menu. The signal comes each time just before the
    // menu opens, so PopupMenu2Popup can adjust the items to the current state.
    QObject::connect(q->findChild<QMenu *>(QStringLiteral("PopupMenu2")), &QMenu::aboutToShow, q,
                     [this] { PopupMenu2Popup(); });
    // Searches the window's children by object name and gives null for an unknown name, so a
    // misspelt name shows up only when the pointer is used.
    const auto action = [this](const char *name) { return q->findChild<QAction *>(QLatin1String(name)); };
    ToolButton3 = ui::toolButton(ToolBar1, "ToolButton3");
    // The main spending unit has no such action, so this pointer is null there and must be checked
    // before use.
    acInsertItemDov = ministry ? action("acInsertItemDov") : nullptr;
    acInsertItem = action("acInsertItem");
    acInsertItem1 = action("acInsertItem1");
    acUpdateItem = action("acUpdateItem");
    if (ministry) {
        // By the ministry's table these are Excel, import, export, check, update and print, in
        // that order. Load, add, delete, split, help and exit are left out. Nothing is collected
        // for the main spending unit, which has a single sheet and no tab to switch to. Button
        // names mean different tools in the two profiles, so this list fits the ministry's only.
        for (const char *name :
             {"ToolButton1", "ToolButton2", "ToolButton5", "ToolButton7", "ToolButton11", "ToolButton27"})
            changeSheetActions.push_back(ui::toolButton(ToolBar1, name)->defaultAction());
    }
    layout->addWidget(ToolBar1);
}

void TfrmR_KoshtZm::Private::buildGrids(QVBoxLayout *layout)
{
    cxGrid1 = ui::named(new QTabWidget(q), "cxGrid1");
    std::vector<ui::GridTab> sheets;
    if (profile.notices) {
        // The positions matter: the annual notices come first and the monthly ones second, and the
        // grids are picked by these indexes below.
        sheets.push_back({"tvDvdrv", QString(), &dm.dxMemDvdrv_gg, annualNoticeColumns(dm.ilFormButtons)});
        sheets.push_back({"tvDvdmv", QString(), &dm.dxMemDvdmv_gg, monthlyNoticeColumns(dm.ilFormButtons)});
    }
    // The change sheet is added last in both profiles, under a different object name in each. Its
    // number formats follow the SumK setting as read here, when the columns are built.
    sheets.push_back({profile.notices ? "tvZminv" : "tvZmglv", QString(), &dm.dxMemZminv_gg,
                      changeColumns(profile, dm.ilFormButtons, dm.settings.SumK)});
    const std::vector<ui::DataGrid *> grids = ui::addGridTabs(cxGrid1, sheets);
    for (ui::DataGrid *grid : grids) {
        grid->setPickMode(true);
        // Every row refuses typing in the grid; changes go through the toolbar's commands instead.
        grid->setRowReadOnly([](const data::MemTable &, int) { return true; });
        grid->setEnterKey(ui::DataGrid::EnterKey::NextControl);
        // Set explicitly because pick mode is on: a double click is not to count as choosing a
        // row.
        grid->setDoubleClickChooses(false);
    }
    // Only the ministry's window has these two grids; otherwise both pointers are left unassigned
    // here, and code that uses them has to look at the profile first.
    if (profile.notices) {
        tvDvdrv = grids[0];
        tvDvdmv = grids[1];
        // Connected after the tabs are added, since QTabWidget already emits currentChanged when
        // it gets its first tab. An earlier connection would run the handler before the grid
        // pointers are set.
        QObject::connect(cxGrid1, &QTabWidget::currentChanged, q, [this] { cxGrid1ActiveTabChanged(); });
    }
    // The last grid is the change sheet in either case: index 2 of three for the ministry, index 0
    // of one otherwise.
    tvZminv = grids.back();
    // Stretch 1 gives the sheets the spare height, while the status bar below keeps its own.
    layout->addWidget(cxGrid1, 1);
    sb = ui::named(new QStatusBar(q), "sb");
    layout->addWidget(sb);
}

} // namespace estimate_change_registers
