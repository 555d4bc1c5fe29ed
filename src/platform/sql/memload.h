#pragma once

#include <QStringView>

#include <vector>

namespace data {
class MemTable;
struct MemField;
} // namespace data

namespace dbf {
struct FieldDef;
}

namespace sql {

class Query;

// The kind a table field takes in memory: C n text n, N and F without
// decimals integer, with decimals money, D date, L Boolean, M text; I
// integer, Y money, B float, T date and time.
data::MemField memFieldOf(const dbf::FieldDef &field);

// Replaces the table's fields by the open query's columns and its rows by the
// query's rows, in one step (on an error the table keeps what it had); the
// query is left without its rows. A column
// straight from a table is typed by its field; an expression by its values:
// any non-integer number makes it money, integers an integer, else text.
void fillMemTable(Query &query, data::MemTable &table);

// Runs the query and fills the table as open() and fillMemTable() do, but
// reads each row straight into the values the table keeps, without the
// query holding the rows first. The query is left open without rows; on an
// error it is closed and the table keeps what it had.
void loadMemTable(Query &query, data::MemTable &table);

// Replaces the table's fields by `fields` and its rows by those of `loaded`,
// in one step: each field takes the column of its name, empty when `loaded`
// has none; `runningNumberField`, when given, numbers the rows 1, 2, 3...
void putRowsInFields(const data::MemTable &loaded, std::vector<data::MemField> fields, data::MemTable &table,
                     QStringView runningNumberField = {});

// Runs the query as loadMemTable() does and puts its rows into the fields the
// table already has, as putRowsInFields() does.
void loadKeepingFields(Query &query, data::MemTable &table, QStringView runningNumberField = {});

} // namespace sql
