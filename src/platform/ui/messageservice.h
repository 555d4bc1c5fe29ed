#pragma once

#include <QString>

namespace ui {

// Every message box of the program goes through the current service, so that
// tests can record the texts and script the answers instead of showing boxes.
//
//     ui::messages().error(QStringLiteral("Не вказано рахунок"));
//     if (ui::messages().question(QStringLiteral("Видалити документ?"))) ...
class MessageService {
public:
    virtual ~MessageService() = default;
    // The error box.
    virtual void error(const QString &text, const QString &caption = QString()) = 0;
    // A plain message with an OK button.
    virtual void message(const QString &text, const QString &caption = QString()) = 0;
    // Yes / No; true for Yes.
    virtual bool question(const QString &text, const QString &caption = QString()) = 0;
};

// The service in use: the one set, else the default one.
MessageService &messages();
// Replaces the service; nullptr brings the default back. The caller keeps
// ownership.
void setMessageService(MessageService *service);
// The default: the program's message boxes, which ui::Application installs;
// until then (and in the tools, which have no windows) the texts go to the
// error output and questions are answered No. The caller keeps ownership.
void setDefaultMessageService(MessageService *service);

} // namespace ui
