#include "platform/sql/dbfkeyindex.h"

#include "platform/dbf/dbfheader.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/decimal.h"
#include "platform/dbf/record.h"
#include "platform/sql/dbfcolumns.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

namespace sql {

namespace {

std::string integerKey(qint64 integer)
{
    std::string key(sizeof integer, '\0');
    memcpy(key.data(), &integer, sizeof integer);
    return key;
}

// The key of the record's field; false when the field holds no integer.
bool keyOf(const dbf::RecordRef &record, int column, bool text, std::string &key)
{
    if (text) {
        const QByteArrayView bytes = trimmed(record.raw(column));
        key.assign(bytes.data(), size_t(bytes.size()));
        return true;
    }
    const std::optional<dbf::Decimal> number = record.number(column);
    if (!number || number->scale != 0)
        return false;
    key = integerKey(number->mantissa);
    return true;
}

} // namespace

DbfKeyIndex::DbfKeyIndex(const dbf::DbfTable &table, int column)
    : m_column(column),
      m_header(table.sharedHeader()),
      m_count(table.recordCount())
{
    const bool text = m_header->fields.at(size_t(column)).type == 'C';
    std::vector<std::pair<int, int>> keyed; // record index, its slot
    std::vector<int> counts;                // records of each slot
    std::string key;
    for (auto scan = table.scan(); scan.next();) {
        const dbf::RecordRef record = scan.record();
        if (record.isDeleted())
            continue;
        if (!keyOf(record, column, text, key)) {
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

void DbfKeyIndex::recordsOfText(QByteArrayView bytes, std::vector<int> &records) const
{
    recordsOf(std::string(bytes.data(), size_t(bytes.size())), records);
}

void DbfKeyIndex::recordsOfInteger(qint64 integer, std::vector<int> &records) const
{
    recordsOf(integerKey(integer), records);
}

void DbfKeyIndex::recordsOf(const std::string &key, std::vector<int> &records) const
{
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

const DbfKeyIndex *DbfKeyLookups::indexFor(const dbf::DbfTable &table, int column, quint64 run)
{
    if (run != m_run) {
        m_run = run;
        m_walked.clear();
        m_indexes.clear();
    }
    const auto built = std::find_if(m_indexes.begin(), m_indexes.end(),
                                    [column](const auto &index) { return index->column() == column; });
    if (built != m_indexes.end()) {
        if ((*built)->describes(table))
            return built->get();
        m_indexes.erase(built);
    } else if (std::find(m_walked.begin(), m_walked.end(), column) == m_walked.end()) {
        m_walked.push_back(column);
        return nullptr;
    }
    m_indexes.push_back(std::make_unique<DbfKeyIndex>(table, column));
    return m_indexes.back().get();
}

void DbfKeyLookups::forget()
{
    m_walked.clear();
    m_indexes.clear();
}

} // namespace sql
