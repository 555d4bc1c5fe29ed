#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <map>
#include <vector>

namespace testsupport {

// A record as python3-dbfread reads it: the raw bytes of each field, by name.
using RawRecord = std::map<QString, QByteArray>;

// The records of a DBF file read back by python3-dbfread, an independent
// reader: the live ones and the ones carrying the deletion mark. A failure
// to read is a test failure, with empty lists.
struct ReadBack {
    std::vector<RawRecord> live;
    std::vector<RawRecord> deleted;
};
ReadBack readBack(const QString &path);

// The records python3-dbfread reads from the file in code page 1251, each
// value as dbfread parses it (a number, a date as "YYYY-MM-DD", null for
// what it reads as None, a memo without its memo file too) and "deleted":
// the live records first, then those carrying the deletion mark. A failure
// to read is a test failure.
QJsonArray readValues(const QString &path);

// What a python3 script using dbfread prints for the file `path` (its first
// argument); a failure is a test failure, with an empty output.
QByteArray dbfreadOutput(const char *script, const QString &path);

} // namespace testsupport
