#pragma once

#include <QtContainerFwd>

class QString;
class QWidget;

namespace ui {

// A help window "Допомога" named `objectName`: the lines as a read-only text
// ("RichEdit1") and "Закрити" ("bCancel"); modal, freed when closed.
void showHelpText(QWidget *parent, const QString &objectName, const QStringList &lines);

} // namespace ui
