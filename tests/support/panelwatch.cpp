/*
 * Records what the code under test shows together with the state of a watched panel at that
 * moment. Messages and previews arrive through replaced handlers, dialogs through a timer, and
 * each passes through note(), which asks the panel's state and adds a line to `seen`.
 */
#include "support/panelwatch.h"

#include "platform/ui/reportpreview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

#include <utility>

namespace testsupport {

PanelWatch::PanelWatch(std::function<bool()> panelUp)
    : m_panelUp(std::move(panelUp))
{
    ui::setReportPreviewShower([this](const report::LaidOutDocument &document) {
        note(QStringLiteral("preview: ") + document.title);
        previews.push_back(document);
    });
}

PanelWatch::~PanelWatch()
{
    // The installed function captures this object, so it must not outlive it.
    ui::setReportPreviewShower({});
}

void PanelWatch::error(const QString &text, const QString &caption)
{
    note(QStringLiteral("error: ") + text);
    RecordingMessages::error(text, caption);
}

void PanelWatch::message(const QString &text, const QString &caption)
{
    note(QStringLiteral("message: ") + text);
    RecordingMessages::message(text, caption);
}

bool PanelWatch::question(const QString &text, const QString &caption)
{
    note(QStringLiteral("question: ") + text);
    return RecordingMessages::question(text, caption);
}

int PanelWatch::choose(const QString &text, const QString &caption, ui::MessageIcon icon,
                       const std::array<ui::ChoiceButton, 3> &buttons)
{
    note(QStringLiteral("choose: ") + text);
    return RecordingMessages::choose(text, caption, icon, buttons);
}

void PanelWatch::showDialog(const QString &name)
{
    note(QStringLiteral("before ") + name);
    QDialog dialog(QApplication::activeWindow());
    // open() returns at once, unlike exec(), so the panel's state can be noted while the dialog is
    // still up.
    dialog.open();
    note(name);
    dialog.close();
}

// The code runs the dialog with exec(): a timer that finds it on top answers
// it from inside that loop.
void PanelWatch::answerDialogs(const QString &objectName, const QString &button)
{
    m_answering.setInterval(5);
    QObject::connect(&m_answering, &QTimer::timeout, [this, objectName, button] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != objectName)
            return;
        // Noted before the click, which may close the dialog and change the panel's state.
        note(modal->windowTitle());
        if (auto *answer = modal->findChild<QAbstractButton *>(button))
            answer->click();
        else
            modal->close();
    });
    m_answering.start();
}

void PanelWatch::note(const QString &what)
{
    seen << what + (m_panelUp() ? QStringLiteral(" / panel up") : QStringLiteral(" / panel hidden"));
}

} // namespace testsupport
