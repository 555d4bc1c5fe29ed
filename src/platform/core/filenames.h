#pragma once

#include <QtContainerFwd>

class QString;

namespace qz {

// The program names its files in several letter cases ("QZ.DBF", "Qz.dbf");
// on a case-sensitive file system every look-up goes through these helpers.

// A path as messages show it: with the system's separators; a file of a job
// folder (JobFolder) by its name alone, since that folder is the running
// program's own and gone when the message is read.
//
//     nativeName(u"/data/qz/.job.partial-Ab12Cd/ZminTmp.Dbf"_s) == "ZminTmp.Dbf"
QString nativeName(const QString &path);

// folder + "/" + name; a folder that already ends in "/" gets no second one.
QString joinPath(const QString &folder, const QString &name);

// Resolves every component of an absolute or relative path without regard to
// case. A component spelled exactly as given wins; one spelled otherwise is
// taken in its existing spelling; a missing component keeps the given spelling,
// so a new file is created as named. Throws qz::Error naming the spellings
// when a folder holds several that differ only in case.
QString resolvePath(const QString &path);

// resolvePath(joinPath(folder, name)).
QString resolvePath(const QString &folder, const QString &name);

// Names of the files of a folder matching a wildcard ("*.dbf") without regard
// to case, sorted; an unreadable or missing folder gives an empty list.
QStringList findFiles(const QString &folder, const QString &wildcard);

} // namespace qz
