#pragma once

class QWidget;

namespace ui {

// Sets the tab chain of `window` to the order in which its layouts place
// their controls, top to bottom and left to right as the form reads: a box
// layout's items in turn, a grid's row by row and in a row column by column,
// a form's row by row with the label before the field; a widget with a
// layout of its own is entered where it stands. The controls no layout
// places follow, in their former order. The first control placed that is
// shown and enabled takes the focus, which it has when the window opens.
// Call once the window's controls are laid out.
//
//     layout->addLayout(codeGrid());
//     layout->addLayout(buttonRow());
//     ui::orderTabsByLayout(this);
void orderTabsByLayout(QWidget *window);

} // namespace ui
