/*
 * Shows the wait cursor from started() to finished() and lets pending paints through in waiting().
 */
#include "platform/ui/lockwaitcursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>

namespace ui {

void LockWaitCursor::started()
{
    // Qt stacks override cursors, so each started() needs its finished().
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void LockWaitCursor::waiting()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

void LockWaitCursor::finished()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace ui
