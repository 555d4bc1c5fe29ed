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
        throw qz::Error(QStringLiteral("Не вдалося відкрити файл %1: %2")
                            .arg(QDir::toNativeSeparators(path), d->file.errorString()));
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
