#include "platform/ui/boxmessages.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {

namespace {

// The window a box belongs to: the modal window on top, else the active one;
// early at start-up, when nothing is active yet, the progress window that
// stays on top.
QWidget *boxOwner()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return window;
    }
    return nullptr;
}

// A box stands above every window of the program, those that stay on top
// included, and takes the focus.
QMessageBox::StandardButton showBox(QMessageBox::Icon icon, const QString &caption, const QString &text,
                                    QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons, boxOwner());
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

void BoxMessages::error(const QString &text, const QString &caption)
{
    showBox(QMessageBox::Critical, caption.isEmpty() ? QStringLiteral("Помилка") : caption, text, QMessageBox::Ok);
}

void BoxMessages::message(const QString &text, const QString &caption)
{
    showBox(QMessageBox::Information, caption.isEmpty() ? QApplication::applicationName() : caption, text,
            QMessageBox::Ok);
}

bool BoxMessages::question(const QString &text, const QString &caption)
{
    return showBox(QMessageBox::Question, caption.isEmpty() ? QApplication::applicationName() : caption, text,
                   QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace ui
