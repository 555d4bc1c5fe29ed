#pragma once

// The rows of statements as text, for comparisons that read as a table.

#include <QStringList>
#include <QVariantMap>

namespace sql {
class Connection;
class Query;
} // namespace sql

namespace testsupport {

// The rows of an open query, one line a row: its cells joined by '|', NULL
// for a null.
QStringList rowsOf(sql::Query &query);

// The rows of `statement` on `connection`, its parameters bound by name.
QStringList rowsOf(sql::Connection &connection, const QString &statement, const QVariantMap &parameters = {});

} // namespace testsupport
