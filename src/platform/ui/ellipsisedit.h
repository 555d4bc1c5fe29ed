#pragma once

#include <QLineEdit>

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

signals:
    void ellipsisClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_button;
};

} // namespace ui
