#include "platform/sql/dbfcolumns.h"

#include "platform/core/filenames.h"
#include "platform/data/memfield.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/dbfheader.h"
#include "platform/dbf/decimal.h"
#include "platform/dbf/record.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>

namespace sql {

// The UTF-8 form of every byte of a code page (each byte is one character
// of the BMP, so three bytes at most) and its length, so that one 4-byte copy
// writes a character.
struct Utf8Char {
    char bytes[3];
    unsigned char length;
};
struct Utf8Table {
    Utf8Char of[256];
};
static_assert(sizeof(Utf8Char) == 4);

namespace {

const Utf8Table &utf8TableOf(dbf::CodePage page)
{
    static const auto build = [](dbf::CodePage p) {
        Utf8Table table{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QByteArray utf8 = dbf::decode(p, QByteArrayView(&byte, 1)).toUtf8();
            table.of[b].length = static_cast<unsigned char>(utf8.size());
            memcpy(table.of[b].bytes, utf8.constData(), std::min<size_t>(size_t(utf8.size()), 3));
        }
        return table;
    };
    static const Utf8Table cp866 = build(dbf::CodePage::Cp866);
    static const Utf8Table cp1251 = build(dbf::CodePage::Cp1251);
    return page == dbf::CodePage::Cp866 ? cp866 : cp1251;
}

// Gives a text result that ends in a NUL at `length`. SQLite keeps such a
// text as it is; given by its length alone it gets its terminator added, by a
// reallocation, each time sqlite3_column_text() reads it. A text holding a NUL
// of its own goes by its length, so that it is not cut short.
void resultTerminated(sqlite3_context *context, const char *text, int length, bool holdsNul)
{
    sqlite3_result_text(context, text, holdsNul ? length : -1, SQLITE_TRANSIENT);
}

// A C field's text as the column's UTF-8 value, straight from its bytes.
void resultText(sqlite3_context *context, QByteArrayView raw, const Utf8Table &table, std::string &text)
{
    // Every character takes at most 3 bytes; 4 are copied at a time.
    const size_t room = size_t(raw.size()) * 4 + 1;
    if (text.size() < room)
        text.resize(room);
    char *out = text.data();
    bool holdsNul = false;
    const char *in = raw.data();
    const char *end = in + raw.size();
    while (in != end) {
        quint64 eight;
        if (end - in >= 8 && (memcpy(&eight, in, 8), (eight & 0x8080808080808080ull) == 0)) {
            // Eight ASCII bytes; one of them NUL when a byte minus 1 borrows.
            holdsNul = holdsNul || ((eight - 0x0101010101010101ull) & ~eight & 0x8080808080808080ull) != 0;
            memcpy(out, in, 8);
            out += 8;
            in += 8;
            continue;
        }
        // Every byte through the table, ASCII too: a branch on the byte's
        // kind would be mispredicted at each change from letters to blanks.
        const auto b = static_cast<unsigned char>(*in++);
        const Utf8Char &character = table.of[b];
        memcpy(out, &character, 4);
        out += character.length;
        holdsNul |= b == 0;
    }
    *out = '\0';
    resultTerminated(context, text.data(), int(out - text.data()), holdsNul);
}

// A value's UTF-8 bytes, valid until the value changes.
std::string_view utf8Of(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return {text, size_t(sqlite3_value_bytes(value))};
}

} // namespace

QString declaredType(const dbf::FieldDef &field)
{
    switch (field.type) {
    case 'C':
        return QStringLiteral("CHAR(%1) COLLATE UKR").arg(field.width);
    case 'N':
    case 'F':
        return field.decimals == 0 ? QStringLiteral("INTEGER(%1)").arg(field.width)
                                   : QStringLiteral("REAL(%1,%2)").arg(field.width).arg(field.decimals);
    case 'D':
        return QStringLiteral("DATETEXT");
    case 'L':
        return QStringLiteral("LOGICAL INTEGER");
    case 'I':
        return QStringLiteral("INTEGER(11)");
    case 'Y':
        return QStringLiteral("REAL(20,4)");
    case 'B':
        return QStringLiteral("DOUBLE");
    case 'T':
        return QStringLiteral("DATETIME");
    default:
        return QStringLiteral("MEMO TEXT");
    }
}

std::optional<DeclaredField> parseDeclaredType(const QString &type)
{
    static const QRegularExpression pattern(QStringLiteral("^(CHAR|INTEGER|REAL)\\((\\d+)(?:,(\\d+))?\\)$"));
    if (type == QLatin1String("DATETEXT"))
        return DeclaredField{data::MemFieldKind::Date};
    if (type == QLatin1String("LOGICAL INTEGER"))
        return DeclaredField{data::MemFieldKind::Boolean};
    if (type == QLatin1String("MEMO TEXT"))
        return DeclaredField{data::MemFieldKind::Text};
    if (type == QLatin1String("DOUBLE"))
        return DeclaredField{data::MemFieldKind::Float};
    if (type == QLatin1String("DATETIME"))
        return DeclaredField{data::MemFieldKind::DateTime};
    const QRegularExpressionMatch match = pattern.match(type);
    if (!match.hasMatch())
        return std::nullopt;
    const QString base = match.captured(1);
    const data::MemFieldKind kind = base == QLatin1String("CHAR") ? data::MemFieldKind::Text
        : base == QLatin1String("INTEGER")                        ? data::MemFieldKind::Integer
                                                                  : data::MemFieldKind::Money;
    return DeclaredField{kind, match.captured(2).toInt(), match.captured(3).toInt()};
}

// What the field at `index` of the record reads as, handed to `sink` as
// null(), integer(), real(), latin1() (a date, a time stamp, a memo's
// nothing) or text() (a C field's bytes without the blanks and NULs on
// their right, in the table's code page): the one reading of a field that a
// column's result and a row's value share.
template <typename Sink>
void readField(const dbf::RecordRef &record, const dbf::Field &field, int index, Sink &sink)
{
    const QByteArrayView raw = record.raw(index);
    switch (field.type) {
    case 'N':
    case 'F': {
        const dbf::FieldNumber number =
            dbf::fieldNumberOf(std::string_view(raw.data(), size_t(raw.size())), field.decimals);
        if (number.kind == dbf::FieldNumber::Kind::Whole)
            sink.integer(number.whole);
        else if (number.kind == dbf::FieldNumber::Kind::Fraction)
            sink.real(number.fraction);
        else
            sink.null();
        return;
    }
    case 'D':
        if (holdsDate(raw))
            sink.latin1(isoDateOf(raw).data(), 10);
        else
            sink.null();
        return;
    case 'L':
        sink.integer(record.logical(index) ? 1 : 0);
        return;
    case 'M':
        sink.latin1("", 0);
        return;
    case 'I':
        sink.integer(record.number(index)->mantissa);
        return;
    case 'B':
    case 'Y':
        if (const auto number = record.number(index))
            sink.real(number->toDouble());
        else
            sink.null();
        return;
    case 'T':
        if (const auto dateTime = record.dateTime(index)) {
            const QByteArray text = dateTime->toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1();
            sink.latin1(text.constData(), int(text.size()));
        } else {
            sink.null();
        }
        return;
    default:
        sink.text(trimmed(raw));
    }
}

FieldResults::FieldResults(dbf::CodePage page)
    : m_utf8(&utf8TableOf(page))
{
}

void FieldResults::result(sqlite3_context *context, const dbf::RecordRef &record, const dbf::Field &field, int index)
{
    struct Sink {
        sqlite3_context *context;
        FieldResults &results;
        void null() { sqlite3_result_null(context); }
        void integer(qint64 value) { sqlite3_result_int64(context, value); }
        void real(double value) { sqlite3_result_double(context, value); }
        void latin1(const char *text, int length) { resultTerminated(context, text, length, false); }
        void text(QByteArrayView bytes) { resultText(context, bytes, *results.m_utf8, results.m_text); }
    } sink{context, *this};
    readField(record, field, index, sink);
}

void storeValue(dbf::RecordBuffer &record, int index, sqlite3_value *value)
{
    const dbf::Field &field = record.header().fields.at(size_t(index));
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL) {
        record.setBlank(index);
        return;
    }
    if (type == SQLITE_BLOB)
        throw dbf::FieldValueError(record.header().fileName, field.name,
                                   QStringLiteral("двійкове значення не можна записати"));
    switch (field.type) {
    case 'N':
    case 'F':
        if (type == SQLITE_INTEGER)
            record.setNumber(index, qint64(sqlite3_value_int64(value)));
        else if (type == SQLITE_FLOAT)
            record.setNumber(index, sqlite3_value_double(value));
        else if (const auto number = dbf::Decimal::parse(utf8Of(value)))
            // A number's text is taken as it is: amounts are bound as text.
            // Any other text is trimmed and judged as setText() does.
            record.setNumber(index, *number);
        else
            record.setText(index, textOf(value));
        return;
    case 'D': {
        const QString text = textOf(value).trimmed();
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (type != SQLITE_TEXT || (!text.isEmpty() && !date.isValid()))
            throw dbf::FieldValueError(record.header().fileName, field.name,
                                       QStringLiteral("значення %1 не є датою").arg(qz::quotedValue(textOf(value))));
        record.setDate(index, date);
        return;
    }
    case 'L':
        if (type == SQLITE_TEXT)
            record.setText(index, textOf(value));
        else
            record.setLogical(index, sqlite3_value_double(value) != 0);
        return;
    case 'M':
        throw dbf::DbfError(QStringLiteral("Таблиця %1, поле %2: поля приміток не записуються")
                                .arg(qz::nativeName(record.header().fileName), field.name));
    default:
        record.setText(index, textOf(value));
    }
}

QVariant fieldValue(const dbf::RecordRef &record, const dbf::Field &field, int index, dbf::CodePage page)
{
    struct Sink {
        dbf::CodePage page;
        QVariant value{};
        void null() { value = QVariant(); }
        void integer(qint64 v) { value = QVariant(v); }
        void real(double v) { value = QVariant(v); }
        void latin1(const char *text, int length) { value = QVariant(QString::fromLatin1(text, length)); }
        void text(QByteArrayView bytes) { value = QVariant(dbf::decode(page, bytes)); }
    } sink{page};
    readField(record, field, index, sink);
    return sink.value;
}

QString textOf(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

bool holdsDate(QByteArrayView raw)
{
    if (raw.size() != 8)
        return false;
    int digits[8];
    for (int i = 0; i < 8; ++i) {
        digits[i] = raw[i] - '0';
        if (digits[i] < 0 || digits[i] > 9)
            return false;
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    return year != 0 && QDate::isValid(year, digits[4] * 10 + digits[5], digits[6] * 10 + digits[7]);
}

} // namespace sql
