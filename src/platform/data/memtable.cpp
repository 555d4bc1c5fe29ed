/*
 * Keeps a table's rows packed in memory and lets callers walk, edit, search, filter and sort them
 * through one cursor. `rows` holds the stored rows, `visible` holds the positions in `rows` of
 * those the filter lets through, and `current` is a place in `visible`, or -1 when there is no
 * current row. A row being added or edited lives unpacked in `buffer` and reaches `rows` only at
 * post(). Moving the cursor, sorting and filtering an open table post that edit first, while
 * loading, clearing and closing drop it. Changes to the whole content run inside resetAround(),
 * whereas post() announces a single row.
 */
#include "platform/data/memtable.h"

#include "platform/data/memtable_p.h"
#include "platform/data/memtableerror.h"
#include "platform/data/memvalue_p.h"
#include "platform/data/packedrows_p.h"

#include <QStringList>

#include <algorithm>
#include <numeric>
#include <utility>

namespace data {

namespace {

// Returns a view into the caller's characters, so it lives no longer than they do. Only the end is
// cut: " ab  " becomes " ab".
QStringView rightTrimmed(QStringView text)
{
    qsizetype size = text.size();
    while (size > 0 && text[size - 1].isSpace())
        --size;
    return text.first(size);
}

// A key that is not valid stands for null and matches only a null field; a valid key never matches
// a null one. Other keys must already be of the field's kind, as compareStored() and the cast
// below take them without converting.
bool keyMatches(const MemRow &row, const std::vector<MemField> &fields, size_t field, const QVariant &key,
                LocateOptions options)
{
    const bool null = row.isNull(field);
    if (!key.isValid() || null)
        return key.isValid() == !null;
    const MemFieldKind kind = fields[field].kind;
    if (kind != MemFieldKind::Text)
        return compareStored(row.value(fields, field), key, kind) == 0;
    const Qt::CaseSensitivity sensitivity = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QStringView text = row.text(field, fields.size());
    // Reads the QString inside the variant in place. This holds only because both users of
    // keyMatches(), search() and the field filter, get their keys from convertToKind().
    const QString &wanted = *static_cast<const QString *>(key.constData());
    // A partial key is compared with its trailing spaces: "12 " finds "12 A" but not "12".
    if (options.partialKey)
        return text.startsWith(wanted, sensitivity);
    // Spaces at the end of either side do not count here, so "350" finds "350  ".
    return rightTrimmed(text).compare(rightTrimmed(wanted), sensitivity) == 0;
}

} // namespace

MemTable::MemTable(const QString &name, QObject *parent)
    : QObject(parent),
      d(std::make_unique<Private>(this))
{
    setObjectName(name);
}

MemTable::~MemTable() = default;

QString MemTable::name() const
{
    return objectName();
}

void MemTable::setFields(std::vector<MemField> fields)
{
    // Checked before anything is dropped, so refused fields leave the rows and the pending edit as
    // they were.
    d->checkFields(fields);
    d->dropPending();
    d->resetAround([&] {
        d->fields = std::move(fields);
        d->sortFields.clear();
        d->dropRows();
        d->current = -1;
        d->eof = d->bof = true;
    });
}

// Packs the rows aside first. A row with the wrong number of values therefore fails while the
// table still has its old content.
void MemTable::replaceContent(std::vector<MemField> fields, std::vector<std::vector<QVariant>> rows)
{
    d->checkFields(fields);
    PackedRows packed(name(), fields);
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<QVariant> &values = rows[r];
        if (values.size() != fields.size()) {
            d->fail(
                QStringLiteral("у рядку %1 значень %2, а полів %3").arg(r + 1).arg(values.size()).arg(fields.size()));
        }
        for (size_t f = 0; f < fields.size(); ++f)
            packed.setValue(f, values[f]);
        packed.finishRow();
        // clear() would keep the vector's capacity; swapping with a temporary frees it at once.
        std::vector<QVariant>().swap(values); // the unpacked row is not held twice
    }
    replaceContent(std::move(packed));
}

// Swaps the new content in rather than copying it, which leaves the old content in `rows` until
// that parameter is destroyed. The swap can thus be undone if the filter throws.
void MemTable::replaceContent(PackedRows rows)
{
    std::vector<MemField> &fields = rows.d->fields;
    std::vector<MemRow> &newRows = rows.d->rows;
    RowBlocks &newBlocks = rows.d->blocks;
    d->checkFields(fields);
    d->dropPending();
    d->resetAround([&] {
        const bool wasActive = d->active;
        std::swap(d->fields, fields);
        std::swap(d->rows, newRows);
        // The blocks must travel with the rows, whose words may lie in them; otherwise the rows
        // would outlive their memory.
        std::swap(d->blocks, newBlocks);
        d->active = true;
        try {
            // The filter sees the new fields and rows through the table, so they are in place
            // before it runs. If it throws, `visible` has not been assigned and still fits the old
            // rows swapped back below.
            d->visible = d->visibleRows();
        } catch (...) {
            std::swap(d->fields, fields);
            std::swap(d->rows, newRows);
            std::swap(d->blocks, newBlocks);
            d->active = wasActive;
            throw;
        }
        // Ids are given only once the load can no longer be refused by the filter. They rise in
        // row order and go on from earlier loads, and restoreLoadOrder() sorts by them.
        for (MemRow &row : d->rows)
            row.recId = d->nextRecId++;
        d->sortFields.clear();
        d->current = d->visible.empty() ? -1 : 0;
        d->bof = true;
        d->eof = d->visible.empty();
    });
}

void MemTable::clear()
{
    d->dropPending();
    if (!d->active)
        return;
    d->resetAround([&] {
        d->dropRows();
        d->current = -1;
        d->eof = d->bof = true;
    });
}

int MemTable::fieldCount() const
{
    return int(d->fields.size());
}

// The reference points into the field list, so it does not survive setFields() or
// replaceContent().
const MemField &MemTable::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        d->fail(QStringLiteral("немає поля з номером %1 (полів %2)").arg(index).arg(fieldCount()));
    return d->fields[size_t(index)];
}

void MemTable::setFieldWidth(QStringView name, int width)
{
    d->fields[size_t(d->requireField(name))].width = width;
}

int MemTable::fieldIndex(QStringView name) const
{
    // Readers and binders mostly ask for the fields in their order, row after
    // row: the search starts after the field found last and goes round.
    const int count = fieldCount();
    for (int step = 0; step < count; ++step) {
        // With 4 fields and the last one (3) found before, the search starts at (3 + 1 + 0) % 4 =
        // 0. The remainder also keeps a place remembered from a longer field list in range, and
        // with no fields the loop body never divides by zero.
        const int i = (d->lastFound + 1 + step) % count;
        // Case folding keeps the length: a field of another length is passed
        // over without a compare.
        const QString &field = d->fields[size_t(i)].name;
        if (field.size() == name.size() && name.compare(field, Qt::CaseInsensitive) == 0)
            return d->lastFound = i;
    }
    return -1;
}

void MemTable::open()
{
    // Opening an open table keeps its rows, cursor and pending edit.
    if (d->active)
        return;
    d->resetAround([&] {
        d->active = true;
        d->current = -1;
        d->eof = d->bof = true;
    });
}

void MemTable::close()
{
    if (!d->active)
        return;
    // Closing discards an edit in progress; a caller that wants it kept must call post() first.
    d->dropPending();
    d->resetAround([&] {
        d->dropRows();
        d->active = false;
        d->current = -1;
        d->eof = d->bof = true;
    });
}

bool MemTable::isActive() const
{
    return d->active;
}

void MemTable::releaseDroppedRows()
{
    // The spare blocks are shared by all tables, so this gives back more than what this table
    // dropped.
    RowBlocks::releaseSpare();
}

int MemTable::rowCount() const
{
    return int(d->visible.size());
}

int MemTable::currentRow() const
{
    return d->current;
}

void MemTable::setCurrentRow(int row)
{
    // Checked before the post as well, so that a wrong number leaves the edit pending.
    d->requireRow(row);
    d->postPending();
    d->requireRow(row); // the post may have hidden the edited row
    d->eof = d->bof = false;
    d->moveTo(row);
}

void MemTable::first()
{
    d->requireActive();
    d->postPending();
    d->bof = true;
    d->eof = d->visible.empty();
    d->moveTo(d->visible.empty() ? -1 : 0);
}

void MemTable::last()
{
    d->requireActive();
    d->postPending();
    d->eof = true;
    d->bof = d->visible.empty();
    // With no visible rows this gives 0 - 1 = -1, the mark of no current row.
    d->moveTo(int(d->visible.size()) - 1);
}

// On the last row the cursor stays put and only eof is set: with 3 rows and current 2, 2 + 1 < 3
// fails. A loop from first() until isEof() therefore handles the last row before it stops. With no
// current row but some visible, the step leads from -1 to row 0.
void MemTable::next()
{
    d->requireActive();
    d->postPending();
    if (d->current + 1 < int(d->visible.size())) {
        d->eof = d->bof = false;
        d->moveTo(d->current + 1);
    } else {
        d->eof = true;
        d->bof = d->bof || d->visible.empty();
    }
}

void MemTable::prior()
{
    d->requireActive();
    d->postPending();
    if (d->current > 0) {
        d->eof = d->bof = false;
        d->moveTo(d->current - 1);
    } else {
        d->bof = true;
        // On an empty table both flags hold at once; otherwise eof stays as it was.
        d->eof = d->eof || d->visible.empty();
    }
}

bool MemTable::isEof() const
{
    // A closed table reports both ends, so a loop over it stops before reading a row.
    return !d->active || d->eof;
}

bool MemTable::isBof() const
{
    return !d->active || d->bof;
}

// Reads the stored row, so changes still in the edit buffer do not show here until post();
// fieldValue() does show them.
QVariant MemTable::value(int row, int field) const
{
    d->requireRow(row);
    // Called only for its range check, which throws on a wrong number.
    this->field(field);
    return d->rows[size_t(d->visible[size_t(row)])].value(d->fields, size_t(field));
}

QVariant MemTable::value(int row, QStringView field) const
{
    d->requireRow(row);
    return d->rows[size_t(d->visible[size_t(row)])].value(d->fields, size_t(d->requireField(field)));
}

MemCell MemTable::cell(int row, int field) const
{
    if (field < 0) {
        // Refused as cells() would refuse any other field of the row.
        d->requireRow(row);
        this->field(field);
    }
    MemCell cell;
    cells(row, std::span<const int>(&field, 1), &cell);
    return cell;
}

// A negative field gives a default cell, so the output keeps one cell for each entry of `fields`;
// `cells` must have room for that many. A field past the end throws after the cells before it have
// been filled.
void MemTable::cells(int row, std::span<const int> fields, MemCell *cells) const
{
    // An export reads every cell it writes through here: the row and its
    // fields' kinds found once, each cell set in one store.
    d->requireRow(row);
    const MemRow &stored = d->rows[size_t(d->visible[size_t(row)])];
    const size_t count = d->fields.size();
    const MemField *const defs = d->fields.data();
    for (const int field : fields) {
        MemCell &cell = *cells++;
        if (field < 0) {
            cell = MemCell{};
            continue;
        }
        if (size_t(field) >= count)
            this->field(field); // throws, naming the field
        const MemFieldKind kind = defs[field].kind;
        if (stored.isNull(size_t(field)))
            cell = MemCell{kind};
        else if (kind == MemFieldKind::Text)
            cell = MemCell{kind, false, 0, stored.text(size_t(field), count)};
        else
            cell = MemCell{kind, false, stored.word(size_t(field), count)};
    }
}

QVariant MemTable::fieldValue(QStringView field) const
{
    d->requireActive();
    const int index = d->requireField(field);
    if (d->state != State::Browse)
        return d->buffer[size_t(index)];
    if (d->current < 0)
        d->fail(QStringLiteral("немає поточного рядка"));
    return d->rows[size_t(d->visible[size_t(d->current)])].value(d->fields, size_t(index));
}

qint64 MemTable::recId() const
{
    d->requireActive();
    // A new row already has the id it will keep after post(). An edited row keeps its own, so that
    // case is answered from the stored row below.
    if (d->state == State::Insert)
        return d->bufferRecId;
    if (d->current < 0)
        d->fail(QStringLiteral("немає поточного рядка"));
    return d->rows[size_t(d->visible[size_t(d->current)])].recId;
}

qint64 MemTable::recId(int row) const
{
    d->requireRow(row);
    return d->rows[size_t(d->visible[size_t(row)])].recId;
}

// The id is taken now, not at post(), so a cancelled row leaves a gap in the numbering. The cursor
// does not move until the row is posted.
void MemTable::append()
{
    d->requireActive();
    d->postPending();
    d->buffer.assign(d->fields.size(), QVariant());
    d->bufferRecId = d->nextRecId++;
    d->state = State::Insert;
}

void MemTable::edit()
{
    d->requireActive();
    // A second edit() must not unpack the row again, as that would overwrite the values already
    // set in the buffer.
    if (d->state != State::Browse)
        return;
    if (d->current < 0)
        d->fail(QStringLiteral("немає поточного рядка для редагування"));
    d->buffer = d->rows[size_t(d->visible[size_t(d->current)])].unpack(d->fields);
    d->state = State::Edit;
}

void MemTable::setFieldValue(QStringView field, const QVariant &value)
{
    d->requireActive();
    const int index = d->requireField(field);
    if (d->state == State::Browse)
        d->fail(QStringLiteral("рядок не редагується, поле «%1» не змінено").arg(field));
    // Converted here because MemRow::pack() at post() accepts only values of the field's kind or
    // null.
    d->buffer[size_t(index)] = d->converted(d->fields[size_t(index)], value);
}

void MemTable::post()
{
    d->requireActive();
    if (d->state == State::Browse)
        d->fail(QStringLiteral("немає рядка, що редагується"));
    if (d->state == State::Insert) {
        // The row joins `rows` before the filter is asked, since passes() takes a position there.
        // If the filter throws, the row is taken out again and the buffer stays, so the caller can
        // correct or cancel it.
        d->rows.push_back(MemRow::pack(d->fields, d->buffer, d->bufferRecId));
        const int source = int(d->rows.size()) - 1;
        bool shown = false;
        try {
            shown = d->passes(source);
        } catch (...) {
            d->rows.pop_back();
            throw;
        }
        // The edit ends before any signal goes out; otherwise a slot that moves the cursor would
        // post it again.
        d->dropPending();
        // A new row the filter hides is still stored; it just gets no place in `visible`, and the
        // cursor stays where it was.
        if (!shown)
            return;
        const int row = int(d->visible.size());
        emit rowAboutToBeInserted(row);
        d->visible.push_back(source);
        emit rowInserted(row);
        d->eof = d->bof = false;
        d->moveTo(row);
        return;
    }
    // Navigation posts first, so the row being edited is the current one.
    const int row = d->current;
    const int source = d->visible[size_t(row)];
    MemRow packed = MemRow::pack(d->fields, d->buffer, d->rows[size_t(source)].recId);
    // The filter judges the packed row before it replaces the stored one, so a filter that throws
    // leaves both the old row and the edit untouched.
    const bool shown = d->passesWith(source, packed);
    std::swap(d->rows[size_t(source)], packed);
    d->dropPending();
    if (shown)
        emit rowChanged(row);
    else
        d->removeVisible(row, false);
}

void MemTable::cancel()
{
    d->dropPending();
}

void MemTable::deleteCurrent()
{
    d->requireActive();
    // While a row is being added, deleting means giving up that row; the current stored row is not
    // touched.
    if (d->state == State::Insert) {
        d->dropPending();
        return;
    }
    if (d->current < 0)
        d->fail(QStringLiteral("немає рядка для видалення"));
    d->dropPending();
    d->removeVisible(d->current, true);
}

MemTable::State MemTable::state() const
{
    return d->state;
}

// Keys are prepared before the post, so one that cannot be converted returns false with the edit
// still pending. When no row matches, the cursor and its flags stay as they are, though the edit
// has been posted.
bool MemTable::locate(const QStringList &fields, const QVariantList &values, LocateOptions options)
{
    const std::optional<std::vector<Private::Key>> keys = d->keysOf(fields, values);
    if (!keys)
        return false;
    d->postPending();
    const int row = d->search(*keys, options);
    if (row < 0)
        return false;
    d->eof = d->bof = false;
    d->moveTo(row);
    return true;
}

// Unlike locate(), neither posts nor moves the cursor, so it searches stored values and ignores
// the edit buffer.
int MemTable::find(const QStringList &fields, const QVariantList &values, LocateOptions options) const
{
    const std::optional<std::vector<Private::Key>> keys = d->keysOf(fields, values);
    return keys ? d->search(*keys, options) : -1;
}

std::optional<std::vector<MemTable::Private::Key>> MemTable::Private::keysOf(const QStringList &names,
                                                                             const QVariantList &values) const
{
    requireActive();
    if (names.size() != values.size())
        fail(QStringLiteral("для пошуку дано полів %1, а значень %2").arg(names.size()).arg(values.size()));
    std::vector<Key> keys;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const int field = requireField(names[i]);
        const MemFieldKind kind = fields[size_t(field)].kind;
        std::optional<QVariant> key = convertToKind(values[i], kind);
        // No stored value can equal one that does not convert to the field's kind, so the caller
        // reports no match. Unequal list lengths, by contrast, are an error.
        if (!key)
            return std::nullopt;
        keys.push_back(Key{field, kind, *std::move(key)});
    }
    return keys;
}

// Goes through the visible rows in their present order and returns the first match. With no keys
// at all, the first visible row matches.
int MemTable::Private::search(const std::vector<Key> &keys, LocateOptions options) const
{
    for (int row = 0; row < int(visible.size()); ++row) {
        const MemRow &stored = rows[size_t(visible[size_t(row)])];
        const bool found = std::all_of(keys.begin(), keys.end(), [&](const Key &key) {
            return keyMatches(stored, fields, size_t(key.field), key.value, options);
        });
        if (found)
            return row;
    }
    return -1;
}

void MemTable::setFilter(Filter filter)
{
    // The pending edit is posted under the old filter, before the new one takes its place.
    if (d->active)
        d->postPending();
    Filter previous = std::exchange(d->filter, std::move(filter));
    if (!d->active)
        return;
    // The row is remembered by id because its place in `visible` may change. 0 stands for no
    // current row, so no row may have that id.
    const qint64 currentId = d->current < 0 ? 0 : d->rows[size_t(d->visible[size_t(d->current)])].recId;
    d->resetAround([&] {
        try {
            d->visible = d->visibleRows();
        } catch (...) {
            d->filter = std::move(previous);
            throw;
        }
        const int row = currentId == 0 ? -1 : d->visibleIndexOf(currentId);
        // The current row is kept if it still shows. If it is hidden and 5 others show, `row` is
        // -1 and the cursor goes to 0; with none showing it stays -1.
        d->current = row >= 0 || d->visible.empty() ? row : 0;
        d->eof = d->bof = d->visible.empty();
    });
}

void MemTable::setFilter(QStringView field, const QVariant &value)
{
    const auto index = size_t(d->requireField(field));
    const std::optional<QVariant> key = convertToKind(value, d->fields[index].kind);
    if (!key) {
        // No row can hold a value that does not convert to the field's kind, so every row is
        // hidden.
        setFilter([](const MemTable &, int) { return false; });
        return;
    }
    setFilter([index, key = *key](const MemTable &table, int sourceRow) {
        table.d->requireSourceRow(sourceRow);
        return keyMatches(table.d->rows[size_t(sourceRow)], table.d->fields, index, key, {});
    });
}

void MemTable::clearFilter()
{
    // An empty filter takes the usual path, so a pending edit is posted and the cursor stays on
    // the same row.
    setFilter(Filter());
}

int MemTable::sourceRowCount() const
{
    return int(d->rows.size());
}

// Counts rows as `rows` holds them, hidden ones included. A filter gets this kind of number,
// because `visible` is not yet rebuilt while it runs.
QVariant MemTable::sourceValue(int sourceRow, int field) const
{
    d->requireSourceRow(sourceRow);
    this->field(field);
    return d->rows[size_t(sourceRow)].value(d->fields, size_t(field));
}

QVariant MemTable::sourceValue(int sourceRow, QStringView field) const
{
    d->requireSourceRow(sourceRow);
    return d->rows[size_t(sourceRow)].value(d->fields, size_t(d->requireField(field)));
}

void MemTable::sortBy(const QStringList &fields, Qt::SortOrder order)
{
    d->requireActive();
    std::vector<int> keys;
    // Names are resolved before reorder() posts the edit, so an unknown one changes nothing.
    for (const QString &name : fields)
        keys.push_back(d->requireField(name));
    d->reorder(
        [&](const MemRow &a, const MemRow &b) {
            // The first key that differs decides. Rows equal in every key count as neither before
            // the other, which a sort requires, and the stable sort then leaves them in their
            // earlier order, in descending sorts too.
            for (int key : keys) {
                const int c = compareFields(a, b, size_t(key), d->fields);
                if (c != 0)
                    return order == Qt::AscendingOrder ? c < 0 : c > 0;
            }
            return false;
        },
        fields, order);
}

void MemTable::restoreLoadOrder()
{
    d->requireActive();
    // Ids rise in the order rows were loaded or appended, so sorting by them restores it. The
    // empty list clears the remembered sort fields.
    d->reorder([](const MemRow &a, const MemRow &b) { return a.recId < b.recId; }, {}, Qt::AscendingOrder);
}

QStringList MemTable::sortFields() const
{
    return d->sortFields;
}

Qt::SortOrder MemTable::sortOrder() const
{
    return d->sortOrder;
}

// Sorts positions, then moves each row once, and carries over which rows show without asking the
// filter again. For rows C, A, B with C and B visible, `sorted` is 1, 2, 0, the new rows are A, B,
// C and the new `visible` is 1, 2.
void MemTable::Private::reorder(const std::function<bool(const MemRow &, const MemRow &)> &before,
                                const QStringList &byFields, Qt::SortOrder order)
{
    postPending();
    const qint64 currentId = current < 0 ? 0 : rows[size_t(visible[size_t(current)])].recId;
    resetAround([&] {
        std::vector<int> sorted(rows.size());
        std::iota(sorted.begin(), sorted.end(), 0);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](int a, int b) { return before(rows[size_t(a)], rows[size_t(b)]); });
        // Marked by old position, while `visible` still refers to the old order.
        std::vector<bool> shown(rows.size(), false);
        for (int source : visible)
            shown[size_t(source)] = true;
        std::vector<MemRow> newRows;
        newRows.reserve(rows.size());
        std::vector<int> newVisible;
        newVisible.reserve(visible.size());
        for (int source : sorted) {
            // Tested before the push, when the size of `newRows` is the place this row is about to
            // take.
            if (shown[size_t(source)])
                newVisible.push_back(int(newRows.size()));
            newRows.push_back(std::move(rows[size_t(source)]));
        }
        rows = std::move(newRows);
        visible = std::move(newVisible);
        current = currentId == 0 ? -1 : visibleIndexOf(currentId);
        sortFields = byFields;
        sortOrder = order;
    });
}

} // namespace data
