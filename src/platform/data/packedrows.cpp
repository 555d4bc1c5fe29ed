/*
 * Collects the values of one row in a builder and, at finishRow(), turns them into a finished row
 * kept in the list beside the blocks. The typed setters hand over a raw word or text without
 * looking at the field's kind, so the caller must match them; setValue() checks the kind and
 * converts where needed. Once rows are finished, setLateField() can still give a column another
 * kind, rewriting the rows where values are passed.
 */
#include "platform/data/packedrows.h"

#include "platform/data/memrow_p.h"
#include "platform/data/memvalue_p.h"
#include "platform/data/packedrows_p.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <cstring>

namespace data {

namespace {

// The UTF-16 of UTF-8 text made of characters of one to three bytes, as
// QString::fromUtf8() gives it, written to `out` (room for `size`
// characters); its length. -1 for anything else (a byte-order mark, which
// fromUtf8() drops; four bytes; a malformed sequence), left to fromUtf8().
qsizetype decodeUtf8(const char *utf8, qsizetype size, char16_t *out)
{
    // Unsigned bytes, because the range tests below would fail for bytes from 0x80 up in a signed
    // char.
    const auto *p = reinterpret_cast<const unsigned char *>(utf8);
    const unsigned char *end = p + size;
    const char16_t *begin = out;
    if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return -1;
    while (p != end) {
        quint64 eight;
        // Eight bytes without a high bit are eight ASCII characters, whatever the byte order. The
        // length is tested before the read, and memcpy lets `p` stand at any alignment.
        if (end - p >= 8 && (memcpy(&eight, p, 8), (eight & 0x8080808080808080ull) == 0)) {
            for (int i = 0; i < 8; ++i)
                out[i] = p[i];
            out += 8;
            p += 8;
            continue;
        }
        // The lead byte sets the length: D0 86 gives 0x0406, E2 82 AC gives 0x20AC. The bounds
        // refuse overlong forms (C0, C1, E0 before a byte under A0), surrogates (ED before A0 or
        // more) and a sequence cut off by the end.
        const unsigned char b = *p;
        if (b < 0x80) {
            *out++ = b;
            ++p;
        } else if (b >= 0xC2 && b < 0xE0 && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            *out++ = char16_t(((b & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (b >= 0xE0 && b < 0xF0 && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80
                   && (b != 0xE0 || p[1] >= 0xA0) && (b != 0xED || p[1] < 0xA0)) {
            *out++ = char16_t(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
        } else {
            return -1;
        }
    }
    return out - begin;
}

} // namespace

PackedRows::PackedRows(const QString &tableName, std::vector<MemField> fields)
    : d(std::make_unique<Private>(tableName, std::move(fields)))
{
}

// Defaulted here, where Private is complete, as the unique_ptr needs it. A moved-from object has
// no Private left and may only be assigned to or destroyed.
PackedRows::PackedRows(PackedRows &&) noexcept = default;
PackedRows &PackedRows::operator=(PackedRows &&) noexcept = default;
PackedRows::~PackedRows() = default;

const std::vector<MemField> &PackedRows::fields() const
{
    return d->fields;
}

size_t PackedRows::rowCount() const
{
    return d->rows.size();
}

void PackedRows::setInteger(size_t field, qint64 value)
{
    // The cast keeps the bits of a negative value.
    d->builder.setWord(field, quint64(value));
}

void PackedRows::setMoneyUnits(size_t field, qint64 units)
{
    d->builder.setWord(field, quint64(units));
}

void PackedRows::setDate(size_t field, const QDate &date)
{
    // Setting nothing is what leaves the field null.
    if (date.isValid())
        d->builder.setWord(field, quint64(date.toJulianDay()));
}

void PackedRows::setText(size_t field, QStringView text)
{
    d->builder.appendText(field, text);
}

void PackedRows::setUtf8Text(size_t field, QByteArrayView utf8)
{
    // One UTF-16 unit for each byte is room enough, since no accepted sequence gives more units
    // than it has bytes. What was decoded counts only once committed, so after -1 the text is
    // appended anew from fromUtf8().
    const qsizetype length = decodeUtf8(utf8.data(), utf8.size(), d->builder.textSpace(size_t(utf8.size())));
    if (length >= 0)
        d->builder.commitText(field, size_t(length));
    else
        d->builder.appendText(field, QString::fromUtf8(utf8));
}

void PackedRows::setValue(size_t field, const QVariant &value)
{
    const MemFieldKind kind = d->fields[field].kind;
    // A null and a value already in stored form skip the conversion. When the conversion throws,
    // setStored() has not yet been called for this field.
    if (!value.isValid() || storedAs(value, kind))
        d->builder.setStored(field, value, kind);
    else
        d->builder.setStored(field, d->converted(field, value), kind);
}

void PackedRows::finishRow()
{
    d->rows.push_back(d->builder.finish(0, d->blocks));
}

QVariant PackedRows::value(size_t row, size_t field) const
{
    // Neither index is checked here: `row` must be below rowCount().
    return d->rows[row].value(d->fields, field);
}

void PackedRows::setLateField(size_t field, MemField typed, const std::vector<QVariant> &values)
{
    const MemFieldKind kind = typed.kind;
    const size_t count = d->fields.size();
    RowBlocks rebuilt; // a text makes each row longer: the rows move to new blocks
    // `values` must hold an entry for each finished row, in row order; its size is not checked.
    for (size_t r = 0; r < d->rows.size(); ++r) {
        const QVariant &given = values[r];
        const QVariant value =
            !given.isValid() || storedAs(given, kind) ? given : convertedForField(d->tableName, typed, given);
        MemRow &row = d->rows[r];
        if (kind != MemFieldKind::Text) {
            // A word has a fixed place in the row, so it is written where the row stands, without
            // a rebuild.
            if (value.isValid())
                row.setWord(field, count, storedWord(value, kind));
            continue;
        }
        d->builder.startFrom(row, d->fields); // the field's word, if any, is not read as a text's
        d->builder.setStored(field, value, kind);
        row = d->builder.finish(0, rebuilt);
    }
    // The rows now stand in the new blocks, which must outlive this call. The old ones go with
    // `rebuilt` on return, after the last row was read from them.
    if (kind == MemFieldKind::Text)
        std::swap(d->blocks, rebuilt);
    // Changed last, because startFrom() above reads the rows by the old fields.
    d->fields[field] = std::move(typed);
}

void PackedRows::setLateField(size_t field, MemField typed)
{
    d->fields[field] = std::move(typed);
}

QVariant PackedRows::Private::converted(size_t field, const QVariant &value) const
{
    return convertedForField(tableName, fields[field], value);
}

} // namespace data
