#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QString>

#include <functional>
#include <span>
#include <vector>

class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace ui {

// An item of a tool's drop-down menu and the action behind it; an item with
// neither an action name nor a caption is a separator line.
struct ToolMenuItem {
    const char *action = ""; // the item's objectName
    QString caption{};
    QString hint{}; // the item's tool tip and status-bar text
    QKeySequence key{};
    std::function<void()> run{};
};

// The drop-down menu of a tool: its objectName and its items in their order.
struct ToolMenu {
    const char *name = "";
    std::vector<ToolMenuItem> items{};
};

// A button of a tool bar and the action behind it, one row of the table a
// window declares its tool bar by:
//
//     const ui::ToolSpec tools[] = {
//         {"tbExec", "acExec", QStringLiteral("Завантажити"), QString(), QKeySequence(Qt::Key_F9), QIcon(),
//          [this] { load(); }},
//         {"tbPrint", "acPrint", QString(), QStringLiteral("Друк"), QKeySequence(), QIcon(), {},
//          {"PopupMenuPrint", {{"acPrintKosht", QStringLiteral("Річний кошторис"), QString(),
//                               QKeySequence(Qt::CTRL | Qt::Key_P), [this] { print(1); }}}}},
//         {"", "acExit", QStringLiteral("Вихід"), QString(), QKeySequence(), exitPicture, [this] { close(); }},
//     };
//     ui::addTools(toolBar, this, tools);
//     tbPrint = ui::toolButton(toolBar, "tbPrint");
struct ToolSpec {
    const char *button = ""; // the button's objectName; "" leaves it unnamed
    const char *action = ""; // the action's objectName
    QString caption{};       // the action's text; the hint when empty
    QString hint{};          // the tool tip; the caption when empty
    QKeySequence key{};
    QIcon icon{};
    std::function<void()> run{};
    ToolMenu menu{}; // none without items
};

// Adds a button to `toolBar` for each row, in their order. The button shows
// its action: caption, icon, hint and enabling; a click on it triggers the
// action. The actions belong to `window`, where their keys work anywhere (the
// key of the row and Alt with the letter after "&" in the caption); an
// action runs its row's `run` through runGuarded(), and a disabled one runs
// neither from its button nor from its key. A window that disables a button
// alone keeps the key of the action working.
//
// A row with menu items drops its menu down, a menu of `window` named as the
// row says: a tool without a `run` only opens it, one with a `run` runs on a
// click and opens the menu from its arrow. Each item runs its `run` through
// runGuarded() as well; an item with a key shows it and is an action of
// `window` too, so that its key works anywhere there while the item is
// enabled. Where the tool bar has no room for such a button, its item in the
// tool bar's overflow menu opens the same menu as a sub-menu.
//
// Returns the buttons in the order of the rows; defaultAction() gives each
// one's action.
std::vector<QToolButton *> addTools(QToolBar *toolBar, QWidget *window, std::span<const ToolSpec> tools);

// The button of the row whose button or action is named `name`, on a tool
// bar that addTools() filled. Throws std::logic_error when there is none.
QToolButton *toolButton(const QToolBar *toolBar, const char *name);

// Gives a tool with a `run` its drop-down menu or takes the menu away, for a
// window whose tool drops down only at times; without the menu, the tool's
// item in the overflow menu runs it.
void showToolMenu(QToolButton *button, bool shown);

} // namespace ui
