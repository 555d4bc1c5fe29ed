#include "platform/data/memrow_p.h"

#include "platform/data/money.h"
#include "platform/data/ukrainiancollation.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <bit>
#include <cmath>
#include <cstring>

namespace data {

namespace {

template <typename T>
const T &stored(const QVariant &value)
{
    return *static_cast<const T *>(value.constData());
}

// The word a non-null value of a kind other than Text is kept as.
quint64 wordOf(const QVariant &value, MemFieldKind kind)
{
    switch (kind) {
    case MemFieldKind::Integer:
        return quint64(stored<qint64>(value));
    case MemFieldKind::Money:
        return quint64(stored<Money>(value).units());
    case MemFieldKind::Date:
        return quint64(stored<QDate>(value).toJulianDay());
    case MemFieldKind::DateTime:
        return quint64(stored<QDateTime>(value).toMSecsSinceEpoch());
    case MemFieldKind::Boolean:
        return stored<bool>(value) ? 1 : 0;
    case MemFieldKind::Float:
        return std::bit_cast<quint64>(stored<double>(value));
    case MemFieldKind::Text:
        break;
    }
    return 0;
}

QVariant valueOf(qint64 word, MemFieldKind kind)
{
    switch (kind) {
    case MemFieldKind::Integer:
        return QVariant(word);
    case MemFieldKind::Money:
        return QVariant::fromValue(Money::fromUnits(word));
    case MemFieldKind::Date:
        return QVariant(QDate::fromJulianDay(word));
    case MemFieldKind::DateTime:
        return QVariant(QDateTime::fromMSecsSinceEpoch(word));
    case MemFieldKind::Boolean:
        return QVariant(word != 0);
    case MemFieldKind::Float:
        return QVariant(std::bit_cast<double>(word));
    case MemFieldKind::Text:
        break;
    }
    return QVariant();
}

template <typename T>
int compareOrdered(const T &a, const T &b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

} // namespace

MemRow MemRow::pack(const std::vector<MemField> &fields, const std::vector<QVariant> &values, qint64 recId)
{
    const size_t count = fields.size();
    const size_t head = nullWords(count) + count;
    size_t characters = 0;
    for (size_t f = 0; f < count; ++f) {
        if (fields[f].kind == MemFieldKind::Text && values[f].isValid())
            characters += size_t(stored<QString>(values[f]).size());
    }
    const size_t words = head + (characters * sizeof(char16_t) + sizeof(quint64) - 1) / sizeof(quint64);
    MemRow row;
    row.recId = recId;
    row.m_words = std::make_unique<quint64[]>(words); // zeroed: no field null yet
    auto *chars = reinterpret_cast<char16_t *>(row.m_words.get() + head);
    quint32 offset = 0;
    for (size_t f = 0; f < count; ++f) {
        const QVariant &value = values[f];
        if (!value.isValid()) {
            row.m_words[f / 64] |= quint64(1) << (f % 64);
            continue;
        }
        quint64 &word = row.m_words[nullWords(count) + f];
        if (fields[f].kind != MemFieldKind::Text) {
            word = wordOf(value, fields[f].kind);
            continue;
        }
        const QString &text = stored<QString>(value);
        const auto length = quint32(text.size());
        std::memcpy(chars + offset, text.utf16(), length * sizeof(char16_t));
        word = quint64(offset) | quint64(length) << 32;
        offset += length;
    }
    return row;
}

QStringView MemRow::text(size_t field, size_t fieldCount) const
{
    const size_t head = nullWords(fieldCount) + fieldCount;
    const quint64 word = m_words[nullWords(fieldCount) + field];
    const auto *chars = reinterpret_cast<const char16_t *>(m_words.get() + head);
    return QStringView(chars + (word & 0xFFFFFFFF), qsizetype(word >> 32));
}

QVariant MemRow::value(const std::vector<MemField> &fields, size_t field) const
{
    if (isNull(field))
        return QVariant();
    if (fields[field].kind == MemFieldKind::Text)
        return QVariant(text(field, fields.size()).toString());
    return valueOf(word(field, fields.size()), fields[field].kind);
}

std::vector<QVariant> MemRow::unpack(const std::vector<MemField> &fields) const
{
    std::vector<QVariant> values;
    values.reserve(fields.size());
    for (size_t f = 0; f < fields.size(); ++f)
        values.push_back(value(fields, f));
    return values;
}

int compareFields(const MemRow &a, const MemRow &b, size_t field, const std::vector<MemField> &fields)
{
    const bool nullA = a.isNull(field);
    const bool nullB = b.isNull(field);
    if (nullA || nullB)
        return nullA == nullB ? 0 : nullA ? -1 : 1;
    const size_t count = fields.size();
    const qint64 x = a.word(field, count);
    const qint64 y = b.word(field, count);
    switch (fields[field].kind) {
    case MemFieldKind::Text:
        return compareUkrainian(a.text(field, count), b.text(field, count));
    case MemFieldKind::Float: {
        const double u = std::bit_cast<double>(x);
        const double v = std::bit_cast<double>(y);
        if (std::isnan(u) || std::isnan(v)) // NaN right after the nulls
            return std::isnan(u) == std::isnan(v) ? 0 : std::isnan(u) ? -1 : 1;
        return compareOrdered(u, v);
    }
    default:
        return compareOrdered(x, y);
    }
}

} // namespace data
