#pragma once

#include "platform/ui/desktop.h"

#include <QUrl>

#include <vector>

namespace testsupport {

// Stands in for the desktop's opener while it lives: records every URL the
// program asks to open and answers `opens`.
class RecordingOpener {
public:
    RecordingOpener()
    {
        ui::setUrlOpener([this](const QUrl &url) {
            asked.push_back(url);
            return opens;
        });
    }
    ~RecordingOpener() { ui::setUrlOpener({}); }
    RecordingOpener(const RecordingOpener &) = delete;
    RecordingOpener &operator=(const RecordingOpener &) = delete;

    std::vector<QUrl> asked;
    bool opens = true;
};

} // namespace testsupport
