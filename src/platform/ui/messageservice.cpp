#include "platform/ui/messageservice.h"

#include <QDebug>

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

MessageService *current = nullptr;
MessageService *fallback = nullptr;

} // namespace

MessageService &messages()
{
    static TextMessages text;
    if (current)
        return *current;
    return fallback ? *fallback : text;
}

void setMessageService(MessageService *service)
{
    current = service;
}

void setDefaultMessageService(MessageService *service)
{
    fallback = service;
}

} // namespace ui
