#pragma once

class QWidget;

namespace ui {

// The windows that stay on top while the program works (the progress
// windows) never cover what the user must read or press: a panel added here
// is hidden whenever a modal window opens — a dialog run modally, a message,
// a question or a choice through ui::messages(), a report preview through
// ui::showReportPreview — and shows again only when its owner shows it.
//
//     ui::addOnTopPanel(progressWindow); // for as long as the window lives
void addOnTopPanel(QWidget *panel);

// Hides every panel added; what opens a modal window calls it first.
void hideOnTopPanels();

} // namespace ui
