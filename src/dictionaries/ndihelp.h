#pragma once

#include <span>

class QString;
class QWidget;

namespace dictionaries {

// A help window of the dictionaries named `objectName` over fixed UTF-8
// lines, at the help window's own caption and size.
void showHelpLines(QWidget *parent, const QString &objectName, std::span<const char *const> lines);

// The help window of the dictionaries: a fixed text and "Закрити".
void ShowNdiHelp(QWidget *parent = nullptr);

} // namespace dictionaries
