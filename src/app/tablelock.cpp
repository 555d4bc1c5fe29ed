#include "app/tablelock.h"

#include "platform/core/error.h"
#include "platform/core/partialname.h"
#include "platform/dbf/filelock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>

namespace app {

namespace testhooks {
std::chrono::milliseconds tableLockWait = std::chrono::seconds(20);
} // namespace testhooks

class TableLock::Private {
public:
    QFile file;
    dbf::FileLock lock;
};

TableLock::TableLock(const QString &path)
    : d(std::make_unique<Private>())
{
    const QDeadlineTimer deadline(testhooks::tableLockWait);
    const QByteArray name = QFile::encodeName(path);
    qint64 pause = 5; // milliseconds, doubled up to 100
    d->file.setFileName(path);
    for (;;) {
        if (!d->file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            throw qz::fileError(QStringLiteral("Не вдалося відкрити файл"), path, d->file);
        d->lock = dbf::FileLock::tryExclusive(d->file.handle(), path);
        if (d->lock.isLocked() && qz::namesOpenFile(name, d->file.handle()))
            return;
        d->lock.reset();
        d->file.close();
        if (deadline.hasExpired())
            throw qz::Error(QStringLiteral("Файл %1 зайнятий іншою програмою").arg(QDir::toNativeSeparators(path)));
        QThread::msleep(static_cast<unsigned long>(std::min(pause, deadline.remainingTime())));
        pause = std::min(pause * 2, qint64(100));
    }
}

TableLock::~TableLock() = default;

const dbf::FileLock &TableLock::lock() const
{
    return d->lock;
}

} // namespace app
