/*
 * Draws the pictures of the form buttons with QPainter instead of loading them from image files.
 * formButtonIcons builds a list in the order of FormPicture, each icon holding an engine that
 * knows just its shape, and formPicture looks one up by that same order. When Qt asks for a
 * pixmap, the engine clears a new one and runs paint on it, so direct painting and pixmaps share
 * one drawing. Coordinates are mostly shares of the width, which lets a picture scale but assumes
 * a roughly square area.
 */
#include "common/formbuttonicons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace common {

namespace {

// The point of the ellipse in `ring` at `degrees`, counted as QPainter::drawArc
// counts them: from three o'clock, anticlockwise.
QPointF arcPoint(const QRectF &ring, qreal degrees)
{
    // The sine is subtracted because y grows downwards on the screen. In a ring of 10 by 10 at the
    // origin, 90 degrees gives (5, 0), the top, and 0 degrees gives (10, 5), the right edge.
    const qreal radians = qDegreesToRadians(degrees);
    return {ring.center().x() + ring.width() / 2 * std::cos(radians),
            ring.center().y() - ring.height() / 2 * std::sin(radians)};
}

// The pictures of the buttons: drawn when a pixmap is asked for, so that the
// data module needs no window system of its own.
class PaintedIcon : public QIconEngine {
public:
    explicit PaintedIcon(FormPicture shape)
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

    // The icon state is ignored, so on and off look alike. Of the modes, just Disabled changes the
    // colours; Active and Selected are drawn as Normal.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // Paired with the restore after the switch, which gives the caller back its pen, brush,
        // font and render hints. A case must therefore leave by break, not by return.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Keeps a margin of one pixel on each side. A 16 by 16 area gives r from 1 to 15 and w =
        // 14, the numbers used in the examples below.
        const QRectF r = QRectF(rect).adjusted(1, 1, -1, -1);
        const qreal w = r.width();
        const bool off = mode == QIcon::Disabled;
        switch (m_shape) {
        case FormPicture::Add: {
            const QColor colour = off ? Qt::gray : QColor(0x2e, 0x8b, 0x57);
            // The pen is 2.8 pixels wide at w = 14. Its round caps reach w/10 past the line ends,
            // less than the w/6 inset, so the plus stays inside r.
            painter->setPen(QPen(colour, w / 5, Qt::SolidLine, Qt::RoundCap));
            painter->drawLine(QPointF(r.center().x(), r.top() + w / 6), QPointF(r.center().x(), r.bottom() - w / 6));
            painter->drawLine(QPointF(r.left() + w / 6, r.center().y()), QPointF(r.right() - w / 6, r.center().y()));
            break;
        }
        case FormPicture::Change: {
            // A pencil writing down to the left.
            const QColor colour = off ? Qt::gray : QColor(0xd2, 0x8c, 0x1e);
            // Tip, neck and far end lie on one diagonal of a square area: 0.12, 0.32 and 0.9 of
            // the width from the left, and as far up from the bottom.
            const QPointF tip(r.left() + w * 0.12, r.bottom() - w * 0.12);
            const QPointF neck(r.left() + w * 0.32, r.bottom() - w * 0.32);
            // The flat cap ends the thick body exactly at the neck; a round or square one would
            // run on over the thin point.
            painter->setPen(QPen(colour, w / 4, Qt::SolidLine, Qt::FlatCap));
            painter->drawLine(neck, QPointF(r.right() - w * 0.1, r.top() + w * 0.1));
            painter->setPen(QPen(colour.darker(160), w / 10, Qt::SolidLine, Qt::RoundCap));
            painter->drawLine(tip, neck);
            break;
        }
        case FormPicture::Removed: {
            const QColor colour = off ? Qt::gray : QColor(0xc0, 0x20, 0x20);
            painter->setPen(QPen(colour, w / 6, Qt::SolidLine, Qt::RoundCap));
            // The two diagonals of this inset square make the cross. The inset of w/5 is more than
            // the w/12 that the round caps add.
            const QRectF x = r.adjusted(w / 5, w / 5, -w / 5, -w / 5);
            painter->drawLine(x.topLeft(), x.bottomRight());
            painter->drawLine(x.topRight(), x.bottomLeft());
            break;
        }
        case FormPicture::Select: {
            const QColor colour = off ? Qt::gray : QColor(0x2e, 0x8b, 0x57);
            painter->setPen(QPen(colour, w / 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // Start, knee and end of the tick. At w = 14 they fall on about (3.8, 8.7), (6.9,
            // 11.5) and (12.2, 4.9).
            const QPointF tick[] = {QPointF(r.left() + w * 0.2, r.top() + w * 0.55),
                                    QPointF(r.left() + w * 0.42, r.top() + w * 0.75),
                                    QPointF(r.left() + w * 0.8, r.top() + w * 0.28)};
            painter->drawPolyline(tick, 3);
            break;
        }
        case FormPicture::Exit: {
            const QColor colour = off ? Qt::gray : QColor(0x8b, 0x45, 0x13);
            painter->setPen(QPen(colour, w / 10));
            // The door takes the left part, from 0.1 to 0.55 of the width. The arrow starts inside
            // it at 0.35 and ends outside at 0.95, with barbs going back by 0.2.
            painter->drawRect(r.adjusted(w * 0.1, w * 0.1, -w * 0.45, -w * 0.1));
            painter->setPen(QPen(colour, w / 8, Qt::SolidLine, Qt::RoundCap));
            const qreal y = r.center().y();
            painter->drawLine(QPointF(r.left() + w * 0.35, y), QPointF(r.right() - w * 0.05, y));
            painter->drawLine(QPointF(r.right() - w * 0.05, y), QPointF(r.right() - w * 0.25, y - w * 0.18));
            painter->drawLine(QPointF(r.right() - w * 0.05, y), QPointF(r.right() - w * 0.25, y + w * 0.18));
            break;
        }
        case FormPicture::Help: {
            const QColor colour = off ? Qt::gray : QColor(0x1e, 0x5a, 0xb4);
            painter->setPen(Qt::NoPen);
            painter->setBrush(colour);
            painter->drawEllipse(r);
            QFont font = painter->font();
            font.setBold(true);
            // QFont wants a pixel size above zero, and a tiny area would round down to it: w = 1
            // gives int(0.7) = 0, raised to 1. At w = 14 the size is 9.
            font.setPixelSize(std::max(1, int(w * 0.7)));
            painter->setFont(font);
            painter->setPen(Qt::white);
            painter->drawText(r, Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
        case FormPicture::Load: {
            // Two arrows turning round: the rows read again.
            const QColor colour = off ? Qt::gray : QColor(0x1e, 0x5a, 0xb4);
            painter->setPen(QPen(colour, w / 9, Qt::SolidLine, Qt::RoundCap));
            const QRectF ring = r.adjusted(w * 0.18, w * 0.18, -w * 0.18, -w * 0.18);
            // drawArc counts in sixteenths of a degree, hence the factor 16. The arcs run from 30
            // to 180 and from 210 to 360 degrees, which leaves two gaps of 30 degrees.
            painter->drawArc(ring, 30 * 16, 150 * 16);
            painter->drawArc(ring, 210 * 16, 150 * 16);
            const QPointF ends[] = {arcPoint(ring, 30), arcPoint(ring, 210)};
            for (const QPointF end : ends) {
                // The end at 30 degrees lies above the centre and gets strokes to the left and
                // down. The one at 210 degrees lies below it, and the changed sign gives strokes
                // to the right and up, the same head turned by half a circle.
                const qreal turn = end.y() < ring.center().y() ? 1 : -1;
                painter->drawLine(end, end + QPointF(-w * 0.16 * turn, 0));
                painter->drawLine(end, end + QPointF(0, w * 0.16 * turn));
            }
            break;
        }
        case FormPicture::Print: {
            const QColor colour = off ? Qt::gray : QColor(0x44, 0x44, 0x44);
            painter->setPen(QPen(colour, w / 14));
            painter->setBrush(off ? QColor(Qt::lightGray) : QColor(0xb0, 0xb8, 0xc0));
            // The order of the three rectangles matters. The body spans 0.38 to 0.72 of the width
            // in height, the upper sheet ends on its top edge, and the lower sheet, starting at
            // 0.58, must come last to cover part of the body.
            painter->drawRect(QRectF(r.left() + w * 0.08, r.top() + w * 0.38, w * 0.84, w * 0.34));
            painter->setBrush(Qt::white);
            painter->drawRect(QRectF(r.left() + w * 0.26, r.top() + w * 0.1, w * 0.48, w * 0.28));
            painter->drawRect(QRectF(r.left() + w * 0.26, r.top() + w * 0.58, w * 0.48, w * 0.32));
            break;
        }
        case FormPicture::Check: {
            // A magnifying glass.
            const QColor colour = off ? Qt::gray : QColor(0x6a, 0x3d, 0x9a);
            painter->setPen(QPen(colour, w / 9, Qt::SolidLine, Qt::RoundCap));
            painter->drawEllipse(QRectF(r.left() + w * 0.1, r.top() + w * 0.1, w * 0.5, w * 0.5));
            // The lens has its centre at 0.35 and a radius of 0.25, so its rim crosses the
            // diagonal near 0.53. The handle starts at 0.55, within the thickness of the rim, and
            // leaves no gap.
            painter->drawLine(QPointF(r.left() + w * 0.55, r.top() + w * 0.55),
                              QPointF(r.right() - w * 0.1, r.bottom() - w * 0.1));
            break;
        }
        case FormPicture::Import:
        case FormPicture::Export: {
            // An arrow into a tray or out of it.
            const QColor colour = off ? Qt::gray : QColor(0x2e, 0x6b, 0x8b);
            painter->setPen(QPen(colour, w / 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // A polyline is not closed, so the tray stays open at the top, where the arrow passes.
            const QPointF tray[] = {QPointF(r.left() + w * 0.1, r.top() + w * 0.62),
                                    QPointF(r.left() + w * 0.1, r.bottom() - w * 0.1),
                                    QPointF(r.right() - w * 0.1, r.bottom() - w * 0.1),
                                    QPointF(r.right() - w * 0.1, r.top() + w * 0.62)};
            painter->drawPolyline(tray, 4);
            const qreal x = r.center().x();
            const bool in = m_shape == FormPicture::Import;
            // Both arrows use the same shaft, between 0.08 and 0.66 of the width from the top.
            // Import has its tip at the lower end, just below the tray's upper edge at 0.62, and
            // Export at the upper end.
            const QPointF tip(x, in ? r.top() + w * 0.66 : r.top() + w * 0.08);
            painter->drawLine(QPointF(x, in ? r.top() + w * 0.08 : r.top() + w * 0.66), tip);
            // The barbs run back from the tip: upwards, a negative y, for the arrow pointing down,
            // and downwards for the one pointing up.
            const qreal back = in ? -w * 0.2 : w * 0.2;
            painter->drawLine(tip, tip + QPointF(-w * 0.2, back));
            painter->drawLine(tip, tip + QPointF(w * 0.2, back));
            break;
        }
        case FormPicture::Split: {
            // One line forking into two.
            const QColor colour = off ? Qt::gray : QColor(0x8b, 0x5a, 0x2b);
            painter->setPen(QPen(colour, w / 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // The three lines share this point, and their round caps fill the joint between them.
            const QPointF fork(r.left() + w * 0.45, r.center().y());
            painter->drawLine(QPointF(r.left() + w * 0.1, fork.y()), fork);
            painter->drawLine(fork, QPointF(r.right() - w * 0.12, r.top() + w * 0.18));
            painter->drawLine(fork, QPointF(r.right() - w * 0.12, r.bottom() - w * 0.18));
            break;
        }
        case FormPicture::Excel: {
            // A green sheet of cells.
            const QColor colour = off ? Qt::gray : QColor(0x1d, 0x6f, 0x42);
            const QRectF sheet = r.adjusted(w * 0.1, w * 0.12, -w * 0.1, -w * 0.12);
            painter->setPen(QPen(colour, w / 12));
            painter->setBrush(Qt::white);
            painter->drawRect(sheet);
            // Two lines, at one third and two thirds of the height, make three rows; the sheet's
            // own border gives the outer edges.
            for (int i = 1; i < 3; ++i) {
                const qreal y = sheet.top() + sheet.height() * i / 3;
                painter->drawLine(QPointF(sheet.left(), y), QPointF(sheet.right(), y));
            }
            const qreal x = sheet.left() + sheet.width() * 0.4;
            painter->drawLine(QPointF(x, sheet.top()), QPointF(x, sheet.bottom()));
            break;
        }
        case FormPicture::Save: {
            // A diskette.
            const QColor colour = off ? Qt::gray : QColor(0x1e, 0x3c, 0x78);
            const QRectF disk = r.adjusted(w * 0.1, w * 0.1, -w * 0.1, -w * 0.1);
            painter->setPen(Qt::NoPen);
            painter->setBrush(colour);
            painter->drawRect(disk);
            painter->setBrush(Qt::white);
            // The shutter hangs from the top edge of the disk. The label below it covers 55 to 90
            // percent of the height, so a strip of the disk's colour shows under it.
            painter->drawRect(
                QRectF(disk.left() + disk.width() * 0.2, disk.top(), disk.width() * 0.6, disk.height() * 0.35));
            painter->drawRect(QRectF(disk.left() + disk.width() * 0.15, disk.top() + disk.height() * 0.55,
                                     disk.width() * 0.7, disk.height() * 0.35));
            break;
        }
        case FormPicture::Cancel: {
            // An arrow turning back.
            const QColor colour = off ? Qt::gray : QColor(0xb4, 0x3c, 0x1e);
            painter->setPen(QPen(colour, w / 9, Qt::SolidLine, Qt::RoundCap));
            // The ring is inset more at the left and top, which leaves room there for the arrow
            // head.
            const QRectF ring = r.adjusted(w * 0.22, w * 0.22, -w * 0.1, -w * 0.1);
            // Starts at six o'clock and runs anticlockwise over the right side and the top: -90 +
            // 240 = 150 degrees, the angle at which the head is placed. Change one and the other
            // must follow.
            painter->drawArc(ring, -90 * 16, 240 * 16);
            const QPointF end = arcPoint(ring, 150);
            painter->drawLine(end, end + QPointF(w * 0.2, w * 0.02));
            painter->drawLine(end, end + QPointF(w * 0.02, -w * 0.2));
            break;
        }
        case FormPicture::Parameters: {
            // Three sliders.
            const QColor colour = off ? Qt::gray : QColor(0x55, 0x55, 0x55);
            const qreal knobs[] = {0.3, 0.65, 0.45};
            for (int i = 0; i < 3; ++i) {
                // The bars lie at 0.22, 0.50 and 0.78 of the width from the top, and `knobs` gives
                // how far along each bar its knob sits.
                const qreal y = r.top() + w * (0.22 + 0.28 * i);
                // Pen and brush are set anew on each pass, since the bar needs a pen and the knob
                // before it was drawn without one.
                painter->setPen(QPen(colour, w / 14, Qt::SolidLine, Qt::RoundCap));
                painter->drawLine(QPointF(r.left() + w * 0.1, y), QPointF(r.right() - w * 0.1, y));
                painter->setPen(Qt::NoPen);
                painter->setBrush(off ? colour : QColor(0x1e, 0x5a, 0xb4));
                painter->drawEllipse(QPointF(r.left() + w * knobs[i], y), w * 0.09, w * 0.09);
            }
            break;
        }
        case FormPicture::SelectAll:
        case FormPicture::UnselectAll: {
            // Two ticks; struck through when the marks go.
            const QColor colour = off ? Qt::gray : QColor(0x2e, 0x8b, 0x57);
            painter->setPen(QPen(colour, w / 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // The second tick is the first moved right by 0.3 of the width: 0.08 to 0.5 becomes
            // 0.38 to 0.8, so the two overlap.
            for (const qreal dx : {0.0, 0.3}) {
                const QPointF tick[] = {QPointF(r.left() + w * (0.08 + dx), r.top() + w * 0.5),
                                        QPointF(r.left() + w * (0.22 + dx), r.top() + w * 0.7),
                                        QPointF(r.left() + w * (0.5 + dx), r.top() + w * 0.25)};
                painter->drawPolyline(tick, 3);
            }
            if (m_shape == FormPicture::UnselectAll) {
                painter->setPen(QPen(off ? Qt::gray : QColor(0xc0, 0x20, 0x20), w / 10, Qt::SolidLine, Qt::RoundCap));
                painter->drawLine(QPointF(r.left() + w * 0.12, r.bottom() - w * 0.12),
                                  QPointF(r.right() - w * 0.12, r.top() + w * 0.12));
            }
            break;
        }
        case FormPicture::Signers: {
            // A person.
            const QColor colour = off ? Qt::gray : QColor(0x5a, 0x46, 0x32);
            painter->setPen(Qt::NoPen);
            painter->setBrush(colour);
            painter->drawEllipse(QPointF(r.center().x(), r.top() + w * 0.3), w * 0.17, w * 0.17);
            // The shoulders are the upper half of a circle: its box starts at 0.55 and is 0.7
            // high, so the flat edge lies at 0.9, inside the picture.
            painter->drawPie(QRectF(r.left() + w * 0.15, r.top() + w * 0.55, w * 0.7, w * 0.7), 0, 180 * 16);
            break;
        }
        case FormPicture::Apply: {
            // A white tick on a green disc.
            painter->setPen(Qt::NoPen);
            // When disabled, just the disc turns gray; the tick stays white and readable on it.
            painter->setBrush(off ? QColor(Qt::gray) : QColor(0x2e, 0x8b, 0x57));
            painter->drawEllipse(r.adjusted(w * 0.05, w * 0.05, -w * 0.05, -w * 0.05));
            painter->setPen(QPen(Qt::white, w / 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF tick[] = {QPointF(r.left() + w * 0.27, r.top() + w * 0.52),
                                    QPointF(r.left() + w * 0.43, r.top() + w * 0.68),
                                    QPointF(r.left() + w * 0.73, r.top() + w * 0.33)};
            painter->drawPolyline(tick, 3);
            break;
        }
        }
        painter->restore();
    }

    // The shape is the engine's whole state, so a copy made from it draws the same picture.
    QIconEngine *clone() const override { return new PaintedIcon(m_shape); }

private:
    FormPicture m_shape;
};

} // namespace

QList<QIcon> formButtonIcons()
{
    QList<QIcon> icons;
    // The loop relies on FormPicture running from 0 without gaps and on Help being its last value.
    // A picture added after Help would be left out of the list. Each QIcon takes ownership of its
    // engine.
    for (int place = 0; place <= int(FormPicture::Help); ++place)
        icons << QIcon(new PaintedIcon(FormPicture(place)));
    return icons;
}

QIcon formPicture(const QList<QIcon> &images, FormPicture picture)
{
    // QList::value returns a default icon, which is null, for a place outside the list, where
    // indexing would be out of bounds.
    return images.value(int(picture));
}

} // namespace common
