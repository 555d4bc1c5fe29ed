/*
 * Turns a std::exception that leaves a command or an event handler into an error box. runGuarded()
 * and Application::notify() both catch it, pass it to reportUnhandledError() and return false.
 */
#include "platform/ui/errorhandler.h"

#include "platform/core/error.h"
#include "platform/ui/boxmessages.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/lockwaitcursor.h"
#include "platform/ui/messageservice.h"

#include <QString>

namespace ui {

void reportUnhandledError(const std::exception &error)
{
    messages().error(qz::errorMessage(error));
}

bool runGuarded(const std::function<void()> &operation)
{
    try {
        operation();
        return true;
    } catch (const std::exception &error) {
        reportUnhandledError(error);
        return false;
    }
}

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv),
      m_boxes(std::make_unique<BoxMessages>()),
      m_lockWait(std::make_unique<LockWaitCursor>())
{
    installDesktopBehaviour(*this);
    setDefaultMessageService(m_boxes.get());
    qz::setLockWaitIndicator(m_lockWait.get());
}

Application::~Application()
{
    // Both were given raw pointers to objects the members own. The members are destroyed after
    // this body, so the pointers are withdrawn here, while the objects still exist.
    qz::setLockWaitIndicator(nullptr);
    setDefaultMessageService(nullptr);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        reportUnhandledError(error);
        return false;
    }
}

} // namespace ui
