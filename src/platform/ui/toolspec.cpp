#include "platform/ui/toolspec.h"

#include "platform/ui/errorhandler.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <QVariant>

#include <stdexcept>
#include <string>

namespace ui {

namespace {

// The menu a tool's button drops down, kept while showToolMenu() has taken
// it away.
constexpr char kToolMenu[] = "qzToolMenu";

QMenu *buildMenu(QWidget *window, const ToolMenu &spec)
{
    auto *menu = new QMenu(window);
    menu->setObjectName(QString::fromLatin1(spec.name));
    for (const ToolMenuItem &item : spec.items) {
        if (*item.action == '\0' && item.caption.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(item.caption);
        action->setObjectName(QString::fromLatin1(item.action));
        if (!item.hint.isEmpty()) {
            action->setToolTip(item.hint);
            action->setStatusTip(item.hint);
        }
        if (!item.key.isEmpty()) {
            action->setShortcut(item.key);
            action->setShortcutVisibleInContextMenu(true);
            window->addAction(action);
        }
        if (item.run)
            QObject::connect(action, &QAction::triggered, window, [run = item.run] { runGuarded(run); });
    }
    return menu;
}

// The button drops `menu` down (none: it drops nothing down) in `mode`. The
// action carries the menu as well: the tool bar's overflow menu shows a
// button it has no room for by its action, so that the menu opens from there
// as a sub-menu. The button takes the menu first, while the menu's own action
// stands for it: a menu given to an action is shown by that action, and the
// button would lose its action with the menu.
void showMenu(QToolButton *button, QMenu *menu, QToolButton::ToolButtonPopupMode mode)
{
    QAction *action = button->defaultAction();
    action->setMenu<QMenu *>(nullptr);
    button->setMenu(menu);
    action->setMenu(menu);
    button->setPopupMode(mode);
}

} // namespace

std::vector<QToolButton *> addTools(QToolBar *toolBar, QWidget *window, std::span<const ToolSpec> tools)
{
    std::vector<QToolButton *> buttons;
    for (const ToolSpec &tool : tools) {
        auto *action = new QAction(tool.icon, tool.caption.isEmpty() ? tool.hint : tool.caption, window);
        action->setObjectName(QString::fromLatin1(tool.action));
        // A button of the bar shows no mnemonic: the caption's "&" letter
        // becomes a key of the action, as it was of a captioned button.
        QList<QKeySequence> keys;
        if (!tool.key.isEmpty())
            keys << tool.key;
        if (const QKeySequence mnemonic = QKeySequence::mnemonic(tool.caption); !mnemonic.isEmpty())
            keys << mnemonic;
        action->setShortcuts(keys);
        if (!tool.hint.isEmpty())
            action->setToolTip(tool.hint);
        if (tool.run)
            QObject::connect(action, &QAction::triggered, window, [run = tool.run] { runGuarded(run); });
        window->addAction(action);
        toolBar->addAction(action);
        auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
        button->setObjectName(QString::fromLatin1(tool.button));
        if (!tool.menu.items.empty()) {
            QMenu *menu = buildMenu(window, tool.menu);
            button->setProperty(kToolMenu, QVariant::fromValue<QObject *>(menu));
            showMenu(button, menu, tool.run ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
        }
        buttons.push_back(button);
    }
    return buttons;
}

QToolButton *toolButton(const QToolBar *toolBar, const char *name)
{
    const QString wanted = QString::fromLatin1(name);
    for (QAction *action : toolBar->actions()) {
        auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
        if (button && (button->objectName() == wanted || action->objectName() == wanted))
            return button;
    }
    throw std::logic_error("no tool " + std::string(name));
}

void showToolMenu(QToolButton *button, bool shown)
{
    showMenu(button, shown ? qobject_cast<QMenu *>(button->property(kToolMenu).value<QObject *>()) : nullptr,
             shown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

} // namespace ui
