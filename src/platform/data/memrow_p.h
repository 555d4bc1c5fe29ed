#pragma once

// Not public API: a row of a MemTable in the compact form the table keeps.

#include "platform/data/memfield.h"

#include <QStringView>
#include <QVariant>

#include <memory>
#include <vector>

namespace data {

// The values of one row packed into one block of 8-byte words: a bit a field
// for its null, then a word a field — an integer, the ten-thousandths of an
// amount, the Julian day of a date, the milliseconds since the epoch of a date
// and time (read back as local time), a boolean, the bits of a double, or the
// place and length of a text — then the texts' UTF-16 characters. A row of 40
// numbers takes 336 bytes where 40 QVariants took 1 280.
//
//     MemRow row = MemRow::pack(fields, values, recId); // values of the fields' kinds
//     QVariant kpk = row.value(fields, 3);
//     std::vector<QVariant> buffer = row.unpack(fields);
class MemRow {
public:
    MemRow() = default;
    // Each value must be of its field's kind or null (see storedAs()).
    static MemRow pack(const std::vector<MemField> &fields, const std::vector<QVariant> &values, qint64 recId);

    qint64 recId = 0;

    bool isNull(size_t field) const { return (m_words[field / 64] >> (field % 64) & 1) != 0; }
    // The word of a field that is not null and not a text.
    qint64 word(size_t field, size_t fieldCount) const { return qint64(m_words[nullWords(fieldCount) + field]); }
    // The characters of a text field that is not null.
    QStringView text(size_t field, size_t fieldCount) const;

    QVariant value(const std::vector<MemField> &fields, size_t field) const;
    std::vector<QVariant> unpack(const std::vector<MemField> &fields) const;

    static size_t nullWords(size_t fieldCount) { return (fieldCount + 63) / 64; }

private:
    std::unique_ptr<quint64[]> m_words;
};

// Orders two values of one field of one kind as compareStored() orders their
// QVariants, without unpacking them.
int compareFields(const MemRow &a, const MemRow &b, size_t field, const std::vector<MemField> &fields);

} // namespace data
