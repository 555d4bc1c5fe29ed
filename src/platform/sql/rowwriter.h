#pragma once

#include "platform/dbf/record.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"

#include <functional>
#include <optional>
#include <vector>

namespace data {
class MemTable;
}

namespace sql {

class TableChange;

// Writes rows of a table into the table a TableChange holds, straight into
// its records, byte for byte as the statements of insertSql() and updateSql()
// bound by RowBinder write them: each value goes as that binding hands it to
// SQLite and is stored as the dbf module stores a statement's value. For a
// writer of many rows, which spares each row a statement on the table. A row
// is stored without SQLite, through the record calls storeValue() makes for
// what the binding would give, when each of its values is a null, a text into
// a C field, an integer or an amount into a number or a date into a D field
// (a field bound as it is, Query::ParameterType::Auto, by the value's kind).
//
//     sql::TableChange change(connection, QStringLiteral("QZ.dbf"));
//     const sql::RowWriter writer(change, table, fields);
//     const qint64 added = writer.append(0);
//     writer.update(added, 1);
//     change.commit();
//
// A write that fails puts back the whole change and ends it, as a statement
// failing inside the change does. A value its field cannot hold throws
// dbf::FieldValueError, which names the field apart from the table for a
// writer that names the row's document instead; any other failure SqlError.
class RowWriter {
public:
    // `name` names the writer in its messages, as a Query's name does. Throws
    // SqlError for a field the table has not, and data::MemTableError as
    // RowBinder does.
    RowWriter(const TableChange &change, const data::MemTable &rows, const RowFields &fields,
              const QString &name = QString());
    // A writer of values that are not a table's row (computed, or named
    // otherwise), each row given to append() by its values.
    RowWriter(const TableChange &change, const RowFields &fields, const QString &name = QString());

    // Appends row `row` of the table the writer was made over as the insert
    // of the fields writes it (every other field blank) and gives the number
    // of its record (its rowid, from 1).
    qint64 append(int row) const;
    // Appends the values `valueOf` gives for each field's index in the
    // fields, as bind(query, fields, valueOf) binds them for the insert.
    qint64 append(const std::function<QVariant(size_t index)> &valueOf) const;
    // Appends the record `layOut` fills in place, over the record the last
    // append left (blank at first), and gives its number; nothing, with
    // nothing appended, when `layOut` gives false: for a writer that lays
    // out its own fields.
    std::optional<qint64> appendLaidOut(const std::function<bool(dbf::RecordBuffer &record)> &layOut) const;
    // Writes the fields of row `row` of that table into record `rowid` (from
    // 1) as the update of the fields by rowid writes them, every other byte
    // as it was; a record removed meanwhile is written too. Throws SqlError naming the
    // file for a number past the table's records.
    void update(qint64 rowid, int row) const;

private:
    // The values a field of each kind may be stored without SQLite; the Auto
    // kinds take a value of the kind the field holds, as it is bound.
    enum class Direct { Never, Text, Integer, Amount, Date, AutoText, AutoDate };

    template <typename Write>
    void written(const Write &write) const;
    template <typename Bound>
    qint64 appended(const Bound &bound) const;
    template <typename Bound>
    void store(dbf::RecordBuffer &record, const Bound &bound) const;
    bool storedDirectly(dbf::RecordBuffer &record, size_t field) const;

    const TableChange &m_change;
    mutable Query m_values; // "SELECT :ND, :DA, ...": the bound values as SQLite holds them
    RowFields m_fields;
    std::optional<RowBinder> m_binder;                   // over the rows of the table given, if one was
    std::vector<int> m_parameters;                       // the position of each field among m_values' parameters
    std::vector<int> m_columns;                          // the table's field of each
    std::vector<Direct> m_direct;                        // of each
    mutable std::vector<QVariant> m_written;             // the values of the row being stored, as bound
    mutable std::optional<dbf::RecordBuffer> m_appended; // the record each append fills
};

} // namespace sql
