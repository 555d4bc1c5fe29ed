#pragma once

// Not public API: a row of a MemTable in the compact form the table keeps.

#include "platform/data/memfield.h"

#include <QStringView>
#include <QVariant>

#include <memory>
#include <vector>

namespace data {

// Frees the words of a row that owns them.
struct RowRelease {
    bool owned = true;
    void operator()(quint64 *words) const
    {
        if (owned)
            delete[] words;
    }
};

// The values of one row packed into one block of 8-byte words: a bit a field
// for its null, then a word a field — an integer, the ten-thousandths of an
// amount, the Julian day of a date, the milliseconds since the epoch of a date
// and time (read back as local time), a boolean, the bits of a double, or the
// place and length of a text — then the texts' UTF-16 characters. A row of 40
// numbers takes 336 bytes where 40 QVariants took 1 280. A row owns its words,
// or borrows them from the RowBlocks of the rows loaded with it.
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
    QStringView text(size_t field, size_t fieldCount) const
    {
        const size_t head = nullWords(fieldCount) + fieldCount;
        const quint64 place = m_words[nullWords(fieldCount) + field];
        const auto *chars = reinterpret_cast<const char16_t *>(m_words.get() + head);
        return QStringView(chars + (place & 0xFFFFFFFF), qsizetype(place >> 32));
    }
    // Sets a field of a kind other than Text in place.
    void setWord(size_t field, size_t fieldCount, quint64 word);

    QVariant value(const std::vector<MemField> &fields, size_t field) const;
    std::vector<QVariant> unpack(const std::vector<MemField> &fields) const;

    static size_t nullWords(size_t fieldCount) { return (fieldCount + 63) / 64; }

private:
    friend class MemRowBuilder;
    std::unique_ptr<quint64[], RowRelease> m_words;
};

// Words for many rows in large shared blocks: a load of many rows takes one
// block at a time rather than an allocation a row. The rows placed in it are
// valid as long as it is. Its blocks are kept for the next load when it goes
// (up to 64 MB in all), not given back to the system until releaseSpare().
// A load's first 2 MB come in usual blocks of 64 KB, the rest in large ones
// of 2 MB that the system may back with a huge page each: rows asked for
// again after releaseSpare() then cost a page fault every 2 MB rather than
// every 4 KB.
class RowBlocks {
public:
    quint64 *take(size_t words);
    // Gives the blocks kept for the next load back to the system.
    static void releaseSpare();

    // Own: a block of one row larger than the block it would go in.
    enum class Size { Usual, Large, Own };
    static constexpr size_t kUsualWords = 8192;   // 64 KB
    static constexpr size_t kLargeWords = 262144; // 2 MB

private:
    // Keeps a block of the usual or the large size for the next load, frees
    // any other.
    struct BlockRelease {
        Size size;
        void operator()(quint64 *block) const;
    };

    std::vector<std::unique_ptr<quint64[], BlockRelease>> m_blocks;
    quint64 *m_next = nullptr; // the first word of the last block not taken
    size_t m_free = 0;         // words left at the end of the last block
};

// Builds rows a value at a time in its own scratch space, so that each
// finished row takes words of its exact size.
//
//     MemRowBuilder builder(fields.size());
//     builder.setWord(0, 350);
//     builder.appendText(1, u"Освіта");
//     MemRow row = builder.finish(recId); // every field not set is null
class MemRowBuilder {
public:
    explicit MemRowBuilder(size_t fieldCount);

    // Each field at most once a row.
    void setWord(size_t field, quint64 word);
    void appendText(size_t field, QStringView text);
    // A value of the kind or null (see storedAs()).
    void setStored(size_t field, const QVariant &value, MemFieldKind kind);
    // Room for `length` more characters of a text field's value; the field
    // takes the first `used` of them at commitText().
    char16_t *textSpace(size_t length);
    void commitText(size_t field, size_t used);
    // Starts from the values of a finished row of these fields rather than
    // from nulls.
    void startFrom(const MemRow &row, const std::vector<MemField> &fields);
    MemRow finish(qint64 recId);                    // a row that owns its words
    MemRow finish(qint64 recId, RowBlocks &blocks); // a row whose words are in `blocks`

private:
    size_t m_fieldCount;
    std::vector<quint64> m_nulls; // the head of a row of nulls
    std::vector<quint64> m_head;  // the null bits, then a word a field
    std::vector<char16_t> m_chars;
    size_t m_length = 0; // characters in m_chars so far

    void reset();
    size_t finishedWords() const;
    MemRow finishInto(quint64 *words, bool owned, qint64 recId);
};

// The word a value of a kind other than Text is kept as.
quint64 storedWord(const QVariant &value, MemFieldKind kind);

// Orders two values of one field of one kind as compareStored() orders their
// QVariants, without unpacking them.
int compareFields(const MemRow &a, const MemRow &b, size_t field, const std::vector<MemField> &fields);

} // namespace data
