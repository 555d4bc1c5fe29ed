#pragma once

#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"

#include <vector>

namespace data {
class MemTable;
}
namespace dbf {
class RecordBuffer;
}

namespace sql {

class TableChange;

// Writes rows of a table into the table a TableChange holds, straight into
// its records, byte for byte as the statements of insertSql() and updateSql()
// bound by RowBinder write them: each value goes as that binding hands it to
// SQLite and is stored as the dbf module stores a statement's value. For a
// writer of many rows, which spares each row a statement on the table. A row
// whose values are all texts into C fields, integers and amounts into numbers
// and dates into D fields (or nulls) is stored without SQLite, through the
// record calls storeValue() makes for what the binding would give.
//
//     sql::TableChange change(connection, QStringLiteral("QZ.dbf"));
//     const sql::RowWriter writer(change, table, fields);
//     const qint64 added = writer.append(0);
//     writer.update(added, 1);
//     change.commit();
//
// A write that fails puts back the whole change and ends it, as a statement
// failing inside the change does.
class RowWriter {
public:
    // `name` names the writer in its messages, as a Query's name does. Throws
    // SqlError for a field the table has not, and data::MemTableError as
    // RowBinder does.
    RowWriter(const TableChange &change, const data::MemTable &rows, const RowFields &fields,
              const QString &name = QString());

    // Appends row `row` as the insert of the fields writes it (every other
    // field blank) and gives the number of its record (its rowid, from 1).
    qint64 append(int row) const;
    // Writes the fields of row `row` into record `rowid` (from 1) as the
    // update of the fields by rowid writes them, every other byte as it was;
    // a record removed meanwhile is written too. Throws SqlError naming the
    // file for a number past the table's records.
    void update(qint64 rowid, int row) const;

private:
    // The values a field of each kind may be stored without SQLite.
    enum class Direct { Never, Text, Integer, Amount, Date };

    template <typename Write>
    void written(const Write &write) const;
    void store(dbf::RecordBuffer &record, int row) const;
    bool storedDirectly(dbf::RecordBuffer &record, int row) const;

    const TableChange &m_change;
    mutable Query m_values; // "SELECT :ND, :DA, ...": the bound values as SQLite holds them
    RowBinder m_binder;
    std::vector<int> m_columns;              // the table's field of each
    std::vector<Direct> m_direct;            // of each
    mutable std::vector<QVariant> m_written; // the values of the row being stored
};

} // namespace sql
