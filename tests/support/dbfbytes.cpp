/*
 * Builds DBF files byte by byte, without the program's own writer, so that tests have independent
 * input and can damage single fields. dbfBytes joins a header from dbfHeader, records such as
 * those from dbfRecord and an end mark; the same field list must be used for both, since it sets
 * the widths and the order. putFieldBytes is the exception: it asks DbfTable where a field lies
 * and then patches the file directly.
 */
#include "support/dbfbytes.h"

#include "platform/dbf/dbfheader.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"
#include "support/tempfolder.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace testsupport {

void putUInt16(QByteArray &bytes, int at, quint16 value)
{
    // Low byte first: 97 becomes 61 00 in hex. The array must already reach past both bytes.
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

void putInt32(QByteArray &bytes, int at, qint32 value)
{
    // The cast to unsigned keeps the shifts well defined for negative values. 300 becomes 2C 01 00
    // 00 in hex.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((quint32(value) >> (8 * i)) & 0xFF);
}

std::vector<RawField> rawFields(const dbf::FieldList &layout)
{
    // The fields receive pointers to these names. The map lives until the program ends, its nodes
    // do not move, and try_emplace leaves an existing name untouched, so the pointers stay valid
    // after the return.
    static std::map<QString, QByteArray> names;
    std::vector<RawField> fields;
    for (const dbf::FieldDef &field : layout.fields) {
        const QByteArray &name = names.try_emplace(field.name, field.name.toLatin1()).first->second;
        fields.push_back({name.constData(), field.type, field.width, field.decimals});
    }
    return fields;
}

QByteArray dbfHeader(const std::vector<RawField> &fields, int records, unsigned char languageByte, int extraHeaderBytes)
{
    // A 32-byte start, 32 bytes per field and the closing '\r': two fields give 97, plus any extra
    // bytes.
    const int headerLength = 32 + 32 * int(fields.size()) + 1 + extraHeaderBytes;
    // The 1 is the deletion flag before the fields, so widths 10 and 5 give records of 16 bytes.
    int recordLength = 1;
    for (const RawField &f : fields)
        recordLength += f.width;
    QByteArray bytes(32, '\0');
    bytes[0] = 3;
    bytes[1] = 126; // 2026-03-05
    bytes[2] = 3;
    bytes[3] = 5;
    putInt32(bytes, 4, qint32(records));
    putUInt16(bytes, 8, quint16(headerLength));
    putUInt16(bytes, 10, quint16(recordLength));
    bytes[29] = char(languageByte);
    for (const RawField &f : fields) {
        QByteArray descriptor(32, '\0');
        // The name must be at most ten bytes, to leave a zero after it before the type at byte 11.
        memcpy(descriptor.data(), f.name, strlen(f.name));
        descriptor[11] = f.type;
        descriptor[16] = char(f.width);
        descriptor[17] = char(f.decimals);
        bytes += descriptor;
    }
    bytes += '\r';
    bytes += QByteArray(extraHeaderBytes, '\0');
    return bytes;
}

QByteArray dbfRecord(const std::vector<RawField> &fields, const std::map<QString, QString> &values,
                     const char *codePage)
{
    QStringEncoder encoder(codePage);
    // The space marks the record as not deleted.
    QByteArray record(" ");
    for (const RawField &field : fields) {
        // Every field needs a value in the map, even an empty one, as at() throws for a missing
        // key.
        const QString value = values.at(QString::fromLatin1(field.name));
        // Numbers are padded on the left, other types on the right. Padding follows the encoding,
        // so the width counts bytes, not characters. A value that is too long is not cut; the
        // length check in dbfBytes reports it.
        if (field.type == 'N')
            record += value.toLatin1().rightJustified(field.width, ' ');
        else
            record += QByteArray(encoder.encode(value)).leftJustified(field.width, ' ');
    }
    return record;
}

QByteArray undatedHeader(const QByteArray &file)
{
    if (file.size() < 32) {
        ADD_FAILURE() << "no DBF header in " << file.size() << " bytes";
        return {};
    }
    // The header's own length field decides how much is taken, so field descriptors and extra
    // bytes are included.
    QByteArray header = file.left(quint8(file[8]) | quint8(file[9]) << 8);
    // The date of the last change is blanked so that headers written on different days compare
    // equal.
    header[1] = header[2] = header[3] = '\0';
    return header;
}

QByteArray dbfBytes(const std::vector<RawField> &fields, const std::vector<QByteArray> &records,
                    unsigned char languageByte, int extraHeaderBytes)
{
    QByteArray bytes = dbfHeader(fields, int(records.size()), languageByte, extraHeaderBytes);
    // Read back from the header, so the records are checked against what a reader of the file will
    // be told. A wrong length fails the test, but the record is still added.
    const int recordLength = quint8(bytes[10]) | quint8(bytes[11]) << 8;
    for (const QByteArray &record : records) {
        EXPECT_EQ(record.size(), recordLength) << "fixture record " << record.toHex().toStdString();
        bytes += record;
    }
    bytes += '\x1a';
    return bytes;
}

void putFieldBytes(const QString &path, int record, const QString &field, const QByteArray &value)
{
    qsizetype at = 0;
    int width = 0;
    {
        // The inner block destroys the table before the file is read and rewritten below.
        const dbf::DbfTable table(path);
        const dbf::DbfHeader &header = table.header();
        const dbf::Field &f = header.fields.at(std::size_t(header.fieldIndex(field)));
        // Records count from 0. With a header of 97, records of 16 and an offset of 11, record 2
        // gives 97 + 32 + 11 = 140.
        at = qsizetype(header.headerLength) + qsizetype(record) * header.recordLength + f.offset;
        width = f.width;
    }
    QByteArray bytes = readFile(path);
    // A short value is padded on the left and a long one cut to its first bytes, so exactly the
    // field's width is replaced and nothing after it moves. The bytes are not checked against the
    // field's type, which lets a test store an invalid value.
    bytes.replace(at, width, value.rightJustified(width, ' ', true));
    writeFile(path, bytes);
}

} // namespace testsupport
