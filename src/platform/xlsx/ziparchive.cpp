/*
 * Unpacks a zip file into a list of named entries, lets them be changed there, and packs them into
 * a new archive. Reading and writing both go through a libzip source in memory, so the file on
 * disk is touched just to load its bytes at the start and to replace it at the end. An entry's
 * bytes lie either in memory or in a separate file, and a non-empty file path decides which.
 * Failures of libzip and of file access leave as exceptions, with owning pointers releasing the
 * handles.
 */
#include "platform/xlsx/ziparchive.h"

#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"

#include <QFile>
#include <QIODevice>
#include <QScopeGuard>

#include <zip.h>

#include <algorithm>
#include <memory>

namespace xlsx {

namespace {

constexpr int kDeflateLevel = 6;

// Why libzip failed, in the program's words where they say more to the
// user than libzip's own text.
QString zipReason(zip_error_t *error)
{
    // Several codes share one message: a wrong checksum, a failed inflate and an early end of data
    // all read as a damaged workbook. Codes not listed fall through to libzip's text.
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("це не книга Excel");
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_EOF:
        return QStringLiteral("книгу Excel пошкоджено");
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("книгу Excel стиснуто або зашифровано так, як програма не читає");
    case ZIP_ER_MEMORY:
        return QStringLiteral("бракує пам'яті");
    default:
        return QString::fromUtf8(zip_error_strerror(error));
    }
}

// Takes the error kept in the archive handle, so it has to be asked before another libzip call on
// that handle. Errors while reading an opened entry are kept in the entry's own handle instead.
QString zipReason(zip_t *zip)
{
    return zipReason(zip_get_error(zip));
}

// Discards rather than closes: when an exception leaves write() early, the pending entries are
// dropped and nothing is packed.
struct ZipCloser {
    void operator()(zip_t *zip) const { zip_discard(zip); }
};
struct FileCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
// Drops one reference; the source itself goes with its last one.
struct SourceFree {
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};

} // namespace

ZipArchive ZipArchive::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw qz::fileError(QStringLiteral("Не вдалося прочитати файл"), path, file);
    const QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own, so a partial read shows up only in the file's
    // error state.
    if (file.error() != QFileDevice::NoError)
        throw qz::fileError(QStringLiteral("Не вдалося прочитати файл"), path, file);

    const auto notAZip = [&](zip_error_t *why) {
        if (zip_error_code_zip(why) == ZIP_ER_NOZIP)
            return qz::Error(QStringLiteral("Файл %1 не є книгою Excel").arg(qz::nativeName(path)));
        return qz::Error(QStringLiteral("Файл %1 не вдалося прочитати як книгу Excel: %2")
                             .arg(qz::nativeName(path), zipReason(why)));
    };
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It reads straight from `bytes`, which is declared
    // earlier and so outlives both the source and the archive.
    std::unique_ptr<zip_source_t, SourceFree> source(
        zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &error));
    if (!source)
        throw notAZip(&error);
    // ZIP_CHECKCONS adds consistency checks at opening, so a file whose headers disagree is
    // refused here. A failed open leaves the source with its pointer, hence the release() only
    // after the check.
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open_from_source(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip) {
        // The message is built before zip_error_fini(), which frees text the error may hold.
        const qz::Error failure = notAZip(&error);
        zip_error_fini(&error);
        throw failure;
    }
    source.release(); // the archive owns it now

    ZipArchive archive;
    archive.m_path = path;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    // libzip opens an empty file as an archive of nothing.
    if (count == 0)
        throw qz::Error(QStringLiteral("Файл %1 не є книгою Excel").arg(qz::nativeName(path)));
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip.get(), index, 0, &stat) != 0)
            throw notAZip(zip_get_error(zip.get()));
        const QString name = QString::fromUtf8(stat.name);
        // Directory entries carry no data and are left out, so a later write() does not bring them
        // back.
        if (name.endsWith(u'/'))
            continue;
        const auto badEntry = [&](const QString &why) {
            return qz::Error(
                QStringLiteral("Файл %1: не вдалося розпакувати частину %2: %3").arg(qz::nativeName(path), name, why));
        };
        std::unique_ptr<zip_file_t, FileCloser> entry(zip_fopen_index(zip.get(), index, 0));
        if (!entry)
            throw badEntry(zipReason(zip.get()));
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        // A count below the stated size fails just as -1 does: 60 bytes of 100 is an error, while
        // an entry of 0 bytes passes.
        if (zip_fread(entry.get(), data.data(), stat.size) != zip_int64_t(stat.size))
            throw badEntry(zipReason(zip_file_get_error(entry.get())));
        archive.m_entries.push_back({name, data, QString()});
    }
    return archive;
}

QStringList ZipArchive::entryNames() const
{
    QStringList names;
    for (const Entry &entry : m_entries)
        names.append(entry.name);
    return names;
}

// Names match exactly, including case.
bool ZipArchive::contains(const QString &name) const
{
    return std::ranges::any_of(m_entries, [&](const Entry &entry) { return entry.name == name; });
}

QByteArray ZipArchive::entry(const QString &name) const
{
    const auto found = std::ranges::find(m_entries, name, &Entry::name);
    if (found == m_entries.end())
        throw qz::Error(QStringLiteral("Файл %1: немає частини %2").arg(qz::nativeName(m_path), name));
    // An empty path means the bytes are in memory; otherwise the file is read afresh at each call.
    if (found->file.isEmpty())
        return found->data;
    QFile file(found->file);
    if (!file.open(QIODevice::ReadOnly))
        throw qz::fileError(QStringLiteral("Не вдалося прочитати файл"), found->file, file);
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw qz::fileError(QStringLiteral("Не вдалося прочитати файл"), found->file, file);
    return data;
}

// Finds the entry or appends an empty one. The reference points into the vector, so it holds only
// until entries are next added or removed.
ZipArchive::Entry &ZipArchive::entryNamed(const QString &name)
{
    const auto found = std::ranges::find(m_entries, name, &Entry::name);
    if (found != m_entries.end())
        return *found;
    return m_entries.emplace_back(Entry{name, QByteArray(), QString()});
}

void ZipArchive::setEntry(const QString &name, const QByteArray &data)
{
    Entry &entry = entryNamed(name);
    entry.data = data;
    // Clearing the path matters: entry() and write() would otherwise go on using the file and
    // ignore the new data.
    entry.file.clear();
}

void ZipArchive::setEntryFile(const QString &name, const QString &path)
{
    Entry &entry = entryNamed(name);
    entry.data.clear();
    entry.file = path;
}

void ZipArchive::removeEntry(const QString &name)
{
    // A name that is not there is no error; nothing changes.
    std::erase_if(m_entries, [&](const Entry &entry) { return entry.name == name; });
}

void ZipArchive::write(const QString &path) const
{
    const auto failed = [&](const QString &why) {
        return qz::Error(QStringLiteral("Не вдалося записати файл %1: %2").arg(qz::nativeName(path), why));
    };
    // The archive is built in memory, then goes to the disk in one replace.
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        throw failed(zipReason(&error));
    // The archive takes over one reference and gives it up when closed; this extra one keeps the
    // packed bytes alive for `buffer`.
    zip_source_keep(buffer.get()); // read back after zip_close
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!zip) {
        const QString why = zipReason(&error);
        zip_error_fini(&error);
        throw failed(why);
    }
    for (const Entry &entry : m_entries) {
        // Neither kind of source copies the bytes now: libzip reads them during zip_close(), so
        // entry data and files must stay unchanged until then. For a file, start 0 and length 0
        // mean all of it.
        zip_source_t *source = entry.file.isEmpty()
            ? zip_source_buffer(zip.get(), entry.data.constData(), entry.data.size(), 0)
            : zip_source_file(zip.get(), QFile::encodeName(entry.file).constData(), 0, 0);
        if (!source)
            throw failed(zipReason(zip.get()));
        // On success the archive owns the source; on failure it is still ours and is freed by
        // hand. Without ZIP_FL_OVERWRITE, a name already added is refused.
        const zip_int64_t index = zip_file_add(zip.get(), entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw failed(zipReason(zip.get()));
        }
        // zlib's default level (6): libzip's own default, asked for by 0,
        // is the best compression, about four times as slow to deflate.
        if (zip_set_file_compression(zip.get(), index, ZIP_CM_DEFLATE, kDeflateLevel) != 0)
            throw failed(zipReason(zip.get()));
    }
    // The packing happens here. Success frees the handle, so the pointer must let go of it; after
    // a failure the handle still exists and ZipCloser discards it.
    if (zip_close(zip.get()) != 0)
        throw failed(zipReason(zip.get()));
    zip.release(); // closed

    // Copied in pieces, so that the archive is never held twice.
    if (zip_source_open(buffer.get()) != 0)
        throw failed(zipReason(zip_source_error(buffer.get())));
    // Declared after `buffer`, the guard runs first, so the source is closed before it is freed,
    // also when the copy throws.
    const auto close = qScopeGuard([&] { zip_source_close(buffer.get()); });
    qz::replaceFile(path, [&](QIODevice &file) {
        QByteArray piece(1 << 16, Qt::Uninitialized);
        for (;;) {
            // Reads up to 65536 bytes: an archive of 150000 can go as 65536, 65536 and 18928, and
            // then 0 ends the loop.
            const zip_int64_t got = zip_source_read(buffer.get(), piece.data(), zip_uint64_t(piece.size()));
            if (got < 0)
                throw failed(zipReason(zip_source_error(buffer.get())));
            if (got == 0)
                break;
            // A short write counts as a failure too, so a truncated archive is not taken for a
            // finished one.
            if (file.write(piece.constData(), got) != got)
                throw failed(qz::fileReason(file, path));
        }
    });
}

} // namespace xlsx
