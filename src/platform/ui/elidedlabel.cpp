/*
 * Draws a label's text cut to the width at hand. Painting and the tool tip both rely on
 * shownText(), so the tip gives the whole text when the drawn one differs.
 */
#include "platform/ui/elidedlabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace ui {

ElidedLabel::ElidedLabel(QWidget *parent)
    : QLabel(parent)
{
}

QString ElidedLabel::shownText() const
{
    // An unset indent is -1 and counts as 0: a contents width of 100 with margin 2 leaves 96.
    const int width = contentsRect().width() - 2 * margin() - std::max(indent(), 0);
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(width, 0));
}

QSize ElidedLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    // Room for a letter and "…" inside the frame.
    size.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("W…")) + 2 * frameWidth() + 2 * margin());
    return size;
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    // Skips QLabel's own painting, which would draw the uncut text as well; the frame is still
    // drawn.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect().adjusted(margin() + std::max(indent(), 0), margin(), -margin(), -margin());
    style()->drawItemText(&painter, inside, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

bool ElidedLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && shownText() != text()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

} // namespace ui
