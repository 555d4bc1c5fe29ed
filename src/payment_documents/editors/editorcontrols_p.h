#pragma once

// Cache moves the document editors share; not public API.

class QString;
class QVariant;

namespace data {
class MemTable;
}

namespace payment_documents::editors {

// A cache moved to its first row; a closed or empty one is left alone.
void moveFirst(data::MemTable &table);
// A cache locate as the editors make it: a closed cache or a miss changes
// nothing.
bool locateIn(data::MemTable &table, const QString &field, const QVariant &value);

} // namespace payment_documents::editors
