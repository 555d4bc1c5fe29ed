#include "platform/ui/boxmessages.h"

#include <QApplication>
#include <QBuffer>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

namespace ui {

namespace {

// The window a box belongs to: the modal window on top, else the active one;
// none early at start-up, when nothing is active yet (the progress window has
// stepped aside, ui::addOnTopPanel).
QWidget *boxOwner()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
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

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        break;
    }
    return QMessageBox::Critical;
}

// A tool tip with the icon and the label as its title over the tip text; the
// icon goes into the rich text as an inline image.
QString tipText(const ChoiceButton &button)
{
    QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxCritical;
    if (button.tipIcon == MessageIcon::Information)
        pixmap = QStyle::SP_MessageBoxInformation;
    else if (button.tipIcon == MessageIcon::Warning)
        pixmap = QStyle::SP_MessageBoxWarning;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QApplication::style()->standardIcon(pixmap).pixmap(16, 16).save(&buffer, "PNG");
    QString tip = button.tip.toHtmlEscaped();
    tip.replace(QLatin1String("\r\n"), QLatin1String("<br>")).replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QStringLiteral(
               "<p style=\"white-space:nowrap\"><img src=\"data:image/png;base64,%1\"> <b>%2</b></p><p>%3</p>")
        .arg(QString::fromLatin1(png.toBase64()), button.label.toHtmlEscaped(), tip);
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

// Only the three buttons end the box: without an escape button neither Esc
// nor the window's close button does anything.
int BoxMessages::choose(const QString &text, const QString &caption, MessageIcon icon,
                        const std::array<ChoiceButton, 3> &buttons)
{
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::NoButton, boxOwner());
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    std::array<QPushButton *, 3> added{};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        added[i] = box.addButton(buttons[i].label, QMessageBox::ActionRole);
        if (!buttons[i].tip.isEmpty())
            added[i]->setToolTip(tipText(buttons[i]));
    }
    box.setDefaultButton(added[0]);
    box.exec();
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (box.clickedButton() == added[i])
            return int(i);
    }
    return 0;
}

} // namespace ui
