#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <utility>
#include <vector>

namespace dbf {

// The bytes a change of a table is about to write over, kept in a file beside
// the table from before the change first writes in place until it is
// committed. A program killed in between leaves the journal; whoever next
// locks the table (FileLock) puts the old bytes back and removes it, so the
// change is undone whole.
//
//     RollbackJournal journal(tablePath);
//     journal.keep(offset, oldBytes);        // for every range about to change
//     journal.setLength(lengthBefore);
//     journal.write(Sync::Yes);              // synced before the table is touched
//     ... write the table, sync it ...
//     journal.remove();
//
// The file is ".<table file name>.journal": hidden by its leading dot, not
// ending in ".dbf" so that no program listing tables shows it, and named
// after the whole file name like the table's partial copies.
class RollbackJournal {
public:
    // Whether the journal is synced to the disk. Written bytes outlive a
    // killed program without it; only a change that writes over bytes already
    // there needs them to outlive a power cut as well.
    enum class Sync { No, Yes };

    explicit RollbackJournal(QString tablePath);

    static QString pathOf(const QString &tablePath);
    static bool exists(const QString &tablePath);

    // The bytes at `offset` before the change. They are not copied: the
    // caller keeps them as they are while the journal lives.
    void keep(qint64 offset, QByteArrayView bytes);
    // The table's length before the change: putting back cuts it there.
    void setLength(qint64 length);

    // Writes the journal file, synced when asked. Throws DbfError naming the
    // file; nothing is left on disk then.
    void write(Sync sync) const;
    // Writes the kept bytes back into the table open on `fd`, gives it its
    // old length and syncs it. Throws DbfError naming the table.
    void putBack(int fd) const;
    // Removes the journal file; one already gone is no error.
    void remove() const;

    // Under the caller's lock on the table open on `fd`: puts back the change
    // that the journal beside it records, and removes the journal. A journal
    // cut short while it was written, before the table was touched, is only
    // removed; one beside a table that another file has replaced since `fd`
    // was opened is the new file's and stays. True when there was a journal
    // of this file.
    static bool recover(int fd, const QString &tablePath);

private:
    QString m_tablePath;
    qint64 m_length = 0;
    std::vector<std::pair<qint64, QByteArrayView>> m_kept;
};

} // namespace dbf
