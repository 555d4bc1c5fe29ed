/*
 * Checks and stores one dictionary row typed in a dialog, and deletes rows, keeping the table and
 * the cache in step. save() goes from the description's checks through the text check to the
 * duplicate search, then writes the table and only after its commit the cache. The current cache
 * row supplies both the starting texts and the old key, so it must not move between opening the
 * dialog and saving. Field widths are read from the table at the first request and kept.
 */
#include "dictionaries/itemeditor.h"

#include "common/commonroutines.h"
#include "dictionaries/statementwriter.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/tablechange.h"
#include "platform/ui/messageservice.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace dictionaries {

class ItemEditor::Private {
public:
    Private(const DictionarySpec &spec, int mode)
        : spec(spec),
          mode(mode),
          writer(spec)
    {
    }

    // Widths of the table's text fields by upper-case name; read once.
    const QHash<QString, int> &widths()
    {
        if (widthsRead)
            return fieldWidths;
        // Set before the query, so a table that cannot be opened is tried once; text edits then
        // use the lengths of the description.
        widthsRead = true;
        sql::Query query(spec.connection);
        // The condition is false for every row, so the query yields the columns without reading
        // data.
        query.setSql(QStringLiteral("SELECT * FROM %1 WHERE 0").arg(sql::quoteTableName(spec.table)));
        try {
            query.open();
        } catch (const qz::Error &) {
            return fieldWidths; // the save will name the table's fault
        }
        // CHAR(50) gives a width of 50. Columns of another type get no entry, which maxLength()
        // reads as no known width.
        static const QRegularExpression charType(QStringLiteral("^CHAR\\((\\d+)\\)"),
                                                 QRegularExpression::CaseInsensitiveOption);
        for (int column = 0; column < query.columnCount(); ++column) {
            const QRegularExpressionMatch match = charType.match(query.columnType(column));
            if (match.hasMatch())
                fieldWidths.insert(query.columnName(column).toUpper(), match.captured(1).toInt());
        }
        return fieldWidths;
    }

    // The key of the typed texts, in the cache field's kind.
    RowValues typedKey(const RowValues &typed) const
    {
        RowValues key;
        for (const QString &name : spec.keyFields)
            key.insert(name, typed.value(name));
        return key;
    }

    // In a change this must be read before the cache is edited, because the update finds the table
    // row by it.
    RowValues currentKey() const
    {
        RowValues key;
        for (const QString &name : spec.keyFields)
            key.insert(name, spec.cache->fieldValue(name));
        return key;
    }

    // Integer keys compare as numbers, so 0123 typed over 123 is the same key; others compare as
    // text without outer blanks. A key field missing from the cache is compared as text.
    bool sameKey(const RowValues &a, const RowValues &b) const
    {
        for (const QString &name : spec.keyFields) {
            const int index = spec.cache->fieldIndex(name);
            const bool integer = index >= 0 && spec.cache->field(index).kind == data::MemFieldKind::Integer;
            const QVariant x = a.value(name);
            const QVariant y = b.value(name);
            if (integer ? x.toLongLong() != y.toLongLong() : x.toString().trimmed() != y.toString().trimmed())
                return false;
        }
        return true;
    }

    // A row of the key in the cache.
    bool inCache(const RowValues &key) const
    {
        // The values must follow the order of keyFields, as find() is given the two lists side by
        // side.
        QVariantList values;
        for (const QString &name : spec.keyFields)
            values << key.value(name);
        return spec.cache->find(spec.keyFields, values) >= 0;
    }

    const DictionarySpec &spec;
    int mode;
    StatementWriter writer;
    QHash<QString, int> fieldWidths;
    bool widthsRead = false;
};

ItemEditor::ItemEditor(const DictionarySpec &spec, int mode)
    : d(std::make_unique<Private>(spec, mode))
{
}

ItemEditor::~ItemEditor() = default;

int ItemEditor::mode() const
{
    return d->mode;
}

// Changing and cloning both start from the current row; adding, or an empty cache, starts with
// empty texts. A field the cache lacks also gives an empty text.
RowValues ItemEditor::initialTexts() const
{
    RowValues texts;
    const bool fromRow = d->mode != AddItem && d->spec.cache->currentRow() >= 0;
    for (const ItemEdit &edit : d->spec.itemDialog.edits) {
        QString text;
        if (fromRow && d->spec.cache->fieldIndex(edit.field) >= 0)
            text = d->spec.cache->fieldValue(edit.field).toString();
        texts.insert(edit.field, text);
    }
    return texts;
}

// The smaller limit wins: a described 254 over a CHAR(50) field allows 50. A described 0 leaves
// the limit to the table, and code edits do not consult the table at all.
int ItemEditor::maxLength(const ItemEdit &edit) const
{
    if (edit.code)
        return edit.maxLength;
    const int width = d->widths().value(edit.field.toUpper(), 0);
    if (width == 0)
        return edit.maxLength;
    return edit.maxLength == 0 ? width : std::min(width, edit.maxLength);
}

// Outer blanks do not count. With a minimum of 4, 211 gives the message and so does an empty edit;
// with 0 nothing is refused.
QString ItemEditor::leaveCheck(const ItemEdit &edit, const QString &text)
{
    if (edit.minLength > 0 && text.trimmed().size() < edit.minLength)
        return edit.shortMessage;
    return QString();
}

// The cache is touched only after the table commit, so each earlier return leaves the row as it
// was and the user can correct the texts and save again.
bool ItemEditor::save(const RowValues &typed)
{
    bool refused = false;
    for (const ItemCheck &check : d->spec.itemDialog.checks) {
        const QString refusal = check.check(typed);
        if (refusal.isEmpty())
            continue;
        common::ShowError(refusal);
        // A check that does not stop still refuses the save, but lets the later ones show their
        // messages first.
        if (check.stop)
            return false;
        refused = true;
    }
    if (refused)
        return false;
    try {
        checkTypedTexts(typed);
    } catch (const qz::Error &error) {
        common::ShowError(error.message());
        return false;
    }

    const RowValues key = d->typedKey(typed);
    const bool change = d->mode == ChangeItem;
    const RowValues oldKey = d->currentKey();
    // A change that keeps its key skips both duplicate searches, which would otherwise find the
    // very row being changed.
    const bool newKey = !change || !d->sameKey(key, oldKey);
    // The cache is asked first, which settles a known duplicate without locking the table.
    if (newKey && d->inCache(key)) {
        common::ShowError(d->spec.messages.duplicate);
        return false;
    }
    try {
        // The table is searched for the key and written under one lock, so
        // that another program cannot store the key in between.
        sql::TableChange tableChange(*d->spec.connection, d->spec.table);
        if (newKey && d->writer.exists(key)) {
            common::ShowError(d->spec.messages.duplicate);
            return false;
        }
        if (change)
            d->writer.updateAll(typed, oldKey);
        else
            d->writer.insert(typed);
        tableChange.commit();
    } catch (const qz::Error &error) {
        common::ShowError(error.message());
        return false;
    }
    data::MemTable &cache = *d->spec.cache;
    if (change)
        cache.edit();
    else
        cache.append();
    for (const ItemEdit &edit : d->spec.itemDialog.edits)
        cache.setFieldValue(edit.field, typed.value(edit.field));
    cache.post();
    ui::messages().message(change ? d->spec.itemDialog.changed : d->spec.itemDialog.added);
    return true;
}

void ItemEditor::checkTypedTexts(const RowValues &typed) const
{
    // Adding and cloning compare with nothing, so each text is checked, even one a clone took over
    // unedited.
    const RowValues before = d->mode == ChangeItem ? initialTexts() : RowValues();
    for (const ItemEdit &edit : d->spec.itemDialog.edits) {
        const QVariant value = typed.value(edit.field);
        if (before.contains(edit.field) && before.value(edit.field).toString() == value.toString())
            continue; // the row's own text, not entered now
        checkTypedText(d->spec, edit.label.isEmpty() ? edit.field : edit.label.trimmed(), value);
    }
}

// Works on the current cache row without an editor object, using a writer made for this one
// statement.
bool ItemEditor::remove(const DictionarySpec &spec)
{
    data::MemTable &cache = *spec.cache;
    if (cache.currentRow() < 0)
        return false;
    RowValues key;
    for (const QString &name : spec.keyFields)
        key.insert(name, cache.fieldValue(name));
    // One zero part is enough to keep the row. Text that is no number also converts to 0, so where
    // zeroKeyKept is set such a key is kept as well.
    const auto zero = [](const QVariant &value) { return value.toInt() == 0; };
    if (spec.zeroKeyKept && std::ranges::any_of(key, zero))
        return false;
    if (!ui::messages().question(spec.messages.deleteQuestion))
        return false;
    try {
        StatementWriter(spec).remove(key);
    } catch (const qz::Error &error) {
        common::ShowError(error.message());
        return false;
    }
    // The row leaves the cache entirely, unlike in GridEngine::remove(), which keeps it under a
    // deleted tag.
    cache.deleteCurrent();
    return true;
}

} // namespace dictionaries
