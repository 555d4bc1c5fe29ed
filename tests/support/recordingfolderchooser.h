#pragma once

#include "platform/ui/desktop.h"

#include <QStringList>

#include <deque>

namespace testsupport {

// Stands in for the folder dialog while it lives: records the caption of
// every dialog asked for and answers from a script, an empty answer being a
// cancel (as is every dialog once the script is used up).
class RecordingFolderChooser {
public:
    RecordingFolderChooser()
    {
        ui::setFolderChooser([this](const QString &caption, const QString &) {
            captions << caption;
            if (answers.empty())
                return QString();
            const QString answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~RecordingFolderChooser() { ui::setFolderChooser({}); }
    RecordingFolderChooser(const RecordingFolderChooser &) = delete;
    RecordingFolderChooser &operator=(const RecordingFolderChooser &) = delete;

    QStringList captions;
    std::deque<QString> answers;
};

} // namespace testsupport
