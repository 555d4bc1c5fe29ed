#include "platform/dbf/record.h"

#include "platform/core/codepage.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/dbfheader.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

namespace dbf {

namespace {

bool blankByte(char c)
{
    return c == ' ' || c == '\0';
}

// Long text fields are mostly trailing blanks: skip them eight at a time.
QByteArrayView trimmedRight(QByteArrayView bytes)
{
    constexpr quint64 kBlanks = 0x2020202020202020ULL;
    const char *data = bytes.data();
    qsizetype n = bytes.size();
    while (n >= 8) {
        quint64 word;
        memcpy(&word, data + n - 8, 8);
        if (word != kBlanks)
            break;
        n -= 8;
    }
    while (n > 0 && blankByte(data[n - 1]))
        --n;
    return bytes.first(n);
}

qint64 readInt64(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    quint64 value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | u[i];
    return qint64(value);
}

double readDouble(const char *p)
{
    const qint64 bits = readInt64(p);
    double value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

// A field that holds a binary number: the binary types, and a memo of four
// bytes (Visual FoxPro's block number, where dBase has ten digits).
bool holdsBinary(const Field &f)
{
    return isBinaryType(f.type) || (f.type == 'M' && f.width == 4);
}

// Room for the text of any number a Decimal holds at the decimals of a
// field (fewer than 20 whole digits, a point, a sign).
constexpr int kLongestNumber = 64;

// The pairs of digits from "00" to "99".
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[size_t(2 * i)] = char('0' + i / 10);
        pairs[size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return pairs;
}();

// Writes units × 10^-decimals at the end of `text` as Decimal::toString()
// does ("-12.50", "0.05", "7"), two digits at a time; its length, or 0 when
// the decimals leave it no room.
int layOutNumber(char (&text)[kLongestNumber], qint64 units, int decimals)
{
    if (decimals < 0 || decimals > kLongestNumber - 22)
        return 0;
    char *at = std::end(text);
    quint64 digits = units < 0 ? 0 - quint64(units) : quint64(units);
    auto putPair = [&at, &digits] {
        at -= 2;
        memcpy(at, &kDigitPairs[size_t(digits % 100 * 2)], 2);
        digits /= 100;
    };
    int places = decimals;
    for (; places >= 2; places -= 2)
        putPair();
    if (places == 1) {
        *--at = char('0' + digits % 10);
        digits /= 10;
    }
    if (decimals > 0)
        *--at = '.';
    while (digits >= 100)
        putPair();
    if (digits >= 10)
        putPair();
    else
        *--at = char('0' + digits);
    if (units < 0)
        *--at = '-';
    return int(std::end(text) - at);
}

// The whole number of 10^-decimals a double stands for when it is a decimal
// of at most that many places, as Decimal::ofDouble() would find it (below
// 1e11, up to four places), without its search for the shortest form; nothing
// otherwise, and the value goes through that search.
std::optional<qint64> exactUnits(double value, int decimals)
{
    constexpr double kPowers[] = {1, 10, 100, 1000, 10000};
    if (decimals < 0 || decimals > 4 || !(std::fabs(value) < 1e11))
        return std::nullopt;
    const double units = std::round(value * kPowers[decimals]);
    if (units / kPowers[decimals] != value)
        return std::nullopt;
    return qint64(units);
}

} // namespace

QByteArrayView RecordRef::raw(int field) const
{
    const Field &f = m_header->fields.at(size_t(field));
    if (f.nullBit >= 0 && (m_bytes[m_header->nullFlagsOffset + f.nullBit / 8] >> (f.nullBit % 8) & 1)) {
        static const QByteArray blanks(255, ' ');
        static const QByteArray zeros(255, '\0');
        return QByteArrayView(holdsBinary(f) ? zeros : blanks).first(f.width);
    }
    return m_bytes.sliced(f.offset, f.width);
}

QString RecordRef::text(int field) const
{
    const Field &f = m_header->fields.at(size_t(field));
    if (f.type == 'M')
        return QString();
    if (f.type == 'T') {
        const auto value = dateTime(field);
        return value ? value->toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
    }
    if (isBinaryType(f.type)) {
        const auto value = number(field);
        return value ? QString::fromStdString(value->toString()) : QString();
    }
    const QByteArrayView bytes = trimmedRight(raw(field));
    if (f.type == 'C')
        return decode(m_page, bytes);
    return QString::fromLatin1(bytes).trimmed();
}

std::optional<Decimal> RecordRef::number(int field) const
{
    const Field &f = m_header->fields.at(size_t(field));
    const QByteArrayView bytes = raw(field);
    switch (f.type) {
    case 'I':
        return Decimal{readInt32(bytes.data()), 0};
    case 'Y':
        return Decimal{readInt64(bytes.data()), 4};
    case 'B': {
        const auto text = decimalTextOf(readDouble(bytes.data()));
        return text ? Decimal::parse(*text) : std::nullopt;
    }
    default:
        break;
    }
    if (const auto value = Decimal::parse(std::string_view(bytes.data(), size_t(bytes.size()))))
        return value;
    if (trimmedRight(bytes).isEmpty())
        return Decimal{0, f.decimals};
    return std::nullopt;
}

std::optional<QDate> RecordRef::date(int field) const
{
    const QByteArrayView bytes = raw(field);
    if (m_header->fields.at(size_t(field)).type == 'T') {
        // Julian day 0 (4713 BC) is how an empty date and time is held.
        const qint32 day = readInt32(bytes.data());
        const QDate date = day > 0 ? QDate::fromJulianDay(day) : QDate();
        if (!date.isValid() || date.year() < 1 || date.year() > 9999)
            return std::nullopt;
        return date;
    }
    if (bytes.size() != 8)
        return std::nullopt;
    int digits[8];
    for (int i = 0; i < 8; ++i) {
        digits[i] = bytes[i] - '0';
        if (digits[i] < 0 || digits[i] > 9)
            return std::nullopt;
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const QDate date(year, digits[4] * 10 + digits[5], digits[6] * 10 + digits[7]);
    if (year == 0 || !date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDateTime> RecordRef::dateTime(int field) const
{
    const auto day = date(field);
    if (!day)
        return std::nullopt;
    if (m_header->fields.at(size_t(field)).type != 'T')
        return day->startOfDay();
    const QTime time = QTime::fromMSecsSinceStartOfDay(readInt32(raw(field).data() + 4));
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(*day, time);
}

bool RecordRef::logical(int field) const
{
    const QByteArrayView bytes = raw(field);
    const char c = bytes.isEmpty() ? ' ' : bytes[0];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

bool RecordRef::isBlank(int field) const
{
    const QByteArrayView bytes = raw(field);
    return std::all_of(bytes.begin(), bytes.end(), blankByte);
}

RecordBuffer::RecordBuffer(std::shared_ptr<const DbfHeader> header, CodePage page)
    : m_header(std::move(header)),
      m_page(page),
      m_bytes(m_header->recordLength, ' '),
      m_changed(m_header->fields.size() + 1)
{
    for (const Field &f : m_header->fields) {
        if (holdsBinary(f))
            std::fill_n(m_bytes.begin() + f.offset, f.width, '\0');
    }
}

RecordBuffer::RecordBuffer(std::shared_ptr<const DbfHeader> header, CodePage page, QByteArrayView bytes)
    : m_header(std::move(header)),
      m_page(page),
      m_bytes(bytes.toByteArray()),
      m_changed(m_header->fields.size() + 1)
{
}

std::vector<int> RecordBuffer::changedFields() const
{
    std::vector<int> fields;
    for (size_t i = 0; i < m_changed.size(); ++i) {
        if (m_changed[i])
            fields.push_back(int(i) - 1);
    }
    return fields;
}

int RecordBuffer::fieldIndex(QStringView name) const
{
    const int index = m_header->fieldIndex(name);
    if (index < 0)
        throw missingFieldError(m_header->fileName, name);
    return index;
}

const Field &RecordBuffer::field(int index) const
{
    return m_header->fields.at(size_t(index));
}

void RecordBuffer::refuse(int index, const QString &value, const QString &why) const
{
    throw FieldValueError(m_header->fileName, field(index).name,
                          QStringLiteral("значення %1 %2").arg(qz::quotedValue(value), why));
}

void RecordBuffer::store(int index, QByteArrayView bytes)
{
    const Field &f = field(index);
    Q_ASSERT(bytes.size() == f.width);
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + f.offset);
    m_changed[size_t(index) + 1] = true;
}

void RecordBuffer::setText(int index, QStringView text)
{
    const Field &f = field(index);
    switch (f.type) {
    case 'C': {
        // Laid out in place: an export writes every text of its rows here,
        // encoded straight into the field when it cannot overflow it.
        char *const out = m_bytes.data() + f.offset;
        qsizetype length = 0;
        if (text.size() <= f.width) {
            length = trimmedRight(QByteArrayView(out, qz::encodeInto(m_page, text, out))).size();
        } else {
            const QByteArray bytes = encode(m_page, text);
            length = trimmedRight(bytes).size();
            if (length > f.width)
                refuse(index, text.toString(), QStringLiteral("довше за %1 символів").arg(f.width));
            std::copy_n(bytes.constData(), length, out);
        }
        std::fill_n(out + length, f.width - length, ' ');
        m_changed[size_t(index) + 1] = true;
        return;
    }
    case 'N':
    case 'F': {
        const QString trimmed = text.trimmed().toString();
        if (trimmed.isEmpty()) {
            setBlank(index);
            return;
        }
        // The parsed value is laid out as its text would be (see setNumber()).
        const auto value = Decimal::parse(trimmed.toStdString());
        if (!value)
            refuse(index, trimmed, QStringLiteral("не є числом"));
        setNumber(index, *value);
        return;
    }
    case 'D': {
        const QString trimmed = text.trimmed().toString();
        const QDate date = QDate::fromString(trimmed, QStringLiteral("yyyyMMdd"));
        if (!trimmed.isEmpty() && !date.isValid())
            refuse(index, trimmed, QStringLiteral("не є датою РРРРММДД"));
        setDate(index, date);
        return;
    }
    case 'L':
        setLogical(index, !text.isEmpty() && QStringLiteral("TtYy1").contains(text.front()));
        return;
    default:
        refuse(index, text.toString(), QStringLiteral("не можна записати в поле цього типу"));
    }
}

void RecordBuffer::setNumber(int index, std::string_view decimalText)
{
    const Field &f = field(index);
    if (f.type != 'N' && f.type != 'F')
        refuse(index, QString::fromStdString(std::string(decimalText)), QStringLiteral("— число для нечислового поля"));
    const auto rounded = roundDecimalText(decimalText, f.decimals);
    if (!rounded)
        refuse(index, QString::fromStdString(std::string(decimalText)), QStringLiteral("не є числом"));
    if (int(rounded->size()) > f.width)
        refuse(index, QString::fromStdString(*rounded),
               QStringLiteral("ширше за поле (%1.%2)").arg(f.width).arg(f.decimals));
    if (!Decimal::parse(*rounded))
        refuse(index, QString::fromStdString(*rounded), QStringLiteral("має понад 18 значущих цифр"));
    QByteArray bytes(f.width - int(rounded->size()), ' ');
    bytes.append(rounded->data(), qsizetype(rounded->size()));
    store(index, bytes);
}

void RecordBuffer::setNumber(int index, const Decimal &value)
{
    // Rounded on the digits as the text would be, and laid out as
    // Decimal::toString() writes it, without its allocations: a long
    // INSERT … SELECT writes every amount through here. A number too wide,
    // or past 18 digits, goes by its text, whose checks refuse it.
    const Field &f = field(index);
    std::optional<Decimal> rounded;
    if (f.type == 'N' || f.type == 'F')
        rounded = value.rounded(f.decimals);
    char text[kLongestNumber];
    const int length = rounded ? layOutNumber(text, rounded->mantissa, f.decimals) : 0;
    if (length == 0 || length > f.width) {
        setNumber(index, std::string_view(value.toString()));
        return;
    }
    char *const out = m_bytes.data() + f.offset;
    std::fill_n(out, f.width - length, ' ');
    std::copy_n(std::end(text) - length, length, out + f.width - length);
    m_changed[size_t(index) + 1] = true;
}

void RecordBuffer::setNumber(int index, qint64 value)
{
    setNumber(index, Decimal{value, 0});
}

void RecordBuffer::setNumber(int index, double value)
{
    const Field &f = field(index);
    if (f.type == 'N' || f.type == 'F') {
        if (const auto units = exactUnits(value, f.decimals)) {
            setNumber(index, Decimal{*units, f.decimals});
            return;
        }
    }
    if (const auto decimal = Decimal::ofDouble(value)) {
        setNumber(index, *decimal);
        return;
    }
    const auto text = decimalTextOf(value);
    if (!text)
        refuse(index, QString::number(value), QStringLiteral("не є числом"));
    setNumber(index, std::string_view(*text));
}

void RecordBuffer::setDate(int index, const QDate &date)
{
    const Field &f = field(index);
    if (f.type != 'D')
        refuse(index, date.toString(Qt::ISODate), QStringLiteral("— дата для поля іншого типу"));
    if (!date.isValid()) {
        setBlank(index);
        return;
    }
    // The parts found once, and "YYYYMMDD" laid out without
    // QDate::toString(), which goes through the locale machinery for every
    // record an insert writes.
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (year < 1 || year > 9999)
        refuse(index, date.toString(Qt::ISODate), QStringLiteral("поза роками 1-9999"));
    char digits[8];
    int value = year * 10000 + month * 100 + day;
    for (int i = 7; i >= 0; --i, value /= 10)
        digits[i] = char('0' + value % 10);
    store(index, QByteArrayView(digits, 8));
}

void RecordBuffer::setLogical(int index, bool value)
{
    if (field(index).type != 'L')
        refuse(index, value ? QStringLiteral("T") : QStringLiteral("F"),
               QStringLiteral("— логічне значення для поля іншого типу"));
    store(index, value ? "T" : "F");
}

void RecordBuffer::setBlank(int index)
{
    // NULs in a binary field, blanks in any other; written in place, as an
    // insert blanks every field it is not given.
    const Field &f = field(index);
    std::fill_n(m_bytes.begin() + f.offset, f.width, holdsBinary(f) ? '\0' : ' ');
    m_changed[size_t(index) + 1] = true;
}

void RecordBuffer::setDeleted(bool deleted)
{
    m_bytes[0] = deleted ? kDeletedFlag : kLiveFlag;
    m_changed[0] = true;
}

void RecordBuffer::setRaw(int index, QByteArrayView bytes)
{
    if (bytes.size() != field(index).width)
        refuse(index, QString::fromLatin1(bytes), QStringLiteral("має іншу ширину, ніж поле"));
    store(index, bytes);
}

} // namespace dbf
