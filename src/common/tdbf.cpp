/*
 * Creates a DBF table or opens an existing one, reads its header and first record, and can rewrite
 * the header or its language byte. The data of an object sits in State. A new table needs its name
 * and field definitions before CreateTable(), which writes the file and ends in Open(); Open()
 * runs ReadHeader() and, when there are rows, ReadRecord(). The descriptor alone decides whether
 * the object counts as open. Failed reads and writes of the file reach the caller as ED.
 */
#include "common/tdbf.h"

#include "platform/core/clock.h"
#include "platform/core/filenames.h"
#include "platform/core/replacementfile.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/dbfheader.h"
#include "platform/dbf/filelock.h"
#include "platform/dbf/posixfile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace common {

namespace {

constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;

// The field types of AddFieldDefs by kind.
constexpr char kKindLetters[] = {'L', 'D', 'F', 'N', 'C'};

// A name every reader of the file can use as a column: ASCII letters,
// digits and "_".
bool isPlainFieldName(const QString &name)
{
    // all_of is true for an empty range, so an empty name has to be turned away first.
    if (name.isEmpty())
        return false;
    // isLetterOrNumber also accepts Cyrillic letters; the bound 0x80 limits it to ASCII.
    return std::all_of(name.begin(), name.end(),
                       [](QChar c) { return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'_'); });
}

bool hasField(const std::vector<dbf::FieldDef> &fields, const QString &upperName)
{
    // The comparison is exact; it finds duplicates because AddFieldDefs stores names in upper case
    // and asks for one in upper case.
    return std::any_of(fields.begin(), fields.end(), [&](const dbf::FieldDef &f) { return f.name == upperName; });
}

} // namespace

// Holds two separate views of the columns: fields is what the caller asked for and feeds
// builtHeader(), descriptors is what the file holds and feeds FieldCount(). Neither is derived
// from the other.
struct TDBF::State {
    QString tableName;
    bool exclusive = false;
    dbf::FileDescriptor fd;
    dbf::FileLock lock;
    QByteArray header;                   // the 32-byte header record
    std::vector<dbf::FieldDef> fields;   // descriptors to create
    std::vector<QByteArray> descriptors; // descriptors read by ReadHeader
    // Counts from 1; 0 means that the table has no records or no file is open.
    int recNo = 0;
    int codePage = 2;
    QByteArray record;

    // The three readers below take bytes 8, 10 and 4 of the header record, so they need the 32
    // bytes that ReadHeader() stores; Close() empties them.
    quint16 headerLength() const { return dbf::readUInt16(header.constData() + 8); }
    quint16 recordLength() const { return dbf::readUInt16(header.constData() + 10); }
    qint32 recordCount() const { return dbf::readInt32(header.constData() + 4); }
    QString path() const { return qz::resolvePath(tableName); }

    // Version, lengths, record count 0 and today's date; byte 29 as it stands.
    QByteArray builtHeader() const
    {
        // header is empty while no file is open, so CreateTable() passes 0 here, while
        // WriteHeader() passes on the byte the file already has.
        const auto languageByte = static_cast<unsigned char>(header.size() > 29 ? header[29] : 0);
        return dbf::DbfHeader::build(fields, languageByte, qz::today(), dbf::HeaderYear::Since1900);
    }

    // Whole reads and writes of the open file; any failure is `failure`.
    void readAt(char *buffer, qint64 length, qint64 offset, const QString &failure) const
    {
        onOpenFile(failure, [&] { dbf::readExactly(fd.get(), buffer, length, offset, tableName); });
    }

    void writeAt(const char *buffer, qint64 length, qint64 offset, const QString &failure) const
    {
        onOpenFile(failure, [&] { dbf::writeExactly(fd.get(), buffer, length, offset, tableName); });
    }

    // Runs `io` on the open file; a closed file or a failure of `io` is `failure`.
    template <class Io>
    void onOpenFile(const QString &failure, Io io) const
    {
        if (fd.get() < 0)
            throw ED(failure);
        try {
            io();
        } catch (const dbf::DbfError &) {
            throw ED(failure);
        }
    }
};

TDBF::TDBF()
    : d(std::make_unique<State>())
{
}

// Defined here because unique_ptr needs the complete State to delete it.
TDBF::~TDBF() = default;

const QString &TDBF::TableName() const
{
    return d->tableName;
}

void TDBF::setTableName(const QString &path)
{
    if (IsOpen())
        throw ED(QStringLiteral("TableName: Это свойство нельзя изменять, если файл открыт"));
    if (QFileInfo(path).suffix().toUpper() != QLatin1String("DBF"))
        throw ED(QStringLiteral("TableName: Недопустимый тип файла"));
    d->tableName = path;
}

bool TDBF::Exclusive() const
{
    return d->exclusive;
}

void TDBF::setExclusive(bool exclusive)
{
    if (IsOpen())
        throw ED(QStringLiteral("Exclusive: Это свойство нельзя изменять, если файл открыт"));
    d->exclusive = exclusive;
}

void TDBF::AddFieldDefs(const QString &name, int kind, int precision, int size)
{
    if (IsOpen())
        throw ED(QStringLiteral("AddFieldDefs: В открытом файле нельзя изменять описания полей"));
    if (kind < 0 || kind > 4)
        throw ED(QStringLiteral("AddFieldDefs: Недопустимый тип поля"));
    // Sizes and precisions are byte values of the descriptor.
    if (size <= 0 || size > 255)
        throw ED(QStringLiteral("AddFieldDefs: Недопустимый размер поля"));
    // A digit and the point have to fit before the decimals: size 5 allows precision 3, as in
    // 9.999, but not 4.
    if ((kind == 2 || kind == 3) && (precision < 0 || (precision != 0 && precision > size - 2)))
        throw ED(QStringLiteral("AddFieldDefs: Недопустимое значение FldPrecision"));
    dbf::FieldDef field;
    // A DBF descriptor has 11 bytes for the name with its closing zero, hence ten characters. The
    // cut comes before the duplicate test, so of two names alike in their first ten characters the
    // second is refused.
    field.name = name.toUpper().left(10);
    if (!isPlainFieldName(field.name) || hasField(d->fields, field.name))
        throw ED(QStringLiteral("AddFieldDefs: Недопустимое имя поля"));
    field.type = kKindLetters[kind];
    // Kinds 0 and 1 have fixed widths and kind 4 has no decimals. The size given for 0 and 1 is
    // dropped, yet it must have passed the check for 1 to 255.
    switch (kind) {
    case 0:
        field.width = 1;
        break;
    case 1:
        field.width = 8;
        break;
    case 4:
        field.width = size;
        break;
    default:
        field.width = size;
        field.decimals = precision;
    }
    d->fields.push_back(field);
}

void TDBF::CreateTable()
{
    if (IsOpen())
        throw ED(QStringLiteral("CreateTable: Необходимо закрыть открытый файл"));
    if (d->tableName.isEmpty())
        throw ED(QStringLiteral("CreateTable: Необходимо указать имя файла"));
    if (d->fields.empty())
        throw ED(QStringLiteral("CreateTable: Не заданы описания полей"));

    // The new file is written beside the old one and renamed over it: the
    // folder holds the old table or the new one, each whole. A file another
    // program holds exclusively, or one that cannot be opened for writing,
    // is left as it is.
    const QString path = d->path();
    const QString failure = QStringLiteral("WriteHeader: Ошибка сохранения заголовка файла");
    {
        // Opens without creating, to test the old file. ENOENT only means that there is none; any
        // other error stops the call before anything is written.
        const dbf::FileDescriptor existing(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC));
        if (existing.get() < 0 && errno != ENOENT)
            throw ED(failure);
        // Lasts to the end of the block, so the old file stays locked until the new one has taken
        // its place; declared after existing, it is released before that descriptor closes.
        dbf::FileLock lock;
        if (existing.get() >= 0) {
            try {
                lock = dbf::FileLock::tryExclusive(existing.get(), path);
            } catch (const qz::Error &) {
            }
            if (!lock.isLocked())
                throw ED(failure);
        }
        const QByteArray header = d->builtHeader();
        try {
            qz::ReplacementFile file(path);
            dbf::writeExactly(file.fd(), header.constData(), header.size(), 0, path);
            try {
                // The end mark goes directly after the header, where the first record would start.
                // The inner try gives its failure a message of its own.
                const char end = dbf::kFileEnd;
                dbf::writeExactly(file.fd(), &end, 1, header.size(), path);
            } catch (const dbf::DbfError &) {
                throw ED(QStringLiteral("CreateTable: Ошибка записи EOF"));
            }
            if (existing.get() >= 0) {
                const struct stat st = dbf::statOf(existing.get(), path);
                file.commitOver(&st);
            } else {
                file.commitOver(nullptr);
            }
        } catch (const ED &) {
            // Lets the EOF message through unchanged; the clause below turns other errors into the
            // header message.
            throw;
        } catch (const qz::Error &) {
            throw ED(failure);
        }
    }
    // The block has released the lock and closed the old file by now. Open() leaves fields in
    // place when it succeeds, so WriteHeader() can still build from them.
    Open();
}

void TDBF::WriteHeader()
{
    // Builds from fields, so the definitions must have been added before the file was opened, and
    // the count becomes 0. recNo and descriptors stay as ReadHeader() left them.
    const QByteArray bytes = d->builtHeader();
    d->writeAt(bytes.constData(), bytes.size(), 0, QStringLiteral("WriteHeader: Ошибка сохранения заголовка файла"));
    d->header = bytes.left(kHeaderSize);
}

void TDBF::SetCodePage(int kind)
{
    // Mirrors the mapping in ReadHeader(). The file is written before the copy in memory, so a
    // failed write leaves header and codePage unchanged.
    const char byte = kind == 0 ? char(0x57) : kind == 1 ? char(0x26) : char(0);
    d->writeAt(&byte, 1, 29, QStringLiteral("CodePage: Ошибка записи в заголовок файла"));
    if (d->header.size() > 29)
        d->header[29] = byte;
    d->codePage = kind == 0 || kind == 1 ? kind : 2;
}

void TDBF::Open()
{
    if (IsOpen())
        throw ED(QStringLiteral("Open: Необходимо закрыть открытый файл"));
    const QString path = d->path();
    if (!QFileInfo::exists(path))
        throw ED(QStringLiteral("Open: Не найден файл ") + d->tableName);
    const QString busy = QStringLiteral("Файл ") + d->tableName
        + QStringLiteral(" невозможно открыть в монопольном\rрежиме, т.к. он уже используется другой программой");
    dbf::FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0)
        throw ED(busy);
    if (d->exclusive) {
        try {
            d->lock = dbf::FileLock::tryExclusive(fd.get(), path);
        } catch (const qz::Error &) {
        }
        if (!d->lock.isLocked())
            throw ED(busy);
    }
    // From here on IsOpen() is true, which the reads below need; the catch must therefore call
    // Close() to bring the object back to the closed state.
    d->fd.reset(fd.release());
    try {
        ReadHeader();
        if (d->recNo > 0)
            ReadRecord();
    } catch (...) {
        Close();
        throw;
    }
}

void TDBF::ReadHeader()
{
    const QString failure = QStringLiteral("ReadHeader: Ошибка чтения заголовка файла");
    QByteArray header(kHeaderSize, '\0');
    d->readAt(header.data(), kHeaderSize, 0, failure);
    d->header = header;
    // The header is 32 bytes, 32 for each field and a closing byte. With 5 fields that is 193; 193
    // / 32 gives 6, less one for the header record is 5. A length under 32 gives -1 and the loop
    // does not run.
    const int fieldCount = d->headerLength() / kDescriptorSize - 1;
    d->recNo = d->recordCount() > 0 ? 1 : 0;
    d->codePage = header[29] == char(0x26) ? 1 : header[29] == char(0x57) ? 0 : 2;
    d->descriptors.clear();
    for (int i = 0; i < fieldCount; ++i) {
        QByteArray descriptor(kDescriptorSize, '\0');
        d->readAt(descriptor.data(), kDescriptorSize, kHeaderSize + qint64(i) * kDescriptorSize, failure);
        d->descriptors.push_back(descriptor);
    }
}

void TDBF::ReadRecord()
{
    QByteArray record(d->recordLength(), '\0');
    // Record 1 starts right after the header, so with a header of 193 bytes its offset is 193. The
    // qint64 keeps the product from overflowing in a large table.
    const qint64 offset = d->headerLength() + qint64(d->recNo - 1) * d->recordLength();
    d->readAt(record.data(), record.size(), offset, QStringLiteral("ReadRecord: Ошибка чтения записи"));
    d->record = record;
}

void TDBF::Close()
{
    if (!IsOpen())
        throw ED(QStringLiteral("Close: Файл не открыт"));
    // The lock goes before the descriptor it was taken on. Clearing fields means that they must be
    // added again before another CreateTable(); tableName, exclusive and codePage survive.
    d->lock.reset();
    d->fd.reset();
    d->header.clear();
    d->fields.clear();
    d->descriptors.clear();
    d->record.clear();
    d->recNo = 0;
}

bool TDBF::IsOpen() const
{
    return d->fd.get() >= 0;
}

int TDBF::FieldCount() const
{
    return int(d->descriptors.size());
}

int TDBF::RecNo() const
{
    return d->recNo;
}

int TDBF::CodePage() const
{
    return d->codePage;
}

// Refers to the array inside State, which Close() empties; a caller that needs the bytes longer
// has to copy them.
const QByteArray &TDBF::RecordData() const
{
    return d->record;
}

} // namespace common
