#pragma once

// The texts of a laid-out document, as the tests of forms read them.

#include "platform/report/pages.h"

#include <QString>
#include <QStringList>

namespace testsupport {

// The lines of the element in the band, in the order they were placed.
QStringList linesOf(const report::LaidOutDocument &document, const QString &band, const QString &element);
// Those lines joined by "\n".
QString textOf(const report::LaidOutDocument &document, const QString &band, const QString &element);
// The rows the band printed, page after page, top to bottom: the texts of
// `elements` at one height joined by " | ", an element without a text empty.
QStringList bandLines(const report::LaidOutDocument &document, const QString &band, const QStringList &elements);

} // namespace testsupport
