#pragma once

#include <QString>

namespace sql {

class Connection;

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

private:
    Connection &m_connection;
    QString m_table;
    bool m_open = false;
};

} // namespace sql
