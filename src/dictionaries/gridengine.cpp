/*
 * Carries the rows of an editable grid between the cache and the table, with the row's tag
 * deciding what may be done to it. A new row lives in the cache as pending until add() or
 * okOutcome() passes it to storePending(), which inserts it and retags it as stored. Cells of
 * stored rows go to the table one at a time through beforeCellWrite(), before the grid puts the
 * value in the cache. Deleting keeps the cache row and only changes its tag. The methods share the
 * cache's current row, so moving it between steps changes which row is acted on.
 */
#include "dictionaries/gridengine.h"

#include "common/commonroutines.h"
#include "dictionaries/statementwriter.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/connection.h"
#include "platform/ui/messageservice.h"

namespace dictionaries {

// The description is kept by reference and must outlive the engine. A writer supplied by the
// description is shared with it; otherwise the engine makes a StatementWriter of its own.
GridEngine::GridEngine(const DictionarySpec &spec)
    : m_spec(spec),
      m_writer(spec.writer ? spec.writer : std::make_shared<StatementWriter>(spec))
{
}

GridEngine::~GridEngine() = default;

// A description without a tag field has no pending or deleted rows, so each row counts as stored.
int GridEngine::tagOf(int row) const
{
    if (m_spec.tagField.isEmpty())
        return rowtag::Stored;
    return m_spec.cache->value(row, m_spec.tagField).toInt(); // null reads as 0
}

RowValues GridEngine::rowValues(int row) const
{
    RowValues values;
    for (const DictionaryField &field : m_spec.fields)
        values.insert(field.name, m_spec.cache->value(row, field.name));
    return values;
}

// The key is read from the cache, so it must be taken before a new key value is put there;
// afterwards it would no longer match the table row.
RowValues GridEngine::keyValues(int row) const
{
    RowValues values;
    for (const QString &key : m_spec.keyFields)
        values.insert(key, m_spec.cache->value(row, key));
    return values;
}

// An open edit is posted first, so that the tag and values examined are those the user sees.
// Appended rows go to the end, which is why an unfinished row is looked for there. If it cannot be
// stored, nothing is appended and it stays current for correction.
bool GridEngine::add()
{
    data::MemTable &cache = *m_spec.cache;
    if (cache.state() != data::MemTable::State::Browse)
        cache.post();
    if (cache.rowCount() > 0) {
        cache.last();
        if (tagOf(cache.currentRow()) == rowtag::Pending && !storePending(m_spec.addShowsFailures, false))
            return false;
    }
    cache.append();
    for (const DictionaryField &field : m_spec.fields)
        cache.setFieldValue(field.name, field.newRowValue);
    cache.setFieldValue(m_spec.tagField, rowtag::Pending);
    cache.post();
    return true;
}

// Storing a row also gives false, so the window stays open after a successful store, and a second
// OK on that row, now stored, gives true.
bool GridEngine::ok()
{
    return okOutcome() == OkOutcome::NothingPending;
}

GridEngine::OkOutcome GridEngine::okOutcome()
{
    data::MemTable &cache = *m_spec.cache;
    if (cache.state() != data::MemTable::State::Browse)
        cache.post();
    if (cache.currentRow() < 0 || m_spec.tagField.isEmpty() || tagOf(cache.currentRow()) != rowtag::Pending)
        return OkOutcome::NothingPending;
    return storePending(true, true) ? OkOutcome::Stored : OkOutcome::Refused;
}

bool GridEngine::canPick() const
{
    const int row = m_spec.cache->currentRow();
    if (row < 0)
        return false;
    const int tag = tagOf(row);
    return tag != rowtag::Deleted && tag != rowtag::Pending;
}

// Completes, checks, searches and inserts in that order, and retags the cache row last, so any
// refusal leaves it pending. showFailures silences only the message of rowCheck; a duplicate or a
// failed statement is shown in either case.
bool GridEngine::storePending(bool showFailures, bool byOk)
{
    data::MemTable &cache = *m_spec.cache;
    const int row = cache.currentRow();
    RowValues values = rowValues(row);
    if (m_spec.completeRow) {
        const RowValues typed = values;
        m_spec.completeRow(values);
        // The cache is rewritten only when completeRow changed something. This happens before the
        // checks, so a row refused later keeps the completed values.
        if (values != typed) {
            cache.edit();
            for (auto field = values.cbegin(); field != values.cend(); ++field)
                cache.setFieldValue(field.key(), field.value());
            cache.post();
        }
    }
    if (m_spec.rowCheck) {
        const QString refusal = m_spec.rowCheck(values);
        if (!refusal.isEmpty()) {
            if (showFailures)
                ui::messages().error(refusal);
            return false;
        }
    }
    // The tag is part of the search, so the pending row does not find itself, and a code whose row
    // was deleted may be entered again. For Sk 5 the search asks for Sk = 5 together with the
    // stored tag.
    QStringList fields = m_spec.keyFields;
    QVariantList keys;
    for (const QString &key : m_spec.keyFields)
        keys << values.value(key);
    fields << m_spec.tagField;
    keys << rowtag::Stored;
    if (cache.find(fields, keys) >= 0) {
        ui::messages().error(m_spec.messages.duplicate);
        return false;
    }
    try {
        // This statement belongs to the OK path alone; if it throws, the insert is not tried.
        if (byOk && !m_spec.statements.beforeOkInsert.isEmpty())
            m_spec.connection->execute(m_spec.statements.beforeOkInsert);
        m_writer->insert(values);
    } catch (const qz::Error &error) {
        common::ShowError(error.message());
        return false;
    }
    written();
    cache.edit();
    cache.setFieldValue(m_spec.tagField, rowtag::Stored);
    cache.post();
    const QString &stored =
        byOk && !m_spec.messages.storedByOk.isEmpty() ? m_spec.messages.storedByOk : m_spec.messages.stored;
    ui::messages().message(stored);
    return true;
}

// Column and field names may differ in case, as Kekv and KEKV do, hence the comparison without
// case. A field with no captioned column is called by its own name.
QString GridEngine::captionOf(const QString &fieldName) const
{
    for (const ui::GridColumn &column : m_spec.columns) {
        if (column.field.compare(fieldName, Qt::CaseInsensitive) == 0 && !column.caption.isEmpty())
            return column.caption;
    }
    return fieldName;
}

// Refusal is by exception, so the caller must not put the value in the cache when this throws. The
// row still holds its old values throughout, and both the old key and the comparison for a change
// rely on that.
void GridEngine::beforeCellWrite(int row, const QString &fieldName, const QVariant &value)
{
    const int tag = tagOf(row);
    if (tag != rowtag::Stored && tag != rowtag::Pending)
        return; // never written
    const DictionaryField *field = nullptr;
    for (const DictionaryField &f : m_spec.fields) {
        if (fieldName.compare(f.name, Qt::CaseInsensitive) == 0)
            field = &f;
    }
    if (!field)
        return;
    checkTypedText(m_spec, captionOf(fieldName), value);
    // The field's checks and the duplicate search wait for storePending(), since a half-typed row
    // would fail them.
    if (tag == rowtag::Pending) {
        accepted(fieldName, value); // written when stored
        return;
    }
    if (field->check) {
        const QString refusal = field->check(value);
        if (!refusal.isEmpty())
            throw qz::Error(refusal);
    }
    if (field->cellCheck) {
        // The row passed here still has the old value in the edited field; the new one is the
        // first argument.
        const QString refusal = field->cellCheck(value, rowValues(row));
        if (!refusal.isEmpty())
            throw qz::Error(refusal);
    }
    const RowValues oldKey = keyValues(row);
    const auto keyField = std::find_if(m_spec.keyFields.begin(), m_spec.keyFields.end(), [&](const QString &key) {
        return key.compare(field->name, Qt::CaseInsensitive) == 0;
    });
    if (keyField != m_spec.keyFields.end()) {
        QStringList fields = m_spec.keyFields;
        QVariantList keys;
        // Only the edited part of the key is replaced. With a key of two parts 5 and 7, typing 8
        // over the 7 searches for 5 and 8.
        for (const QString &key : m_spec.keyFields)
            keys << (key == *keyField ? value : oldKey.value(key));
        if (!m_spec.tagField.isEmpty()) {
            fields << m_spec.tagField;
            keys << rowtag::Stored;
        }
        const int found = m_spec.cache->find(fields, keys);
        // Finding the row itself is no duplicate: it happens when the key is typed again
        // unchanged.
        if (found >= 0 && found != row)
            throw qz::Error(m_spec.messages.duplicate);
    }
    if (value != rowValues(row).value(field->name)) { // else the table holds it already
        m_writer->updateField(field->name, value, oldKey);
        // Fields declared as followers of this one receive the same value in the table.
        for (const DictionaryField &follower : m_spec.fields) {
            if (follower.follows.compare(field->name, Qt::CaseInsensitive) == 0)
                m_writer->updateField(follower.name, value, oldKey);
        }
        written();
    }
    // The hook runs for an unchanged value as well, though nothing was written then.
    accepted(fieldName, value);
}

void GridEngine::accepted(const QString &field, const QVariant &value) const
{
    if (m_spec.hooks.cellAccepted)
        m_spec.hooks.cellAccepted(*m_spec.cache, field, value);
}

void GridEngine::written() const
{
    if (m_spec.hooks.written)
        m_spec.hooks.written();
}

void GridEngine::remove()
{
    data::MemTable &cache = *m_spec.cache;
    if (cache.state() != data::MemTable::State::Browse)
        cache.post();
    const int row = cache.currentRow();
    // The row number is tested first, so the tag is not read when there is no current row.
    const bool pending = row >= 0 && m_spec.deletesPending && tagOf(row) == rowtag::Pending;
    if (row < 0 || (tagOf(row) != rowtag::Stored && !pending))
        return;
    if (!ui::messages().question(m_spec.messages.deleteQuestion))
        return;
    // A pending row was not inserted yet, so marking it in the cache is enough and no statement
    // runs.
    if (pending) {
        cache.edit();
        cache.setFieldValue(m_spec.tagField, rowtag::Deleted);
        cache.post();
        return;
    }
    try {
        m_writer->remove(keyValues(row));
    } catch (const qz::Error &error) {
        common::ShowError(error.message());
        return;
    }
    written();
    // The row stays in the cache under the deleted tag, which keeps it from being picked and out
    // of the duplicate search. It is reached only after the table delete went through.
    cache.edit();
    cache.setFieldValue(m_spec.tagField, rowtag::Deleted);
    cache.post();
}

} // namespace dictionaries
