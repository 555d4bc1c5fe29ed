/*
 * Runs a script given as text with the system's Python and returns its standard output.
 */
#include "support/python.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace testsupport {

QByteArray pythonOutput(const char *script, const QStringList &arguments)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
    // A script still running after 30 seconds counts as failed, as does a non-zero exit code.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << "python3: " << python.readAllStandardError().toStdString();
        return {};
    }
    return python.readAllStandardOutput();
}

} // namespace testsupport
