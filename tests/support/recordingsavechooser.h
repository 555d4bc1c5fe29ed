#pragma once

#include "platform/ui/desktop.h"

#include <QStringList>

#include <deque>

namespace testsupport {

// Stands in for the save dialog while it lives: records the caption and the
// file offered of every dialog asked for and answers from a script, an empty
// answer being a cancel (as is every dialog once the script is used up).
// Replacing an existing file is still asked through the message service.
class RecordingSaveChooser {
public:
    RecordingSaveChooser()
    {
        ui::setSaveFileChooser([this](const QString &caption, const QString &, const QString &file) {
            captions << caption;
            offered << file;
            if (answers.empty())
                return QString();
            const QString answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~RecordingSaveChooser() { ui::setSaveFileChooser({}); }
    RecordingSaveChooser(const RecordingSaveChooser &) = delete;
    RecordingSaveChooser &operator=(const RecordingSaveChooser &) = delete;

    QStringList captions;
    QStringList offered;
    std::deque<QString> answers;
};

} // namespace testsupport
