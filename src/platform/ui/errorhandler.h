#pragma once

#include <QApplication>

#include <exception>
#include <functional>
#include <memory>

namespace ui {

class BoxMessages;
class LockWaitCursor;

// The one place where an error that no operation caught ends: its text goes
// into the error box of the message service and the operation that raised it
// is abandoned, while the program goes on.
//
//     ui::Application application(argc, argv);   // errors of event handlers
//     ...
//     connect(button, &QPushButton::clicked, [] { ui::runGuarded(ShowR_Docum); });
//
// Commands run through runGuarded(), so that their errors never travel
// through Qt's own frames; the application's notify() catches what escapes
// any other event handler.

// Shows the error's text (qz::Error::message(), or what() read as UTF-8) in
// the error box.
void reportUnhandledError(const std::exception &error);

// Runs the operation. An error it raises is shown by reportUnhandledError()
// and the operation is abandoned where it stood; false then, true when it ran
// to its end.
bool runGuarded(const std::function<void()> &operation);

// The program's application object: an error that escapes the handler of an
// event is shown once and the event counts as not handled. Its windows follow
// the ways of the desktop (ui::installDesktopBehaviour), its messages are
// message boxes unless a service is set (ui::setMessageService), and while it
// waits for another program's lock its windows show it (ui::LockWaitCursor).
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    ~Application() override;

    bool notify(QObject *receiver, QEvent *event) override;

private:
    std::unique_ptr<BoxMessages> m_boxes;
    std::unique_ptr<LockWaitCursor> m_lockWait;
};

} // namespace ui
