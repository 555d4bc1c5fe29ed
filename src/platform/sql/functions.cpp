#include "platform/sql/functions.h"

#include "platform/data/ukrainiancollation.h"
#include "platform/dbf/decimal.h"
#include "platform/sql/sqlerror.h"
#include "platform/sql/textlist.h"

#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace sql {

namespace {

std::string_view textArgument(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return text ? std::string_view(text, size_t(sqlite3_value_bytes(value))) : std::string_view();
}

constexpr int kMaxStrLength = 255;

// A text result, from `text` and the zero byte that ends it there, which
// is the first. Given so, SQLite marks the result as ended and hands it to
// LIKE or another function as it is; a text given by length alone would get
// its buffer regrown for a terminator by every reader, row after row.
void resultTerminatedText(sqlite3_context *context, const char *text)
{
    sqlite3_result_text(context, text, -1, SQLITE_TRANSIENT);
}

// A text result of any content (one holding a zero byte keeps its length).
void resultText(sqlite3_context *context, std::string_view text)
{
    char terminated[kMaxStrLength + 1];
    if (text.size() >= sizeof terminated || text.find('\0') != std::string_view::npos) {
        sqlite3_result_text(context, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    *std::copy(text.begin(), text.end(), terminated) = '\0';
    resultTerminatedText(context, terminated);
}

void alltrimFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    std::string_view text = textArgument(argv[0]);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    resultText(context, text);
}

// An integer's text at `decimals` places (zeros after the point) into
// `buffer`, which holds at least 22 + decimals characters; its length.
size_t integerText(char *buffer, size_t size, sqlite3_int64 value, int decimals)
{
    char *end = std::to_chars(buffer, buffer + size, value).ptr;
    if (decimals > 0) {
        *end++ = '.';
        end = std::fill_n(end, decimals, '0');
    }
    return size_t(end - buffer);
}

void strFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const int type = sqlite3_value_numeric_type(argv[0]);
    std::optional<std::string> doubleText;
    if (type == SQLITE_FLOAT)
        doubleText = dbf::decimalTextOf(sqlite3_value_double(argv[0]));
    if (type != SQLITE_INTEGER && !doubleText) {
        sqlite3_result_null(context);
        return;
    }
    const int length = argc > 1 ? sqlite3_value_int(argv[1]) : 10;
    const int decimals = argc > 2 ? std::max(0, sqlite3_value_int(argv[2])) : 0;
    if (length <= 0 || length > kMaxStrLength) {
        sqlite3_result_error(context, "STR: неприпустима довжина", -1);
        return;
    }
    // An integer is its own rounding (past the longest length its text has
    // too many places either way); a double is rounded from its exact text.
    char digits[2 * kMaxStrLength];
    std::string_view rounded;
    if (type == SQLITE_INTEGER) {
        const int places = std::min(decimals, kMaxStrLength);
        rounded = std::string_view(digits, integerText(digits, sizeof digits, sqlite3_value_int64(argv[0]), places));
    } else {
        doubleText = dbf::roundDecimalText(*doubleText, decimals).value_or(std::string());
        rounded = *doubleText;
    }
    char padded[kMaxStrLength + 1];
    const size_t width = size_t(length);
    if (rounded.size() > width) {
        std::fill_n(padded, width, '*');
    } else {
        std::copy(rounded.begin(), rounded.end(), std::fill_n(padded, width - rounded.size(), ' '));
    }
    padded[width] = '\0';
    resultTerminatedText(context, padded);
}

void intFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    switch (sqlite3_value_numeric_type(argv[0])) {
    case SQLITE_INTEGER:
        sqlite3_result_int64(context, sqlite3_value_int64(argv[0]));
        return;
    case SQLITE_FLOAT: {
        const double truncated = std::trunc(sqlite3_value_double(argv[0]));
        if (std::fabs(truncated) < 9.2e18)
            sqlite3_result_int64(context, sqlite3_int64(truncated));
        else
            sqlite3_result_double(context, truncated);
        return;
    }
    default:
        sqlite3_result_null(context);
    }
}

void modFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const int typeA = sqlite3_value_numeric_type(argv[0]);
    const int typeB = sqlite3_value_numeric_type(argv[1]);
    if ((typeA != SQLITE_INTEGER && typeA != SQLITE_FLOAT) || (typeB != SQLITE_INTEGER && typeB != SQLITE_FLOAT)) {
        sqlite3_result_null(context);
        return;
    }
    if (typeA == SQLITE_INTEGER && typeB == SQLITE_INTEGER) {
        const sqlite3_int64 a = sqlite3_value_int64(argv[0]);
        const sqlite3_int64 b = sqlite3_value_int64(argv[1]);
        if (b == 0 || (b == -1)) {
            if (b == 0)
                sqlite3_result_null(context);
            else
                sqlite3_result_int64(context, 0);
            return;
        }
        sqlite3_int64 r = a % b;
        if (r != 0 && ((r < 0) != (b < 0)))
            r += b;
        sqlite3_result_int64(context, r);
        return;
    }
    const double a = sqlite3_value_double(argv[0]);
    const double b = sqlite3_value_double(argv[1]);
    if (b == 0) {
        sqlite3_result_null(context);
        return;
    }
    double r = std::fmod(a, b);
    if (r != 0 && ((r < 0) != (b < 0)))
        r += b;
    sqlite3_result_double(context, r);
}

void nvlFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3_result_value(context, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

// Running state of SUM: an exact decimal mantissa × 10^-scale.
struct ExactSum {
    bool any = false;     // a non-NULL value was added
    bool real = false;    // a non-integer value was added
    bool inexact = false; // a value did not fit the exact sum; `fallback` holds it
    __int128 mantissa = 0;
    int scale = 0;
    long double fallback = 0;
};

constexpr int kMaxScale = 18;
constexpr __int128 kLimit = __int128(1) << 120;

__int128 power10(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Adds mantissa × 10^-scale to the sum; `approximate` is the value as a double.
void addExact(ExactSum &sum, __int128 mantissa, int scale, double approximate)
{
    sum.fallback += approximate;
    if (sum.inexact || scale > kMaxScale) {
        sum.inexact = true;
        return;
    }
    if (scale > sum.scale) {
        sum.mantissa *= power10(scale - sum.scale);
        sum.scale = scale;
    } else {
        mantissa *= power10(sum.scale - scale);
    }
    sum.mantissa += mantissa;
    if (sum.mantissa > kLimit || sum.mantissa < -kLimit)
        sum.inexact = true;
}

// The running sum in SQLite's aggregate memory, which is only 8-byte aligned
// while the sum holds a 128-bit integer: copied in, and out again at the end
// of the step. A new aggregate is all zero bytes, an empty sum.
class SumInContext {
public:
    SumInContext(sqlite3_context *context, int bytes)
        : m_memory(sqlite3_aggregate_context(context, bytes))
    {
        if (m_memory)
            memcpy(static_cast<void *>(&m_sum), m_memory, sizeof m_sum);
    }
    ~SumInContext()
    {
        if (m_memory)
            memcpy(m_memory, static_cast<const void *>(&m_sum), sizeof m_sum);
    }
    ExactSum *get() { return m_memory ? &m_sum : nullptr; }

private:
    void *m_memory;
    ExactSum m_sum;
};

void sumStep(sqlite3_context *context, int, sqlite3_value **argv)
{
    SumInContext memory(context, int(sizeof(ExactSum)));
    ExactSum *sum = memory.get();
    if (!sum) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type == SQLITE_NULL)
        return;
    sum->any = true;
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_value_int64(argv[0]);
        addExact(*sum, value, 0, double(value));
        return;
    }
    sum->real = true;
    const double value = sqlite3_value_double(argv[0]);
    const auto decimal = dbf::Decimal::ofDouble(value);
    if (decimal)
        addExact(*sum, decimal->mantissa, decimal->scale, value);
    else
        addExact(*sum, 0, kMaxScale + 1, value);
}

std::string exactText(const ExactSum &sum)
{
    const bool negative = sum.mantissa < 0;
    unsigned __int128 magnitude =
        negative ? -static_cast<unsigned __int128>(sum.mantissa) : static_cast<unsigned __int128>(sum.mantissa);
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (sum.scale > 0) {
        if (int(digits.size()) <= sum.scale)
            digits.insert(0, size_t(sum.scale + 1 - int(digits.size())), '0');
        digits.insert(digits.size() - size_t(sum.scale), 1, '.');
    }
    if (negative)
        digits.insert(0, 1, '-');
    return digits;
}

void sumFinal(sqlite3_context *context)
{
    SumInContext memory(context, 0);
    const ExactSum *sum = memory.get();
    if (!sum || !sum->any) {
        sqlite3_result_null(context);
        return;
    }
    if (sum->inexact) {
        sqlite3_result_double(context, double(sum->fallback));
        return;
    }
    if (!sum->real) {
        if (sum->mantissa > std::numeric_limits<sqlite3_int64>::max()
            || sum->mantissa < std::numeric_limits<sqlite3_int64>::min())
            sqlite3_result_error(context, "integer overflow", -1);
        else
            sqlite3_result_int64(context, sqlite3_int64(sum->mantissa));
        return;
    }
    constexpr __int128 kExact = __int128(1) << 53;
    if (sum->mantissa < kExact && sum->mantissa > -kExact) {
        sqlite3_result_double(context, dbf::Decimal{qint64(sum->mantissa), sum->scale}.toDouble());
        return;
    }
    const std::string text = exactText(*sum);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    sqlite3_result_double(context, value);
}

using TextBuffer = QVarLengthArray<QChar, 128>;

QStringView decodedText(TextBuffer &buffer, int length, const void *bytes)
{
    // Codes and numbers are ASCII, whose bytes are their characters: the
    // decoder would cost more than the comparison.
    const auto *ascii = static_cast<const unsigned char *>(bytes);
    if (std::all_of(ascii, ascii + length, [](unsigned char byte) { return byte < 0x80; })) {
        buffer.resize(length);
        std::transform(ascii, ascii + length, buffer.data(), [](unsigned char byte) { return QChar(char16_t(byte)); });
        return QStringView(buffer.data(), length);
    }
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    buffer.resize(decoder.requiredSpace(length));
    const QChar *end = decoder.appendToBuffer(buffer.data(), QByteArrayView(static_cast<const char *>(bytes), length));
    return QStringView(buffer.data(), end);
}

// Texts of the same bytes are equal, and the sorter of a GROUP BY compares
// mostly those; the others are decoded on the stack, not into strings.
int ukrainianCollation(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    if (lengthA == lengthB && std::memcmp(a, b, size_t(lengthA)) == 0)
        return 0;
    TextBuffer bufferA;
    TextBuffer bufferB;
    return data::compareUkrainian(decodedText(bufferA, lengthA, a), decodedText(bufferB, lengthB, b));
}

} // namespace

void registerFunctions(sqlite3 *db)
{
    const auto check = [db](int rc, const char *name) {
        if (rc != SQLITE_OK) {
            throw SqlError(QStringLiteral("Не вдалося зареєструвати %1: %2")
                               .arg(QString::fromLatin1(name), QString::fromUtf8(sqlite3_errmsg(db))));
        }
    };
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    check(sqlite3_create_function(db, "ALLTRIM", 1, flags, nullptr, alltrimFunction, nullptr, nullptr), "ALLTRIM");
    for (int argc = 1; argc <= 3; ++argc)
        check(sqlite3_create_function(db, "STR", argc, flags, nullptr, strFunction, nullptr, nullptr), "STR");
    check(sqlite3_create_function(db, "INT", 1, flags, nullptr, intFunction, nullptr, nullptr), "INT");
    check(sqlite3_create_function(db, "MOD", 2, flags, nullptr, modFunction, nullptr, nullptr), "MOD");
    check(sqlite3_create_function(db, "NVL", 2, flags, nullptr, nvlFunction, nullptr, nullptr), "NVL");
    check(sqlite3_create_function(db, "SUM", 1, flags, nullptr, nullptr, sumStep, sumFinal), "SUM");
    check(sqlite3_create_function(db, kInListName, 2, flags, nullptr, inListFunction, nullptr, nullptr), kInListName);
    check(sqlite3_create_collation(db, "UKR", SQLITE_UTF8, nullptr, ukrainianCollation), "UKR");
}

} // namespace sql
