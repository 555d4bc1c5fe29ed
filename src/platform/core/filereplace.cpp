#include "platform/core/filereplace.h"

#include "platform/core/error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QString>

namespace qz {

namespace {

QString nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

void replaceFile(const QString &target, const std::function<void(QIODevice &file)> &write)
{
    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Не вдалося записати файл %1: %2").arg(nativeName(target), file.errorString()));
    try {
        write(file);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    if (!file.commit())
        throw Error(QStringLiteral("Не вдалося записати файл %1: %2").arg(nativeName(target), file.errorString()));
}

void copyFileReplacing(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не вдалося прочитати файл %1: %2").arg(nativeName(source), in.errorString()));
    replaceFile(target, [&](QIODevice &out) {
        constexpr qint64 kChunk = 1 << 20;
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(kChunk);
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
                throw Error(
                    QStringLiteral("Не вдалося прочитати файл %1: %2").arg(nativeName(source), in.errorString()));
            if (out.write(chunk) != chunk.size())
                throw Error(
                    QStringLiteral("Не вдалося записати файл %1: %2").arg(nativeName(target), out.errorString()));
        }
    });
}

} // namespace qz
