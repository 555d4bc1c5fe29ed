#include "common/versionlabel.h"

#include <QCoreApplication>

namespace common {

QString VersionLabelText()
{
    return QStringLiteral("версія ") + QCoreApplication::applicationVersion();
}

} // namespace common
