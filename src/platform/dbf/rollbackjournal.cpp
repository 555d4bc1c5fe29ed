/*
 * Saves the bytes a change will write over and puts them back when the change was broken off.
 * keep() and setLength() collect the ranges and the old length in memory, and write() streams them
 * to the journal file, hashing as it goes. recover() reads such a file, rebuilds the same object
 * from it, and calls putBack() and then remove(). Both directions share one byte layout, so a
 * change to what write() puts out needs the matching change in recover().
 */
#include "platform/dbf/rollbackjournal.h"

#include "platform/core/partialname.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/posixfile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace dbf {

namespace {

// The file: this mark, the table's length (8 bytes), the number of ranges (4),
// each range as its offset (8), its length (4) and its bytes, and last the
// SHA-256 of everything before it, by which a journal cut short shows.
constexpr QByteArrayView kMark = "DBF-JRN1";
constexpr qsizetype kHashLength = 32;

QByteArray hashOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Stored little-endian whatever the machine, as Reader::take() expects, with the width fixed by T:
// put<qint32> of 1 appends 01 00 00 00.
template <typename T>
void put(QByteArray &bytes, T value)
{
    const T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof(T));
}

// Reads the integers of a journal's bytes in turn; false once they run out.
class Reader {
public:
    explicit Reader(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    template <typename T>
    bool take(T &value)
    {
        if (m_bytes.size() - m_at < qsizetype(sizeof(T)))
            return false;
        value = qFromLittleEndian<T>(m_bytes.data() + m_at);
        m_at += sizeof(T);
        return true;
    }

    bool take(QByteArrayView &value, qint32 length)
    {
        // The length comes from the file, so a negative one is refused before it reaches sliced().
        if (length < 0 || m_bytes.size() - m_at < length)
            return false;
        value = m_bytes.sliced(m_at, length);
        m_at += length;
        return true;
    }

    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

} // namespace

RollbackJournal::RollbackJournal(QString tablePath)
    : m_tablePath(std::move(tablePath))
{
}

QString RollbackJournal::pathOf(const QString &tablePath)
{
    // Asked at every statement that reads the table: no file system call.
    const qsizetype name = tablePath.lastIndexOf(QLatin1Char('/')) + 1;
    // Without a slash lastIndexOf() gives -1 and `name` is 0: "a.dbf" becomes ".a.dbf.journal".
    // For "/data/a.dbf" it is 6, which gives "/data/.a.dbf.journal".
    return tablePath.first(name) + QLatin1Char('.') + tablePath.sliced(name) + QStringLiteral(".journal");
}

bool RollbackJournal::exists(const QString &tablePath)
{
    countFileCall();
    return ::access(QFile::encodeName(pathOf(tablePath)).constData(), F_OK) == 0;
}

void RollbackJournal::keep(qint64 offset, QByteArrayView bytes)
{
    m_kept.emplace_back(offset, bytes);
}

void RollbackJournal::setLength(qint64 length)
{
    m_length = length;
}

void RollbackJournal::write(Sync sync) const
{
    const QString path = pathOf(m_tablePath);
    const QByteArray name = QFile::encodeName(path);
    countFileCall();
    FileDescriptor fd(::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        throw ioError(QStringLiteral("Не вдалося записати файл"), path);
    try {
        // Written a buffer at a time: a journal holds as many bytes as the
        // change writes in place, and is not built whole in memory again.
        constexpr qsizetype kBuffer = 64 * 1024;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QByteArray buffer;
        buffer.reserve(kBuffer);
        qint64 written = 0;
        // Writes, hashes and counts the same bytes together, so that `written` is both the next
        // file offset and the length hashed so far. resize(0) keeps the reserved memory.
        const auto flush = [&] {
            writeExactly(fd.get(), buffer.constData(), buffer.size(), written, path);
            hash.addData(buffer);
            written += buffer.size();
            buffer.resize(0);
        };
        // Flushing first keeps the bytes in order. When the first range has 100000 bytes, the
        // buffer holds 20 bytes of head and the range's 12: those 32 go out at offset 0, then the
        // range straight from the caller's memory at 32, leaving `written` at 100032.
        const auto add = [&](QByteArrayView bytes) {
            if (buffer.size() + bytes.size() > kBuffer)
                flush();
            if (bytes.size() >= kBuffer) {
                writeExactly(fd.get(), bytes.data(), bytes.size(), written, path);
                hash.addData(bytes);
                written += bytes.size();
            } else {
                buffer.append(bytes);
            }
        };
        buffer.append(kMark);
        put<qint64>(buffer, m_length);
        put<qint32>(buffer, qint32(m_kept.size()));
        for (const auto &[offset, kept] : m_kept) {
            char range[12];
            qToLittleEndian<qint64>(offset, range);
            qToLittleEndian<qint32>(qint32(kept.size()), range + 8);
            add(QByteArrayView(range, sizeof range));
            add(kept);
        }
        // The tail must reach the hash before result() is taken; the sum then follows it in the
        // file, itself not hashed.
        flush();
        const QByteArray sum = hash.result();
        writeExactly(fd.get(), sum.constData(), sum.size(), written, path);
        if (sync == Sync::Yes) {
            countFileCall();
            if (::fdatasync(fd.get()) != 0)
                throw ioError(QStringLiteral("Не вдалося записати файл"), path);
        }
    } catch (const DbfError &) {
        countFileCall();
        ::unlink(name.constData());
        throw;
    }
}

void RollbackJournal::putBack(int fd) const
{
    for (const auto &[offset, kept] : m_kept)
        writeExactly(fd, kept.data(), kept.size(), offset, m_tablePath);
    countFileCall();
    countFileCall();
    // Cutting comes after the writes, so a kept range that reaches past the old length is trimmed
    // too. A throw here makes recover() leave the journal on disk, ready for another try.
    if (::ftruncate(fd, m_length) != 0 || ::fdatasync(fd) != 0)
        throw ioError(QStringLiteral("Не вдалося відновити файл"), m_tablePath);
}

void RollbackJournal::remove() const
{
    const QString path = pathOf(m_tablePath);
    countFileCall();
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throw ioError(QStringLiteral("Не вдалося видалити файл"), path);
}

bool RollbackJournal::recover(int fd, const QString &tablePath)
{
    const QString path = pathOf(tablePath);
    countFileCall();
    const FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT)
            return false;
        throw ioError(QStringLiteral("Не вдалося прочитати файл"), path);
    }
    if (!qz::namesOpenFile(QFile::encodeName(tablePath), fd))
        return false;
    QByteArray bytes(statOf(file.get(), path).st_size, Qt::Uninitialized);
    readExactly(file.get(), bytes.data(), bytes.size(), 0, path);

    // Its ranges will be views into `bytes`, which is declared first and so outlives it, and must
    // not change until putBack() is done.
    RollbackJournal journal(tablePath);
    // Checks the file and fills `journal` on the way. A false result may leave it half filled;
    // then only its path is used, by remove().
    const auto complete = [&] {
        // At least 8 + 32 = 40 bytes, or chopped() and last() would be asked for more than there
        // is.
        if (bytes.size() < kMark.size() + kHashLength || !bytes.startsWith(kMark))
            return false;
        const QByteArrayView body = QByteArrayView(bytes).chopped(kHashLength);
        if (hashOf(body) != QByteArrayView(bytes).last(kHashLength))
            return false;
        Reader reader(body.sliced(kMark.size()));
        qint32 ranges = 0;
        if (!reader.take(journal.m_length) || !reader.take(ranges))
            return false;
        for (qint32 i = 0; i < ranges; ++i) {
            qint64 offset = 0;
            qint32 length = 0;
            QByteArrayView kept;
            if (!reader.take(offset) || !reader.take(length) || !reader.take(kept, length))
                return false;
            journal.keep(offset, kept);
        }
        return reader.atEnd();
    };
    if (complete())
        journal.putBack(fd);
    // Only after putBack() has synced the table: if the program stops between the two, the next
    // recover() writes the same bytes again with the same result.
    journal.remove();
    return true;
}

} // namespace dbf
