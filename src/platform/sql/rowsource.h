#pragma once

#include <QString>
#include <QVariant>

#include <memory>

namespace data {
class MemTable;
}

namespace sql {

class Query;

// The rows a report reads, by index, so that the current row of a grid
// showing them does not run through the data; the one row source of the
// sheet reports and the printed reports.
//
//     auto rows = sql::rowSourceOf(dm.dxMemR_ZU);
//     report.SetDataSet(rows.get());
//
// Values are those of the table or query: texts, integers, data::Money,
// doubles, dates; a null leaves its cell empty.
class RowSource {
public:
    virtual ~RowSource() = default;

    // Opens a closed data set; true when it had to. Throws what opening
    // throws.
    virtual bool openIfClosed() { return false; }
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int field) const = 0;
    // The field of that name in any case; -1 when the rows have none.
    int fieldIndex(QStringView name) const;
    virtual int recordCount() const = 0;
    // Record and field from 0.
    virtual QVariant value(int record, int field) const = 0;
    // Makes the first record current, as a writer that ran through the rows
    // leaves them.
    virtual void rewind() { }
};

// Adapters over a caller's table or query; the table or query must outlive
// the adapter. A closed table is opened empty; a query is opened when closed.
std::unique_ptr<RowSource> rowSourceOf(data::MemTable &table);
std::unique_ptr<RowSource> rowSourceOf(Query &query);

} // namespace sql
