#pragma once

#include "platform/dbf/languagebyte.h"

#include <QByteArray>

#include <vector>

namespace testsupport {

// A field as a byte-level fixture declares it: any type letter and width.
struct RawField {
    const char *name;
    char type;
    int width;
    int decimals = 0;
};

// A DBF file written here byte by byte, apart from the DBF layer, as another
// program could write it: version byte 3, dated 2026-03-05, the record count
// of `records` (each flag and fields, of the record length), 0x1A at the end.
// `extraHeaderBytes` zeros follow the 0x0D, the header length counting them.
QByteArray dbfBytes(const std::vector<RawField> &fields, const std::vector<QByteArray> &records,
                    unsigned char languageByte = dbf::kLanguageByte866, int extraHeaderBytes = 0);

// Little-endian integers written into a file's bytes at `at`.
void putUInt16(QByteArray &bytes, int at, quint16 value);
void putInt32(QByteArray &bytes, int at, qint32 value);

} // namespace testsupport
