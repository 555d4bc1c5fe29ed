/*
 * Removes a working row in one pass: it fills a CurrentRowRemoval with the test, the stored
 * deletion and the mark, and removeCurrentRow does the rest. The caller's keyOf links the working
 * row to its stored rows.
 */
#include "documentwindows/yearrowremoval.h"

#include "common/documents/rowremoval.h"
#include "common/yeartablerow.h"
#include "documentwindows/currentrowremoval.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"

namespace documentwindows {

bool removeYearTableRow(sql::Connection &connection, data::MemTable &rows, const QString &file, const QString &question,
                        const std::function<StoredRowKey(const data::MemTable &table, int row)> &keyOf)
{
    // The callback holds references to the arguments, so this object must not be kept beyond the
    // call below.
    const CurrentRowRemoval removal{
        .question = question,
        .removable = [](const data::MemTable &table, int row) { return !common::isRemovedRow(table, row); },
        .removeStored =
            [&](const data::MemTable &table, int row) {
                const StoredRowKey key = keyOf(table, row);
                const documents::RowDeleter deleter{
                    .file = file,
                    .key = key.condition.text,
                    .statusField = QStringLiteral("Kvk"),
                    .removedStatus = 0,
                    .markingCondition = QStringLiteral("kvk <>0"),
                    .bindKey = key.condition.bind,
                };
                // Zero deleted rows means the key matched nothing; the throw turns that into a
                // failure, so the working row is not marked.
                if (deleter.deleteRows(connection) == 0)
                    throw qz::Error(common::missingRowText(file, key.text));
            },
        .statusField = QStringLiteral("KVK"),
        .removedStatus = 0,
    };
    return removeCurrentRow(rows, removal);
}

} // namespace documentwindows
