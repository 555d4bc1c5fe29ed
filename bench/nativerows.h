#pragma once

#include "platform/sql/rowsource.h"

#include <QStringList>
#include <QVariant>

#include <vector>

struct sqlite3;

// The rows of a native statement in memory, each value of the kind the
// program's queries give: integers, doubles, texts, nulls. For the
// baselines that lay out a report over rows read with plain sqlite3 calls.
class NativeRows : public sql::RowSource {
public:
    NativeRows(sqlite3 *db, const char *text);

    int fieldCount() const override { return int(m_names.size()); }
    QString fieldName(int field) const override { return m_names.at(field); }
    int recordCount() const override { return int(m_rows.size()); }
    QVariant value(int record, int field) const override { return m_rows[size_t(record)][size_t(field)]; }

private:
    QStringList m_names;
    std::vector<std::vector<QVariant>> m_rows;
};
