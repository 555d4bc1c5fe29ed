#pragma once

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

namespace testsupport {

// A radio button that Tab passes by: another button of its choice is the
// chosen one, where Tab enters the group.
inline bool passedRadio(const QWidget *widget)
{
    const auto *radio = qobject_cast<const QRadioButton *>(widget);
    if (!radio || radio->isChecked())
        return false;
    if (const QButtonGroup *group = radio->group())
        return group->exclusive() && group->checkedButton();
    if (!radio->autoExclusive() || !radio->parentWidget())
        return false;
    const auto siblings = radio->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    for (const QRadioButton *sibling : siblings) {
        if (sibling->autoExclusive() && sibling->isChecked())
            return true;
    }
    return false;
}

// The names of the controls Tab visits in `window` once round its tab
// chain, from the control that has the focus (the one the window opens on):
// those that take the focus by Tab and are shown and enabled, and of a radio
// group its chosen button. Walks the chain without moving the focus, so that
// no field's check runs.
inline QStringList tabStops(QWidget &window)
{
    const auto isStop = [&window](QWidget *widget) {
        return widget != &window && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()
            && widget->isVisibleTo(&window) && widget->isEnabled() && !passedRadio(widget);
    };
    QWidget *start = window.focusWidget() ? window.focusWidget() : &window;
    QStringList stops;
    QWidget *widget = start;
    do {
        if (isStop(widget))
            stops << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget && widget != start);
    return stops;
}

} // namespace testsupport
