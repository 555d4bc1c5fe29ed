/*
 * Paints a row of summary cells lined up with the columns of a table view. It keeps no geometry or
 * text of its own: each paint asks the view's header for positions and widths, and the text
 * function for the contents. The header and scroll bar signals connected in the constructor only
 * ask for a repaint, so a change of the summaries themselves needs an update() from outside.
 */
#include "platform/ui/gridfooter_p.h"

#include "platform/ui/gridmodel_p.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <qdrawutil.h>

namespace ui {

GridFooter::GridFooter(QTableView *view, GridModel *model, Text text, QWidget *parent)
    : QWidget(parent),
      m_view(view),
      m_model(model),
      m_text(std::move(text))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QHeaderView *header = view->horizontalHeader();
    auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

QSize GridFooter::sizeHint() const
{
    // Painting takes 4 of the 8 extra pixels, one above and one below both the cell and its text
    // area; the rest is air around the text.
    return QSize(100, fontMetrics().height() + 8);
}

QSize GridFooter::minimumSizeHint() const
{
    return sizeHint();
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    const QWidget *viewport = m_view->viewport();
    // The footer lies under the view, so the viewport's left edge gives the
    // columns' origin.
    const int origin = viewport->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x();
    // Keeps a half-scrolled column from being drawn beside the viewport, for instance under the
    // row header.
    painter.setClipRect(QRect(origin, 0, viewport->width(), height()));
    const QHeaderView *header = m_view->horizontalHeader();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        // Called on each paint for columns that are not hidden, even those scrolled out of sight,
        // so it should be cheap.
        const std::optional<QString> text = m_text(column);
        if (!text)
            continue;
        // The section position already includes scrolling: with the origin at 30, a column at 100
        // scrolled by 20 starts at 30 + 80 = 110.
        const QRect cell(origin + header->sectionViewportPosition(column), 1, header->sectionSize(column),
                         height() - 2);
        if (cell.right() < origin || cell.left() > origin + viewport->width())
            continue;
        qDrawShadePanel(&painter, cell, palette(), true, 1);
        const QRect inside = cell.adjusted(4, 1, -4, -1);
        painter.drawText(inside, int(m_model->alignment(column)),
                         fontMetrics().elidedText(*text, Qt::ElideRight, inside.width()));
    }
}

} // namespace ui
