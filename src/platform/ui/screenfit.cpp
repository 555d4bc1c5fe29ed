#include "platform/ui/screenfit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <climits>

namespace ui {

namespace {

const char *const kScrolledProperty = "qzScrolledToFit";

// The margins of the window's frame: the window manager's own once known.
QMargins frameOf(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    const QMargins told = handle ? handle->frameMargins() : QMargins();
    return told.isNull() ? kFrameAllowance : told;
}

// The screen a window shows on: where it was placed, else where its owner is,
// else the one Qt gives it.
QScreen *screenOf(const QWidget &window)
{
    if (window.testAttribute(Qt::WA_Moved)) {
        if (QScreen *placed = QGuiApplication::screenAt(window.geometry().center()))
            return placed;
    }
    if (const QWidget *owner = window.parentWidget())
        return owner->window()->screen();
    return window.screen();
}

// The screen under `point`, else the one nearest to it.
QScreen *screenNear(const QPoint &point)
{
    if (QScreen *under = QGuiApplication::screenAt(point))
        return under;
    QScreen *nearest = QGuiApplication::primaryScreen();
    int best = INT_MAX;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const QPoint inside(std::clamp(point.x(), area.left(), area.right()),
                            std::clamp(point.y(), area.top(), area.bottom()));
        const int distance = (point - inside).manhattanLength();
        if (distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    return nearest;
}

bool isButton(const QWidget *widget)
{
    return qobject_cast<const QPushButton *>(widget) || qobject_cast<const QToolButton *>(widget);
}

// A button box, or a row holding buttons and nothing else but spacing.
bool isButtonRow(QLayoutItem &item)
{
    if (qobject_cast<QDialogButtonBox *>(item.widget()))
        return true;
    const QLayout *row = item.layout();
    if (!row)
        return false;
    bool buttons = false;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem *part = row->itemAt(i);
        if (part->spacerItem())
            continue;
        if (!isButton(part->widget()))
            return false;
        buttons = true;
    }
    return buttons;
}

// Takes the row of buttons at the foot of a vertical layout out of it.
QLayoutItem *takeButtonRow(QLayout &content)
{
    auto *box = qobject_cast<QBoxLayout *>(&content);
    if (!box || box->count() < 2 || box->direction() != QBoxLayout::TopToBottom)
        return nullptr;
    const int last = box->count() - 1;
    return isButtonRow(*box->itemAt(last)) ? box->takeAt(last) : nullptr;
}

// Puts the content of the window's layout into a scroll area no larger than
// `room`, the row of buttons at its foot below the area.
void scrollContent(QWidget &window, const QSize &room)
{
    QLayout *content = window.layout();
    if (!content)
        return;
    // Moving the controls takes the focus from them; it goes back after.
    QWidget *focus = window.focusWidget();
    const QMargins margins = content->contentsMargins();
    const int spacing = std::max(content->spacing(), 0);
    QLayoutItem *foot = takeButtonRow(*content);

    auto *body = new QWidget(&window);
    body->setLayout(content); // moves the controls, keeping them in the window's tab order
    auto *area = new QScrollArea(&window);
    area->setObjectName(QStringLiteral("qzScreenFitArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setWidget(body);
    // As wide as the controls when the screen allows: no horizontal scrolling.
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    area->setMinimumWidth(std::min(body->minimumSizeHint().width() + bar, room.width()));
    // A control that takes the focus comes into view, however it took it.
    QObject::connect(qApp, &QApplication::focusChanged, area,
                     [area, content = QPointer<QWidget>(body)](QWidget *, QWidget *now) {
                         if (now && content && now->window()->isVisible() && content->isAncestorOf(now))
                             area->ensureWidgetVisible(now);
                     });

    auto *outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(area);
    if (foot) {
        auto *row = new QVBoxLayout;
        row->setContentsMargins(margins.left(), spacing, margins.right(), margins.bottom());
        row->addItem(foot);
        outer->addLayout(row);
    }
    area->show();
    outer->activate();
    window.resize(QSize(window.width() + bar, window.height()).boundedTo(room));
    if (focus && window.focusWidget() != focus)
        focus->setFocus();
    window.setProperty(kScrolledProperty, true);
}

} // namespace

QPoint placedWithin(const QRect &frame, const QRect &area)
{
    QPoint corner = frame.topLeft();
    if (frame.right() > area.right())
        corner.rx() -= frame.right() - area.right();
    if (frame.bottom() > area.bottom())
        corner.ry() -= frame.bottom() - area.bottom();
    corner.setX(std::max(corner.x(), area.left()));
    corner.setY(std::max(corner.y(), area.top()));
    return corner;
}

void fitToScreen(QWidget &window)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return;
    const QMargins frame = frameOf(window);
    const QRect area = screen->availableGeometry();
    const QSize room = area.marginsRemoved(frame).size();
    const QSize needed = window.minimumSizeHint().expandedTo(window.minimumSize());
    if (!window.property(kScrolledProperty).toBool()
        && (needed.width() > room.width() || needed.height() > room.height()))
        scrollContent(window, room);
    if (window.minimumSize().boundedTo(room) != window.minimumSize())
        window.setMinimumSize(window.minimumSize().boundedTo(room));
    window.resize(window.size().boundedTo(room));
    if (window.testAttribute(Qt::WA_Moved))
        window.move(placedWithin(QRect(window.pos(), window.size().grownBy(frame)), area));
}

void moveWithinScreen(QWidget &window, const QPoint &topLeft)
{
    const QRect area = screenNear(topLeft)->availableGeometry();
    window.move(placedWithin(QRect(topLeft, window.size().grownBy(frameOf(window))), area));
}

} // namespace ui
