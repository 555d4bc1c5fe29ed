#include "app/tablelock.h"

#include "platform/core/error.h"
#include "platform/dbf/filelock.h"

#include <QDir>
#include <QFile>

namespace app {

class TableLock::Private {
public:
    QFile file;
    dbf::FileLock lock;
};

TableLock::TableLock(const QString &path)
    : d(std::make_unique<Private>())
{
    d->file.setFileName(path);
    if (!d->file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        throw qz::fileError(QStringLiteral("Не вдалося відкрити файл"), path, d->file);
    d->lock = dbf::FileLock::tryExclusive(d->file.handle(), path);
    if (!d->lock.isLocked())
        throw qz::Error(QStringLiteral("Файл %1 зайнятий іншою програмою").arg(QDir::toNativeSeparators(path)));
}

TableLock::~TableLock() = default;

const dbf::FileLock &TableLock::lock() const
{
    return d->lock;
}

} // namespace app
