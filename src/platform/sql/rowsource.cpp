/*
 * Lets a reader go through an in-memory table or an SQL query by record and field index behind one
 * interface. Each adapter keeps only a reference and forwards to it, so it shows the present state
 * of the table or query, not a copy. A reader calls openIfClosed() before it takes counts and
 * values, and may call rewind() when done.
 */
#include "platform/sql/rowsource.h"

#include "platform/data/memtable.h"
#include "platform/sql/query.h"

namespace sql {

namespace {

class MemTableRows : public RowSource {
public:
    explicit MemTableRows(data::MemTable &table)
        : m_table(table)
    {
    }

    bool openIfClosed() override
    {
        if (m_table.isActive())
            return false;
        m_table.open();
        return true;
    }
    int fieldCount() const override { return m_table.fieldCount(); }
    QString fieldName(int field) const override { return m_table.field(field).name; }
    int recordCount() const override { return m_table.rowCount(); }
    QVariant value(int record, int field) const override { return m_table.value(record, field); }
    void rewind() override
    {
        // A closed table is left closed; no row is made current.
        if (m_table.isActive())
            m_table.first();
    }

private:
    data::MemTable &m_table;
};

class QueryRows : public RowSource {
public:
    explicit QueryRows(sql::Query &query)
        : m_query(query)
    {
    }

    bool openIfClosed() override
    {
        // An open query is not run again: its rows stay those of the run that opened it, even if a
        // parameter was set since.
        if (m_query.isOpen())
            return false;
        m_query.open();
        return true;
    }
    int fieldCount() const override { return m_query.columnCount(); }
    QString fieldName(int field) const override { return m_query.columnName(field); }
    int recordCount() const override { return m_query.rowCount(); }
    QVariant value(int record, int field) const override { return m_query.value(record, field); }
    void rewind() override { m_query.first(); }

private:
    sql::Query &m_query;
};

} // namespace

int RowSource::fieldIndex(QStringView name) const
{
    // Scans from the left, so of two columns that differ only in case, such as Kpk and KPK, the
    // first is found.
    for (int field = 0; field < fieldCount(); ++field) {
        if (name.compare(fieldName(field), Qt::CaseInsensitive) == 0)
            return field;
    }
    return -1;
}

std::unique_ptr<RowSource> rowSourceOf(data::MemTable &table)
{
    return std::make_unique<MemTableRows>(table);
}

std::unique_ptr<RowSource> rowSourceOf(sql::Query &query)
{
    return std::make_unique<QueryRows>(query);
}

} // namespace sql
