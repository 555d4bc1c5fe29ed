/*
 * Turns failures into messages for the user. systemError() starts from errno and fileError() from
 * a device's error text; both arrive at systemReason(), which words the known error numbers, and
 * build an Error with the action and the path. The remaining functions get the text back out of an
 * exception and shorten values and lists for display.
 */
#include "platform/core/error.h"

#include "platform/core/filenames.h"
#include "platform/core/jobfolder.h"

#include <QFileInfo>
#include <QIODevice>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qz {

// The text is kept as UTF-8 in runtime_error, and message() decodes it the same way, so Cyrillic
// survives the trip.
Error::Error(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

QString Error::message() const
{
    return QString::fromUtf8(what());
}

namespace {

// The error numbers the program has its own words for, with the text Qt
// gives for them in any language (qt_error_string); the others it takes
// from strerror().
struct KnownReason {
    int code;
    // Null where only the strerror() text is compared.
    const char *qtText;
};
constexpr KnownReason kKnownReasons[] = {
    {ENOENT, "No such file or directory"},
    {EACCES, "Permission denied"},
    {EPERM, nullptr},
    {ENOSPC, "No space left on device"},
    {EDQUOT, nullptr},
    {EROFS, nullptr},
    {EISDIR, "file to open is a directory"},
    {ENOTDIR, nullptr},
    {EEXIST, nullptr},
    {EMFILE, "Too many open files"},
    {ENFILE, nullptr},
    {EIO, nullptr},
    {ENAMETOOLONG, nullptr},
    {EBUSY, nullptr},
    {ETXTBSY, nullptr},
    {ENOTEMPTY, nullptr},
};

QString systemText(int code)
{
    return QString::fromLocal8Bit(strerror(code));
}

} // namespace

QString systemReason(int code, const QString &path)
{
    switch (code) {
    case ENOENT: {
        const QString folder = QFileInfo(path).absolutePath();
        // A missing file and a missing folder give the same ENOENT, so the folder is looked at:
        // for /data/a.dbf without /data the message names the folder, otherwise it says the file
        // was not found. An empty path skips this.
        if (!path.isEmpty() && !QFileInfo(folder).isDir()) {
            if (JobFolder::isJobFolder(folder))
                return QStringLiteral("робочу папку програми не знайдено");
            return QStringLiteral("папку %1 не знайдено").arg(nativeName(folder));
        }
        return QStringLiteral("файл не знайдено");
    }
    case EACCES:
    case EPERM:
        return QStringLiteral("немає дозволу на доступ до файлу");
    case ENOSPC:
        return QStringLiteral("на диску немає вільного місця");
    case EDQUOT:
        return QStringLiteral("вичерпано місце, відведене на диску");
    case EROFS:
        return QStringLiteral("диск доступний лише для читання");
    case EISDIR:
        return QStringLiteral("це папка, а не файл");
    case ENOTDIR:
        return QStringLiteral("частина шляху не є папкою");
    case EEXIST:
        return QStringLiteral("файл з такою назвою вже є");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("відкрито забагато файлів");
    case EIO:
        return QStringLiteral("помилка читання або запису диска");
    case ENAMETOOLONG:
        return QStringLiteral("задовга назва");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл зайнятий");
    case ENOTEMPTY:
        return QStringLiteral("папка не порожня");
    default:
        return systemText(code);
    }
}

QString fileReason(const QIODevice &device, const QString &path)
{
    const QString text = device.errorString();
    for (const KnownReason &reason : kKnownReasons) {
        // A QIODevice gives only text, so the error number is found by comparing that text with
        // the strerror() wording and with Qt's own. Text that matches neither is returned
        // unchanged.
        if (text == systemText(reason.code) || (reason.qtText && text == QLatin1String(reason.qtText)))
            return systemReason(reason.code, path);
    }
    return text;
}

Error systemError(const QString &what, const QString &path)
{
    // Read first, since the calls that build the message may overwrite errno. For the same reason
    // callers must come here straight after the failed call.
    const int code = errno;
    return Error(QStringLiteral("%1 %2: %3").arg(what, nativeName(path), systemReason(code, path)));
}

Error fileError(const QString &what, const QString &path, const QIODevice &device)
{
    return Error(QStringLiteral("%1 %2: %3").arg(what, nativeName(path), fileReason(device, path)));
}

QString errorMessage(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Error *>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}

QString quotedValue(QStringView value)
{
    constexpr qsizetype kShown = 60;
    QString shown = value.first(std::min(value.size(), kShown)).toString();
    // Cutting after 60 code units can split a surrogate pair; the stray first half is dropped,
    // leaving 59. The size test also keeps back() from being called on an empty string.
    if (value.size() > kShown && shown.back().isHighSurrogate())
        shown.chop(1);
    for (QChar &c : shown) {
        // Control characters are replaced by their visible pictures: a tab, 0x09, becomes U+2409.
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7F)
            c = QChar(0x2421);
    }
    if (value.size() > kShown)
        shown += u'…';
    return u'«' + shown + u'»';
}

QStringList cutList(const QStringList &items, const QString &rest)
{
    constexpr qsizetype kShown = 10;
    if (items.size() <= kShown)
        return items;
    // With 13 items the first ten are kept and an eleventh line reports the other 3.
    return items.first(kShown) << QStringLiteral("… і ще %1: %2").arg(rest).arg(items.size() - kShown);
}

} // namespace qz
