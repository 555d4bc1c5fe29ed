#pragma once

#include "platform/ui/toolspec.h"

#include <QIcon>
#include <QList>

#include <functional>

class QToolBar;
class QWidget;

namespace documentwindows {

// The tool bar ToolBar1 of a year-table register `window`: its buttons show
// their pictures alone, their captions as tool tips.
QToolBar *registerToolBar(QWidget *window);

// The tools the year-table registers share, drawn from `images` (the form
// buttons' pictures):
// tbExec (acExec) "Завантажити", the register loaded;
ui::ToolSpec loadTool(const QList<QIcon> &images, std::function<void()> run);
// tbDelete (acDelete, Ctrl+Del) "Вилучити", the current row removed;
ui::ToolSpec deleteTool(const QList<QIcon> &images, std::function<void()> run);
// tbExit (acExit) "Вихід", the window closed.
ui::ToolSpec exitTool(const QList<QIcon> &images, std::function<void()> run);

} // namespace documentwindows
