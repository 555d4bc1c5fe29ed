#include "platform/sql/dbfkeyindex.h"

#include "platform/dbf/dbfheader.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/decimal.h"
#include "platform/dbf/record.h"
#include "platform/sql/dbfcolumns.h"

#include <QByteArrayView>

#include <algorithm>
#include <iterator>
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

// Appends the value of the record's field to its key; false when a number
// field holds no integer.
bool appendField(std::string &key, const dbf::RecordRef &record, int column, bool text, bool last)
{
    if (text) {
        appendText(key, trimmed(record.raw(column)), last);
        return true;
    }
    const std::optional<dbf::Decimal> number = record.number(column);
    if (!number || number->scale != 0)
        return false;
    appendInteger(key, number->mantissa);
    return true;
}

} // namespace

DbfKeyIndex::DbfKeyIndex(const dbf::DbfTable &table, std::vector<int> columns)
    : m_columns(std::move(columns)),
      m_header(table.sharedHeader()),
      m_count(table.recordCount())
{
    for (const int column : m_columns)
        m_texts.push_back(m_header->fields.at(size_t(column)).type == 'C');
    std::vector<std::pair<int, int>> keyed; // record index, its slot
    std::vector<int> counts;                // records of each slot
    std::string key;
    for (auto scan = table.scan(); scan.next();) {
        const dbf::RecordRef record = scan.record();
        if (record.isDeleted())
            continue;
        key.clear();
        bool hasKey = true;
        for (size_t i = 0; hasKey && i < m_columns.size(); ++i)
            hasKey = appendField(key, record, m_columns[i], m_texts[i], i + 1 == m_columns.size());
        if (!hasKey) {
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
    std::string key;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const int column = m_columns[i];
        const auto equality = std::find_if(equalities.begin(), equalities.end(),
                                           [column](const Equality &e) { return e.column == column; });
        if (m_texts[i])
            appendText(key, equality->bytes, i + 1 == m_columns.size());
        else
            appendInteger(key, *equality->integer);
    }
    records.clear();
    const auto found = m_slots.find(key);
    if (found == m_slots.end()) {
        records = m_unkeyed;
        return;
    }
    const auto first = m_records.begin() + m_firsts[size_t(found->second)];
    const auto last = m_records.begin() + m_firsts[size_t(found->second) + 1];
    std::merge(first, last, m_unkeyed.begin(), m_unkeyed.end(), std::back_inserter(records));
}

const DbfKeyIndex *DbfKeyLookups::indexFor(const dbf::DbfTable &table, const std::vector<int> &columns, quint64 run)
{
    if (run != m_run) {
        m_run = run;
        m_walked.clear();
        m_indexes.clear();
    }
    const auto built = std::find_if(m_indexes.begin(), m_indexes.end(),
                                    [&columns](const auto &index) { return index->columns() == columns; });
    if (built != m_indexes.end()) {
        if ((*built)->describes(table))
            return built->get();
        m_indexes.erase(built);
    } else if (std::find(m_walked.begin(), m_walked.end(), columns) == m_walked.end()) {
        m_walked.push_back(columns);
        return nullptr;
    }
    m_indexes.push_back(std::make_unique<DbfKeyIndex>(table, columns));
    return m_indexes.back().get();
}

void DbfKeyLookups::forget()
{
    m_walked.clear();
    m_indexes.clear();
}

} // namespace sql
