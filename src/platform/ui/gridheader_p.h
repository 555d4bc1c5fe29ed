#pragma once

// Not public API: a part of DataGrid, used by datagrid.cpp only.

#include "platform/ui/gridbands.h"

#include <QHeaderView>

namespace ui {

// The horizontal header of a DataGrid: rows of band captions over the column
// captions, laid out by layoutHeader(). Sections are not moved by the mouse,
// so header cells name logical sections.
class BandHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit BandHeader(QWidget *parent = nullptr);

    void setBands(HeaderLayout layout);
    const HeaderLayout &bands() const { return m_layout; }
    int rowHeight() const; // pixels of one header row

    QSize sizeHint() const override;

signals:
    // A click on a column's caption (not on a band's, and not a drag that
    // resized a section); the sort indicator is drawn on that caption.
    void captionClicked(int section);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int captionAt(QPoint position) const; // the section of the column caption there, or -1

    HeaderLayout m_layout;
    int m_pressed = -1; // the section whose caption the mouse went down on
    int m_pressedSize = 0;
};

} // namespace ui
