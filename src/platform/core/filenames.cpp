#include "platform/core/filenames.h"

#include "platform/core/error.h"
#include "platform/core/jobfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace qz {

QString nativeName(const QString &path)
{
    const QFileInfo file(path);
    if (JobFolder::isJobFolder(file.path()))
        return file.fileName();
    return QDir::toNativeSeparators(path);
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

namespace {

// The entry of `folder` spelled like `name` without regard to case, or `name`.
QString matchEntry(const QString &folder, const QString &name)
{
    const QString exact = joinPath(folder.isEmpty() ? QStringLiteral(".") : folder, name);
    if (QFileInfo::exists(exact))
        return name;
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList matches;
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            matches << entry;
    }
    if (matches.size() > 1) {
        throw Error(QStringLiteral("У папці %1 є кілька файлів з назвою %2, що різняться лише регістром: %3")
                        .arg(QDir::toNativeSeparators(folder), name, matches.join(QStringLiteral(", "))));
    }
    return matches.isEmpty() ? name : matches.first();
}

} // namespace

QString resolvePath(const QString &path)
{
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString resolved = absolute ? QStringLiteral("/") : QString();
    bool missing = false;
    for (const QString &part : parts) {
        if (missing || part == QLatin1String(".") || part == QLatin1String("..")) {
            resolved = joinPath(resolved, part);
            continue;
        }
        const QString entry = matchEntry(resolved, part);
        resolved = joinPath(resolved, entry);
        missing = !QFileInfo::exists(resolved);
    }
    return resolved;
}

QString resolvePath(const QString &folder, const QString &name)
{
    return resolvePath(joinPath(folder, name));
}

QStringList findFiles(const QString &folder, const QString &wildcard)
{
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(wildcard),
                                     QRegularExpression::CaseInsensitiveOption);
    QStringList result;
    const QStringList entries = QDir(resolvePath(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (pattern.match(entry).hasMatch())
            result << entry;
    }
    result.sort();
    return result;
}

} // namespace qz
