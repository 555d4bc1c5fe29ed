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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    HeaderLayout m_layout;
};

} // namespace ui
