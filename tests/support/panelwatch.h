#pragma once

#include "support/recordingmessages.h"

#include "platform/report/pages.h"

#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

namespace testsupport {

// Watches a window that stays on top (the progress windows) through what the
// code under test shows. While it lives, messages are recorded and answered
// as RecordingMessages does, previews are kept instead of shown, and each of
// them adds to `seen` a line "<what> / panel up" or "<what> / panel hidden",
// as do the modal dialogs the test opens through showDialog() or answers
// through answerDialogs().
//
//     testsupport::PanelWatch watch([&] { return gauge.frmGauge()->isVisible(); });
//     ... run the forming ...
//     EXPECT_EQ(watch.seen, QStringList({u"preview: Довідка / panel hidden"_qs}));
class PanelWatch : public RecordingMessages {
public:
    explicit PanelWatch(std::function<bool()> panelUp);
    ~PanelWatch() override;

    void error(const QString &text, const QString &caption) override;
    void message(const QString &text, const QString &caption) override;
    bool question(const QString &text, const QString &caption) override;
    int choose(const QString &text, const QString &caption, ui::MessageIcon icon,
               const std::array<ui::ChoiceButton, 3> &buttons) override;

    // Opens a modal dialog as a dialog procedure would, notes it as `name`
    // (and the panel before it, as "before <name>") and closes it.
    void showDialog(const QString &name);
    // Answers each modal dialog named `objectName` that the code runs, as it
    // comes up, by clicking its button `button`, and notes it by its title.
    void answerDialogs(const QString &objectName, const QString &button);

    // Adds `what` with the panel's state now.
    void note(const QString &what);

    QStringList seen;
    std::vector<report::LaidOutDocument> previews;

private:
    std::function<bool()> m_panelUp;
    QTimer m_answering;
};

} // namespace testsupport
