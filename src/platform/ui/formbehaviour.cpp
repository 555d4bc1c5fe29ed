#include "platform/ui/formbehaviour.h"

#include "platform/ui/messageservice.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace ui {

namespace {

const char *const kExemptProperty = "qzExemptFromLeaveChecks";
const char *const kEnterAsTabName = "qzEnterAsTab";
const char *const kLeaveCheckName = "qzLeaveCheck";

// The focus widgets of one-line fields. The line edit inside a combo box or a
// spin box passes its focus to its owner and is not one of them.
bool isOneLineField(QWidget *widget)
{
    if (qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget))
        return true;
    return qobject_cast<QLineEdit *>(widget) && !widget->focusProxy();
}

class EnterAsTab : public QObject {
public:
    explicit EnterAsTab(QObject *parent) : QObject(parent) { setObjectName(QLatin1String(kEnterAsTabName)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &tab);
        return true;
    }
};

// Shared by every leave check of the program: one check at a time, and a
// refusal drops the checks queued before it.
struct LeaveCheckState {
    bool running = false;
    quint64 refusals = 0;
};

LeaveCheckState &leaveCheckState()
{
    static LeaveCheckState state;
    return state;
}

class LeaveCheckFilter : public QObject {
public:
    LeaveCheckFilter(QWidget *field, LeaveCheck check) : QObject(field), m_field(field), m_check(std::move(check))
    {
        setObjectName(QLatin1String(kLeaveCheckName));
    }

    void setCheck(LeaveCheck check) { m_check = std::move(check); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            focusLost(static_cast<QFocusEvent *>(event)->reason());
        return false;
    }

private:
    void focusLost(Qt::FocusReason reason)
    {
        if (leaveCheckState().running || m_queued || !m_check)
            return;
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return;
        // During FocusOut the application already names the control taking the focus.
        QWidget *to = QApplication::focusWidget();
        if (!to || to == m_field || to->window() != m_field->window() || to->property(kExemptProperty).toBool())
            return;
        m_queued = true;
        const quint64 refusals = leaveCheckState().refusals;
        QMetaObject::invokeMethod(this, [this, refusals] { run(refusals); }, Qt::QueuedConnection);
    }

    void run(quint64 refusalsWhenQueued)
    {
        m_queued = false;
        LeaveCheckState &state = leaveCheckState();
        if (state.running || state.refusals != refusalsWhenQueued || !m_check || !m_field->window()->isVisible())
            return;
        struct Running {
            LeaveCheckState &state;
            explicit Running(LeaveCheckState &s) : state(s) { state.running = true; }
            ~Running() { state.running = false; }
        } running(state);
        const QString refusal = m_check();
        if (refusal.isEmpty())
            return;
        ++state.refusals;
        const QPointer<QWidget> field = m_field;
        messages().error(refusal);
        if (field && field->window()->isVisible())
            field->setFocus(Qt::OtherFocusReason);
    }

    QWidget *m_field;
    LeaveCheck m_check;
    bool m_queued = false;
};

} // namespace

void installEnterAsTab(QWidget *window)
{
    auto *filter = dynamic_cast<EnterAsTab *>(
        window->findChild<QObject *>(QLatin1String(kEnterAsTabName), Qt::FindDirectChildrenOnly));
    if (!filter)
        filter = new EnterAsTab(window);
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (isOneLineField(widget))
            widget->installEventFilter(filter);
    }
}

void setLeaveCheck(QWidget *field, LeaveCheck check)
{
    auto *filter = dynamic_cast<LeaveCheckFilter *>(
        field->findChild<QObject *>(QLatin1String(kLeaveCheckName), Qt::FindDirectChildrenOnly));
    if (!check) {
        delete filter;
        return;
    }
    if (filter) {
        filter->setCheck(std::move(check));
        return;
    }
    field->installEventFilter(new LeaveCheckFilter(field, std::move(check)));
}

void exemptFromLeaveChecks(QWidget *control)
{
    control->setProperty(kExemptProperty, true);
}

} // namespace ui
