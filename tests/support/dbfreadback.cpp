/*
 * Reads DBF files back by running Python scripts that print JSON and turning that into Qt values.
 * Both readers go through dbfreadOutput(): one carries the raw bytes of the fields, the other
 * their parsed values. A failed run gives an empty output, which parses to a null document, so the
 * caller gets empty lists or an empty array.
 */
#include "support/dbfreadback.h"

#include "support/python.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace testsupport {

namespace {

std::vector<RawRecord> recordsOf(const QJsonArray &array)
{
    std::vector<RawRecord> records;
    for (const QJsonValue &value : array) {
        RawRecord record;
        const QJsonObject object = value.toObject();
        // JSON has no form for raw bytes, so the script sends them as hex: "4142" becomes the two
        // bytes "AB".
        for (auto it = object.begin(); it != object.end(); ++it)
            record[it.key()] = QByteArray::fromHex(it.value().toString().toLatin1());
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace

ReadBack readBack(const QString &path)
{
    const char *script = R"(
import json, sys
from dbfread import DBF
t = DBF(sys.argv[1], raw=True, load=True)
def rows(records):
    return [{k: v.hex() for k, v in r.items()} for r in records]
print(json.dumps({'live': rows(t.records), 'deleted': rows(t.deleted)}))
)";
    const QJsonObject result = QJsonDocument::fromJson(dbfreadOutput(script, path)).object();
    return {recordsOf(result[QStringLiteral("live")].toArray()),
            recordsOf(result[QStringLiteral("deleted")].toArray())};
}

QJsonArray readValues(const QString &path)
{
    // json.dumps refuses dates and decimals, so plain() turns them into strings first.
    const char *script = R"(
import datetime, decimal, json, sys
from dbfread import DBF
t = DBF(sys.argv[1], encoding='cp1251', load=True, ignore_missing_memofile=True)
def plain(v):
    if isinstance(v, (datetime.date, decimal.Decimal)):
        return str(v)
    return v
rows = [dict({k: plain(v) for k, v in r.items()}, deleted=False) for r in t.records]
rows += [dict({k: plain(v) for k, v in r.items()}, deleted=True) for r in t.deleted]
print(json.dumps(rows))
)";
    return QJsonDocument::fromJson(dbfreadOutput(script, path)).array();
}

QByteArray dbfreadOutput(const char *script, const QString &path)
{
    return pythonOutput(script, {path});
}

} // namespace testsupport
