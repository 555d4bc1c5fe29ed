#include "platform/data/memrow_p.h"

#include "platform/data/memvalue_p.h"
#include "platform/data/money.h"
#include "platform/data/ukrainiancollation.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

#include <sys/mman.h>

namespace data {

namespace {

// std::memcpy, but nothing at all for no bytes: an empty text or buffer may
// give a null pointer, which std::memcpy must never be passed.
void copyBytes(void *to, const void *from, size_t size)
{
    if (size > 0)
        std::memcpy(to, from, size);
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

// Sets a field's word in the words of a row and clears its null bit.
void putWord(quint64 *words, size_t field, size_t fieldCount, quint64 word)
{
    words[field / 64] &= ~(quint64(1) << (field % 64));
    words[MemRow::nullWords(fieldCount) + field] = word;
}

constexpr size_t wordsOf(RowBlocks::Size size)
{
    return size == RowBlocks::Size::Usual ? RowBlocks::kUsualWords : RowBlocks::kLargeWords;
}

// A large block on a boundary of its size, which the system may then back
// with one huge page; throws std::bad_alloc when it has no room. The area is
// mapped twice as large and cut down to the block: a cut or the advice the
// system refuses leaves only address space unused or the pages small.
quint64 *mapLargeBlock()
{
    constexpr size_t bytes = RowBlocks::kLargeWords * sizeof(quint64);
    void *area = ::mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        throw std::bad_alloc();
    const auto first = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t start = (first + bytes - 1) & ~std::uintptr_t(bytes - 1);
    if (start > first)
        ::munmap(area, start - first);
    ::munmap(reinterpret_cast<void *>(start + bytes), first + bytes - start);
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void *>(start), bytes, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<quint64 *>(start);
}

// A block of the usual or the large size.
void freeBlock(quint64 *block, RowBlocks::Size size)
{
    if (size == RowBlocks::Size::Large)
        ::munmap(block, RowBlocks::kLargeWords * sizeof(quint64));
    else
        delete[] block;
}

// Blocks of rows a table dropped, kept for its next load: memory given back
// to the system and asked for again costs a page fault a page, which made a
// reload of a large table twice as slow as reading it.
class SpareBlocks {
public:
    static SpareBlocks &instance()
    {
        static auto *spare = new SpareBlocks; // never destroyed: a table may drop its rows at exit
        return *spare;
    }

    quint64 *take(RowBlocks::Size size) // nullptr when there is none
    {
        const std::lock_guard lock(m_mutex);
        std::vector<quint64 *> &blocks = of(size);
        if (blocks.empty())
            return nullptr;
        quint64 *block = blocks.back();
        blocks.pop_back();
        m_words -= wordsOf(size);
        return block;
    }

    void keep(quint64 *block, RowBlocks::Size size)
    {
        const std::lock_guard lock(m_mutex);
        if (m_words + wordsOf(size) > kMaxWords) {
            freeBlock(block, size);
            return;
        }
        of(size).push_back(block);
        m_words += wordsOf(size);
    }

    void release()
    {
        const std::lock_guard lock(m_mutex);
        for (const RowBlocks::Size size : {RowBlocks::Size::Usual, RowBlocks::Size::Large}) {
            for (quint64 *block : of(size))
                freeBlock(block, size);
            std::vector<quint64 *>().swap(of(size));
        }
        m_words = 0;
    }

private:
    std::vector<quint64 *> &of(RowBlocks::Size size) { return size == RowBlocks::Size::Usual ? m_usual : m_large; }

    static constexpr size_t kMaxWords = 8 * 1024 * 1024; // 64 MB
    std::mutex m_mutex;
    std::vector<quint64 *> m_usual;
    std::vector<quint64 *> m_large;
    size_t m_words = 0; // in both
};

} // namespace

quint64 storedWord(const QVariant &value, MemFieldKind kind)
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

MemRowBuilder::MemRowBuilder(size_t fieldCount)
    : m_fieldCount(fieldCount),
      m_nulls(MemRow::nullWords(fieldCount) + fieldCount)
{
    for (size_t f = 0; f < fieldCount; ++f)
        m_nulls[f / 64] |= quint64(1) << (f % 64);
    reset();
}

void MemRowBuilder::reset()
{
    m_head = m_nulls;
    m_length = 0;
}

void MemRowBuilder::setWord(size_t field, quint64 word)
{
    putWord(m_head.data(), field, m_fieldCount, word);
}

char16_t *MemRowBuilder::textSpace(size_t length)
{
    if (m_chars.size() < m_length + length)
        m_chars.resize(std::max(m_length + length, 2 * m_chars.size()));
    return m_chars.data() + m_length;
}

void MemRowBuilder::commitText(size_t field, size_t used)
{
    setWord(field, quint64(m_length) | quint64(used) << 32);
    m_length += used;
}

void MemRowBuilder::appendText(size_t field, QStringView text)
{
    const auto length = size_t(text.size());
    copyBytes(textSpace(length), text.utf16(), length * sizeof(char16_t));
    commitText(field, length);
}

void MemRowBuilder::startFrom(const MemRow &row, const std::vector<MemField> &fields)
{
    copyBytes(m_head.data(), row.m_words.get(), m_head.size() * sizeof(quint64));
    size_t end = 0; // past the last character of the row's texts
    for (size_t f = 0; f < m_fieldCount; ++f) {
        if (fields[f].kind == MemFieldKind::Text && !row.isNull(f)) {
            const quint64 word = m_head[MemRow::nullWords(m_fieldCount) + f];
            end = std::max(end, size_t(word & 0xFFFFFFFF) + size_t(word >> 32));
        }
    }
    const auto *chars = reinterpret_cast<const char16_t *>(row.m_words.get() + m_head.size());
    m_length = 0;
    copyBytes(textSpace(end), chars, end * sizeof(char16_t));
    m_length = end;
}

size_t MemRowBuilder::finishedWords() const
{
    return m_head.size() + (m_length * sizeof(char16_t) + sizeof(quint64) - 1) / sizeof(quint64);
}

MemRow MemRowBuilder::finish(qint64 recId)
{
    return finishInto(new quint64[finishedWords()], true, recId);
}

MemRow MemRowBuilder::finish(qint64 recId, RowBlocks &blocks)
{
    return finishInto(blocks.take(finishedWords()), false, recId);
}

MemRow MemRowBuilder::finishInto(quint64 *words, bool owned, qint64 recId)
{
    const size_t head = m_head.size();
    const size_t count = finishedWords();
    MemRow row;
    row.recId = recId;
    row.m_words = std::unique_ptr<quint64[], RowRelease>(words, RowRelease{owned});
    copyBytes(words, m_head.data(), head * sizeof(quint64));
    if (count > head)
        words[count - 1] = 0; // the padding after the last character
    copyBytes(words + head, m_chars.data(), m_length * sizeof(char16_t));
    reset();
    return row;
}

quint64 *RowBlocks::take(size_t words)
{
    if (words > m_free) {
        // A load's first 2 MB go in usual blocks: a table of a few rows holds
        // 64 KB, not 2 MB.
        const Size next = m_blocks.size() < kLargeWords / kUsualWords ? Size::Usual : Size::Large;
        const Size size = words <= wordsOf(next) ? next : Size::Own;
        quint64 *block = size == Size::Own ? nullptr : SpareBlocks::instance().take(size);
        const size_t blockWords = size == Size::Own ? words : wordsOf(size);
        if (!block)
            block = size == Size::Large ? mapLargeBlock() : new quint64[blockWords];
        m_blocks.emplace_back(block, BlockRelease{size});
        m_next = block;
        m_free = blockWords;
    }
    quint64 *taken = m_next;
    m_next += words;
    m_free -= words;
    return taken;
}

void RowBlocks::releaseSpare()
{
    SpareBlocks::instance().release();
}

void RowBlocks::BlockRelease::operator()(quint64 *block) const
{
    if (size == Size::Own)
        freeBlock(block, size);
    else
        SpareBlocks::instance().keep(block, size);
}

void MemRowBuilder::setStored(size_t field, const QVariant &value, MemFieldKind kind)
{
    if (!value.isValid())
        return;
    if (kind == MemFieldKind::Text)
        appendText(field, stored<QString>(value));
    else
        setWord(field, storedWord(value, kind));
}

MemRow MemRow::pack(const std::vector<MemField> &fields, const std::vector<QVariant> &values, qint64 recId)
{
    MemRowBuilder builder(fields.size());
    for (size_t f = 0; f < fields.size(); ++f)
        builder.setStored(f, values[f], fields[f].kind);
    return builder.finish(recId);
}

void MemRow::setWord(size_t field, size_t fieldCount, quint64 word)
{
    putWord(m_words.get(), field, fieldCount, word);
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
