/*
 * Scans the live records of a table and stops at the first value that would be misread. The fields
 * to look at are picked once from the header, as indexes, before the scan. Each record is then
 * tested field by field, and the first reason unreadableAs() returns becomes the end of the
 * error's text.
 */
#include "platform/dbf/valuecheck.h"

#include "platform/core/filenames.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/dbfheader.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/record.h"

#include <algorithm>
#include <vector>

namespace dbf {

namespace {

bool onlyBlanks(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' '; });
}

// What the value of a field is not, when the program cannot read it; null
// when it can.
const char *unreadableAs(const RecordRef &record, int field, char type)
{
    const QByteArrayView bytes = record.raw(field);
    switch (type) {
    case 'N':
    case 'F':
        // A NUL refuses the field whatever number() makes of the bytes; a blank field passes
        // without being parsed.
        if (bytes.contains('\0') || (!onlyBlanks(bytes) && !record.number(field)))
            return "не є числом";
        return nullptr;
    case 'D':
        if (onlyBlanks(bytes) || std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '0'; }))
            return nullptr;
        return record.date(field) ? nullptr : "не є датою";
    case 'L':
        // The size is tested first, so bytes[0] exists; a field two bytes wide is refused even
        // when it holds "T ".
        return bytes.size() == 1 && QByteArrayView("TtFfYyNn? ").contains(bytes[0]) ? nullptr
                                                                                    : "не є логічним значенням";
    default:
        return nullptr;
    }
}

} // namespace

void checkValuesReadable(const DbfTable &table, const QStringList &fields)
{
    const DbfHeader &header = table.header();
    std::vector<int> checked;
    for (int i = 0; i < int(header.fields.size()); ++i) {
        const Field &field = header.fields[std::size_t(i)];
        if (fields.isEmpty() || fields.contains(field.name, Qt::CaseInsensitive))
            checked.push_back(i);
    }
    DbfTable::Scanner scanner = table.scan();
    while (scanner.next()) {
        const RecordRef record = scanner.record();
        if (record.isDeleted())
            continue;
        for (const int field : checked) {
            const Field &f = header.fields[std::size_t(field)];
            if (const char *why = unreadableAs(record, field, f.type)) {
                const QByteArrayView raw = record.raw(field);
                // The name, the value and the reason go in by one arg() call, so a "%5" inside the
                // value stays as text. Latin-1 turns each byte into one character, so bytes that
                // are no valid text still show.
                throw DbfError(QStringLiteral("Файл %1, запис %2, поле %3: значення %4 %5")
                                   .arg(qz::nativeName(table.path()))
                                   .arg(scanner.index() + 1)
                                   .arg(f.name, qz::quotedValue(QString::fromLatin1(raw.data(), raw.size())),
                                        QString::fromUtf8(why)));
            }
        }
    }
}

} // namespace dbf
