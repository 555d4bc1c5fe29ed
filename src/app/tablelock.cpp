#include "app/tablelock.h"

#include "platform/core/error.h"
#include "platform/core/lockwait.h"
#include "platform/core/partialname.h"
#include "platform/dbf/filelock.h"

#include <QDir>
#include <QFile>

namespace app {

namespace testhooks {
std::chrono::milliseconds tableLockWait = std::chrono::seconds(20);
} // namespace testhooks

class TableLock::Private {
public:
    // Takes the lock of the file now at `path`, or leaves the file closed.
    // Throws when another program holds it for editing.
    bool tryLock(const QString &path, const QByteArray &name);

    QFile file;
    dbf::FileLock lock;
};

bool TableLock::Private::tryLock(const QString &path, const QByteArray &name)
{
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        throw qz::fileError(QStringLiteral("Не вдалося відкрити файл"), path, file);
    lock = dbf::FileLock::tryExclusive(file.handle(), path);
    if (lock.isLocked() && qz::namesOpenFile(name, file.handle()))
        return true;
    const bool edited = !lock.isLocked() && dbf::FileLock::isHeldForEditing(file.handle());
    lock.reset();
    file.close();
    if (edited)
        throw qz::Error(
            QStringLiteral("Файл %1 відкрито для редагування в іншій програмі").arg(QDir::toNativeSeparators(path)));
    return false;
}

TableLock::TableLock(const QString &path)
    : d(std::make_unique<Private>())
{
    const QByteArray name = QFile::encodeName(path);
    d->file.setFileName(path);
    if (!qz::retryUntil([&] { return d->tryLock(path, name); }, QDeadlineTimer(testhooks::tableLockWait)))
        throw qz::Error(QStringLiteral("Файл %1 зайнятий іншою програмою").arg(QDir::toNativeSeparators(path)));
}

TableLock::~TableLock() = default;

const dbf::FileLock &TableLock::lock() const
{
    return d->lock;
}

} // namespace app
