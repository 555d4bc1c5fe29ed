/*
 * Routes message boxes to a replaceable service. messages() gives one lasting front object, which
 * on each call runs the hook, then looks up the service: the one set, else the default, else the
 * text output. Both services and the hook are file-level state without a lock.
 */
#include "platform/ui/messageservice.h"

#include <QDebug>

#include <utility>

namespace ui {

namespace {

// Without a window system (the tools): the texts go to the error output,
// every question is answered No and every choice takes the first button.
class TextMessages : public MessageService {
public:
    void error(const QString &text, const QString &caption) override { qWarning().noquote() << caption << text; }
    void message(const QString &text, const QString &caption) override { qWarning().noquote() << caption << text; }
    bool question(const QString &text, const QString &caption) override
    {
        qWarning().noquote() << caption << text << "- No";
        return false;
    }
    int choose(const QString &text, const QString &caption, MessageIcon,
               const std::array<ChoiceButton, 3> &buttons) override
    {
        qWarning().noquote() << caption << text << "-" << buttons[0].label;
        return 0;
    }
};

// Neither service is owned, so each must outlive its use here or be replaced by nullptr first.
MessageService *current = nullptr;
MessageService *fallback = nullptr;
std::function<void()> beforeEachMessage;

MessageService &chosen()
{
    // The last resort is a static, so there is a service to answer even before one is installed.
    static TextMessages text;
    if (current)
        return *current;
    return fallback ? *fallback : text;
}

// What messages() gives: the hook first, then the service in use.
class HookedMessages : public MessageService {
public:
    void error(const QString &text, const QString &caption) override { ready().error(text, caption); }
    void message(const QString &text, const QString &caption) override { ready().message(text, caption); }
    bool question(const QString &text, const QString &caption) override { return ready().question(text, caption); }
    int choose(const QString &text, const QString &caption, MessageIcon icon,
               const std::array<ChoiceButton, 3> &buttons) override
    {
        return ready().choose(text, caption, icon, buttons);
    }

private:
    // The hook runs before the lookup, so a service that the hook itself sets already takes this
    // call.
    static MessageService &ready()
    {
        if (beforeEachMessage)
            beforeEachMessage();
        return chosen();
    }
};

} // namespace

MessageService &messages()
{
    // Callers may keep this reference: a later setMessageService() still reaches them, because the
    // choice is made per call.
    static HookedMessages hooked;
    return hooked;
}

void setMessageService(MessageService *service)
{
    current = service;
}

void setDefaultMessageService(MessageService *service)
{
    fallback = service;
}

// An empty function switches the hook off, as ready() tests it before calling.
void setBeforeEachMessage(std::function<void()> hook)
{
    beforeEachMessage = std::move(hook);
}

} // namespace ui
