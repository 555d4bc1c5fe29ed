/*
 * Describes the tool bar and the common tools of the registers, so that these look and are named
 * alike in each window. The functions only fill in a ui::ToolSpec; what a tool does comes from the
 * caller as `run`, which is moved into the spec.
 */
#include "documentwindows/registertools.h"

#include "common/formbuttonicons.h"
#include "platform/ui/controls.h"

#include <QToolBar>

#include <utility>

namespace documentwindows {

QToolBar *registerToolBar(QWidget *window)
{
    auto *toolBar = ui::named(new QToolBar(window), "ToolBar1");
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return toolBar;
}

ui::ToolSpec loadTool(const QList<QIcon> &images, std::function<void()> run)
{
    return {.button = "tbExec",
            .action = "acExec",
            .hint = QStringLiteral("Завантажити"),
            .icon = common::formPicture(images, common::FormPicture::Load),
            .run = std::move(run)};
}

ui::ToolSpec deleteTool(const QList<QIcon> &images, std::function<void()> run)
{
    // The key works on the current row without a question asked here; a confirmation, if wanted,
    // belongs in `run`.
    return {.button = "tbDelete",
            .action = "acDelete",
            .hint = QStringLiteral("Вилучити"),
            .key = QKeySequence(Qt::CTRL | Qt::Key_Delete),
            .icon = common::formPicture(images, common::FormPicture::Removed),
            .run = std::move(run)};
}

ui::ToolSpec exitTool(const QList<QIcon> &images, std::function<void()> run)
{
    // Nothing is closed here: `run` has to close the window.
    return {.button = "tbExit",
            .action = "acExit",
            .hint = QStringLiteral("Вихід"),
            .icon = common::formPicture(images, common::FormPicture::Exit),
            .run = std::move(run)};
}

} // namespace documentwindows
