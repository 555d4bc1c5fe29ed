#pragma once

#include "platform/ui/messageservice.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace testsupport {

// Stands in for the message boxes while it lives: records every box as
// "error: text", "message: text", "question: text" or "choose: text" and
// answers questions from a script (No when the script is empty). A choice is
// recorded in full too, and answered by the label of a button from its own
// script (the first button when the script is empty).
class RecordingMessages : public ui::MessageService {
public:
    RecordingMessages() { ui::setMessageService(this); }
    ~RecordingMessages() override { ui::setMessageService(nullptr); }

    void error(const QString &text, const QString &) override { shown << QStringLiteral("error: ") + text; }
    void message(const QString &text, const QString &) override { shown << QStringLiteral("message: ") + text; }
    bool question(const QString &text, const QString &) override
    {
        shown << QStringLiteral("question: ") + text;
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    struct Choice {
        QString caption;
        QString text;
        ui::MessageIcon icon;
        std::array<ui::ChoiceButton, 3> buttons;
    };

    int choose(const QString &text, const QString &caption, ui::MessageIcon icon,
               const std::array<ui::ChoiceButton, 3> &buttons) override
    {
        shown << QStringLiteral("choose: ") + text;
        choices.push_back({caption, text, icon, buttons});
        if (choiceAnswers.empty())
            return 0;
        const QString label = choiceAnswers.front();
        choiceAnswers.pop_front();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i].label == label)
                return int(i);
        }
        ADD_FAILURE() << "no button " << label.toStdString();
        return 0;
    }

    QStringList shown;
    std::deque<bool> answers;
    std::vector<Choice> choices;
    std::deque<QString> choiceAnswers;
};

} // namespace testsupport
