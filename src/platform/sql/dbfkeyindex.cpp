#include "platform/sql/dbfkeyindex.h"

#include "platform/dbf/dbfheader.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/decimal.h"
#include "platform/dbf/record.h"
#include "platform/sql/dbfcolumns.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <utility>

namespace sql {

namespace {

// Keys put the values of their fields one after the other: an integer in as
// few bytes as it takes (seven bits a byte, the top bit set in all but its
// last byte), so that a key of two codes stays short enough to need no
// allocation of its own; a text behind its length unless it comes last.
void appendInteger(std::string &key, qint64 integer)
{
    // Zigzag: small numbers of either sign take few bytes.
    auto bits = (quint64(integer) << 1) ^ quint64(integer >> 63);
    for (; bits >= 0x80; bits >>= 7)
        key += char(bits | 0x80);
    key += char(bits);
}

void appendText(std::string &key, QByteArrayView text, bool last)
{
    if (!last)
        appendInteger(key, text.size());
    key.append(text.data(), size_t(text.size()));
}

// A number as a part of a key: its bits, -0 as 0.
void appendNumber(std::string &key, double number)
{
    qint64 bits = 0;
    const double value = number == 0 ? 0.0 : number;
    static_assert(sizeof bits == sizeof value);
    memcpy(&bits, &value, sizeof bits);
    appendInteger(key, bits);
}

// A C field keyed by number is keyed by the number its text reads as, or by
// the text when it reads as none, which may still be the text SQLite gives a
// number ("Inf" for an infinite real); a mark tells the two apart.
void appendNumberRead(std::string &key, double number)
{
    key += 'n';
    appendNumber(key, number);
}

void appendReading(std::string &key, QByteArrayView text, bool last)
{
    if (const std::optional<double> number = numericReading(text)) {
        appendNumberRead(key, *number);
    } else {
        key += 't';
        appendText(key, text, last);
    }
}

// What a record's field gives its key.
enum class Part {
    Appended, // the field's value is in the key
    Any,      // a number field holds no integer: the record is of every key
};

Part appendField(std::string &key, const dbf::RecordRef &record, int column, bool text, bool byNumber, bool last)
{
    if (text && byNumber) {
        appendReading(key, trimmed(record.raw(column)), last);
        return Part::Appended;
    }
    if (text) {
        appendText(key, trimmed(record.raw(column)), last);
        return Part::Appended;
    }
    const std::optional<dbf::Decimal> number = record.number(column);
    if (!number || number->scale != 0)
        return Part::Any;
    appendInteger(key, number->mantissa);
    return Part::Appended;
}

} // namespace

DbfKeyIndex::DbfKeyIndex(const dbf::DbfTable &table, KeyFields fields)
    : m_fields(std::move(fields)),
      m_header(table.sharedHeader()),
      m_count(table.recordCount())
{
    const std::vector<int> &columns = m_fields.columns;
    for (const int column : columns)
        m_texts.push_back(m_header->fields.at(size_t(column)).type == 'C');
    std::vector<std::pair<int, int>> keyed; // record index, its slot
    std::vector<int> counts;                // records of each slot
    std::string key;
    for (auto scan = table.scan(); scan.next();) {
        const dbf::RecordRef record = scan.record();
        if (record.isDeleted())
            continue;
        key.clear();
        Part part = Part::Appended;
        for (size_t i = 0; part == Part::Appended && i < columns.size(); ++i)
            part = appendField(key, record, columns[i], m_texts[i], m_fields.byNumber[i], i + 1 == columns.size());
        if (part == Part::Any) {
            m_unkeyed.push_back(scan.index());
            continue;
        }
        const auto [slot, added] = m_slots.try_emplace(key, int(counts.size()));
        if (added)
            counts.push_back(0);
        ++counts[size_t(slot->second)];
        keyed.emplace_back(scan.index(), slot->second);
    }
    m_firsts.resize(counts.size() + 1);
    for (size_t slot = 0; slot < counts.size(); ++slot)
        m_firsts[slot + 1] = m_firsts[slot] + counts[slot];
    std::vector<int> next(m_firsts.begin(), m_firsts.end() - 1);
    m_records.resize(keyed.size());
    for (const auto &[index, slot] : keyed)
        m_records[size_t(next[size_t(slot)]++)] = index;
}

bool DbfKeyIndex::describes(const dbf::DbfTable &table) const
{
    return table.sharedHeader() == m_header && table.recordCount() == m_count;
}

void DbfKeyIndex::recordsOf(const std::vector<Equality> &equalities, std::vector<int> &records) const
{
    // The keys the values may have: one, but for a field keyed by number,
    // whose value is each number near it and its text, and none for a
    // number field that no integer may equal.
    std::vector<std::string> keys{std::string()};
    const std::vector<int> &columns = m_fields.columns;
    for (size_t i = 0; i < columns.size(); ++i) {
        const int column = columns[i];
        const bool last = i + 1 == columns.size();
        const Equality &equality = *std::find_if(equalities.begin(), equalities.end(),
                                                 [column](const Equality &e) { return e.column == column; });
        if (m_fields.byNumber[i]) {
            std::vector<std::string> longer;
            for (const NumberNear &near : equality.numbers) {
                near.forEach([&](double number) {
                    for (const std::string &key : keys)
                        appendNumberRead(longer.emplace_back(key), number);
                });
            }
            for (const std::string &key : keys)
                appendReading(longer.emplace_back(key), equality.bytes, last);
            keys = std::move(longer);
        } else if (m_texts[i]) {
            for (std::string &key : keys)
                appendText(key, equality.bytes, last);
        } else if (!equality.integer) {
            keys.clear();
        } else {
            for (std::string &key : keys)
                appendInteger(key, *equality.integer);
        }
    }
    records = m_unkeyed;
    for (const std::string &key : keys) {
        const auto found = m_slots.find(key);
        if (found == m_slots.end())
            continue;
        const auto first = m_records.begin() + m_firsts[size_t(found->second)];
        const auto last = m_records.begin() + m_firsts[size_t(found->second) + 1];
        const size_t had = records.size();
        records.insert(records.end(), first, last);
        std::inplace_merge(records.begin(), records.begin() + qsizetype(had), records.end());
    }
    records.erase(std::unique(records.begin(), records.end()), records.end());
}

const DbfKeyIndex *DbfKeyLookups::indexFor(const dbf::DbfTable &table, const KeyFields &fields, quint64 run)
{
    if (run != m_run) {
        m_run = run;
        m_walked.clear();
        m_indexes.clear();
    }
    const auto built = std::find_if(m_indexes.begin(), m_indexes.end(),
                                    [&fields](const auto &index) { return index->fields() == fields; });
    if (built != m_indexes.end()) {
        if ((*built)->describes(table))
            return built->get();
        m_indexes.erase(built);
    } else if (std::find(m_walked.begin(), m_walked.end(), fields) == m_walked.end()) {
        m_walked.push_back(fields);
        return nullptr;
    }
    m_indexes.push_back(std::make_unique<DbfKeyIndex>(table, fields));
    return m_indexes.back().get();
}

void DbfKeyLookups::forget()
{
    m_walked.clear();
    m_indexes.clear();
}

} // namespace sql
