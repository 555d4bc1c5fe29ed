#include "platform/sql/insertselect.h"

#include "platform/core/codepage.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/dbfheader.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/decimal.h"
#include "platform/dbf/record.h"
#include "platform/sql/connection_p.h"
#include "platform/sql/dbfcolumns.h"
#include "platform/sql/query.h"
#include "platform/sql/sqlerror.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/tablechange.h"

#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

namespace sql {

namespace {

// Each byte of a text in one code page as the same character in another:
// `passes` is false for a byte whose character the other page cannot hold,
// that does not come back as itself, or that is NUL (cut off at the end of a
// text), so that such a text goes through its value.
struct TextMap {
    std::array<char, 256> to{};
    std::array<bool, 256> passes{};
};

TextMap buildTextMap(dbf::CodePage from, dbf::CodePage to)
{
    TextMap map;
    for (int b = 1; b < 256; ++b) {
        const char byte = char(b);
        const QString character = qz::decode(from, QByteArrayView(&byte, 1));
        const QByteArray encoded = qz::encode(to, character);
        map.passes[size_t(b)] = encoded.size() == 1 && qz::decode(to, encoded) == character;
        map.to[size_t(b)] = encoded.isEmpty() ? '\0' : encoded.front();
    }
    return map;
}

const TextMap &textMap(dbf::CodePage from, dbf::CodePage to)
{
    static const std::array<TextMap, 4> maps = {
        buildTextMap(dbf::CodePage::Cp866, dbf::CodePage::Cp866),
        buildTextMap(dbf::CodePage::Cp866, dbf::CodePage::Cp1251),
        buildTextMap(dbf::CodePage::Cp1251, dbf::CodePage::Cp866),
        buildTextMap(dbf::CodePage::Cp1251, dbf::CodePage::Cp1251),
    };
    return maps[size_t((from == dbf::CodePage::Cp1251 ? 2 : 0) + (to == dbf::CodePage::Cp1251 ? 1 : 0))];
}

// What the bytes of a number field of `decimals` hold: its number as it
// would be written (right-aligned, "-" only before a value other than
// zero, no leading zero but the one before the point, exactly `decimals`
// digits after it, and at most 15 digits, which a double holds exactly),
// only blanks, or anything else.
enum class NumberBytes { AsWritten, Blank, Other };

constexpr quint64 kEachByte = 0x0101010101010101ull;
constexpr quint64 kHigh = 0x8080808080808080ull;
constexpr quint64 kLow7 = 0x7f7f7f7f7f7f7f7full;

// The high bit of each byte of `eight` that equals `c`.
quint64 bytesEqual(quint64 eight, char c)
{
    const quint64 x = eight ^ (kEachByte * static_cast<unsigned char>(c));
    return ~(((x & kLow7) + kLow7) | x) & kHigh;
}

// The high bit of each byte of `eight` that is a digit: its low seven bits
// reach '0' and not past '9', and its own high bit is clear. No sum carries
// into the next byte.
quint64 digitBytes(quint64 eight)
{
    const quint64 low = eight & kLow7;
    return (low + kEachByte * (0x80 - '0')) & ~(low + kEachByte * (0x80 - '9' - 1)) & ~eight & kHigh;
}

// The high bits of the bytes of `eight` as bits 0 to 7, byte 0 the lowest.
unsigned byteBits(quint64 flags)
{
    return unsigned(((flags >> 7) * 0x0102040810204080ull) >> 56);
}

// Bit i set for each of the bytes at `p` that `test` flags, of the first
// eight or, for a field wider than that, sixteen.
template <typename Test>
unsigned byteMask(const char *p, int width, Test test)
{
    const unsigned low = byteBits(test(qFromLittleEndian<quint64>(p)));
    return width <= 8 ? low : low | byteBits(test(qFromLittleEndian<quint64>(p + 8))) << 8;
}

// A field of at most 16 bytes at `p`, with 16 bytes readable there.
NumberBytes numberBytes(const char *p, int width, int decimals)
{
    const unsigned field = (1u << width) - 1;
    const int lead = std::countr_one(byteMask(p, width, [](quint64 e) { return bytesEqual(e, ' '); }) & field);
    if (lead == width)
        return NumberBytes::Blank;
    const bool negative = p[lead] == '-';
    const int first = lead + (negative ? 1 : 0);
    // At least one whole digit, and the point before the decimals.
    const int point = decimals > 0 ? width - decimals - 1 : width;
    const int whole = point - first;
    if (whole < 1 || whole + decimals > 15 || (whole > 1 && p[first] == '0') || (decimals > 0 && p[point] != '.'))
        return NumberBytes::Other;
    const unsigned digits = field & ~((1u << first) - 1) & ~(decimals > 0 ? 1u << point : 0u);
    if ((byteMask(p, width, digitBytes) & digits) != digits)
        return NumberBytes::Other;
    // "-" only before a value other than zero.
    return !negative || (byteMask(p, width, [](quint64 e) { return bytesEqual(e, '0'); }) & digits) != digits
        ? NumberBytes::AsWritten
        : NumberBytes::Other;
}

// A wider field: byte by byte.
NumberBytes numberBytes(QByteArrayView raw, int decimals)
{
    const char *p = raw.data();
    const char *const end = p + raw.size();
    while (p != end && *p == ' ')
        ++p;
    if (p == end)
        return NumberBytes::Blank;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    const qsizetype whole = end - p - (decimals > 0 ? decimals + 1 : 0);
    if (whole < 1 || whole + decimals > 15 || (whole > 1 && *p == '0'))
        return NumberBytes::Other;
    const char *const point = p + whole;
    if (decimals > 0 && *point != '.')
        return NumberBytes::Other;
    bool nonZero = false;
    for (; p != end; ++p) {
        if (p == point && decimals > 0)
            continue;
        if (unsigned(*p - '0') >= 10)
            return NumberBytes::Other;
        nonZero |= *p != '0';
    }
    return nonZero || !negative ? NumberBytes::AsWritten : NumberBytes::Other;
}

// How one field of the target gets its value from a field of the source.
struct FieldCopy {
    enum class Kind { Number, Text, Date, Logical };
    int from = 0;
    int fromOffset = 0;
    int fromWidth = 0;
    bool nullable = false; // a field of a Visual FoxPro table that can hold a null: read through RecordRef
    int to = 0;
    int toOffset = 0;
    int toWidth = 0;
    Kind kind = Kind::Text;
    int fromDecimals = 0;
    bool sameLayout = false;      // same width (and decimals): its bytes may pass
    const TextMap *map = nullptr; // Text
    QByteArray blank;             // Number: what a blank source field is written as; empty: its value's refusal
    bool blankStays = false;      // Number: `blank` is the blanks themselves
};

std::optional<FieldCopy::Kind> kindOf(char type)
{
    switch (type) {
    case 'C':
        return FieldCopy::Kind::Text;
    case 'N':
    case 'F':
        return FieldCopy::Kind::Number;
    case 'D':
        return FieldCopy::Kind::Date;
    case 'L':
        return FieldCopy::Kind::Logical;
    default:
        return std::nullopt;
    }
}

// Writes a number as the statement would: read as the SQL layer reads the
// source field (FieldResults::result()), stored as it stores that value
// (storeValue()).
void storeNumber(const FieldCopy &copy, QByteArrayView raw, dbf::RecordBuffer &to)
{
    const dbf::FieldNumber number =
        dbf::fieldNumberOf(std::string_view(raw.data(), size_t(raw.size())), copy.fromDecimals);
    if (number.kind == dbf::FieldNumber::Kind::Whole)
        to.setNumber(copy.to, qint64(number.whole));
    else if (number.kind == dbf::FieldNumber::Kind::Fraction)
        to.setNumber(copy.to, number.fraction);
    else
        to.setBlank(copy.to);
}

// The field copies of a select list of plain field names, one for each
// field of the target; nothing when a column is anything else, or a field
// of a type the other's field does not share.
std::optional<std::vector<FieldCopy>> fieldCopies(const QString &columns, const dbf::DbfTable &from,
                                                  const dbf::DbfTable &to)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QStringList names = columns.split(QLatin1Char(','));
    const auto &targetFields = to.header().fields;
    if (names.size() != qsizetype(targetFields.size()))
        return std::nullopt;
    std::vector<FieldCopy> copies;
    dbf::RecordBuffer scratch = to.blankRecord();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString column = names[i].trimmed();
        const int index = name.match(column).hasMatch() ? from.header().fieldIndex(column) : -1;
        if (index < 0)
            return std::nullopt;
        const dbf::Field &source = from.header().fields[size_t(index)];
        const dbf::Field &target = targetFields[size_t(i)];
        const auto kind = kindOf(source.type);
        if (!kind || kind != kindOf(target.type)
            || (*kind != FieldCopy::Kind::Text && *kind != FieldCopy::Kind::Number && source.width != target.width))
            return std::nullopt;
        FieldCopy copy{.from = index,
                       .fromOffset = source.offset,
                       .fromWidth = source.width,
                       .nullable = source.nullBit >= 0,
                       .to = int(i),
                       .toOffset = target.offset,
                       .toWidth = target.width,
                       .kind = *kind,
                       .fromDecimals = source.decimals,
                       .sameLayout = source.width == target.width && source.decimals == target.decimals,
                       .map = *kind == FieldCopy::Kind::Text ? &textMap(from.codePage(), to.codePage()) : nullptr,
                       .blank = {}};
        if (*kind == FieldCopy::Kind::Number) {
            try {
                storeNumber(copy, QByteArray(source.width, ' '), scratch);
                copy.blank = scratch.view().raw(copy.to).toByteArray();
                copy.blankStays = copy.blank == QByteArray(source.width, ' ');
            } catch (const qz::Error &) {
                // Each blank goes through its value, and is refused as the statement refuses it.
            }
        }
        copies.push_back(std::move(copy));
    }
    return copies;
}

// True when each field of the target lies where the field it is copied from
// lies in the source, with its width and decimals, and the fields fill both
// records: a source record then is the target's as it stands, but for the
// fields whose bytes are not what their values would be written as.
bool sameRecords(const std::vector<FieldCopy> &copies, const dbf::DbfTable &from, const dbf::DbfTable &to)
{
    const dbf::DbfHeader &source = from.header();
    const dbf::DbfHeader &target = to.header();
    int filled = 1;
    for (const FieldCopy &copy : copies) {
        if (!copy.sameLayout || copy.nullable || copy.fromOffset != copy.toOffset)
            return false;
        filled += copy.toWidth;
    }
    return source.recordLength == target.recordLength && filled == target.recordLength && source.nullFlagsOffset == 0
        && target.nullFlagsOffset == 0;
}

// The target's record being built: its bytes, and a record of its layout
// that lays out the fields that go through their values. A record of the
// same layout as the source's (sameRecords()) starts as the source's bytes,
// and a field is written only when they are not what its value would be.
class TargetRecord {
public:
    TargetRecord(const dbf::DbfTable &to, bool sameRecords)
        : m_values(to.blankRecord()),
          m_bytes(m_values.bytes()),
          m_sameRecords(sameRecords)
    {
    }

    // Begins the record of a source record.
    void start(QByteArrayView source)
    {
        if (m_sameRecords)
            memcpy(m_bytes.data() + 1, source.data() + 1, size_t(m_bytes.size() - 1));
    }
    // The field as the source holds it.
    void keep(const FieldCopy &copy, QByteArrayView bytes)
    {
        if (!m_sameRecords)
            put(copy, bytes);
    }

    const QByteArray &bytes() const { return m_bytes; }
    // The bytes of the field being copied, written in place.
    char *field(const FieldCopy &copy) { return m_bytes.data() + copy.toOffset; }
    void put(const FieldCopy &copy, QByteArrayView bytes) { memcpy(field(copy), bytes.data(), size_t(copy.toWidth)); }
    // The field as written by `write` on a record of the target's layout.
    template <typename Write>
    void putValue(const FieldCopy &copy, Write write)
    {
        write(m_values);
        put(copy, QByteArrayView(m_values.bytes()).sliced(copy.toOffset, copy.toWidth));
    }

private:
    dbf::RecordBuffer m_values;
    QByteArray m_bytes;
    bool m_sameRecords;
};

// Eight bytes that are ASCII and none of them NUL (a byte minus 1 borrows
// only from a NUL): such bytes are the same in both code pages.
bool plainAscii(quint64 eight)
{
    return ((eight | ((eight - kEachByte) & ~eight)) & kHigh) == 0;
}

// Writes a text as the statement would: each byte mapped when every byte
// maps, else the text read and stored as its value.
void copyText(const FieldCopy &copy, QByteArrayView raw, dbf::CodePage fromPage, TargetRecord &to)
{
    if (copy.sameLayout) {
        char *out = to.field(copy);
        const qsizetype width = raw.size();
        qsizetype i = 0;
        // Eight bytes at a time while they are plain; the last eight of a
        // field of eight or more overlap those before them.
        for (quint64 eight; i < width && width >= 8; i += 8) {
            const qsizetype at = std::min(i, width - 8);
            memcpy(&eight, raw.data() + at, 8);
            if (!plainAscii(eight))
                break;
            memcpy(out + at, &eight, 8);
        }
        bool passes = true;
        for (; i < width; ++i) {
            const auto b = size_t(static_cast<unsigned char>(raw[i]));
            passes &= copy.map->passes[b];
            out[i] = copy.map->to[b];
        }
        if (passes)
            return;
    }
    to.putValue(copy, [&](dbf::RecordBuffer &r) { r.setText(copy.to, qz::decode(fromPage, trimmed(raw))); });
}

// A copy of the source's record being copied with sixteen bytes to spare
// past its end, so that a number field reads sixteen bytes at a time. (A
// null of a Visual FoxPro table reads as the record layer's blanks, which
// are longer than any number field.)
class SourceRecord {
public:
    dbf::RecordRef take(const dbf::RecordRef &record, const dbf::DbfTable &table)
    {
        const QByteArrayView raw = record.raw();
        m_bytes.resize(size_t(raw.size()) + 16);
        memcpy(m_bytes.data(), raw.data(), size_t(raw.size()));
        return dbf::RecordRef(QByteArrayView(m_bytes.data(), raw.size()), &table.header(), table.codePage());
    }

private:
    std::vector<char> m_bytes;
};

// Writes one field as the statement would: its bytes when they are what its
// value would be written as, else its value.
// `from` has sixteen bytes readable from each of its fields on (SourceRecord).
void copyField(const FieldCopy &copy, const dbf::RecordRef &from, dbf::CodePage fromPage, TargetRecord &to)
{
    const QByteArrayView raw = copy.nullable ? from.raw(copy.from) : from.raw().sliced(copy.fromOffset, copy.fromWidth);
    switch (copy.kind) {
    case FieldCopy::Kind::Number:
        switch (raw.size() <= 16 ? numberBytes(raw.data(), int(raw.size()), copy.fromDecimals)
                                 : numberBytes(raw, copy.fromDecimals)) {
        case NumberBytes::AsWritten:
            if (copy.sameLayout) {
                to.keep(copy, raw);
                return;
            }
            break;
        case NumberBytes::Blank:
            if (copy.blankStays)
                to.keep(copy, raw);
            else if (!copy.blank.isEmpty())
                to.put(copy, copy.blank);
            else
                break;
            return;
        case NumberBytes::Other:
            break;
        }
        to.putValue(copy, [&](dbf::RecordBuffer &r) { storeNumber(copy, raw, r); });
        return;
    case FieldCopy::Kind::Text:
        copyText(copy, raw, fromPage, to);
        return;
    case FieldCopy::Kind::Date:
        // A D field is read as its date or NULL, which is written as blanks.
        if (holdsDate(raw))
            to.keep(copy, raw);
        else
            to.putValue(copy, [&](dbf::RecordBuffer &r) { r.setBlank(copy.to); });
        return;
    case FieldCopy::Kind::Logical:
        to.putValue(copy, [&](dbf::RecordBuffer &r) { r.setLogical(copy.to, from.logical(copy.from)); });
        return;
    }
}

// Thrown at the first row when the source read there is not the table the
// copy was planned on and its fields no longer allow it: the statement runs.
struct StatementNeeded { };

// Appends the records of the source's rows the statement would copy, in its
// order, each as the statement's select reads it. The target is in a change.
void appendSelected(Connection &connection, const InsertSelect &insert, dbf::DbfTable &to)
{
    Query rows(&connection);
    rows.setSql(QStringLiteral("Select rowid from\n%1%2")
                    .arg(quoteTableName(insert.source),
                         insert.condition.isEmpty() ? QString() : QStringLiteral("\nwhere ") + insert.condition));
    if (insert.bind)
        insert.bind(rows);
    // The source and the walk of its records are taken as the select found
    // them, at its first row; a record out of file order is read by its
    // number. Every field is written for each record, so one buffer serves
    // them all.
    const dbf::DbfTable *from = nullptr;
    std::vector<FieldCopy> copies;
    std::optional<dbf::DbfTable::Scanner> scan;
    bool scanning = false;
    dbf::CodePage page{};
    SourceRecord padded;
    std::optional<TargetRecord> record;
    rows.forEachRow([&](const QueryRow &row) {
        if (!from) {
            from = ConnectionInternals::findTable(connection, insert.source);
            auto planned = from && from != &to ? fieldCopies(insert.columns, *from, to) : std::nullopt;
            if (!planned)
                throw StatementNeeded();
            copies = std::move(*planned);
            record.emplace(to, sameRecords(copies, *from, to));
            page = from->codePage();
            scan = from->scan();
            scanning = scan->next();
        }
        const int index = int(row.integer(0) - 1);
        while (scanning && scan->index() < index)
            scanning = scan->next();
        const bool walked = scanning && scan->index() == index;
        const std::optional<dbf::RecordBuffer> apart =
            walked ? std::nullopt : std::optional<dbf::RecordBuffer>(from->readRecord(index));
        const dbf::RecordRef source = padded.take(walked ? scan->record() : apart->view(), *from);
        record->start(source.raw());
        try {
            for (const FieldCopy &copy : copies)
                copyField(copy, source, page, *record);
        } catch (const dbf::FieldValueError &error) {
            throw CopiedValueError(error.message(), error.field(), error.fault(), row.integer(0));
        }
        to.append(record->bytes());
    });
}

// Copies the records without the statement when the select list allows it;
// false when the statement is to run instead, nothing written.
bool copyRecords(Connection &connection, const InsertSelect &insert)
{
    dbf::DbfTable *to = &ConnectionInternals::attachedTable(connection, insert.target);
    const dbf::DbfTable &from = ConnectionInternals::attachedTable(connection, insert.source);
    if (&from == to || !fieldCopies(insert.columns, from, *to))
        return false;
    try {
        if (to->inTransaction()) {
            // A change of several statements: a failure puts it all back and ends it.
            try {
                appendSelected(connection, insert, *to);
            } catch (const CopiedValueError &) {
                to->rollback();
                throw;
            } catch (const qz::Error &e) {
                to->rollback();
                throw SqlError(e.message());
            }
            return true;
        }
        TableChange change(connection, insert.target);
        to = ConnectionInternals::findTable(connection, insert.target);
        try {
            appendSelected(connection, insert, *to);
        } catch (const CopiedValueError &) {
            throw;
        } catch (const qz::Error &e) {
            throw SqlError(e.message());
        }
        change.commit();
    } catch (const StatementNeeded &) {
        return false;
    }
    return true;
}

} // namespace

void InsertSelect::run(Connection &connection) const
{
    if (copyRecords(connection, *this))
        return;
    Query insert(&connection);
    insert.setSql(QStringLiteral("Insert into %1\n Select %2 from\n%3%4")
                      .arg(quoteTableName(target), columns, quoteTableName(source),
                           condition.isEmpty() ? QString() : QStringLiteral("\nwhere ") + condition));
    if (bind)
        bind(insert);
    insert.execute();
}

} // namespace sql
