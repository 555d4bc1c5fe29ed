#pragma once

// Helpers of the document prints; not public API.

#include <QString>
#include <QStringList>

namespace data {
class MemTable;
}
namespace sql {
class Connection;
class Query;
} // namespace sql

namespace payment_documents::printing {

// Points the read-only connection at the folder of the file at `path` and
// opens the query: `selectHead` followed by the quoted file name. The file
// is read where it lies and never changed. Throws what the SQL layer throws.
void openFileQuery(sql::Connection &connection, sql::Query &query, const QString &path, const QString &selectHead);

// Throws qz::Error naming the first field of `fields` the table lacks.
void requireFields(const data::MemTable &table, const QStringList &fields);

// The trimmed text after its first `width` characters, when it is longer and
// has no blank among them: those characters, a blank and at most `rest` of
// the following ones; otherwise the trimmed text.
QString breakLongWord(const QString &text, int width, int rest);

} // namespace payment_documents::printing
