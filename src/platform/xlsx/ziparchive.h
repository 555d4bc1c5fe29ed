#pragma once

// Not public API: the workbook layer's own plumbing.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace xlsx {

// The entries of a zip package, held whole in memory in their stored order.
// The only place that talks to libzip.
//
//     ZipArchive zip = ZipArchive::read(path);
//     QByteArray xml = zip.entry(QStringLiteral("xl/workbook.xml"));
//     zip.setEntry(QStringLiteral("xl/workbook.xml"), changed);
//     zip.write(outPath);
class ZipArchive {
public:
    // Reads every entry of the file. Throws qz::Error naming the file when it
    // cannot be read or is not a zip archive, and naming the entry as well
    // when one cannot be unpacked.
    static ZipArchive read(const QString &path);

    QStringList entryNames() const;
    bool contains(const QString &name) const;
    // Throws qz::Error naming the entry when there is none of that name.
    QByteArray entry(const QString &name) const;
    // Replaces the entry of that name, or adds it at the end.
    void setEntry(const QString &name, const QByteArray &data);
    void removeEntry(const QString &name);

    // Writes the entries, deflated, as a new archive that replaces `path` at
    // once (see qz::replaceFile); on failure `path` stays as it was.
    void write(const QString &path) const;

private:
    QString m_path; // the file read, for the messages
    std::vector<std::pair<QString, QByteArray>> m_entries;
};

} // namespace xlsx
