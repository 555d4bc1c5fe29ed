#pragma once

// Not public API: the dbf module's look-ups by key (dbfvtab.cpp).

#include "platform/sql/numericreading.h"

#include <QByteArray>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace dbf {
class DbfTable;
struct DbfHeader;
} // namespace dbf

namespace sql {

// An equality on a field as the dbf module checks it on a record's bytes.
// SQLite compares a C field with a number as text or as a number, by the
// affinity of the value's expression, which a virtual table is not told: a
// C field whose bytes are the number's text, or whose text reads as a
// number near it or near its text's, may equal it. It compares an N field
// with a text by the number the text reads as.
struct Equality {
    int column = 0;
    QByteArray bytes;                // C: the value as the field holds it, trimmed
    std::vector<NumberNear> numbers; // C against a number: the value, its text read as a number; else empty
    bool whole = false;              // the field is an N or F field without decimals
    std::optional<qint64> integer;   // whole: the integer that may equal the value; none for a text of no number
};

// The fields of a key index, ascending, each once, and how each is keyed.
struct KeyFields {
    std::vector<int> columns;
    std::vector<bool> byNumber; // a C field keyed by the number its text reads as, not by its bytes

    bool operator==(const KeyFields &) const = default;
};

// The live records of a DBF table by the values of one or more of its fields,
// as the dbf module's equality pre-checks compare them: a C field by its
// bytes without the blanks and NULs on their right, or by the number its text
// reads as (by its bytes when it reads as none: "Inf" is the text SQLite
// gives an infinite real); an N or F field without decimals by its integer.
// A record whose number field holds no integer (no number, or one written
// with decimals) may equal any value, so it is a record of every key.
//
//     const DbfKeyIndex index(table, {{kpol, utrv}, {false, false}}); // one walk over the records
//     std::vector<int> records;
//     index.recordsOf(equalities, records); // ascending record indices
//
// It holds the records as they were when it was built; describes() tells
// whether the table still has the header and the count it had then.
class DbfKeyIndex {
public:
    // Indexes the fields of the records the table holds now.
    DbfKeyIndex(const dbf::DbfTable &table, KeyFields fields);

    const KeyFields &fields() const { return m_fields; }
    bool describes(const dbf::DbfTable &table) const;

    // Fills `records` with the indices (from 0, ascending) of the records
    // that may hold, in each field of the index, the value of the first of
    // `equalities` on it; each field must have one, of numbers where the
    // field is keyed by number.
    void recordsOf(const std::vector<Equality> &equalities, std::vector<int> &records) const;

private:
    KeyFields m_fields;
    std::vector<bool> m_texts;                      // each column is a C field
    std::shared_ptr<const dbf::DbfHeader> m_header; // the table's header when built
    int m_count;                                    // its record count then
    std::unordered_map<std::string, int> m_slots;   // key -> its slot
    std::vector<int> m_firsts;                      // slot -> its first in m_records; one more at the end
    std::vector<int> m_records;                     // record indices, slot after slot, ascending in each
    std::vector<int> m_unkeyed;                     // the records of every key, ascending
};

// The key indexes of one table for the statement run going on. The index of
// a set of fields is built at its second look-up of a run (a statement that
// looks a key up once walks the records anyway, and building costs more than
// the walk), then answers the run's look-ups while the table keeps its header
// and count and is not written.
class DbfKeyLookups {
public:
    // The index that answers a look-up on `fields` in run `run`, valid until
    // the next call; null when the look-up walks the records.
    const DbfKeyIndex *indexFor(const dbf::DbfTable &table, const KeyFields &fields, quint64 run);
    // The table was written: the indexes are built again when next asked for.
    void forget();

private:
    quint64 m_run = 0;                                   // the run the rest is of
    std::vector<KeyFields> m_walked;                     // sets of fields looked up by a walk in it
    std::vector<std::unique_ptr<DbfKeyIndex>> m_indexes; // built in it
};

} // namespace sql
