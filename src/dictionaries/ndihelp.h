#pragma once

class QWidget;

namespace dictionaries {

// The help window of the dictionaries: a fixed text and "Закрити".
void ShowNdiHelp(QWidget *parent = nullptr);

} // namespace dictionaries
