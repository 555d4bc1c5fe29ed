#pragma once

#include <QLineEdit>

class QAbstractButton;
class QToolButton;

namespace ui {

// A line edit with a "…" button at its right end (objectName "ellipsis"),
// for a field whose value can also be picked from a list. The button takes
// no focus, so the edit keeps it while the list is open.
//
//     cbSK = ui::named(new ui::EllipsisEdit(this), "cbSK");
//     connect(cbSK, &ui::EllipsisEdit::ellipsisClicked, this, [this] { cbSK->setText(PickRsk(dm, cbSK->text())); });
class EllipsisEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit EllipsisEdit(QWidget *parent = nullptr);

    // The "…" button: a pick that fills another checked field is exempted
    // from that field's check by it (ui::exemptFromLeaveCheck).
    QAbstractButton *button() const;

signals:
    void ellipsisClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_button;
};

} // namespace ui
