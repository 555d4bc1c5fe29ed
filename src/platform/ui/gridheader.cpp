/*
 * Draws a header of several rows from a HeaderLayout and turns mouse clicks on column captions
 * into captionClicked(). Painting and hit testing read the same cells and the same rowHeight(), so
 * what is drawn and what can be clicked agree. A press stores the section and its width, and the
 * release compares both before the signal goes out. The sections themselves, their sizes and
 * resizing stay with QHeaderView.
 */
#include "platform/ui/gridheader_p.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <utility>

namespace ui {

BandHeader::BandHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(false);
    // QHeaderView's own click handling is off; the mouse handlers below decide what counts as a
    // click, since a band is not a section.
    setSectionsClickable(false);
    setHighlightSections(false);
}

void BandHeader::setBands(HeaderLayout layout)
{
    m_layout = std::move(layout);
    updateGeometry();
    emit geometriesChanged(); // the view gives the header its new height
    viewport()->update();
}

int BandHeader::rowHeight() const
{
    return fontMetrics().height() + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 2;
}

QSize BandHeader::sizeHint() const
{
    // The base class knows one row only, so just its width is used: 3 rows of 20 pixels make a
    // height of 60.
    return QSize(QHeaderView::sizeHint().width(), m_layout.rows * rowHeight());
}

void BandHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    QStyleOption empty;
    empty.initFrom(this);
    empty.rect = viewport()->rect();
    style()->drawControl(QStyle::CE_HeaderEmptyArea, &empty, &painter, this);

    const int height = rowHeight();
    for (const HeaderCell &cell : m_layout.cells) {
        // The layout and the header's sections are set separately, so a cell may name a section
        // that does not exist at the moment.
        if (cell.first >= count() || cell.last >= count() || isSectionHidden(cell.first) || isSectionHidden(cell.last))
            continue;
        const int left = sectionViewportPosition(cell.first);
        // A band from a section at 100 to one at 220 that is 80 wide covers 100 to 300.
        const int right = sectionViewportPosition(cell.last) + sectionSize(cell.last);
        if (right <= 0 || left >= viewport()->width())
            continue;
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = QRect(left, cell.row * height, right - left, cell.rowSpan * height);
        option.section = cell.first;
        option.text = cell.caption;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::Middle;
        // A column caption covers one section and reaches the bottom row: with 3 rows, row 1
        // spanning 2 rows qualifies, while a band over a single column at row 0 spanning 1 does
        // not.
        const bool caption = cell.first == cell.last && cell.row + cell.rowSpan == m_layout.rows;
        if (caption && isSortIndicatorShown() && sortIndicatorSection() == cell.first) {
            // The same mapping as QHeaderView's own: ascending order is SortDown.
            option.sortIndicator =
                sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
        }
        option.state |= QStyle::State_Raised;
        if (isEnabled())
            option.state |= QStyle::State_Enabled;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}

int BandHeader::captionAt(QPoint position) const
{
    // Beyond the last section this is -1, and the search ends without a cell.
    const int section = logicalIndexAt(position);
    const int row = position.y() / rowHeight();
    for (const HeaderCell &cell : m_layout.cells) {
        if (section >= cell.first && section <= cell.last && row >= cell.row && row < cell.row + cell.rowSpan)
            return cell.first == cell.last && cell.row + cell.rowSpan == m_layout.rows ? section : -1;
    }
    return -1;
}

void BandHeader::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton ? captionAt(event->position().toPoint()) : -1;
    // Kept to recognise a drag of the section's edge, which begins and may end on the same
    // caption.
    m_pressedSize = m_pressed >= 0 ? sectionSize(m_pressed) : 0;
    QHeaderView::mousePressEvent(event);
}

void BandHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class ends its own drag first, before a receiver of captionClicked() can change the
    // header.
    QHeaderView::mouseReleaseEvent(event);
    // Cleared before the signal, so that no later release can use this press again.
    const int pressed = std::exchange(m_pressed, -1);
    if (pressed >= 0 && event->button() == Qt::LeftButton && captionAt(event->position().toPoint()) == pressed
        && sectionSize(pressed) == m_pressedSize)
        emit captionClicked(pressed);
}

} // namespace ui
