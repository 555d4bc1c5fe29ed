#include "common/formbuttonicons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace common {

namespace {

// The pictures of the buttons: drawn when a pixmap is asked for, so that the
// data module needs no window system of its own.
class PaintedIcon : public QIconEngine {
public:
    enum class Shape { Add, Change, Removed, Select, Exit, Help };
    explicit PaintedIcon(Shape shape)
        : m_shape(shape)
    {
    }

    // On a transparent ground: a new pixmap holds whatever its memory held.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return picture;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect).adjusted(1, 1, -1, -1);
        const qreal w = r.width();
        const bool off = mode == QIcon::Disabled;
        switch (m_shape) {
        case Shape::Add: {
            const QColor colour = off ? Qt::gray : QColor(0x2e, 0x8b, 0x57);
            painter->setPen(QPen(colour, w / 5, Qt::SolidLine, Qt::RoundCap));
            painter->drawLine(QPointF(r.center().x(), r.top() + w / 6), QPointF(r.center().x(), r.bottom() - w / 6));
            painter->drawLine(QPointF(r.left() + w / 6, r.center().y()), QPointF(r.right() - w / 6, r.center().y()));
            break;
        }
        case Shape::Change: {
            // A pencil writing down to the left.
            const QColor colour = off ? Qt::gray : QColor(0xd2, 0x8c, 0x1e);
            const QPointF tip(r.left() + w * 0.12, r.bottom() - w * 0.12);
            const QPointF neck(r.left() + w * 0.32, r.bottom() - w * 0.32);
            painter->setPen(QPen(colour, w / 4, Qt::SolidLine, Qt::FlatCap));
            painter->drawLine(neck, QPointF(r.right() - w * 0.1, r.top() + w * 0.1));
            painter->setPen(QPen(colour.darker(160), w / 10, Qt::SolidLine, Qt::RoundCap));
            painter->drawLine(tip, neck);
            break;
        }
        case Shape::Removed: {
            const QColor colour = off ? Qt::gray : QColor(0xc0, 0x20, 0x20);
            painter->setPen(QPen(colour, w / 6, Qt::SolidLine, Qt::RoundCap));
            const QRectF x = r.adjusted(w / 5, w / 5, -w / 5, -w / 5);
            painter->drawLine(x.topLeft(), x.bottomRight());
            painter->drawLine(x.topRight(), x.bottomLeft());
            break;
        }
        case Shape::Select: {
            const QColor colour = off ? Qt::gray : QColor(0x2e, 0x8b, 0x57);
            painter->setPen(QPen(colour, w / 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF tick[] = {QPointF(r.left() + w * 0.2, r.top() + w * 0.55),
                                    QPointF(r.left() + w * 0.42, r.top() + w * 0.75),
                                    QPointF(r.left() + w * 0.8, r.top() + w * 0.28)};
            painter->drawPolyline(tick, 3);
            break;
        }
        case Shape::Exit: {
            const QColor colour = off ? Qt::gray : QColor(0x8b, 0x45, 0x13);
            painter->setPen(QPen(colour, w / 10));
            painter->drawRect(r.adjusted(w * 0.1, w * 0.1, -w * 0.45, -w * 0.1));
            painter->setPen(QPen(colour, w / 8, Qt::SolidLine, Qt::RoundCap));
            const qreal y = r.center().y();
            painter->drawLine(QPointF(r.left() + w * 0.35, y), QPointF(r.right() - w * 0.05, y));
            painter->drawLine(QPointF(r.right() - w * 0.05, y), QPointF(r.right() - w * 0.25, y - w * 0.18));
            painter->drawLine(QPointF(r.right() - w * 0.05, y), QPointF(r.right() - w * 0.25, y + w * 0.18));
            break;
        }
        case Shape::Help: {
            const QColor colour = off ? Qt::gray : QColor(0x1e, 0x5a, 0xb4);
            painter->setPen(Qt::NoPen);
            painter->setBrush(colour);
            painter->drawEllipse(r);
            QFont font = painter->font();
            font.setBold(true);
            font.setPixelSize(std::max(1, int(w * 0.7)));
            painter->setFont(font);
            painter->setPen(Qt::white);
            painter->drawText(r, Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
        }
        painter->restore();
    }

    QIconEngine *clone() const override { return new PaintedIcon(m_shape); }

private:
    Shape m_shape;
};

} // namespace

QList<QIcon> formButtonIcons()
{
    QList<QIcon> icons(20);
    icons[int(FormPicture::Add)] = QIcon(new PaintedIcon(PaintedIcon::Shape::Add));
    icons[int(FormPicture::Change)] = QIcon(new PaintedIcon(PaintedIcon::Shape::Change));
    icons[int(FormPicture::Removed)] = QIcon(new PaintedIcon(PaintedIcon::Shape::Removed));
    icons[int(FormPicture::Select)] = QIcon(new PaintedIcon(PaintedIcon::Shape::Select));
    icons[int(FormPicture::Exit)] = QIcon(new PaintedIcon(PaintedIcon::Shape::Exit));
    icons[int(FormPicture::Help)] = QIcon(new PaintedIcon(PaintedIcon::Shape::Help));
    return icons;
}

QIcon formPicture(const QList<QIcon> &images, FormPicture picture)
{
    return images.value(int(picture));
}

} // namespace common
