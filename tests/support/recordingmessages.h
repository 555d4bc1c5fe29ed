#pragma once

#include "platform/ui/messageservice.h"

#include <QStringList>

#include <deque>

namespace testsupport {

// Stands in for the message boxes while it lives: records every box as
// "error: text", "message: text" or "question: text" and answers questions
// from a script (No when the script is empty).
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

    QStringList shown;
    std::deque<bool> answers;
};

} // namespace testsupport
