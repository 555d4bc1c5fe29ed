#pragma once

#include "platform/ui/messageservice.h"

namespace ui {

// The program's message boxes: each belongs to the modal window on top, else
// the active one, and stands above every window of the program. ui::Application
// makes them the default message service.
class BoxMessages : public MessageService {
public:
    void error(const QString &text, const QString &caption) override;
    void message(const QString &text, const QString &caption) override;
    bool question(const QString &text, const QString &caption) override;
    int choose(const QString &text, const QString &caption, MessageIcon icon,
               const std::array<ChoiceButton, 3> &buttons) override;
};

} // namespace ui
