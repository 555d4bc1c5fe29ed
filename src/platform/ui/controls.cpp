#include "platform/ui/controls.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace ui {

void limitTyping(QLineEdit *edit, int maxLength)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, maxLength](const QString &text) {
        const int over = int(text.size()) - maxLength;
        if (over <= 0)
            return;
        const int cursor = edit->cursorPosition();
        const int from = cursor >= over ? cursor - over : maxLength; // the characters just typed
        edit->setText(QString(text).remove(from, over));
        edit->setCursorPosition(from);
    });
}

void limitTyping(QPlainTextEdit *memo, int maxLength)
{
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLength] {
        QString text = memo->toPlainText();
        const int over = int(text.size()) - maxLength;
        if (over <= 0)
            return;
        QTextCursor cursor = memo->textCursor();
        const int position = cursor.position();
        const int from = position >= over ? position - over : maxLength;
        memo->setPlainText(text.remove(from, over));
        cursor = memo->textCursor();
        cursor.setPosition(from);
        memo->setTextCursor(cursor);
    });
}

QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = named(new QLineEdit(parent), name);
    if (maxLength > 0)
        limitTyping(edit, maxLength);
    return edit;
}

QPushButton *pushButton(QWidget *parent, const char *name, const QString &caption)
{
    return named(new QPushButton(caption, parent), name);
}

QPushButton *pushButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    QPushButton *button = pushButton(parent, name, caption);
    button->setGeometry(geometry);
    return button;
}

QWidget *pair(QWidget *first, QWidget *second, int firstWidth)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    first->setFixedWidth(firstWidth);
    layout->addWidget(first);
    layout->addWidget(second, 1);
    return row;
}

} // namespace ui
