/*
 * Checks two ways an exception becomes one shown message: runGuarded around a single operation,
 * and the application object around event delivery. Operations and the Thrower object throw on
 * request, and RecordingMessages, alive while they run, gathers what is shown. Counters tell how
 * far the code got: steps for operations, handled for events.
 */
#include "platform/core/error.h"
#include "platform/ui/errorhandler.h"
#include "support/recordingmessages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <functional>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

using testsupport::RecordingMessages;

namespace {

// Throws from its event handler when it receives a user event; counts the
// events it handled to the end.
class Thrower : public QObject {
public:
    int handled = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw qz::Error(QStringLiteral("Файл QZ.DBF зайнятий іншою програмою"));
        if (event->type() == QEvent::Type(QEvent::User + 1)) {
            ++handled;
            return true;
        }
        return QObject::event(event);
    }
};

TEST(RunGuarded, ShowsTheErrorOfAnOperationOnceAndAbandonsIt)
{
    struct Case {
        const char *name;
        std::function<void(int &steps)> operation;
        bool completed;
        QStringList shown;
        int steps;
    };
    const Case cases[] = {
        {"an operation that ends well shows nothing", [](int &steps) { ++steps; }, true, {}, 1},
        {"the program's error shows its message",
         [](int &steps) {
             ++steps;
             throw qz::Error(QStringLiteral("Не вказано рахунок"));
             // Not reached: steps stays 1, which shows that the rest of the operation was given
             // up.
             ++steps;
         },
         false,
         {QStringLiteral("error: Не вказано рахунок")},
         1},
        {"a library's error shows its text read as UTF-8",
         [](int &) { throw std::runtime_error("Помилка бібліотеки"); },
         false,
         {QStringLiteral("error: Помилка бібліотеки")},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMessages messages;
        int steps = 0;
        EXPECT_EQ(ui::runGuarded([&] { c.operation(steps); }), c.completed);
        EXPECT_EQ(messages.shown, c.shown);
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(ApplicationNotify, AnErrorEscapingAnEventHandlerIsShownOnceAndTheProgramGoesOn)
{
    // The catching is done by ui::Application; under a plain application object the exception
    // would come out of sendEvent.
    if (!dynamic_cast<ui::Application *>(QCoreApplication::instance()))
        GTEST_SKIP() << "another application object was made before this file's environment";
    RecordingMessages messages;
    Thrower thrower;

    QEvent failing(QEvent::User);
    // The throwing handler never gave a result, so the event counts as not handled.
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &failing));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("error: Файл QZ.DBF зайнятий іншою програмою")});

    // From the event loop as well, and the next event is delivered as usual.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::Type(QEvent::User + 1)));
    // Delivers both posted events now, in order: the first throws and adds a second message, the
    // second must still arrive and makes handled 1.
    QCoreApplication::sendPostedEvents(&thrower);
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(thrower.handled, 1);
}

} // namespace
