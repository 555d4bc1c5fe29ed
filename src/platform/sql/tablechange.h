#pragma once

#include "platform/dbf/languagebyte.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace dbf {
class DbfTable;
struct DbfHeader;
class RecordRef;
} // namespace dbf

namespace sql {

class Connection;

// A live record of a table read as a statement reads its row, while
// TableChange::forEachRow() runs; valid only during the call it is given to.
class TableRow {
public:
    // The record number, from 1.
    qint64 rowid() const { return m_rowid; }
    // The field at `column` (the table's field order) as QueryRow::value()
    // gives its column.
    QVariant value(int column) const;
    // As value(column).toLongLong() and .toString() give it, without the
    // QVariant for a number or a text.
    qint64 integer(int column) const;
    QString text(int column) const;

private:
    friend class TableChange;
    TableRow(const dbf::RecordRef &record, const dbf::DbfHeader &header, dbf::CodePage page, qint64 rowid)
        : m_record(record),
          m_header(header),
          m_page(page),
          m_rowid(rowid)
    {
    }
    const dbf::RecordRef &m_record;
    const dbf::DbfHeader &m_header;
    dbf::CodePage m_page;
    qint64 m_rowid;
};

// Several statements of a connection as one change of one of its tables: the
// table's lock is taken when the change begins and kept until it ends, so
// that no other program writes the table between what one statement reads
// and what a later one writes. Statements that write the table join the
// change; what they write stays hidden from other readers until commit(), and
// a change that ends without commit() puts back every byte. A program killed
// during the commit leaves the table's journal (dbf::RollbackJournal), and
// whoever next opens or locks the table finds it as it was before the change:
// a change is kept whole or not at all.
//
//     sql::TableChange change(connection, QStringLiteral("QZ.dbf")); // waits for the lock
//     largest.open();                                  // reads under the lock
//     insert.execute();                                // joins the change
//     change.commit();
//
// A statement that fails inside the change puts back the whole change and
// ends it. Only statements of this connection may write the table meanwhile:
// another connection's write waits for the lock, as another program's does.
class TableChange {
public:
    // Attaches the table as a statement naming it would, then takes its lock,
    // waiting while another program holds it, as every write of a table does.
    // Throws SqlError naming the file when it is missing, malformed or
    // read-only, or the lock cannot be taken; nothing is written then.
    TableChange(Connection &connection, const QString &table);
    // Puts back whatever was not committed.
    ~TableChange();
    TableChange(const TableChange &) = delete;
    TableChange &operator=(const TableChange &) = delete;

    // Writes the record count and the flags of the appended records and lets
    // go of the lock. Throws SqlError naming the file when that write fails
    // (the change is put back then) or a statement ended the change before.
    void commit();

    // The column of a field, found without regard to case. Throws SqlError
    // when the table has no such field.
    int columnIndex(QStringView name) const;
    // Gives each row of the table in record order, as "SELECT rowid, * FROM
    // <table>" run in the change would (what the change wrote as it now
    // stands, deleted records left out), straight from the table's records:
    // for a reader of a whole table under the change's lock. Throws SqlError
    // as commit() does when the change was ended, and whatever `row` throws.
    void forEachRow(const std::function<void(const TableRow &)> &row) const;

    Connection &connection() const { return m_connection; }

private:
    friend class RowWriter; // writes the held table's records directly
    dbf::DbfTable &table() const;

    Connection &m_connection;
    QString m_table;
    QString m_key; // the table's key in the connection: a row writer looks it up at every record
    bool m_open = false;
};

} // namespace sql
