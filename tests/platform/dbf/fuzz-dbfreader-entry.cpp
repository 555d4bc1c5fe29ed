/*
 * Feeds arbitrary bytes to the DBF reader and touches everything it can return. Each input is
 * written to one reused file, opened as a table twice under different code pages, and read by scan
 * and by record number. Errors of the qz::Error family are accepted outcomes; anything else
 * escapes to the caller.
 */
#include "fuzz-dbfreader-entry.h"

#include "platform/dbf/dbferror.h"
#include "platform/dbf/dbftable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Where the values read go, so that no read is optimised away.
volatile size_t g_sink = 0;

// Must directly follow the failed call, because perror() reports the current errno.
[[noreturn]] void harnessFailure(const char *what)
{
    std::perror(what);
    std::abort();
}

// The file each input is written to, one per process, reused for every input:
// an anonymous memory file reached through /proc, or a temporary file where
// that is not available.
class InputFile {
public:
    InputFile()
    {
        m_fd = ::memfd_create("dbf-fuzz", MFD_CLOEXEC);
        if (m_fd >= 0) {
            m_path = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
            // The descriptor may exist while its path does not, for example without a mounted
            // /proc; it is then closed and a temporary file is used.
            if (QFileInfo::exists(m_path))
                return;
            ::close(m_fd);
        }
        // The process id keeps parallel processes from sharing a file.
        m_path = QDir::temp().filePath(QStringLiteral("qz-dbf-fuzz-%1.dbf").arg(::getpid()));
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (m_fd < 0)
            harnessFailure("dbf fuzz: cannot create the input file");
        m_unlink = true;
    }

    ~InputFile()
    {
        ::close(m_fd);
        if (m_unlink)
            ::unlink(QFile::encodeName(m_path).constData());
    }

    // The object owns the descriptor, and a copy would close it twice.
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    const QString &path() const { return m_path; }

    void write(const uint8_t *data, size_t size)
    {
        // Emptying the file first keeps the tail of a longer earlier input from surviving behind a
        // shorter one.
        if (::ftruncate(m_fd, 0) != 0)
            harnessFailure("dbf fuzz: cannot truncate the input file");
        off_t offset = 0;
        while (size > 0) {
            const ssize_t n = ::pwrite(m_fd, data, size, offset);
            if (n < 0 && errno == EINTR)
                continue;
            // Zero progress counts as failure, otherwise the loop could spin forever.
            if (n <= 0)
                harnessFailure("dbf fuzz: cannot write the input file");
            data += n;
            size -= size_t(n);
            offset += n;
        }
    }

private:
    int m_fd = -1;
    QString m_path;
    bool m_unlink = false;
};

// Reads every field as every type, whatever type the header declares. The sum has no meaning and
// may wrap.
size_t readValues(const dbf::RecordRef &record, const dbf::DbfHeader &header)
{
    size_t sum = size_t(record.raw().size()) + record.isDeleted();
    for (int i = 0; i < int(header.fields.size()); ++i) {
        sum += size_t(record.raw(i).size());
        sum += size_t(record.text(i).size());
        if (const auto number = record.number(i))
            sum += number->toString().size() + (number->toDouble() > 0);
        if (const auto date = record.date(i))
            sum += size_t(date->toJulianDay());
        sum += record.logical(i) + record.isBlank(i);
    }
    return sum;
}

size_t readTable(const dbf::DbfTable &table)
{
    const dbf::DbfHeader &header = table.header();
    size_t sum = 0;
    for (const dbf::Field &field : header.fields)
        sum += size_t(table.fieldIndex(field.name));
    for (auto scan = table.scan(); scan.next();)
        sum += readValues(scan.record(), header);
    const int count = table.recordCount();
    if (count > 0) {
        // The returned record lives until the end of the statement, so its view stays usable
        // during the call.
        sum += readValues(table.readRecord(0).view(), header);
        sum += readValues(table.readRecord(count - 1).view(), header);
    }
    try {
        // One past the last record, so a DbfError is acceptable here.
        table.readRecord(count);
    } catch (const dbf::DbfError &) {
    }
    return sum;
}

} // namespace

int dbfFuzzOne(const uint8_t *data, size_t size)
{
    static InputFile file;
    file.write(data, size);

    // The page the file names (or the guess), then the other one.
    dbf::CodePage other = dbf::CodePage::Cp866;
    try {
        const dbf::DbfTable table(file.path());
        if (table.codePage() == dbf::CodePage::Cp866)
            other = dbf::CodePage::Cp1251;
        g_sink = g_sink + readTable(table);
    } catch (const qz::Error &) {
    }
    // Runs even if the first opening failed; in that case the code page is still Cp866.
    try {
        const dbf::DbfTable table(file.path(), {other});
        g_sink = g_sink + readTable(table);
    } catch (const qz::Error &) {
    }
    return 0;
}
