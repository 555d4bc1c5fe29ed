/*
 * Puts one reading interface over an in-memory table and over a query, with adapters that pass the
 * calls on to the object they were made for. They hold plain references, so that table or query
 * must outlive the ReportDataSet returned by dataSetOf. openIfClosed returns true only when that
 * call did the opening, which lets a caller tell a source it opened from one already in use.
 */
#include "excel_reports/reportdataset.h"

#include "platform/data/memtable.h"
#include "platform/sql/query.h"

namespace excel_reports {

namespace {

class MemTableDataSet : public ReportDataSet {
public:
    explicit MemTableDataSet(data::MemTable &table)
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
        // Rewinding a closed table does nothing, whereas QueryDataSet passes the call on in any
        // state.
        if (m_table.isActive())
            m_table.first();
    }

private:
    // Borrowed from the caller of dataSetOf; the adapter never closes it.
    data::MemTable &m_table;
};

class QueryDataSet : public ReportDataSet {
public:
    explicit QueryDataSet(sql::Query &query)
        : m_query(query)
    {
    }

    bool openIfClosed() override
    {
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

std::unique_ptr<ReportDataSet> dataSetOf(data::MemTable &table)
{
    return std::make_unique<MemTableDataSet>(table);
}

std::unique_ptr<ReportDataSet> dataSetOf(sql::Query &query)
{
    return std::make_unique<QueryDataSet>(query);
}

} // namespace excel_reports
