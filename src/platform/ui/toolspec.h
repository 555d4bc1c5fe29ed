#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QString>

#include <functional>
#include <span>
#include <vector>

class QToolBar;
class QToolButton;
class QWidget;

namespace ui {

// A button of a tool bar and the action behind it, one row of the table a
// window declares its tool bar by:
//
//     const ui::ToolSpec tools[] = {
//         {"tbExec", "acExec", QStringLiteral("Завантажити"), QString(), QKeySequence(Qt::Key_F9), QIcon(),
//          [this] { load(); }},
//         {"", "acExit", QStringLiteral("Вихід"), QString(), QKeySequence(), exitPicture, [this] { close(); }},
//     };
//     const std::vector<QToolButton *> buttons = ui::addTools(toolBar, this, tools);
struct ToolSpec {
    const char *button = ""; // the button's objectName; "" leaves it unnamed
    const char *action = ""; // the action's objectName
    QString caption{};       // the action's text; the hint when empty
    QString hint{};          // the tool tip; the caption when empty
    QKeySequence key{};
    QIcon icon{};
    std::function<void()> run{};
};

// Adds a button to `toolBar` for each row, in their order. The button shows
// its action: caption, icon, hint and enabling; a click on it triggers the
// action. The actions belong to `window`, where their keys work anywhere (the
// key of the row and Alt with the letter after "&" in the caption); an
// action runs its row's `run` through runGuarded(), and a disabled one runs
// neither from its button nor from its key. A window that disables a button
// alone keeps the key of the action working.
//
// Returns the buttons in the order of the rows; defaultAction() gives each
// one's action.
std::vector<QToolButton *> addTools(QToolBar *toolBar, QWidget *window, std::span<const ToolSpec> tools);

} // namespace ui
