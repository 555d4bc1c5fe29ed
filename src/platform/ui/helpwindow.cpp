/*
 * Builds a small modal window around a read-only text and blocks the caller until it is closed.
 */
#include "platform/ui/helpwindow.h"

#include "platform/ui/controls.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStringList>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace ui {

void showHelpText(QWidget *parent, const QString &objectName, const QStringList &lines, const QString &caption,
                  QSize size)
{
    // The dialog lives on the stack: exec() below returns after closing, and the widgets parented
    // to it go with it.
    QDialog window(parent);
    window.setObjectName(objectName);
    window.setWindowTitle(caption);
    auto *text = named(new QTextBrowser(&window), "RichEdit1");
    // Set as plain text, so that markup characters in the lines show as they are.
    text->setPlainText(lines.join(u'\n'));
    QPushButton *close = pushButton(&window, "bCancel", QStringLiteral("Закрити"));
    QObject::connect(close, &QPushButton::clicked, &window, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(text);
    layout->addLayout(buttons);
    window.resize(size);
    window.exec();
}

} // namespace ui
