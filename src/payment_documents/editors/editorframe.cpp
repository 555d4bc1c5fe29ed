/*
 * Builds the header and button rows of an editor window and sets up its keyboard behaviour.
 */
#include "payment_documents/editors/editorframe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace payment_documents::editors {

QHBoxLayout *headerRow(QWidget *parent, std::initializer_list<HeaderField> fields)
{
    auto *row = new QHBoxLayout;
    for (const HeaderField &field : fields) {
        if (!field.caption.isEmpty())
            row->addWidget(new QLabel(field.caption, parent));
        row->addWidget(field.field);
    }
    return row;
}

QHBoxLayout *footRow(std::initializer_list<QWidget *> buttons)
{
    auto *row = new QHBoxLayout;
    // The stretch comes before the buttons, so it takes the spare width and pushes them right.
    row->addStretch();
    for (QWidget *button : buttons)
        row->addWidget(button);
    return row;
}

void installFieldKeys(QWidget *window, ui::MemoEnter memos)
{
    // Qt makes push buttons in a dialog auto-default, which would let Enter press one.
    for (QPushButton *button : window->findChildren<QPushButton *>())
        button->setAutoDefault(false);
    ui::installEnterAsTab(window, memos);
    ui::installFocusColour(window);
}

} // namespace payment_documents::editors
