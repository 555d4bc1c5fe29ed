#pragma once

#include "platform/ui/desktop.h"

#include <QStringList>

#include <deque>

namespace testsupport {

// Stands in for the open-file dialog while it lives: records the caption,
// the filter and the starting folder of every dialog asked for and answers from a script, an empty
// answer being a cancel (as is every dialog once the script is used up).
class RecordingFileChooser {
public:
    RecordingFileChooser()
    {
        ui::setFileChooser([this](const QString &caption, const QString &filter, const QString &folder) {
            captions << caption;
            filters << filter;
            folders << folder;
            if (answers.empty())
                return QString();
            const QString answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~RecordingFileChooser() { ui::setFileChooser({}); }
    RecordingFileChooser(const RecordingFileChooser &) = delete;
    RecordingFileChooser &operator=(const RecordingFileChooser &) = delete;

    QStringList captions;
    QStringList filters;
    QStringList folders;
    std::deque<QString> answers;
};

} // namespace testsupport
