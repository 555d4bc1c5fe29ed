#include "platform/ui/messageservice.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {

namespace {

// Message boxes over the active window.
class BoxMessages : public MessageService {
public:
    void error(const QString &text, const QString &caption) override
    {
        QMessageBox::critical(QApplication::activeWindow(), caption.isEmpty() ? QStringLiteral("Помилка") : caption, text);
    }
    void message(const QString &text, const QString &caption) override
    {
        QMessageBox::information(QApplication::activeWindow(), caption.isEmpty() ? QApplication::applicationName() : caption,
                                 text);
    }
    bool question(const QString &text, const QString &caption) override
    {
        return QMessageBox::question(QApplication::activeWindow(),
                                     caption.isEmpty() ? QApplication::applicationName() : caption, text,
                                     QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    }
};

MessageService *&current()
{
    static MessageService *service = nullptr;
    return service;
}

} // namespace

MessageService &messages()
{
    static BoxMessages boxes;
    MessageService *service = current();
    return service ? *service : boxes;
}

void setMessageService(MessageService *service)
{
    current() = service;
}

} // namespace ui
