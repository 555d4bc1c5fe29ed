#pragma once

#include <QByteArray>
#include <QStringList>

namespace testsupport {

// What a script run by Debian's python3, which holds the independent reader
// python3-dbfread and writer python3-dbf, prints when given `arguments`
// (sys.argv[1:]). A failure is a test failure, with an empty output.
QByteArray pythonOutput(const char *script, const QStringList &arguments);

} // namespace testsupport
