#pragma once

#include <QLabel>

namespace ui {

// A one-line label that gives way to its neighbours: it asks for the width of
// its text but takes less when a layout has no more, and then shows the
// beginning with "…" at the end and the whole text in its tool tip (a tool
// tip of its own shows while the text fits).
//
//     laKpkName = new ui::ElidedLabel(this); // beside a code that must show whole
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    // The text as it is drawn at the label's present width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
};

} // namespace ui
