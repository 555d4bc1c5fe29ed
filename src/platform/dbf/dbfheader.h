#pragma once

#include "platform/dbf/fielddef.h"
#include "platform/dbf/languagebyte.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QDate;

namespace dbf {

// The binary types of Visual FoxPro tables: I a 32-bit integer, B a double,
// Y currency (a 64-bit count of ten-thousandths), T a date and time (the
// Julian day and the milliseconds since midnight, 32 bits each), all
// little-endian. Tables of other writers are read with them; the program
// writes none.
bool isBinaryType(char type);

// A field of an open table: its definition and where it starts in a record
// (byte 0 of a record is the deletion flag, so the first field is at 1).
struct Field : FieldDef {
    int offset = 0;
    // Its bit in the record's null flags, for a field of a Visual FoxPro
    // table that can hold a null; -1 for any other.
    int nullBit = -1;
};

// How the header's year byte is written: dBase's year - 1900 (modulo 256) or
// the last two digits of the year.
enum class HeaderYear { Since1900, TwoDigits };

constexpr char kHeaderEnd = 0x0D;
constexpr char kFileEnd = 0x1A;
constexpr char kDeletedFlag = '*';
constexpr char kLiveFlag = ' ';

// The header of a DBF file (dBase III/IV, no memo file; Visual FoxPro's
// binary types read too): the values the program uses and the bytes as they
// stand, bytes after the 0x0D included.
struct DbfHeader {
    QString fileName; // path of the table, for messages
    unsigned char version = 3;
    unsigned char languageByte = 0;
    qint32 recordCount = 0;
    quint16 headerLength = 0;
    quint16 recordLength = 0;
    std::vector<Field> fields;
    // Where a Visual FoxPro record's null flags start (its hidden system
    // field "_NullFlags"); 0 when the table has none.
    int nullFlagsOffset = 0;
    QByteArray bytes;

    // Index of a field by name without regard to case; -1 when there is none.
    int fieldIndex(QStringView name) const;
    HeaderYear yearStyle() const;

    // Header length from the first 32 bytes of a file of `fileSize` bytes;
    // throws DbfError when the file cannot hold a header of that length.
    static quint16 headerLengthOf(QByteArrayView first32, qint64 fileSize, const QString &fileName);

    // Parses `bytes` (at least headerLengthOf() bytes from the start of the
    // file), field names decoded in `namesPage`, blanks around them dropped,
    // and upper-cased; the hidden system fields of a Visual FoxPro table are
    // left out. Throws DbfError naming the file for a short or impossible
    // header, a missing 0x0D, an unknown field type, two fields of one name,
    // field widths that do not add up to the record length, or fewer bytes in
    // the file than its records need; header bytes it shows other than
    // printable ASCII are hex codes (\x0A).
    static DbfHeader parse(QByteArrayView bytes, qint64 fileSize, const QString &fileName, CodePage namesPage);

    // The header of an empty table of these (valid) fields, 0x0D included.
    static QByteArray build(const std::vector<FieldDef> &fields, unsigned char languageByte, const QDate &date,
                            HeaderYear year);
};

// Why the header's field of `expected`'s name cannot be read as `expected`:
// "немає поля NAZ" when there is none, "поле NAZ N(38,0) замість C(38,0)"
// when its type is another (N and F are one) or it has more decimals; empty
// when it can. Its width may differ: a reader checks its values.
QString fieldFault(const DbfHeader &header, const FieldDef &expected);

// The same fields in the same order: names, types, widths and decimals.
bool sameLayout(const std::vector<Field> &a, const std::vector<Field> &b);

// Writes the date of last update into bytes 1-3 of a header.
void stampHeaderDate(char *header, const QDate &date, HeaderYear year);

// Reads and writes the little-endian integers of a header.
qint32 readInt32(const char *p);
quint16 readUInt16(const char *p);
void writeInt32(char *p, qint32 value);
void writeUInt16(char *p, quint16 value);

} // namespace dbf
