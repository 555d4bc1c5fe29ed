#include "platform/ui/formbehaviour.h"

#include "platform/ui/messageservice.h"
#include "platform/ui/screenfit.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace ui {

namespace {

const char *const kExemptProperty = "qzExemptFromLeaveChecks";
const char *const kEnterAsTabName = "qzEnterAsTab";
const char *const kLeaveCheckName = "qzLeaveCheck";
const char *const kKeepEnterProperty = "qzKeepEnter";
const char *const kFocusColourName = "qzFocusColour";

// The focus widgets of one-line fields. The line edit inside a combo box or a
// spin box passes its focus to its owner and is not one of them.
bool isOneLineField(QWidget *widget)
{
    if (qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget))
        return true;
    return qobject_cast<QLineEdit *>(widget) && !widget->focusProxy();
}

// Return or Enter (of the keypad too) without other modifiers.
bool isPlainEnter(const QKeyEvent &key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isMemo(QWidget *widget)
{
    return qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QTextEdit *>(widget);
}

class EnterAsTab : public QObject {
public:
    explicit EnterAsTab(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QLatin1String(kEnterAsTabName));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!isPlainEnter(*key) || watched->property(kKeepEnterProperty).toBool())
            return false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &tab);
        return true;
    }
};

// Lets the shortcut of an enabled action of the field's window through, by
// refusing the field the key (a ShortcutOverride it does not accept).
class ActionKeysToWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        const QList<QAction *> actions = static_cast<QWidget *>(watched)->window()->findChildren<QAction *>();
        return std::any_of(actions.begin(), actions.end(), [&](const QAction *action) {
            return action->isEnabled() && action->shortcuts().contains(pressed);
        });
    }
};

// Keeps each field's own palette while it shows the focus colour.
class FocusColour : public QObject {
public:
    explicit FocusColour(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QLatin1String(kFocusColourName));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        if (event->type() == QEvent::FocusIn && !m_own.contains(widget)) {
            m_own.insert(widget, {widget->palette(), widget->autoFillBackground()});
            connect(widget, &QObject::destroyed, this, [this, widget] { m_own.remove(widget); });
            QPalette palette = widget->palette();
            const QColor colour(252, 250, 221);
            palette.setColor(QPalette::Base, colour);
            palette.setColor(QPalette::Window, colour);
            widget->setPalette(palette);
            widget->setAutoFillBackground(true);
        } else if (event->type() == QEvent::FocusOut && m_own.contains(widget)) {
            disconnect(widget, &QObject::destroyed, this, nullptr);
            const Own own = m_own.take(widget);
            widget->setPalette(own.palette);
            widget->setAutoFillBackground(own.autoFill);
        }
        return false;
    }

private:
    struct Own {
        QPalette palette;
        bool autoFill = false;
    };
    QHash<QWidget *, Own> m_own;
};

class LeaveCheckFilter;

// Shared by every leave check of the program: one check at a time, a refusal
// drops the checks queued before it, and the checks queued but not yet run.
struct LeaveCheckState {
    bool running = false;
    quint64 refusals = 0;
    QPointer<QWidget> focusAfterRefusal; // set by the running check
    QList<QPointer<LeaveCheckFilter>> due;
};

LeaveCheckState &leaveCheckState()
{
    static LeaveCheckState state;
    return state;
}

void watchInputForDueChecks();

class LeaveCheckFilter : public QObject {
public:
    LeaveCheckFilter(QWidget *field, LeaveCheck check)
        : QObject(field),
          m_field(field),
          m_check(std::move(check))
    {
        setObjectName(QLatin1String(kLeaveCheckName));
    }
    ~LeaveCheckFilter() override { leaveCheckState().due.removeAll(this); }

    void setCheck(LeaveCheck check) { m_check = std::move(check); }
    QWidget *field() const { return m_field; }
    void addPick(QWidget *pick) { m_picks.append(pick); }
    bool isPick(const QWidget *widget) const
    {
        return std::any_of(m_picks.cbegin(), m_picks.cend(),
                           [widget](const QPointer<QWidget> &pick) { return pick && pick == widget; });
    }

    // Runs the queued check now, if it is still due.
    void runDue()
    {
        if (!m_queued)
            return;
        m_queued = false;
        leaveCheckState().due.removeAll(this);
        const LeaveCheckState &state = leaveCheckState();
        if (state.running || state.refusals != m_refusalsWhenQueued || !m_field->window()->isVisible())
            return;
        check();
    }

    // A pick of the field is pressed while its check is due: the check waits
    // until the focus leaves `host`, the control that holds it now.
    void letPickRun(QWidget *host)
    {
        m_queued = false;
        leaveCheckState().due.removeAll(this);
        waitFor(host);
    }

    // Runs the check; on a refusal shows it and returns the focus to the field.
    bool check()
    {
        LeaveCheckState &state = leaveCheckState();
        if (!m_check)
            return true;
        struct Running {
            LeaveCheckState &state;
            explicit Running(LeaveCheckState &s)
                : state(s)
            {
                state.running = true;
            }
            ~Running() { state.running = false; }
        } running(state);
        state.focusAfterRefusal = nullptr;
        const QString refusal = m_check();
        if (refusal.isEmpty())
            return true;
        ++state.refusals;
        const QPointer<QWidget> field = state.focusAfterRefusal ? state.focusAfterRefusal : QPointer<QWidget>(m_field);
        messages().error(refusal);
        if (field && field->window()->isVisible())
            field->setFocus(Qt::OtherFocusReason);
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_field && event->type() == QEvent::FocusIn) {
            waitFor(nullptr); // back in the field: its check runs when it is left again
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (watched == m_field)
                focusLost(reason);
            else if (watched == m_waitingFor)
                hostLeft(reason);
        }
        return false;
    }

private:
    // The control taking the focus from the field or from the control a pick
    // of it left the focus on, when the check is to run: none for another
    // window, a popup or while a check runs.
    QWidget *nextControl(Qt::FocusReason reason) const
    {
        if (leaveCheckState().running || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return nullptr;
        // During FocusOut the application already names the control taking the focus.
        QWidget *to = QApplication::focusWidget();
        return to && to->window() == m_field->window() ? to : nullptr;
    }

    void focusLost(Qt::FocusReason reason)
    {
        if (m_queued || !m_check)
            return;
        QWidget *to = nextControl(reason);
        if (!to || to == m_field || to->property(kExemptProperty).toBool())
            return;
        if (isPick(to))
            waitFor(to);
        else
            queue();
    }

    void hostLeft(Qt::FocusReason reason)
    {
        QWidget *to = nextControl(reason);
        if (!to)
            return; // the pick's own window or a check took the focus: go on waiting
        waitFor(nullptr);
        if (to == m_field || to->property(kExemptProperty).toBool() || m_queued || !m_check)
            return;
        if (isPick(to))
            waitFor(to);
        else
            queue();
    }

    void waitFor(QWidget *host)
    {
        if (m_waitingFor && m_waitingFor != m_field)
            m_waitingFor->removeEventFilter(this);
        m_waitingFor = host;
        if (host && host != m_field)
            host->installEventFilter(this);
    }

    void queue()
    {
        LeaveCheckState &state = leaveCheckState();
        m_queued = true;
        m_refusalsWhenQueued = state.refusals;
        state.due.append(this);
        watchInputForDueChecks();
        QMetaObject::invokeMethod(this, &LeaveCheckFilter::runDue, Qt::QueuedConnection);
    }

    QWidget *m_field;
    LeaveCheck m_check;
    QList<QPointer<QWidget>> m_picks;
    QPointer<QWidget> m_waitingFor; // the control a pick left the focus on
    bool m_queued = false;
    quint64 m_refusalsWhenQueued = 0;
};

// Input that would act in a window while a check of one of its fields is
// still queued: the press or release of a mouse button, a key press, a
// shortcut. The focus change of a click happens before the click reaches the
// button, so the check of the field it left is due by then.
bool actsInWindow(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Shortcut:
        return true;
    case QEvent::KeyPress:
        return static_cast<const QKeyEvent *>(event)->key() != Qt::Key_Escape;
    default:
        return false;
    }
}

// Runs the due checks of a window before input reaches it, and drops the
// input when one of them refuses.
class DueCheckGate : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        LeaveCheckState &state = leaveCheckState();
        if (state.due.isEmpty() || state.running || !watched->isWidgetType() || !actsInWindow(event))
            return false;
        auto *target = static_cast<QWidget *>(watched);
        if (target->property(kExemptProperty).toBool())
            return false;
        const quint64 refusals = state.refusals;
        const QList<QPointer<LeaveCheckFilter>> due = state.due;
        for (const QPointer<LeaveCheckFilter> &filter : due) {
            if (!filter || filter->field()->window() != target->window())
                continue;
            if (filter->isPick(target))
                filter->letPickRun(QApplication::focusWidget());
            else
                filter->runDue();
        }
        return state.refusals != refusals;
    }
};

void watchInputForDueChecks()
{
    static QPointer<DueCheckGate> gate;
    if (!gate) {
        gate = new DueCheckGate(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(gate);
    }
}

// The windows a user works in, as against popups, tool tips and the like.
bool isWorkWindow(const QWidget &widget)
{
    const Qt::WindowType type = widget.windowType();
    return widget.isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
}

// The buttons among which `button` makes an exclusive choice (its button
// group's, else the auto-exclusive radio buttons beside it) that can take
// it now, in the order of the tab chain; empty when it makes none.
QList<QAbstractButton *> choiceOf(QRadioButton *button)
{
    QButtonGroup *group = button->group();
    if (group ? !group->exclusive() : !button->autoExclusive())
        return {};
    const auto member = [button, group](QWidget *widget) {
        auto *other = qobject_cast<QAbstractButton *>(widget);
        if (!other || !other->isCheckable() || !other->isVisible() || !other->isEnabled())
            return false;
        return group ? other->group() == group
                     : qobject_cast<QRadioButton *>(other) && other->autoExclusive()
                && other->parentWidget() == button->parentWidget();
    };
    QList<QAbstractButton *> members{button};
    for (QWidget *widget = button->nextInFocusChain(); widget && widget != button;
         widget = widget->nextInFocusChain()) {
        if (member(widget))
            members.append(static_cast<QAbstractButton *>(widget));
    }
    return members;
}

// The arrow keys move the choice of a radio group to the next or the
// previous button of its tab chain order, round from the last to the first,
// whichever way the buttons are laid out.
bool moveChoice(QRadioButton *button, int key)
{
    const QList<QAbstractButton *> members = choiceOf(button);
    if (members.size() < 2)
        return false;
    const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
    QAbstractButton *next = members.at(forward ? 1 : members.size() - 1);
    if (!next->isChecked())
        next->click();
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Tab into a radio group, or a window opening on it, lands on its chosen
// button.
void focusChosen(QRadioButton *button, Qt::FocusReason reason)
{
    if (button->isChecked())
        return;
    const QList<QAbstractButton *> members = choiceOf(button);
    const auto chosen =
        std::find_if(members.cbegin(), members.cend(), [](const QAbstractButton *b) { return b->isChecked(); });
    if (chosen != members.cend())
        (*chosen)->setFocus(reason);
}

bool isArrow(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

// Memos hand Tab to the focus chain; Return and Enter click the focused
// button; the arrow keys move a radio group's choice and Tab enters it at
// its chosen button; windows fit their screen as they show.
class DesktopWays : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            auto *radio = qobject_cast<QRadioButton *>(watched);
            if (radio
                && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                    || reason == Qt::ActiveWindowFocusReason))
                focusChosen(radio, reason);
            return false;
        }
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && isWorkWindow(*widget))
                fitToScreen(*widget);
            return false;
        }
        if (event->type() == QEvent::Polish) {
            if (auto *memo = qobject_cast<QPlainTextEdit *>(watched))
                memo->setTabChangesFocus(true);
            else if (auto *text = qobject_cast<QTextEdit *>(watched))
                text->setTabChangesFocus(true);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (auto *radio = qobject_cast<QRadioButton *>(watched);
            radio && isArrow(key->key()) && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            return moveChoice(radio, key->key());
        if (!isPlainEnter(*key))
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !(qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)))
            return false;
        button->click();
        return true;
    }
};

// The style of the desktop with a focus frame on buttons that the eye finds:
// two pixels of the highlight colour just inside the button's edge. Radio
// buttons and check boxes get it too, also before a key has moved the focus
// (a window opening on its fund choice shows where the focus is).
class VisibleFocusStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton || element == CE_RadioButton || element == CE_CheckBox)
            drawFocusFrame(option, painter);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ToolButton)
            drawFocusFrame(option, painter);
    }

private:
    static void drawFocusFrame(const QStyleOption *option, QPainter *painter)
    {
        if (!(option->state & State_HasFocus))
            return;
        painter->save();
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), kFocusFrameWidth));
        painter->setBrush(Qt::NoBrush);
        const int inset = kFocusFrameWidth / 2 + 1;
        painter->drawRect(QRectF(option->rect).adjusted(inset, inset, -inset, -inset));
        painter->restore();
    }

    static constexpr int kFocusFrameWidth = 2;
};

} // namespace

void installEnterAsTab(QWidget *window, MemoEnter memos)
{
    auto *filter = dynamic_cast<EnterAsTab *>(
        window->findChild<QObject *>(QLatin1String(kEnterAsTabName), Qt::FindDirectChildrenOnly));
    if (!filter)
        filter = new EnterAsTab(window);
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (isOneLineField(widget) || (memos == MemoEnter::MovesOn && isMemo(widget)))
            widget->installEventFilter(filter);
    }
}

void keepEnter(QWidget *field)
{
    field->setProperty(kKeepEnterProperty, true);
}

void leaveActionKeysToWindow(QWidget *field)
{
    field->installEventFilter(new ActionKeysToWindow(field));
}

void installFocusColour(QWidget *window)
{
    auto *filter = dynamic_cast<FocusColour *>(
        window->findChild<QObject *>(QLatin1String(kFocusColourName), Qt::FindDirectChildrenOnly));
    if (!filter)
        filter = new FocusColour(window);
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (isOneLineField(widget) || isMemo(widget) || qobject_cast<QCheckBox *>(widget))
            widget->installEventFilter(filter);
    }
}

void focusAfterRefusal(QWidget *control)
{
    leaveCheckState().focusAfterRefusal = control;
}

namespace {

LeaveCheckFilter *leaveCheckOf(QWidget *field)
{
    return dynamic_cast<LeaveCheckFilter *>(
        field->findChild<QObject *>(QLatin1String(kLeaveCheckName), Qt::FindDirectChildrenOnly));
}

} // namespace

void setLeaveCheck(QWidget *field, LeaveCheck check)
{
    LeaveCheckFilter *filter = leaveCheckOf(field);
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

void exemptFromLeaveCheck(QWidget *field, QWidget *pick)
{
    if (LeaveCheckFilter *filter = leaveCheckOf(field))
        filter->addPick(pick);
}

void exemptFromLeaveChecks(QWidget *control)
{
    control->setProperty(kExemptProperty, true);
}

void installDesktopBehaviour(QApplication &application)
{
    application.installEventFilter(new DesktopWays(&application));
    QApplication::setStyle(new VisibleFocusStyle);
}

bool runLeaveChecks(QWidget *window)
{
    QWidget *widget = window;
    do {
        LeaveCheckFilter *filter = leaveCheckOf(widget);
        if (filter && !filter->check())
            return false;
        widget = widget->nextInFocusChain();
    } while (widget && widget != window);
    return true;
}

} // namespace ui
