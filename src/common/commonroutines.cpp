/*
 * Hands error texts to the message service and makes sure that a folder exists, throwing qz::Error
 * with the path in native form when it does not.
 */
#include "common/commonroutines.h"

#include "platform/core/error.h"
#include "platform/ui/messageservice.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace common {

void ShowError(const QString &text)
{
    ui::messages().error(text);
}

void EnsureDir(const QString &folder, bool create)
{
    if (QFileInfo(folder).isDir())
        return;
    const QString shown = QDir::toNativeSeparators(folder);
    if (!create)
        throw qz::Error(QStringLiteral("Відсутній каталог: ") + shown);
    // mkpath also creates missing parent folders; an empty name fails before it is tried.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw qz::Error(QStringLiteral("Помилка утворення каталогу: ") + shown);
}

} // namespace common
