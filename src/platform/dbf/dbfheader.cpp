/*
 * Turns the raw header of a DBF file into a checked DbfHeader and builds the header of a new
 * table. A reader first gets the length from headerLengthOf() with the first 32 bytes, then gives
 * that many bytes to parse(), which walks the 32-byte field descriptors, adds up record offsets
 * and throws on the first contradiction. Code that uses a parsed header can therefore rely on its
 * offsets, record length and count agreeing with each other and with the file size it was given.
 * The small integer and date writers are shared by build() and by code that updates a header in
 * place.
 */
#include "platform/dbf/dbfheader.h"

#include "platform/core/filenames.h"
#include "platform/dbf/dbferror.h"

#include <QDate>
#include <QHash>

#include <algorithm>

namespace dbf {

namespace {

constexpr int kPrefixLength = 32;
constexpr int kDescriptorLength = 32;
// Flags of a field in a Visual FoxPro table (descriptor byte 18). In dBase
// III and IV the byte is reserved and a writer may leave anything there.
constexpr unsigned char kSystemField = 0x01;
constexpr unsigned char kNullableField = 0x02;
// The backlink that ends a Visual FoxPro header after the 0x0D.
constexpr int kBacklinkLength = 263;

// Returns the error instead of throwing it, so that the throw stands at the check that failed.
DbfError malformed(const QString &fileName, const QString &why)
{
    return DbfError(QStringLiteral("Файл %1 пошкоджено або це не таблиця DBF: %2").arg(qz::nativeName(fileName), why));
}

// Expects an upper-case letter, which parse() makes of the descriptor's byte first.
bool knownType(char type)
{
    return type == 'C' || type == 'N' || type == 'F' || type == 'D' || type == 'L' || type == 'M' || isBinaryType(type);
}

// The width a type must have; 0 for any.
int widthOfType(char type)
{
    // C, N, F and M may have any width here; parse() refuses only 0 for them.
    switch (type) {
    case 'D':
    case 'B':
    case 'Y':
    case 'T':
        return 8;
    case 'L':
        return 1;
    case 'I':
        return 4;
    default:
        return 0;
    }
}

// Header bytes as a message shows them: printable ASCII as it is, any other
// byte as its hex code, so that no line break or control byte gets into it.
QString shown(QByteArrayView bytes)
{
    constexpr char kHex[] = "0123456789ABCDEF";
    QString text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x") + QLatin1Char(kHex[b >> 4]) + QLatin1Char(kHex[b & 0xF]);
    }
    return text;
}

// Whether the header `p` of `length` bytes is a Visual FoxPro table's, whose
// descriptors' byte 18 holds flags: by its version byte, by the backlink
// after the field list, or by its null flags field (type '0'), since some
// writers of such tables put 0x03 in the version byte and leave the backlink
// out.
bool isVisualFoxPro(const char *p, int length)
{
    const auto version = static_cast<unsigned char>(p[0]);
    if (version >= 0x30 && version <= 0x32)
        return true;
    // Steps over whole descriptors, so a 0x0D inside one is not taken for the end of the list.
    for (int at = kPrefixLength; at < length; at += kDescriptorLength) {
        // With two fields the 0x0D is at 32 + 2 * 32 = 96, and a header with the backlink is 96 +
        // 1 + 263 = 360 bytes long.
        if (p[at] == kHeaderEnd)
            return at + 1 + kBacklinkLength == length;
        if (at + kDescriptorLength < length && p[at + 11] == '0')
            return true;
    }
    return false;
}

} // namespace

bool isBinaryType(char type)
{
    return type == 'I' || type == 'B' || type == 'Y' || type == 'T';
}

qint32 readInt32(const char *p)
{
    // Read as unsigned bytes: a plain char of 0x80 or more could be negative and spoil the higher
    // bits. The bytes 10 27 00 00 (hex) give 10000; a set top bit gives a negative number, which
    // parse() refuses as a record count.
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return qint32(quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24);
}

quint16 readUInt16(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return quint16(u[0] | u[1] << 8);
}

void writeInt32(char *p, qint32 value)
{
    const auto v = quint32(value);
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

void writeUInt16(char *p, quint16 value)
{
    p[0] = char(value & 0xFF);
    p[1] = char(value >> 8);
}

void stampHeaderDate(char *header, const QDate &date, HeaderYear year)
{
    // The year 2024 is written as 124 in the first style and as 24 in the second. Byte 0, the
    // version, is left alone.
    header[1] = char(year == HeaderYear::Since1900 ? (date.year() - 1900) & 0xFF : date.year() % 100);
    header[2] = char(date.month());
    header[3] = char(date.day());
}

bool sameLayout(const std::vector<Field> &a, const std::vector<Field> &b)
{
    // Tables with different numbers of fields are unequal. Only the FieldDef part is compared, so
    // offsets and null bits play no role.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Field &x, const Field &y) {
        return static_cast<const FieldDef &>(x) == static_cast<const FieldDef &>(y);
    });
}

QString fieldFault(const DbfHeader &header, const FieldDef &expected)
{
    const int index = header.fieldIndex(expected.name);
    if (index < 0)
        return QStringLiteral("немає поля %1").arg(expected.name);
    const FieldDef &given = header.fields[size_t(index)];
    const bool sameType = isNumericType(expected.type) ? isNumericType(given.type) : given.type == expected.type;
    // Fewer decimals than expected lose nothing: where 2 are expected, a field with 0 passes and
    // one with 3 is a fault.
    if (sameType && given.decimals <= expected.decimals)
        return QString();
    return QStringLiteral("поле %1 %2 замість %3").arg(expected.name, typeText(given), typeText(expected));
}

int DbfHeader::fieldIndex(QStringView name) const
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (QStringView(fields[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

HeaderYear DbfHeader::yearStyle() const
{
    // From 2000 on the two styles differ: 2024 stands as 124 or as 24. Passing the result to
    // stampHeaderDate() keeps a table in the style it has. A byte below 100, or a header without
    // bytes, counts as two digits.
    return bytes.size() > 1 && static_cast<unsigned char>(bytes[1]) >= 100 ? HeaderYear::Since1900
                                                                           : HeaderYear::TwoDigits;
}

quint16 DbfHeader::headerLengthOf(QByteArrayView first32, qint64 fileSize, const QString &fileName)
{
    if (first32.size() < kPrefixLength || fileSize < kPrefixLength)
        throw malformed(fileName, QStringLiteral("заголовок коротший за 32 байти"));
    const quint16 length = readUInt16(first32.data() + 8);
    // The least possible header is 65 bytes: the prefix, one descriptor and the 0x0D.
    if (length < kPrefixLength + kDescriptorLength + 1)
        throw malformed(fileName, QStringLiteral("неможлива довжина заголовка %1").arg(length));
    if (length > fileSize)
        throw malformed(fileName,
                        QStringLiteral("довжина заголовка %1 більша за файл (%2 байт)").arg(length).arg(fileSize));
    return length;
}

// Walks the descriptors once, keeping in `offset` where the next field starts in a record. The
// checks that need the whole list, such as the null bits, the record length and the file size,
// come after the walk.
DbfHeader DbfHeader::parse(QByteArrayView bytes, qint64 fileSize, const QString &fileName, CodePage namesPage)
{
    DbfHeader h;
    h.fileName = fileName;
    h.headerLength = headerLengthOf(bytes, fileSize, fileName);
    if (bytes.size() < h.headerLength)
        throw malformed(fileName, QStringLiteral("заголовок обрізано"));
    const char *p = bytes.data();
    // Copies the header, since `bytes` is only a view of the caller's memory, and drops what the
    // caller read beyond it.
    h.bytes = QByteArray(p, h.headerLength);
    h.version = static_cast<unsigned char>(p[0]);
    h.recordCount = readInt32(p + 4);
    h.recordLength = readUInt16(p + 10);
    h.languageByte = static_cast<unsigned char>(p[29]);
    if (h.recordCount < 0)
        throw malformed(fileName, QStringLiteral("від'ємна кількість записів %1").arg(h.recordCount));

    const bool visualFoxPro = isVisualFoxPro(p, h.headerLength);
    bool terminated = false;
    // Byte 0 of a record is the deletion flag.
    int offset = 1;
    int nullFlagsWidth = 0;
    int nullable = 0;                 // fields that can hold a null so far: the next one's bit
    QHash<QString, int> numberByName; // names are upper case
    for (int at = kPrefixLength; at < h.headerLength; at += kDescriptorLength) {
        if (p[at] == kHeaderEnd) {
            terminated = true;
            break;
        }
        // A descriptor must leave at least one byte after it for the 0x0D. Stopping here leaves
        // `terminated` false, which is refused below.
        if (at + kDescriptorLength >= h.headerLength)
            break;
        const char *d = p + at;
        int nameLength = 0;
        // A name that fills all 11 bytes has no closing zero.
        while (nameLength < 11 && d[nameLength] != '\0')
            ++nameLength;
        QByteArrayView rawName(d, nameLength);
        while (!rawName.isEmpty() && rawName.front() == ' ')
            rawName = rawName.sliced(1);
        while (!rawName.isEmpty() && rawName.back() == ' ')
            rawName.chop(1);
        const unsigned char flags = visualFoxPro ? static_cast<unsigned char>(d[18]) : 0;
        if (flags & kSystemField) {
            // Read by no one but its writer, as a field the program does not
            // read is; only the null flags tell anything about the others.
            if (d[11] == '0') {
                h.nullFlagsOffset = offset;
                nullFlagsWidth = static_cast<unsigned char>(d[16]);
            }
            // A hidden field still takes its room in the record; without this the later offsets
            // and the record length check would be wrong.
            offset += static_cast<unsigned char>(d[16]);
            continue;
        }
        Field f;
        // Bits go to nullable fields in their order: of A (nullable), B (not) and C (nullable), A
        // gets bit 0, B keeps -1 and C gets bit 1.
        if (flags & kNullableField)
            f.nullBit = nullable++;
        f.name = decode(namesPage, rawName).toUpper();
        f.type = char(QChar::fromLatin1(d[11]).toUpper().toLatin1());
        f.width = static_cast<unsigned char>(d[16]);
        f.decimals = static_cast<unsigned char>(d[17]);
        f.offset = offset;
        // A name with unprintable characters is shown by its raw bytes, so that the message stays
        // on one line.
        const bool printable = std::all_of(f.name.begin(), f.name.end(), [](QChar c) { return c.isPrint(); });
        const QString where =
            QStringLiteral("поле %1 (№%2)").arg(printable ? f.name : shown(rawName)).arg(h.fields.size() + 1);
        if (f.name.isEmpty())
            throw malformed(fileName, QStringLiteral("поле №%1 без назви").arg(h.fields.size() + 1));
        if (!knownType(f.type))
            throw malformed(fileName,
                            QStringLiteral("%1 має невідомий тип «%2»").arg(where, shown(QByteArrayView(d + 11, 1))));
        if (f.width == 0 || (widthOfType(f.type) != 0 && f.width != widthOfType(f.type)))
            throw malformed(fileName, QStringLiteral("%1 має неможливу ширину %2").arg(where).arg(f.width));
        // Names are compared after decoding, trimming and upper-casing, so two that differ only in
        // case or outer blanks clash.
        const auto same = numberByName.constFind(f.name);
        if (same != numberByName.cend())
            throw malformed(fileName, QStringLiteral("%1 має ту саму назву, що й поле №%2").arg(where).arg(*same));
        numberByName.insert(f.name, int(h.fields.size()) + 1);
        offset += f.width;
        h.fields.push_back(f);
    }
    if (!terminated)
        throw malformed(fileName, QStringLiteral("немає ознаки кінця опису полів (0x0D)"));
    // Runs after the walk because the null flags field may follow the fields it describes. One
    // byte of flags holds bits 0 to 7, so a ninth nullable field gets -1; without a flags field
    // they all do.
    for (Field &f : h.fields) {
        if (f.nullBit >= nullFlagsWidth * 8)
            f.nullBit = -1;
    }
    if (h.fields.empty())
        throw malformed(fileName, QStringLiteral("таблиця без полів"));
    // `offset` is now the length of a whole record: fields of 10 and 5 bytes give 1 + 10 + 5 = 16.
    if (offset != h.recordLength)
        throw malformed(fileName,
                        QStringLiteral("поля разом з ознакою вилучення займають %1 байт, а довжина запису %2")
                            .arg(offset)
                            .arg(h.recordLength));
    // Counted in 64 bits, as the product can exceed 32. A longer file is accepted: the end-of-file
    // byte or records not yet counted may follow.
    const qint64 needed = qint64(h.headerLength) + qint64(h.recordCount) * h.recordLength;
    if (needed > fileSize) {
        throw malformed(fileName,
                        QStringLiteral("у заголовку %1 записів, а файл вміщає лише %2")
                            .arg(h.recordCount)
                            .arg((fileSize - h.headerLength) / h.recordLength));
    }
    return h;
}

QByteArray DbfHeader::build(const std::vector<FieldDef> &fields, unsigned char languageByte, const QDate &date,
                            HeaderYear year)
{
    // Two fields give 32 + 2 * 32 + 1 = 97 bytes. This and the record length are stored in 16
    // bits, so the fields must keep both within 65535.
    const int headerLength = kPrefixLength + kDescriptorLength * int(fields.size()) + 1;
    int recordLength = 1;
    for (const FieldDef &f : fields)
        recordLength += f.width;
    // Filled with zeros, so the bytes not set below are 0 and short names are already padded.
    QByteArray header(headerLength, '\0');
    char *p = header.data();
    p[0] = 3;
    stampHeaderDate(p, date, year);
    writeInt32(p + 4, 0);
    writeUInt16(p + 8, quint16(headerLength));
    writeUInt16(p + 10, quint16(recordLength));
    p[29] = char(languageByte);
    for (size_t i = 0; i < fields.size(); ++i) {
        char *d = p + kPrefixLength + kDescriptorLength * int(i);
        // At most 10 of the 11 name bytes are used, which leaves a closing zero for readers that
        // need one.
        const QByteArray name = fields[i].name.toUpper().toLatin1().left(10);
        memcpy(d, name.constData(), size_t(name.size()));
        d[11] = fields[i].type;
        d[16] = char(fields[i].width);
        d[17] = char(fields[i].decimals);
    }
    p[headerLength - 1] = kHeaderEnd;
    return header;
}

} // namespace dbf
