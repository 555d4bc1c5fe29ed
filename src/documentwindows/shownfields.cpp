/*
 * Makes the display-only fields of the editors and ties a name to its code.
 */
#include "documentwindows/shownfields.h"

#include "platform/ui/controls.h"
#include "platform/ui/elidedlabel.h"

#include <QLabel>
#include <QLineEdit>

namespace documentwindows {

QLabel *namePanel(QWidget *parent, const char *name)
{
    auto *label = ui::named(new ui::ElidedLabel(parent), name);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

QLineEdit *shownOnly(QWidget *parent, const char *name, Qt::Alignment alignment)
{
    QLineEdit *edit = ui::lineEdit(parent, name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(alignment);
    return edit;
}

void clearNameWithCode(QLineEdit *code, QLabel *name)
{
    // textChanged also fires when code sets the text, unlike textEdited, so a picked code clears
    // the old name too. With the label as context, the connection ends with either widget.
    QObject::connect(code, &QLineEdit::textChanged, name, &QLabel::clear);
}

} // namespace documentwindows
