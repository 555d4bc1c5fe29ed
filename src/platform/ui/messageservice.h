#pragma once

#include <QString>

#include <array>
#include <functional>

namespace ui {

enum class MessageIcon { Information, Warning, Error };

// A button of choose(): its label, and a tool tip whose title is the label.
struct ChoiceButton {
    QString label;
    QString tip;
    MessageIcon tipIcon = MessageIcon::Information;
};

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
    // A box with three buttons of the caller's; the index of the one chosen.
    // It cannot be closed without choosing.
    virtual int choose(const QString &text, const QString &caption, MessageIcon icon,
                       const std::array<ChoiceButton, 3> &buttons) = 0;
};

// The service in use: the one set, else the default one; before each box it
// shows, the hook set by setBeforeEachMessage runs.
MessageService &messages();
// Replaces the service; nullptr brings the default back. The caller keeps
// ownership.
void setMessageService(MessageService *service);
// The default: the program's message boxes, which ui::Application installs;
// until then (and in the tools, which have no windows) the texts go to the
// error output, questions are answered No and choices take the first button. The caller keeps ownership.
void setDefaultMessageService(MessageService *service);
// What runs before every error, message, question and choice of messages(),
// whichever service shows it: the windows on top step aside
// (ui::addOnTopPanel sets it).
void setBeforeEachMessage(std::function<void()> hook);

} // namespace ui
