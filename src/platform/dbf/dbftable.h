#pragma once

#include "platform/dbf/dbfheader.h"
#include "platform/dbf/languagebyte.h"
#include "platform/dbf/record.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDate;

namespace dbf {

class FileLock;
class FileMapping;

// One DBF file on disk.
//
//     DbfTable table(path);                         // throws DbfError
//     for (auto scan = table.scan(); scan.next();)
//         if (!scan.record().isDeleted()) use(scan.record().text(kpk));
//     RecordBuffer row = table.blankRecord();
//     row.setText(row.fieldIndex(u"ND"), u"15");
//     table.append(row);
//
// Reads see the records present when they began. Every write takes an
// exclusive advisory lock on the file for its whole change and re-reads the
// record count under it, so several programs can write one table. An append
// writes the record marked deleted with the end-of-file byte after it, then
// the count, then the record's own deletion flag: a process killed at any
// point leaves a file that readers going by the count, by the file's length
// or by the end-of-file byte all read as before, or with a deleted record
// more. Writes in place (a deletion flag, an update) are a change's own until
// its commit, which first keeps the bytes they replace in a journal beside
// the table (RollbackJournal); a change killed half-way is put back whole by
// whoever next opens, refreshes or locks the table. Pack and create write a
// new file and rename it over the old one. A file replaced behind an open
// table, or rewritten over its own bytes, is read anew by refresh().
class DbfTable {
public:
    struct OpenOptions {
        // Code page of the text; by default the language byte's page, and for
        // a byte that names none the page its first records show
        // (CodePageEvidence::page(); code page 1251 when there is no record).
        std::optional<CodePage> codePage;
    };

    struct CreateOptions {
        unsigned char languageByte = kLanguageByte866;
        HeaderYear year = HeaderYear::Since1900;
        // The caller's lock on the file being replaced (see pack()); null:
        // create() takes one of its own.
        const FileLock *heldLock = nullptr;
    };

    // Opens a file, its name resolved without regard to case. Throws DbfError
    // for a missing, unreadable or malformed file.
    explicit DbfTable(const QString &path, OpenOptions options = {});
    ~DbfTable();
    DbfTable(DbfTable &&) noexcept;
    DbfTable &operator=(DbfTable &&) noexcept;

    // Creates an empty table of valid fields (validateFieldDefs), dated today,
    // over a file of any spelling, which keeps its spelling. Every failure is
    // a DbfError naming the file.
    static void create(const QString &path, const std::vector<FieldDef> &fields, CreateOptions options);

    const QString &path() const;
    // The header as the file holds it: in a change (begin()), its record
    // count leaves out the records appended there until the change ends.
    const DbfHeader &header() const;
    std::shared_ptr<const DbfHeader> sharedHeader() const;
    CodePage codePage() const;
    // The records of the table, those appended in an open change included.
    int recordCount() const;
    // Index of a field without regard to case; throws DbfError when missing.
    int fieldIndex(QStringView name) const;

    // Compares the file with what was read (inode, size, header) and reads
    // again what changed: a file of another inode at the path is opened, a
    // header that differs in more than its count and date is read whole.
    // True when anything did; false in a change (begin()), whose lock keeps
    // other writers out.
    bool refresh();
    // Lets go of the map of the file that scans read through: a scan going
    // on keeps it until it ends, and the next scan maps the file again. For
    // a caller that will not read the table for a while.
    void unmap();

    // Record `index` (0-based) as it is on disk now; throws DbfError past the end.
    RecordBuffer readRecord(int index) const;
    RecordBuffer blankRecord() const;

    // Walks the records present when scan() was called, deleted ones included.
    class Scanner {
    public:
        bool next();
        int index() const { return m_index; }
        RecordRef record() const;

    private:
        friend class DbfTable;
        explicit Scanner(const DbfTable &table);
        const DbfTable *m_table;
        std::shared_ptr<const DbfHeader> m_header;
        int m_count = 0;
        int m_index = -1;
        std::shared_ptr<const FileMapping> m_mapping; // the file in memory, when it could be mapped
        const char *m_records = nullptr;              // record 0 in the mapping
        int m_chunkFirst = 0;                         // otherwise: records read into m_chunk
        int m_chunkCount = 0;
        QByteArray m_chunk;
        int m_firstAppended = 0;       // records from here on may be appended in the open change
        mutable QByteArray m_unmarked; // such a record with the flag it gets at commit
    };
    Scanner scan() const;

    // Several writes as one change: begin() takes the lock and keeps it until
    // commit() or rollback(). Records appended meanwhile are gathered and
    // written a chunk at a time (the rest before a scan or the count), marked
    // deleted and uncounted until commit() writes the count and then their
    // flags, so no other reader sees them before (this table reads them,
    // gathered or written, with the flags they will get). Records counted
    // before the change that it writes are kept in memory until commit()
    // (this table reads them as written). A commit that writes such records,
    // or the flags of more than one appended record, first writes the bytes
    // it replaces and the file's length to the journal, then writes the table
    // and removes the journal: a kill at any point leaves the change whole or
    // none of it. When it writes such records the journal is synced before
    // the table is touched and the table before the journal goes, so that a
    // power cut keeps that too; a change that only appends syncs nothing,
    // as a single append does not. rollback() puts back every byte
    // and the file's length. Without begin() each write below is a change of
    // its own.
    //
    // commit() is finish() and then release(), for a caller that ends several
    // changes together: finish() writes the record count, the date and the
    // appended records' flags and may throw, leaving the change open, so that
    // rollback() still puts back every byte (those finish() wrote too);
    // release() then ends a finished change, letting go of the lock and of
    // what rollback() needed, and cannot fail.
    void begin();
    void commit();
    void finish();
    void release() noexcept;
    void rollback();
    bool inTransaction() const;

    // Writes the whole record at the end (in a change, when its chunk is
    // written); returns its index.
    int append(const RecordBuffer &record);
    // The same for the bytes of a record of the table's layout, its flag first.
    int append(QByteArrayView record);
    // Writes the fields set in `changes` (and the deletion flag when set)
    // into record `index`; every other byte stays as it is.
    void update(int index, const RecordBuffer &changes);
    void setDeleted(int index, bool deleted);
    // Rewrites the file without its deleted records. A caller that already
    // holds the file's lock (FileLock::tryExclusive on a descriptor of its
    // own, kept from its first read to the rename) passes it: a lock of the
    // table's own would wait for it. Throws DbfError when `held` is not on
    // the file the table has open.
    void pack(const FileLock *held = nullptr);

private:
    void asChangeOfItsOwn(const std::function<void()> &write);

    class Private;
    std::unique_ptr<Private> d;
};

namespace testhooks {
// Called after each step of an append: 1 the record written marked deleted
// with the end-of-file byte after it, 2 the count that takes it in, 3 its own
// deletion flag. In a change (begin()) step 1 comes once for each record of a
// chunk once the chunk is written, and steps 2 and 3 once at commit. Lets
// crash tests stop a writer between them.
extern void (*afterAppendStep)(int step);
// Called after each write of a commit that keeps a journal: the journal,
// each run of records written in place, the count, the appended records'
// flags, the table's sync (when it wrote in place) and the journal's removal.
extern void (*afterJournaledWrite)();
// Commits keep no journal while it is set, as before there was one: lets
// benchmarks weigh what the journal costs.
extern bool withoutJournal;
// Asked before finish() writes the record count of the file at `path`; an
// errno it returns fails that write as a disk that refuses it would.
extern int (*countWriteError)(const QString &path);
} // namespace testhooks

} // namespace dbf
