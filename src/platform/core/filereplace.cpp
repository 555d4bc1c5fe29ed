#include "platform/core/filereplace.h"

#include "platform/core/error.h"
#include "platform/core/replacementfile.h"

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace qz {

void replaceFile(const QString &target, const std::function<void(QIODevice &file)> &write)
{
    ReplacementFile replacement(target);
    QFile file;
    const auto failed = [&] { return fileError(QStringLiteral("Не вдалося записати файл"), target, file); };
    if (!file.open(replacement.fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        throw failed();
    write(file);
    if (!file.flush() || file.error() != QFileDevice::NoError)
        throw failed();
    file.close();
    struct stat existing { };
    const bool exists = ::stat(QFile::encodeName(target).constData(), &existing) == 0;
    replacement.commitOver(exists ? &existing : nullptr);
}

void copyFileReplacing(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw fileError(QStringLiteral("Не вдалося прочитати файл"), source, in);
    replaceFile(target, [&](QIODevice &out) {
        constexpr qint64 kChunk = 1 << 20;
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(kChunk);
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
                throw fileError(QStringLiteral("Не вдалося прочитати файл"), source, in);
            if (out.write(chunk) != chunk.size())
                throw fileError(QStringLiteral("Не вдалося записати файл"), target, out);
        }
    });
}

} // namespace qz
