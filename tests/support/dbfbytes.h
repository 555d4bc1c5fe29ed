#pragma once

#include "platform/dbf/languagebyte.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

namespace dbf {
struct FieldList;
}

namespace testsupport {

// A field as a byte-level fixture declares it: any type letter and width.
struct RawField {
    const char *name;
    char type;
    int width;
    int decimals = 0;
};

// The fields of a layout of the program as such a fixture declares them
// (their names kept for as long as the tests run).
std::vector<RawField> rawFields(const dbf::FieldList &layout);

// A DBF file written here byte by byte, apart from the DBF layer, as another
// program could write it: version byte 3, dated 2026-03-05, the record count
// of `records` (each flag and fields, of the record length), 0x1A at the end.
// `extraHeaderBytes` zeros follow the 0x0D, the header length counting them.
QByteArray dbfBytes(const std::vector<RawField> &fields, const std::vector<QByteArray> &records,
                    unsigned char languageByte = dbf::kLanguageByte866, int extraHeaderBytes = 0);

// The header alone of such a file with `records` records: for a golden
// header of a file the program writes.
QByteArray dbfHeader(const std::vector<RawField> &fields, int records,
                     unsigned char languageByte = dbf::kLanguageByte866, int extraHeaderBytes = 0);

// A record of such a file from each field's value as a text, by field name:
// the blank deletion flag, then a number right-aligned in its field's width,
// any other value left-aligned, in the code page `codePage` (a name
// QStringEncoder knows: "windows-1251", "IBM866").
QByteArray dbfRecord(const std::vector<RawField> &fields, const std::map<QString, QString> &values,
                     const char *codePage = "windows-1251");

// The header of a DBF file (as long as its bytes 8 and 9 say) with the date
// of the last update (bytes 1 to 3) as zeros: what a golden header compares
// with, both undated, when the file was written on another day.
QByteArray undatedHeader(const QByteArray &file);

// Little-endian integers written into a file's bytes at `at`.
void putUInt16(QByteArray &bytes, int at, quint16 value);
void putInt32(QByteArray &bytes, int at, qint32 value);

// Writes `value` over the field `field` of record `record` (from 0) of the
// DBF file at `path`, right-aligned in the field's width as a number is, as
// another program could leave it. The file must hold that field and record.
void putFieldBytes(const QString &path, int record, const QString &field, const QByteArray &value);

} // namespace testsupport
