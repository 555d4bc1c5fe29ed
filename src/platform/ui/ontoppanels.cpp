#include "platform/ui/ontoppanels.h"

#include "platform/ui/messageservice.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace ui {

namespace {

std::vector<QPointer<QWidget>> &panels()
{
    static std::vector<QPointer<QWidget>> added;
    return added;
}

// Sees every window of the program shown and hides the panels before a modal
// one appears: its show event comes before the window system shows it.
class ModalWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            const auto *window = static_cast<QWidget *>(watched);
            if (window->isWindow() && window->isModal())
                hideOnTopPanels();
        }
        return false;
    }
};

// One watch on the running application; it goes with it.
void watchModalWindows()
{
    static QPointer<ModalWatch> watch;
    if (watch || !QCoreApplication::instance())
        return;
    watch = new ModalWatch(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}

} // namespace

void addOnTopPanel(QWidget *panel)
{
    watchModalWindows();
    setBeforeEachMessage(&hideOnTopPanels);
    std::vector<QPointer<QWidget>> &added = panels();
    std::erase_if(added, [](const QPointer<QWidget> &p) { return p.isNull(); });
    added.emplace_back(panel);
}

void hideOnTopPanels()
{
    for (const QPointer<QWidget> &panel : panels()) {
        if (panel && panel->isVisible())
            panel->hide();
    }
}

} // namespace ui
