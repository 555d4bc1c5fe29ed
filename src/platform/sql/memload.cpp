#include "platform/sql/memload.h"

#include "platform/data/dates.h"
#include "platform/data/memfield.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbfheader.h"
#include "platform/sql/dbfcolumns.h"
#include "platform/sql/query_p.h"

#include <QByteArrayView>
#include <QDate>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace sql {

namespace {

using Rows = std::vector<std::vector<QVariant>>;

// The kind of an expression column by its values: any double makes it money,
// integers an integer, anything else (the first such value decides) text.
data::MemField fieldOfValues(const QString &name, const Rows &rows, size_t column)
{
    bool integer = false;
    for (const std::vector<QVariant> &row : rows) {
        const QVariant &value = row[column];
        if (value.metaType().id() == QMetaType::Double)
            return {name, data::MemFieldKind::Money};
        if (value.metaType().id() == QMetaType::LongLong)
            integer = true;
        else if (!value.isNull())
            return {name, data::MemFieldKind::Text};
    }
    return {name, integer ? data::MemFieldKind::Integer : data::MemFieldKind::Text};
}

// The columns' fields by their declared types; nothing for an expression.
std::vector<std::optional<data::MemField>> declaredFields(const Query &query)
{
    std::vector<std::optional<data::MemField>> fields;
    fields.reserve(size_t(query.columnCount()));
    for (int c = 0; c < query.columnCount(); ++c) {
        const std::optional<DeclaredField> declared = parseDeclaredType(query.columnType(c));
        if (declared) {
            const int width = declared->kind == data::MemFieldKind::Text ? declared->width : 0;
            fields.push_back(data::MemField{query.columnName(c), declared->kind, width});
        } else {
            fields.push_back(std::nullopt);
        }
    }
    return fields;
}

// Completes the fields (an expression column by its values), turns the
// doubles of money columns and the texts of date columns into their kinds in
// the columns not `typed` while read (each value of a typed column is of its
// field's kind or null), and puts fields and rows in the table. Every other
// value is converted by the table itself.
void fill(const Query &query, std::vector<std::optional<data::MemField>> declared, const std::vector<bool> &typed,
          Rows rows, data::MemTable &table)
{
    std::vector<data::MemField> fields;
    fields.reserve(declared.size());
    for (size_t c = 0; c < declared.size(); ++c)
        fields.push_back(declared[c] ? *std::move(declared[c]) : fieldOfValues(query.columnName(int(c)), rows, c));
    for (size_t c = 0; c < fields.size(); ++c) {
        const data::MemFieldKind kind = fields[c].kind;
        if (typed[c] || (kind != data::MemFieldKind::Money && kind != data::MemFieldKind::Date))
            continue;
        for (std::vector<QVariant> &row : rows) {
            QVariant &value = row[c];
            if (kind == data::MemFieldKind::Money && value.metaType().id() == QMetaType::Double)
                value = QVariant::fromValue(data::Money::fromDouble(value.toDouble()));
            else if (kind == data::MemFieldKind::Date && value.metaType().id() == QMetaType::QString)
                value = QVariant(data::dateFromIso(value.toString()));
        }
    }
    table.replaceContent(std::move(fields), std::move(rows), typed);
}

// The UTF-16 of UTF-8 text made of characters of one to three bytes, as
// QString::fromUtf8() gives it, written to `out` (room for `size`
// characters); its length. -1 for anything else (a byte-order mark, which
// fromUtf8() drops; four bytes; a malformed sequence), left to fromUtf8().
int decodeUtf8(const char *utf8, int size, char16_t *out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8);
    const unsigned char *end = p + size;
    const char16_t *begin = out;
    if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return -1;
    while (p != end) {
        quint64 eight;
        if (end - p >= 8 && (memcpy(&eight, p, 8), (eight & 0x8080808080808080ull) == 0)) {
            for (int i = 0; i < 8; ++i)
                out[i] = p[i];
            out += 8;
            p += 8;
            continue;
        }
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
    return int(out - begin);
}

// Makes the texts of one Text column as QString::fromUtf8() would, but a
// text met again in a later row shares the QString made for it the first
// time: a column of names or purposes holds a few texts in many rows. A column
// whose texts hardly repeat stops being looked up after its first rows.
class TextColumn {
public:
    QString text(const char *utf8, int size)
    {
        if (size == 0)
            return QString::fromUtf8(utf8, size);
        if (m_off)
            return made(utf8, size);
        Slot &slot = m_slots[slotOf(utf8, size)];
        ++m_looked;
        if (slot.utf8.size() == size_t(size) && memcmp(slot.utf8.data(), utf8, size_t(size)) == 0) {
            ++m_found;
            return slot.text;
        }
        if (m_looked >= kTrial && m_found < m_looked / 4) {
            m_off = true;
            m_slots = {};
            return made(utf8, size);
        }
        slot.utf8.assign(utf8, size_t(size));
        slot.text = made(utf8, size);
        return slot.text;
    }

private:
    static constexpr int kSlots = 64;
    static constexpr int kTrial = 128;    // lookups before a column without repeats is let go
    static constexpr int kLongest = 1024; // bytes of a text decoded here

    struct Slot {
        std::string utf8;
        QString text;
    };

    // From the length and the first and last eight bytes: cheap, and enough
    // to tell apart the few texts a column repeats.
    static size_t slotOf(const char *utf8, int size)
    {
        quint64 head = 0;
        quint64 tail = 0;
        memcpy(&head, utf8, size_t(std::min(size, 8)));
        memcpy(&tail, utf8 + std::max(0, size - 8), size_t(std::min(size, 8)));
        const quint64 h = (head ^ (tail * 0x9E3779B97F4A7C15ull) ^ quint64(size)) * 0xFF51AFD7ED558CCDull;
        return size_t(h >> 58);
    }

    // In no more memory than the characters take: fromUtf8() keeps room for
    // a character a byte.
    static QString made(const char *utf8, int size)
    {
        char16_t characters[kLongest];
        const int length = size <= kLongest ? decodeUtf8(utf8, size, characters) : -1;
        if (length < 0)
            return QString::fromUtf8(utf8, size);
        return QString(reinterpret_cast<const QChar *>(characters), length);
    }

    std::array<Slot, kSlots> m_slots;
    int m_looked = 0;
    int m_found = 0;
    bool m_off = false;
};

// How a column is read while a table is loaded: straight into its field's
// kind when the value has the type the declared column gives, else as the
// query gives it (the table converts it then, as it would any value).
enum class Reading { AsGiven, Text, Integer, Money, Date };

struct ColumnReader {
    Reading reading = Reading::AsGiven;
    std::optional<TextColumn> texts; // of a Text column
    bool mixed = false;              // some value was read as given
};

Reading readingOf(const std::optional<data::MemField> &field)
{
    if (!field)
        return Reading::AsGiven;
    switch (field->kind) {
    case data::MemFieldKind::Text:
        return Reading::Text;
    case data::MemFieldKind::Integer:
        return Reading::Integer;
    case data::MemFieldKind::Money:
        return Reading::Money;
    case data::MemFieldKind::Date:
        return Reading::Date;
    default:
        return Reading::AsGiven;
    }
}

// Appends the value fill() and the table would make of the column's value,
// made in its place in the row.
void appendValue(std::vector<QVariant> &row, sqlite3_stmt *statement, int column, ColumnReader &reader)
{
    sqlite3_value *value = sqlite3_column_value(statement, column);
    const int type = sqlite3_value_type(value);
    switch (reader.reading) {
    case Reading::Text:
        if (type == SQLITE_TEXT) {
            const auto *utf8 = reinterpret_cast<const char *>(sqlite3_value_text(value));
            QString text = reader.texts->text(utf8, sqlite3_value_bytes(value));
            // Moved into the empty text of the new value rather than copied,
            // which would take a reference and drop it again.
            *static_cast<QString *>(row.emplace_back(QMetaType::fromType<QString>()).data()) = std::move(text);
            return;
        }
        break;
    case Reading::Integer:
        if (type == SQLITE_INTEGER) {
            row.emplace_back(qint64(sqlite3_value_int64(value)));
            return;
        }
        break;
    case Reading::Money:
        if (type == SQLITE_FLOAT) {
            const data::Money money = data::Money::fromDouble(sqlite3_value_double(value));
            row.emplace_back(QMetaType::fromType<data::Money>(), &money);
            return;
        }
        break;
    case Reading::Date:
        if (type == SQLITE_TEXT) {
            const auto *utf8 = reinterpret_cast<const char *>(sqlite3_value_text(value));
            const QDate date = data::dateFromIso(QByteArrayView(utf8, sqlite3_value_bytes(value)));
            if (date.isValid())
                row.emplace_back(date);
            else
                row.emplace_back();
            return;
        }
        break;
    case Reading::AsGiven:
        break;
    }
    if (type == SQLITE_NULL) {
        row.emplace_back();
    } else {
        row.push_back(columnValue(statement, column));
        reader.mixed = true;
    }
}

} // namespace

data::MemField memFieldOf(const dbf::FieldDef &field)
{
    switch (field.type) {
    case 'C':
        return {field.name, data::MemFieldKind::Text, field.width};
    case 'N':
    case 'F':
        return {field.name, field.decimals == 0 ? data::MemFieldKind::Integer : data::MemFieldKind::Money};
    case 'D':
        return {field.name, data::MemFieldKind::Date};
    case 'L':
        return {field.name, data::MemFieldKind::Boolean};
    case 'I':
        return {field.name, data::MemFieldKind::Integer};
    case 'Y':
        return {field.name, data::MemFieldKind::Money};
    case 'B':
        return {field.name, data::MemFieldKind::Float};
    case 'T':
        return {field.name, data::MemFieldKind::DateTime};
    default:
        return {field.name, data::MemFieldKind::Text};
    }
}

void fillMemTable(Query &query, data::MemTable &table)
{
    const std::vector<bool> typed(size_t(query.columnCount()), false);
    fill(query, declaredFields(query), typed, query.takeRows(), table);
}

void loadMemTable(Query &query, data::MemTable &table)
{
    std::vector<std::optional<data::MemField>> declared;
    std::vector<ColumnReader> readers;
    bool ready = false;
    auto takeColumns = [&] {
        declared = declaredFields(query);
        readers = std::vector<ColumnReader>(declared.size());
        for (size_t c = 0; c < declared.size(); ++c) {
            readers[c].reading = readingOf(declared[c]);
            if (readers[c].reading == Reading::Text)
                readers[c].texts.emplace();
        }
        ready = true;
    };
    Rows rows;
    rows.reserve(256);
    query.forEachRow([&](const QueryRow &current) {
        sqlite3_stmt *statement = QueryInternals::statementOf(current);
        if (!ready)
            takeColumns();
        std::vector<QVariant> row;
        row.reserve(readers.size());
        for (size_t c = 0; c < readers.size(); ++c)
            appendValue(row, statement, int(c), readers[c]);
        rows.push_back(std::move(row));
    });
    if (!ready)
        takeColumns();
    std::vector<bool> typed;
    for (const ColumnReader &reader : readers)
        typed.push_back(reader.reading != Reading::AsGiven && !reader.mixed);
    fill(query, std::move(declared), typed, std::move(rows), table);
}

void putRowsInFields(const data::MemTable &loaded, std::vector<data::MemField> fields, data::MemTable &table,
                     QStringView runningNumberField)
{
    std::vector<int> sources; // the loaded column of each field; -1 for none
    for (const data::MemField &field : fields)
        sources.push_back(loaded.fieldIndex(field.name));
    std::vector<std::vector<QVariant>> rows;
    for (int row = 0; row < loaded.rowCount(); ++row) {
        std::vector<QVariant> line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!runningNumberField.isEmpty() && fields[i].name.compare(runningNumberField, Qt::CaseInsensitive) == 0)
                line.push_back(qint64(row + 1));
            else
                line.push_back(sources[i] < 0 ? QVariant() : loaded.value(row, sources[i]));
        }
        rows.push_back(std::move(line));
    }
    table.replaceContent(std::move(fields), std::move(rows));
}

void loadKeepingFields(Query &query, data::MemTable &table, QStringView runningNumberField)
{
    data::MemTable loaded(table.name());
    loadMemTable(query, loaded);
    std::vector<data::MemField> fields;
    for (int i = 0; i < table.fieldCount(); ++i)
        fields.push_back(table.field(i));
    putRowsInFields(loaded, std::move(fields), table, runningNumberField);
}

} // namespace sql
