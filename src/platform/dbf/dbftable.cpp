#include "platform/dbf/dbftable.h"

#include "platform/core/clock.h"
#include "platform/core/filenames.h"
#include "platform/core/replacementfile.h"
#include "platform/dbf/codepageevidence.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/filelock.h"
#include "platform/dbf/filemapping.h"
#include "platform/dbf/posixfile.h"
#include "platform/dbf/rollbackjournal.h"

#include <QDate>
#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dbf {

namespace testhooks {
void (*afterAppendStep)(int step) = nullptr;
int (*countWriteError)(const QString &path) = nullptr;
void (*afterJournaledWrite)() = nullptr;
bool withoutJournal = false;
} // namespace testhooks

namespace {

void appendStepDone(int step)
{
    if (testhooks::afterAppendStep)
        testhooks::afterAppendStep(step);
}

constexpr qint64 kChunkBytes = 256 * 1024;

} // namespace

class DbfTable::Private {
public:
    QString path;
    QByteArray name;        // the path as the system takes it
    QByteArray journalName; // and that of the table's journal
    std::optional<CodePage> requestedPage;
    FileDescriptor fd;
    bool writable = false;
    std::shared_ptr<const DbfHeader> header;
    CodePage page = CodePage::Cp1251;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    std::shared_ptr<FileMapping> mapping; // the file in memory for scans; replaced when it grows
    QByteArray reread;                    // the header as reloadHeader() read it last

    // The file mapped at least up to `end`; nothing when it cannot be mapped.
    std::shared_ptr<const FileMapping> mappedUpTo(qint64 end)
    {
        if (!mapping || mapping->length() < end)
            mapping = FileMapping::map(fd.get(), size);
        if (mapping && mapping->length() < end)
            mapping.reset();
        return mapping;
    }

    void open()
    {
        countFileCall();
        int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        writable = fd >= 0;
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            countFileCall();
            fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        }
        if (fd < 0) {
            if (errno == ENOENT)
                throw DbfError(QStringLiteral("Файл %1 не знайдено").arg(qz::nativeName(path)));
            throw ioError(QStringLiteral("Не вдалося відкрити файл"), path);
        }
        FileDescriptor opened(fd);
        putBackLeftChange(opened.get());
        readHeaderFrom(opened.get());
        mapping.reset();
        this->fd.reset(opened.release());
    }

    // Puts back a change of the file open on `fd` that a killed program left
    // (taking the lock does it); true when there was one.
    bool putBackLeftChange(int fd) const
    {
        countFileCall();
        if (::access(journalName.constData(), F_OK) != 0)
            return false;
        if (!writable) {
            throw DbfError(QStringLiteral("Зміну файлу %1 перервано, а повернути його попередній стан не можна: "
                                          "файл доступний лише для читання")
                               .arg(qz::nativeName(path)));
        }
        const FileLock lock = FileLock::exclusive(fd, path);
        return true;
    }

    void readHeaderFrom(int fd)
    {
        const qint64 sizeBefore = statOf(fd, path).st_size;
        char prefix[32];
        const qint64 prefixLength = std::min<qint64>(32, sizeBefore);
        readExactly(fd, prefix, prefixLength, 0, path);
        const quint16 length = DbfHeader::headerLengthOf(QByteArrayView(prefix, prefixLength), sizeBefore, path);
        QByteArray bytes(length, Qt::Uninitialized);
        readExactly(fd, bytes.data(), length, 0, path);
        // The size is taken after the count: a writer appends the record
        // before it counts it, so this size holds every counted record.
        const struct stat st = statOf(fd, path);
        // Field names are in the table's code page: where only the records
        // tell it, the header is read again once they have.
        const auto named =
            requestedPage ? requestedPage : codePageOfLanguageByte(static_cast<unsigned char>(bytes[29]));
        const CodePage guess = named.value_or(CodePage::Cp1251);
        auto parsed = std::make_shared<DbfHeader>(DbfHeader::parse(bytes, st.st_size, path, guess));
        page = named ? *named : codePageOfRecords(fd, *parsed, st.st_size);
        if (page != guess)
            parsed = std::make_shared<DbfHeader>(DbfHeader::parse(bytes, st.st_size, path, page));
        header = std::move(parsed);
        device = st.st_dev;
        inode = st.st_ino;
        size = st.st_size;
    }

    // The page the first records' text shows; 1251 without records.
    CodePage codePageOfRecords(int fd, const DbfHeader &h, qint64 fileSize) const
    {
        if (h.recordCount == 0)
            return CodePage::Cp1251;
        const qint64 wanted = qint64(std::min(h.recordCount, CodePageEvidence::kRecords)) * h.recordLength;
        const qint64 available = std::min<qint64>(wanted, fileSize - h.headerLength);
        QByteArray sample(available, Qt::Uninitialized);
        readExactly(fd, sample.data(), available, h.headerLength, path);
        return CodePageEvidence::ofRecords(sample, h).page();
    }

    // The file now at the path is another one than the open file.
    bool replaced() const
    {
        struct stat st { };
        countFileCall();
        if (::stat(name.constData(), &st) != 0)
            return false;
        return st.st_ino != inode || st.st_dev != device;
    }

    // Re-reads the header and the size of the open file. Writers change only
    // the record count and the date in place; any other byte that differs
    // shows the file rewritten over its own bytes (another file copied onto
    // it, of another layout or code page perhaps), and the header is read
    // whole again. True when anything changed.
    bool reloadHeader()
    {
        const qint64 length = header->headerLength;
        reread.resize(length);
        const qint64 read = readUpTo(fd.get(), reread.data(), length, 0, path);
        const char *now = reread.constData();
        const char *was = header->bytes.constData();
        if (read < length || now[0] != was[0] || memcmp(now + 8, was + 8, size_t(length - 8)) != 0) {
            readHeaderFrom(fd.get());
            mapping.reset();
            return true;
        }
        const qint32 records = readInt32(now + 4);
        const struct stat st = statOf(fd.get(), path); // after the count, as in readHeaderFrom()
        if (records == header->recordCount && st.st_size == size)
            return false;
        auto updated = std::make_shared<DbfHeader>(*header);
        updated->recordCount = records;
        writeInt32(updated->bytes.data() + 4, records);
        if (records < 0 || qint64(updated->headerLength) + qint64(records) * updated->recordLength > st.st_size)
            throw DbfError(QStringLiteral("Файл %1 пошкоджено: у заголовку %2 записів, а файл їх не вміщає")
                               .arg(qz::nativeName(path))
                               .arg(records));
        header = std::move(updated);
        size = st.st_size;
        return true;
    }

    // Throws when the fields are no longer those a writer began with.
    void requireLayout(const std::vector<Field> &before) const
    {
        if (!sameLayout(before, header->fields)) {
            throw DbfError(QStringLiteral("Структуру файлу %1 змінено іншою програмою; відкрийте його знову")
                               .arg(qz::nativeName(path)));
        }
    }

    qint64 recordOffset(int index) const { return qint64(header->headerLength) + qint64(index) * header->recordLength; }

    void requireWritable() const
    {
        if (!writable)
            throw DbfError(QStringLiteral("Файл %1 доступний лише для читання").arg(qz::nativeName(path)));
    }

    // The records counted in the header, and in a change those appended in it.
    int recordCount() const { return header->recordCount + (session ? int(session->appendedFlags.size()) : 0); }

    void requireIndex(int index) const
    {
        if (index < 0 || index >= recordCount()) {
            throw DbfError(QStringLiteral("У файлі %1 немає запису №%2 (записів: %3)")
                               .arg(qz::nativeName(path))
                               .arg(index + 1)
                               .arg(recordCount()));
        }
    }

    // Takes the exclusive lock on the file now at the path (reopening the
    // table when it was replaced) and reads the record count under it.
    FileLock lockCurrentFile()
    {
        requireWritable();
        const auto before = header;
        for (;;) {
            FileLock lock = FileLock::exclusive(fd.get(), path);
            if (!replaced()) {
                reloadHeader();
                requireLayout(before->fields);
                return lock;
            }
            lock.reset();
            open();
            requireLayout(before->fields);
        }
    }

    // For a change under the caller's lock: checks that it is held on the
    // file open here, still the one at the path, and reads the record count.
    FileLock underHeldLock(const FileLock &held)
    {
        requireWritable();
        if (!held.covers(fd.get()) || replaced())
            throw DbfError(QStringLiteral("Файл %1 не заблоковано для зміни").arg(qz::nativeName(path)));
        reloadHeader();
        return FileLock();
    }

    // What a transaction needs to put the file back as it was.
    struct Session {
        FileLock lock;
        qint64 size = 0;       // length of the file at begin()
        qint64 recordsEnd = 0; // end of the last record counted at begin()
        QByteArray prefix;     // header bytes 0-31 at begin()
        QByteArray tail;       // bytes from recordsEnd to the end of the file at begin()
        // Records counted at begin() that the change writes, by index: each
        // a slot of `slotBlocks` holding the record as the change leaves it (for
        // finish() to write), then as it was (for the journal). Hashed: a change
        // writing records here and there looks each up on every write.
        std::unordered_map<int, char *> changed;
        std::vector<std::unique_ptr<char[]>> slotBlocks; // which never move
        qsizetype slotsLeft = 0;                         // in the last block
        int firstAppended = 0;                           // index of the first record appended in the change
        std::vector<char> appendedFlags;                 // the deletion flags they get at commit
        QByteArray gathered;                             // appended records not yet in the file, marked deleted
        int firstGathered = 0;                           // index of the first of them
        std::shared_ptr<const DbfHeader> finished; // the header counting the appended records, once finish() wrote it
        std::optional<RollbackJournal> journal;    // what finish() kept before it wrote in place
        RollbackJournal::Sync journalSync = RollbackJournal::Sync::No; // synced when the change writes in place
        bool journalOnDisk = false;                                    // its file is there
    };
    std::optional<Session> session;
    QByteArray appendBytes; // a record being appended and the end-of-file byte

    // The deletion flag a record appended in the open change gets at commit
    // (on disk it is marked deleted until then); null for any other record.
    const char *pendingFlag(int index) const
    {
        if (!session || index < session->firstAppended)
            return nullptr;
        return &session->appendedFlags[size_t(index - session->firstAppended)];
    }

    // Writes a record's deletion flag in the open change; one appended in it
    // keeps the flag for commit().
    void writeFlag(int index, char flag)
    {
        if (index >= session->firstAppended)
            session->appendedFlags[size_t(index - session->firstAppended)] = flag;
        else
            writeInRecord(index, &flag, 1, recordOffset(index));
    }

    // Writes a record to be appended marked deleted, and the end-of-file byte
    // after it: a reader going by the file's length or its end-of-file byte
    // sees it only as deleted until its own flag is written. Uncounted records
    // a killed writer left after it go.
    void writeMarked(QByteArrayView record, qint64 offset)
    {
        appendBytes.resize(record.size() + 1);
        memcpy(appendBytes.data(), record.data(), size_t(record.size()));
        appendBytes[0] = kDeletedFlag;
        appendBytes[record.size()] = kFileEnd;
        writeExactly(fd.get(), appendBytes.constData(), appendBytes.size(), offset, path);
        const qint64 end = offset + appendBytes.size();
        if (size > end) {
            countFileCall();
            if (::ftruncate(fd.get(), end) != 0)
                throw ioError(QStringLiteral("Не вдалося записати у файл"), path);
        }
        appendStepDone(1);
    }

    // Keeps a record appended in the change for writeGathered(), which runs
    // first when a chunk is full.
    void gather(QByteArrayView record)
    {
        Session &s = *session;
        if (!s.gathered.isEmpty() && s.gathered.size() + record.size() > kChunkBytes)
            writeGathered();
        if (s.gathered.capacity() <= kChunkBytes)
            s.gathered.reserve(kChunkBytes + 1); // and the end-of-file byte
        s.appendedFlags.push_back(record[0]);
        s.gathered.append(record);
        s.gathered[s.gathered.size() - record.size()] = kDeletedFlag;
    }

    // The bytes of record `index` when it is gathered and not yet written.
    const char *gatheredRecord(int index) const
    {
        if (!session || index < session->firstGathered)
            return nullptr;
        return session->gathered.constData() + qsizetype(index - session->firstGathered) * header->recordLength;
    }

    // Writes the gathered records as writeMarked() writes one: marked deleted,
    // the end-of-file byte after them, in one write. Every read of the file
    // and the count's write come after it. A failure leaves them gathered,
    // for rollback() or another try.
    void writeGathered()
    {
        if (!session || session->gathered.isEmpty())
            return;
        Session &s = *session;
        const int records = int(s.gathered.size() / header->recordLength);
        const qint64 offset = recordOffset(s.firstGathered);
        s.gathered.append(kFileEnd);
        auto dropEnd = qScopeGuard([&s] { s.gathered.chop(1); });
        writeExactly(fd.get(), s.gathered.constData(), s.gathered.size(), offset, path);
        const qint64 end = offset + s.gathered.size();
        if (size > end) {
            countFileCall();
            if (::ftruncate(fd.get(), end) != 0)
                throw ioError(QStringLiteral("Не вдалося записати у файл"), path);
        }
        dropEnd.dismiss();
        size = end;
        s.firstGathered += records;
        s.gathered.resize(0);
        for (int i = 0; i < records; ++i)
            appendStepDone(1);
    }

    // Gives the records appended in the change their own deletion flags, once
    // the count takes them in; one write for every chunk of them.
    void unmarkAppended()
    {
        const Session &s = *session;
        if (s.appendedFlags.empty())
            return;
        appendStepDone(2);
        const int length = header->recordLength;
        const int perChunk = int(std::max<qint64>(1, kChunkBytes / length));
        const int appended = int(s.appendedFlags.size());
        QByteArray span;
        for (int first = 0; first < appended; first += perChunk) {
            const int n = std::min(perChunk, appended - first);
            // From the first record's flag to the last one's.
            span.resize(qsizetype(n - 1) * length + 1);
            const qint64 offset = recordOffset(s.firstAppended + first);
            if (n > 1)
                readExactly(fd.get(), span.data(), span.size(), offset, path);
            for (int i = 0; i < n; ++i)
                span[qsizetype(i) * length] = s.appendedFlags[size_t(first + i)];
            writeExactly(fd.get(), span.constData(), span.size(), offset, path);
        }
        appendStepDone(3);
    }

    // Writes bytes of record `index` in the change: into a gathered record,
    // one appended and written (uncounted, so no reader sees it), or the
    // change's copy of a record counted before it, which finish() writes.
    void writeInRecord(int index, const char *bytes, qint64 length, qint64 offset)
    {
        Session &s = *session;
        if (index >= s.firstGathered) {
            memcpy(s.gathered.data() + (offset - recordOffset(s.firstGathered)), bytes, size_t(length));
        } else if (index >= s.firstAppended) {
            writeExactly(fd.get(), bytes, length, offset, path);
        } else {
            auto [it, added] = s.changed.try_emplace(index, nullptr);
            if (added) {
                const int recordLength = header->recordLength;
                char *slot = newSlot();
                readCounted(index, slot + recordLength);
                memcpy(slot, slot + recordLength, size_t(recordLength));
                it->second = slot;
            }
            memcpy(it->second + (offset - recordOffset(index)), bytes, size_t(length));
        }
    }

    // The file's bytes of record `index` (in a change, one counted before it:
    // the file keeps them until commit): copied from the scans' mapping when
    // it holds them, which spares a read for each record a change writes, or
    // a statement finds by its number, after a scan.
    void readCounted(int index, char *to) const
    {
        const qint64 offset = recordOffset(index);
        const int length = header->recordLength;
        if (mapping && mapping->length() >= offset + length) {
            memcpy(to, mapping->data() + offset, size_t(length));
            if (!mapping->damaged())
                return;
        }
        readExactly(fd.get(), to, length, offset, path);
    }

    // Room for a changed record and its bytes before the change. Slots are
    // taken a block at a time, and stay where they are while a scan reads
    // them.
    char *newSlot()
    {
        Session &s = *session;
        const qsizetype slot = 2 * qsizetype(header->recordLength);
        const qsizetype perBlock = std::max<qsizetype>(1, kChunkBytes / 4 / slot);
        if (s.slotsLeft == 0) {
            s.slotBlocks.push_back(std::make_unique_for_overwrite<char[]>(size_t(perBlock * slot)));
            s.slotsLeft = perBlock;
        }
        return s.slotBlocks.back().get() + (perBlock - s.slotsLeft--) * slot;
    }

    // Record `index` as the open change leaves it, when the change wrote it
    // and it was counted before; null otherwise.
    const char *changedRecord(int index) const
    {
        if (!session || session->changed.empty())
            return nullptr;
        const auto it = session->changed.find(index);
        return it == session->changed.end() ? nullptr : it->second;
    }

    // A commit that makes more than one write visible keeps a journal: one
    // writing counted records, or giving several appended records their
    // flags (a kill among those writes would leave some of them live). A
    // single append needs none: its count hides it until its one flag write.
    bool needsJournal() const
    {
        return !testhooks::withoutJournal && (!session->changed.empty() || session->appendedFlags.size() > 1);
    }

    // Only writes over records counted before the change are synced, the
    // journal before them and the table before the journal goes: appends
    // are not synced even alone, and the journal of a change that only
    // appends guards against a kill among its flag writes, which the page
    // cache outlives.
    bool writesInPlace() const { return !session->changed.empty(); }

    // Keeps in the journal (synced when the change writes in place) every
    // byte finish() is about to write over, and the file's length, before
    // any of them is written.
    void writeJournal()
    {
        Session &s = *session;
        RollbackJournal journal(path);
        journal.setLength(s.size);
        journal.keep(0, s.prefix);
        journal.keep(s.recordsEnd, s.tail);
        const int length = header->recordLength;
        for (const auto &[index, slot] : changedInOrder())
            journal.keep(recordOffset(index), QByteArrayView(slot + length, length));
        s.journalSync = writesInPlace() ? RollbackJournal::Sync::Yes : RollbackJournal::Sync::No;
        journal.write(s.journalSync);
        s.journal = std::move(journal);
        s.journalOnDisk = true;
        journaledWriteDone();
    }

    // Writes the changed records counted before the change, a run of
    // neighbours at a time.
    void writeChanged()
    {
        forEachChangedRun([&](qint64 offset, const QByteArray &run) {
            writeExactly(fd.get(), run.constData(), run.size(), offset, path);
            journaledWriteDone();
        });
    }

    // The changed records counted before the change, by index.
    std::vector<std::pair<int, char *>> changedInOrder() const
    {
        std::vector<std::pair<int, char *>> changed(session->changed.begin(), session->changed.end());
        std::sort(changed.begin(), changed.end());
        return changed;
    }

    // Calls `use` with the offset and bytes of each run of neighbouring
    // changed records, as the change leaves them.
    template <typename Use>
    void forEachChangedRun(Use use) const
    {
        const std::vector<std::pair<int, char *>> changed = changedInOrder();
        const int length = header->recordLength;
        QByteArray run;
        for (auto it = changed.begin(); it != changed.end();) {
            const int first = it->first;
            int next = first;
            run.resize(0);
            for (; it != changed.end() && it->first == next && run.size() < kChunkBytes; ++it, ++next)
                run.append(it->second, length);
            use(recordOffset(first), run);
        }
    }

    void journaledWriteDone() const
    {
        if (session->journal && testhooks::afterJournaledWrite)
            testhooks::afterJournaledWrite();
    }

    // The lock for one change: the transaction's, or one of its own.
    FileLock lockForChange() { return session ? FileLock() : lockCurrentFile(); }
};

DbfTable::DbfTable(const QString &path, OpenOptions options)
    : d(std::make_unique<Private>())
{
    d->path = qz::resolvePath(path);
    d->name = QFile::encodeName(d->path);
    d->journalName = QFile::encodeName(RollbackJournal::pathOf(d->path));
    d->requestedPage = options.codePage;
    d->open();
}

DbfTable::~DbfTable()
{
    // A change left open is not half kept.
    if (d && d->session) {
        try {
            rollback();
        } catch (const qz::Error &) {
        }
    }
}
DbfTable::DbfTable(DbfTable &&) noexcept = default;
DbfTable &DbfTable::operator=(DbfTable &&) noexcept = default;

void DbfTable::create(const QString &path, const std::vector<FieldDef> &fields, CreateOptions options)
{
    const QString target = qz::resolvePath(path);
    try {
        validateFieldDefs(fields);
    } catch (const DbfError &error) {
        throw DbfError(QStringLiteral("Файл %1 не створено: %2").arg(qz::nativeName(target), error.message()));
    }
    qz::ReplacementFile file(target);
    QByteArray bytes = DbfHeader::build(fields, options.languageByte, qz::today(), options.year);
    bytes.append(kFileEnd);
    writeExactly(file.fd(), bytes.constData(), bytes.size(), 0, target);

    countFileCall();
    FileDescriptor existing(::open(QFile::encodeName(target).constData(), O_RDWR | O_CLOEXEC));
    if (existing.get() < 0) {
        if (errno != ENOENT)
            throw ioError(QStringLiteral("Не вдалося замінити файл"), target);
        file.commitOver(nullptr);
        return;
    }
    if (options.heldLock && !options.heldLock->covers(existing.get()))
        throw DbfError(QStringLiteral("Файл %1 не заблоковано для зміни").arg(qz::nativeName(target)));
    const FileLock lock = options.heldLock ? FileLock() : FileLock::exclusive(existing.get(), target);
    const struct stat st = statOf(existing.get(), target);
    file.commitOver(&st);
}

const QString &DbfTable::path() const
{
    return d->path;
}

const DbfHeader &DbfTable::header() const
{
    return *d->header;
}

std::shared_ptr<const DbfHeader> DbfTable::sharedHeader() const
{
    return d->header;
}

CodePage DbfTable::codePage() const
{
    return d->page;
}

int DbfTable::recordCount() const
{
    return d->recordCount();
}

int DbfTable::fieldIndex(QStringView name) const
{
    const int index = d->header->fieldIndex(name);
    if (index < 0)
        throw missingFieldError(d->path, name);
    return index;
}

bool DbfTable::refresh()
{
    // The change's lock keeps other writers out, and the count on disk
    // leaves out the records it appended.
    if (d->session)
        return false;
    if (d->replaced()) {
        d->open();
        return true;
    }
    const bool putBack = d->putBackLeftChange(d->fd.get());
    return d->reloadHeader() || putBack;
}

void DbfTable::unmap()
{
    d->mapping.reset();
}

RecordBuffer DbfTable::readRecord(int index) const
{
    if (index >= d->header->recordCount && !d->session)
        d->reloadHeader();
    d->requireIndex(index);
    QByteArray bytes(d->header->recordLength, Qt::Uninitialized);
    if (const char *gathered = d->gatheredRecord(index))
        memcpy(bytes.data(), gathered, size_t(bytes.size()));
    else if (const char *changed = d->changedRecord(index))
        memcpy(bytes.data(), changed, size_t(bytes.size()));
    else
        d->readCounted(index, bytes.data());
    if (const char *flag = d->pendingFlag(index))
        bytes[0] = *flag;
    return RecordBuffer(d->header, d->page, bytes);
}

RecordBuffer DbfTable::blankRecord() const
{
    return RecordBuffer(d->header, d->page);
}

DbfTable::Scanner DbfTable::scan() const
{
    d->writeGathered();
    return Scanner(*this);
}

DbfTable::Scanner::Scanner(const DbfTable &table)
    : m_table(&table),
      m_header(table.d->header),
      m_count(table.d->recordCount()),
      m_firstAppended(table.d->session ? table.d->session->firstAppended : m_count)
{
    const qint64 end = qint64(m_header->headerLength) + qint64(m_count) * m_header->recordLength;
    m_mapping = m_count > 0 ? table.d->mappedUpTo(end) : nullptr;
    if (m_mapping)
        m_records = m_mapping->data() + m_header->headerLength;
}

bool DbfTable::Scanner::next()
{
    if (m_mapping && m_mapping->damaged()) {
        throw DbfError(
            QStringLiteral("Файл %1 скорочено іншою програмою під час читання").arg(qz::nativeName(m_table->d->path)));
    }
    if (m_index + 1 >= m_count) {
        m_index = m_count;
        return false;
    }
    ++m_index;
    if (m_records)
        return true;
    if (m_index >= m_chunkFirst + m_chunkCount) {
        const int length = m_header->recordLength;
        m_chunkFirst = m_index;
        m_chunkCount = int(std::min<qint64>(m_count - m_index, std::max<qint64>(1, kChunkBytes / length)));
        m_chunk.resize(qsizetype(m_chunkCount) * length);
        const qint64 offset = qint64(m_header->headerLength) + qint64(m_index) * length;
        readExactly(m_table->d->fd.get(), m_chunk.data(), m_chunk.size(), offset, m_table->d->path);
    }
    return true;
}

RecordRef DbfTable::Scanner::record() const
{
    const int length = m_header->recordLength;
    const char *bytes = m_records ? m_records + qsizetype(m_index) * length
                                  : m_chunk.constData() + qsizetype(m_index - m_chunkFirst) * length;
    if (m_index >= m_firstAppended) {
        if (const char *flag = m_table->d->pendingFlag(m_index)) {
            m_unmarked.resize(length);
            memcpy(m_unmarked.data(), bytes, size_t(length));
            m_unmarked[0] = *flag;
            bytes = m_unmarked.constData();
        }
    } else if (const char *changed = m_table->d->changedRecord(m_index)) {
        bytes = changed;
    }
    return RecordRef(QByteArrayView(bytes, length), m_header.get(), m_table->d->page);
}

void DbfTable::begin()
{
    if (d->session)
        throw DbfError(QStringLiteral("Зміну файлу %1 вже розпочато").arg(qz::nativeName(d->path)));
    Private::Session session;
    session.lock = d->lockCurrentFile();
    session.size = d->size;
    session.recordsEnd = d->recordOffset(d->header->recordCount);
    session.firstAppended = d->header->recordCount;
    session.firstGathered = session.firstAppended;
    session.prefix = d->header->bytes.left(32);
    session.tail.resize(session.size - session.recordsEnd);
    readExactly(d->fd.get(), session.tail.data(), session.tail.size(), session.recordsEnd, d->path);
    d->session = std::move(session);
}

void DbfTable::commit()
{
    finish();
    release();
}

void DbfTable::finish()
{
    if (!d->session)
        return;
    d->writeGathered();
    if (d->needsJournal())
        d->writeJournal();
    d->writeChanged();
    const qint32 count = d->recordCount();
    char stamp[8];
    stampHeaderDate(stamp, qz::today(), d->header->yearStyle());
    writeInt32(stamp + 4, count);
    if (testhooks::countWriteError) {
        if (const int error = testhooks::countWriteError(d->path)) {
            errno = error;
            throw ioError(QStringLiteral("Не вдалося записати у файл"), d->path);
        }
    }
    writeExactly(d->fd.get(), stamp + 1, 7, 1, d->path);
    d->journaledWriteDone();
    d->unmarkAppended();
    if (Private::Session &s = *d->session; s.journal) {
        d->journaledWriteDone();
        if (s.journalSync == RollbackJournal::Sync::Yes) {
            countFileCall();
            if (::fdatasync(d->fd.get()) != 0)
                throw ioError(QStringLiteral("Не вдалося записати у файл"), d->path);
            d->journaledWriteDone();
        }
        s.journal->remove();
        s.journalOnDisk = false;
        d->journaledWriteDone();
    }
    if (count != d->header->recordCount) {
        auto counted = std::make_shared<DbfHeader>(*d->header);
        counted->recordCount = count;
        writeInt32(counted->bytes.data() + 4, count);
        d->session->finished = std::move(counted);
    }
}

void DbfTable::release() noexcept
{
    if (d->session && d->session->finished)
        d->header = std::move(d->session->finished);
    d->session.reset();
}

void DbfTable::rollback()
{
    if (!d->session)
        return;
    Private::Session &s = *d->session;
    if (s.journal) {
        // finish() wrote in place: the journal goes back to disk while the
        // old bytes are put back, so that a kill meanwhile loses neither.
        if (!s.journalOnDisk) {
            s.journal->write(s.journalSync);
            s.journalOnDisk = true;
        }
        s.journal->putBack(d->fd.get());
        s.journal->remove();
    } else {
        countFileCall();
        if (::ftruncate(d->fd.get(), s.recordsEnd) != 0)
            throw ioError(QStringLiteral("Не вдалося відновити файл"), d->path);
        writeExactly(d->fd.get(), s.tail.constData(), s.tail.size(), s.recordsEnd, d->path);
        writeExactly(d->fd.get(), s.prefix.constData(), s.prefix.size(), 0, d->path);
    }
    d->session.reset();
    d->reloadHeader();
}

bool DbfTable::inTransaction() const
{
    return d->session.has_value();
}

int DbfTable::append(const RecordBuffer &record)
{
    return append(QByteArrayView(record.bytes()));
}

int DbfTable::append(QByteArrayView record)
{
    const FileLock lock = d->lockForChange();
    const DbfHeader &h = *d->header;
    if (record.size() != h.recordLength)
        throw DbfError(QStringLiteral("Запис не відповідає структурі файлу %1").arg(qz::nativeName(d->path)));
    const int index = d->recordCount();
    if (d->session) {
        d->gather(record);
        return index;
    }
    const qint64 offset = d->recordOffset(index);
    d->writeMarked(record, offset);

    char stamp[8];
    stampHeaderDate(stamp, qz::today(), h.yearStyle());
    writeInt32(stamp + 4, index + 1);
    writeExactly(d->fd.get(), stamp + 1, 7, 1, d->path);
    appendStepDone(2);
    writeExactly(d->fd.get(), record.data(), 1, offset, d->path);
    appendStepDone(3);
    d->reloadHeader();
    return index;
}

void DbfTable::update(int index, const RecordBuffer &changes)
{
    if (!d->session)
        return asChangeOfItsOwn([&] { update(index, changes); });
    d->requireIndex(index);
    const qint64 offset = d->recordOffset(index);
    const char *bytes = changes.bytes().constData();
    for (int field : changes.changedFields()) {
        if (field < 0) {
            d->writeFlag(index, bytes[0]);
            continue;
        }
        const Field &f = d->header->fields.at(size_t(field));
        d->writeInRecord(index, bytes + f.offset, f.width, offset + f.offset);
    }
}

void DbfTable::setDeleted(int index, bool deleted)
{
    if (!d->session)
        return asChangeOfItsOwn([&] { setDeleted(index, deleted); });
    d->requireIndex(index);
    d->writeFlag(index, deleted ? kDeletedFlag : kLiveFlag);
}

void DbfTable::asChangeOfItsOwn(const std::function<void()> &write)
{
    begin();
    try {
        write();
        commit();
    } catch (const qz::Error &) {
        try {
            rollback();
        } catch (const qz::Error &) {
            // The write's error is the one to report.
        }
        throw;
    }
}

void DbfTable::pack(const FileLock *held)
{
    if (d->session)
        throw DbfError(QStringLiteral("Файл %1 не можна стиснути під час іншої зміни").arg(qz::nativeName(d->path)));
    const FileLock lock = held ? d->underHeldLock(*held) : d->lockCurrentFile();
    const DbfHeader &h = *d->header;
    qz::ReplacementFile file(d->path);
    const int length = h.recordLength;
    const int perChunk = int(std::max<qint64>(1, kChunkBytes / length));
    QByteArray chunk;
    QByteArray kept;
    qint64 written = h.headerLength;
    qint32 count = 0;
    for (int first = 0; first < h.recordCount; first += perChunk) {
        const int n = std::min(perChunk, h.recordCount - first);
        chunk.resize(qsizetype(n) * length);
        readExactly(d->fd.get(), chunk.data(), chunk.size(), d->recordOffset(first), d->path);
        kept.clear();
        for (int i = 0; i < n; ++i) {
            const char *record = chunk.constData() + qsizetype(i) * length;
            if (record[0] != kDeletedFlag) {
                kept.append(record, length);
                ++count;
            }
        }
        writeExactly(file.fd(), kept.constData(), kept.size(), written, d->path);
        written += kept.size();
    }
    const char end = kFileEnd;
    writeExactly(file.fd(), &end, 1, written, d->path);
    QByteArray header = h.bytes;
    stampHeaderDate(header.data(), qz::today(), h.yearStyle());
    writeInt32(header.data() + 4, count);
    writeExactly(file.fd(), header.constData(), header.size(), 0, d->path);
    const struct stat st = statOf(d->fd.get(), d->path);
    file.commitOver(&st);
    d->open();
}

} // namespace dbf
