#pragma once

#include <Qt>

class QLabel;
class QLineEdit;
class QWidget;

namespace documentwindows {

// The fields an editor shows and never lets edit: a name in a framed panel
// (a ui::ElidedLabel, which gives way to the codes beside it), and a box of
// a code or an amount the window fills, read only and passed over by the
// focus, aligned as `alignment` says.
QLabel *namePanel(QWidget *parent, const char *name);
QLineEdit *shownOnly(QWidget *parent, const char *name, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// A change of `code`'s text empties `name`, so that a name shows only for the
// code in the box: whoever names a code sets the code first.
void clearNameWithCode(QLineEdit *code, QLabel *name);

} // namespace documentwindows
