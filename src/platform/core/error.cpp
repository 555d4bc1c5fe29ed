#include "platform/core/error.h"

#include "platform/core/filenames.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qz {

Error::Error(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

QString Error::message() const
{
    return QString::fromUtf8(what());
}

Error systemError(const QString &what, const QString &path)
{
    return Error(QStringLiteral("%1 %2: %3").arg(what, nativeName(path), QString::fromLocal8Bit(strerror(errno))));
}

QString quotedValue(QStringView value)
{
    constexpr qsizetype kShown = 60;
    QString shown = value.first(std::min(value.size(), kShown)).toString();
    if (value.size() > kShown && shown.back().isHighSurrogate())
        shown.chop(1);
    for (QChar &c : shown) {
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
    return items.first(kShown) << QStringLiteral("… і ще %1: %2").arg(rest).arg(items.size() - kShown);
}

} // namespace qz
