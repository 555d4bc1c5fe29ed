#pragma once

#include <QSize>
#include <QString>
#include <QtContainerFwd>

class QWidget;

namespace ui {

// A help window named `objectName`, captioned `caption`: the lines as a
// read-only text ("RichEdit1") and "Закрити" ("bCancel", also Esc); modal,
// `size` pixels, freed when closed.
void showHelpText(QWidget *parent, const QString &objectName, const QStringList &lines,
                  const QString &caption = QStringLiteral("Допомога"), QSize size = QSize(620, 360));

} // namespace ui
