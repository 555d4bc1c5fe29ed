#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace data {
class MemTable;
}
namespace sql {
class Connection;
class Query;
} // namespace sql

namespace distributions {

// A rule of one field of a corrected row: the text of its failure (with its
// leading "\r") for the value typed into the row, empty when it passes. The
// row still holds its values from before the correction.
struct CellRule {
    QString field;
    std::function<QString(const QVariant &value, const data::MemTable &rows, int row)> failure;
};

// The stored table behind the rows of a register grid, and how a row finds
// its record there: by its record number, while the record still holds the
// row's key and the active status.
struct StoredRows {
    QString file;         // the table's file name, unquoted ("Vdd.dbf")
    QStringList fields;   // the fields a correction may write
    QString numberField;  // the running number a refusal names ("RecId")
    QString recordField;  // the record number of the row in the file ("RecNo")
    QString statusField;  // the status in the file, 0 for every stored row ("KVKD")
    QStringList keyLines; // the key, one line a part, with its parameters
    // Binds the key's parameters from the row as it is (before the correction).
    std::function<void(sql::Query &query, const data::MemTable &rows, int row)> bindKey;
};

// What a correction sets into the row on screen besides the typed value: the
// names and codes that go with it.
using ShownValues = std::vector<std::pair<QString, QVariant>>;

// Correction in the list: each corrected cell of a row is checked by the
// rules of its field and written at once to the stored table, one field by
// one UPDATE that finds the row's record by its identity.
//
//     ListCorrection correction(dm.ADOConnection2, dm.dxMemR_DR, distributionRows(dm), distributionRules(dm));
//     correction.check(u"Kekv"_s, 2210, row);   // throws "Запис №3\r\rВведений КЕКВ ..."
//     correction.write(u"Kekv"_s, 2210, row);
//     correction.remove(row);
class ListCorrection {
public:
    ListCorrection(sql::Connection &connection, data::MemTable &rows, StoredRows stored, std::vector<CellRule> rules);

    const StoredRows &stored() const { return m_stored; }
    sql::Connection &connection() const { return *m_connection; }

    // Throws qz::Error "Запис №<the row's running number>\r" followed by the
    // text of every rule of the field that fails; a field without rules passes.
    void check(const QString &field, const QVariant &value, int row) const;

    // Writes the value into the field of the row's record, bound with the
    // type of the rows' field. Throws qz::Error for a field the stored table
    // does not let correct, and when no record was changed (naming the file
    // and the key): the record is gone or was changed behind the grid.
    void write(const QString &field, const QVariant &value, int row) const;

    // Checks the value, then runs `writes` (calls of write()) as one change of
    // the stored table and, once the file has taken them all, sets the values
    // they give into the current row. Throws as check() and write() do, with
    // the file and the row as they were.
    void correct(const QString &field, const QVariant &value, int row,
                 const std::function<ShownValues()> &writes) const;

    // Gives the row's record the removed status (3) and deletes it; the
    // status is taken back when the delete fails. Throws as write() does.
    void remove(int row) const;

private:
    QString keyText(int row) const;
    void bindIdentity(sql::Query &query, int row) const;

    sql::Connection *m_connection;
    data::MemTable *m_rows;
    StoredRows m_stored;
    std::vector<CellRule> m_rules;
};

} // namespace distributions
