#include "platform/ui/ellipsisedit.h"

#include <QToolButton>

namespace ui {

EllipsisEdit::EllipsisEdit(QWidget *parent)
    : QLineEdit(parent),
      m_button(new QToolButton(this))
{
    m_button->setObjectName(QStringLiteral("ellipsis"));
    m_button->setText(QStringLiteral("…"));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    connect(m_button, &QToolButton::clicked, this, &EllipsisEdit::ellipsisClicked);
    // The button's place, known before the first resize to whoever measures
    // the room for the text.
    setTextMargins(0, 0, sizeHint().height(), 0);
}

QAbstractButton *EllipsisEdit::button() const
{
    return m_button;
}

void EllipsisEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    const int side = height();
    m_button->setGeometry(width() - side, 0, side, side);
    setTextMargins(0, 0, side, 0);
}

} // namespace ui
