#include "platform/ui/toolspec.h"

#include "platform/ui/errorhandler.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace ui {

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
        QObject::connect(action, &QAction::triggered, window, [run = tool.run] { runGuarded(run); });
        window->addAction(action);
        toolBar->addAction(action);
        auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
        button->setObjectName(QString::fromLatin1(tool.button));
        buttons.push_back(button);
    }
    return buttons;
}

} // namespace ui
