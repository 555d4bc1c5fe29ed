/*
 * Holds the checks and small state changes that a table's editing and navigation rest on. A row
 * number indexes `visible`, whose entries in turn index `rows`, so a change to either vector has
 * to leave the other in step. The checks throw through fail() and modify nothing. Signals go out
 * through `q`, and their receivers may read the table at once, so state has to be complete before
 * an "after" signal.
 */
#include "platform/data/memtable_p.h"

#include "platform/data/memtableerror.h"
#include "platform/data/memvalue_p.h"

namespace data {

void MemTable::Private::fail(const QString &what) const
{
    // The two-argument arg() fills both places in one pass, so a "%1" inside the name or message
    // stays as it is.
    throw MemTableError(QStringLiteral("Таблиця «%1»: %2").arg(q->name(), what));
}

void MemTable::Private::requireActive() const
{
    if (!active)
        fail(QStringLiteral("таблицю закрито"));
}

int MemTable::Private::requireField(QStringView name) const
{
    const int index = q->fieldIndex(name);
    if (index < 0)
        fail(QStringLiteral("немає поля «%1»").arg(name));
    return index;
}

void MemTable::Private::requireRow(int row) const
{
    // Checked first, so that a closed table is reported as closed and not as lacking the row.
    requireActive();
    if (row < 0 || row >= int(visible.size()))
        fail(QStringLiteral("немає рядка з номером %1 (рядків %2)").arg(row).arg(visible.size()));
}

void MemTable::Private::requireSourceRow(int sourceRow) const
{
    requireActive();
    if (sourceRow < 0 || sourceRow >= int(rows.size()))
        fail(QStringLiteral("немає рядка з номером %1 (усіх рядків %2)").arg(sourceRow).arg(rows.size()));
}

void MemTable::Private::checkFields(const std::vector<MemField> &newFields) const
{
    for (auto field = newFields.begin(); field != newFields.end(); ++field) {
        if (field->name.trimmed().isEmpty())
            fail(QStringLiteral("поле без назви"));
        for (auto earlier = newFields.begin(); earlier != field; ++earlier) {
            if (earlier->name.compare(field->name, Qt::CaseInsensitive) == 0)
                fail(QStringLiteral("поле «%1» повторюється").arg(field->name));
        }
    }
}

QVariant MemTable::Private::converted(const MemField &field, const QVariant &value) const
{
    return convertedForField(q->name(), field, value);
}

bool MemTable::Private::passes(int sourceRow) const
{
    return !filter || filter(*q, sourceRow);
}

// Whether the row would pass with `row` in place of its own.
bool MemTable::Private::passesWith(int sourceRow, MemRow &row)
{
    if (!filter)
        return true;
    // The filter reads the row through the table, so the candidate has to sit in `rows` during the
    // call. The guard swaps it back even when the filter throws.
    std::swap(rows[sourceRow], row);
    const auto restore = qScopeGuard([&] { std::swap(rows[sourceRow], row); });
    return filter(*q, sourceRow);
}

std::vector<int> MemTable::Private::visibleRows() const
{
    std::vector<int> result;
    result.reserve(rows.size());
    for (int source = 0; source < int(rows.size()); ++source) {
        if (passes(source))
            result.push_back(source);
    }
    return result;
}

int MemTable::Private::visibleIndexOf(qint64 recId) const
{
    for (int row = 0; row < int(visible.size()); ++row) {
        if (rows[visible[row]].recId == recId)
            return row;
    }
    return -1;
}

void MemTable::Private::dropRows()
{
    // Swapping with an empty vector gives up the capacity, which clear() would keep. `current`,
    // `eof` and `bof` are left for the caller to set.
    std::vector<MemRow>().swap(rows);
    blocks = RowBlocks();
    std::vector<int>().swap(visible);
}

void MemTable::Private::postPending()
{
    if (state != State::Browse)
        q->post();
}

void MemTable::Private::dropPending()
{
    state = State::Browse;
    std::vector<QVariant>().swap(buffer);
}

void MemTable::Private::moveTo(int row)
{
    if (row == current)
        return;
    current = row;
    emit q->currentRowChanged(row);
}

// Takes the current row `row` out of sight (and out of the table with
// `deleteRow`); the next row, or the previous one after the last, is current.
void MemTable::Private::removeVisible(int row, bool deleteRow)
{
    emit q->rowAboutToBeRemoved(row);
    const int source = visible[row];
    visible.erase(visible.begin() + row);
    if (deleteRow) {
        rows.erase(rows.begin() + source);
        // Rows behind the erased one moved down by one. With `visible` {0, 2, 3}, removing row 1
        // erases source 2 and leaves {0, 3}, which becomes {0, 2}.
        for (int &later : visible) {
            if (later > source)
                --later;
        }
    }
    const int count = int(visible.size());
    // Removing row 2 of 3 leaves a count of 2, so row 1 becomes current and `eof` is set.
    current = count == 0 ? -1 : std::min(row, count - 1);
    eof = count == 0 || row == count;
    bof = count == 0;
    emit q->rowRemoved(row);
    emit q->currentRowChanged(current);
}

} // namespace data
