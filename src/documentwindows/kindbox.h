#pragma once

#include <functional>

class QBoxLayout;
class QComboBox;
class QString;
class QWidget;

namespace documentwindows {

// The kind box of the estimate and change registers, in a row added to `layout`:
// "Вид розпису", the combo box cxNrgl of kindItems() and `prompt` beside it.
// Choosing a kind runs `chosen` guarded; a blank choice runs nothing.
QComboBox *addKindBox(QWidget *window, QBoxLayout *layout, const QString &prompt, std::function<void()> chosen);

} // namespace documentwindows
