#pragma once

// Not public API: how the fields of a DBF table are columns of SQLite, for the
// SQL layer's own code. The dbf module declares each column with
// declaredType(); a reader of a result takes the field back from the type
// with parseDeclaredType(). Values go from a record to SQLite through
// FieldResults and back through storeValue().

#include "platform/dbf/languagebyte.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <array>
#include <cstring>
#include <optional>
#include <string>

struct sqlite3_context;
struct sqlite3_value;

namespace data {
enum class MemFieldKind;
}

namespace dbf {
struct Field;
struct FieldDef;
class RecordBuffer;
class RecordRef;
} // namespace dbf

namespace sql {

// The column type a DBF field is declared with: C n CHAR(n) COLLATE UKR; N and
// F INTEGER(w) without decimals, REAL(w,d) with them; D DATETEXT; L LOGICAL
// INTEGER; M MEMO TEXT; the binary types of other writers I INTEGER(11), Y
// REAL(20,4), B DOUBLE, T DATETIME.
QString declaredType(const dbf::FieldDef &field);

// What a declared column type says of the field behind the column.
struct DeclaredField {
    data::MemFieldKind kind; // of its values in memory: REAL money, INTEGER integer
    int width = 0;           // the first number in parentheses, else 0
    int decimals = 0;        // the second (REAL(w,d)), else 0
};

// The field of a column by its type as SQLite gives it, without the COLLATE
// clause ("CHAR(12)"); nothing for any type but those declaredType() gives,
// as for an expression (""). CHAR, INTEGER and REAL take one or two numbers.
std::optional<DeclaredField> parseDeclaredType(const QString &type);

struct Utf8Table;

// Makes the values of records' fields the results of SQLite columns. It keeps
// room for the text it makes, so a cursor keeps one for its walk.
class FieldResults {
public:
    FieldResults() = default; // a placeholder, to be given one for a code page
    explicit FieldResults(dbf::CodePage page);

    // The field at `index` of the record as the column's result: C the text
    // without trailing blanks and NULs; N and F INTEGER without decimals and
    // REAL with them (blank 0, a field holding no number NULL); D
    // 'YYYY-MM-DD', NULL when it names no day; L 0 or 1; M ''; I INTEGER; Y
    // and B REAL; T 'YYYY-MM-DD hh:mm:ss' or NULL.
    void result(sqlite3_context *context, const dbf::RecordRef &record, const dbf::Field &field, int index);

private:
    const Utf8Table *m_utf8 = nullptr;
    std::string m_text; // a C value being made, kept to save allocations
};

// The field at `index` of the record as a query reads the column result()
// gives: qint64, double, QString or null, as Query::value() has them.
QVariant fieldValue(const dbf::RecordRef &record, const dbf::Field &field, int index, dbf::CodePage page);

// Stores an SQLite value into the field at `index`: NULL and '' give blanks,
// numbers are rounded to the field's decimals, a D field takes an ISO date.
// Throws DbfError naming the file, the field and the value when it does not
// fit the field, for a blob, for an M field and for any value but NULL in a
// binary field (I, B, Y, T); the record is then unchanged.
void storeValue(dbf::RecordBuffer &record, int index, sqlite3_value *value);

// The text of a value, as SQLite gives it in UTF-8.
QString textOf(sqlite3_value *value);

// True when the bytes of a D field name a day, as RecordRef::date() decides:
// eight digits, a year from 1, a day of the Gregorian calendar.
bool holdsDate(QByteArrayView raw);

// Inline below: the scans' pre-checks read fields with these on every record.

// The bytes of a field without the blanks and NULs on its right.
inline QByteArrayView trimmed(QByteArrayView bytes)
{
    // Eight bytes at a time first: a text field is mostly padding. A byte
    // masked with 0xDF is zero only for ' ' and NUL.
    constexpr quint64 kMask = 0xDFDFDFDFDFDFDFDFull;
    quint64 tail;
    while (bytes.size() >= 8 && (memcpy(&tail, bytes.data() + bytes.size() - 8, 8), (tail & kMask) == 0))
        bytes.chop(8);
    while (!bytes.isEmpty() && (bytes.back() == ' ' || bytes.back() == '\0'))
        bytes.chop(1);
    return bytes;
}

// "YYYY-MM-DD" and a terminating NUL, from the "YYYYMMDD" bytes of a D field.
inline std::array<char, 11> isoDateOf(QByteArrayView raw)
{
    return {raw[0], raw[1], raw[2], raw[3], '-', raw[4], raw[5], '-', raw[6], raw[7], '\0'};
}

} // namespace sql
