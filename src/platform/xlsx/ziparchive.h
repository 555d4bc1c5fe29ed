#pragma once

// Not public API: the workbook layer's own plumbing.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace xlsx {

// The entries of a zip package, held whole in memory in their stored order,
// or, for a large part written anew, in a file of its own. The only place
// that talks to libzip.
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
    // As setEntry(), the entry's bytes being those of the file at `path`,
    // read when they are needed: the file must stay until then.
    void setEntryFile(const QString &name, const QString &path);
    void removeEntry(const QString &name);

    // Writes the entries, deflated, as a new archive that replaces `path` at
    // once (see qz::replaceFile); on failure `path` stays as it was.
    void write(const QString &path) const;

private:
    QString m_path; // the file read, for the messages
    struct Entry {
        QString name;
        QByteArray data;
        QString file; // where the bytes are, when not in `data`
    };
    Entry &entryNamed(const QString &name);

    std::vector<Entry> m_entries;
};

} // namespace xlsx
