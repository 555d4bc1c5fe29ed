#pragma once

#include "platform/sql/query.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace data {
class MemTable;
}
namespace dbf {
struct FieldDef;
}

namespace sql {

class Connection;

// A field a statement writes from a row: the column and the parameter of the
// same name, bound as `type`. A null value is bound as `ifNull` (by default
// the null itself: blanks, the empty date); a value that is not null then
// goes through `convert`, as text, when there is one. The statements of a
// document are built from its field lists:
//
//     const sql::RowFields fields = {
//         sql::RowField::text(u"ND"),
//         sql::RowField::text(u"NAZ", common::ToOemLetters),
//         sql::RowField::integer(u"KPK"),
//         sql::RowField::amount(u"S"),
//         sql::RowField::date(u"DA"),
//     };
//     query.setSql(sql::insertSql(QStringLiteral("QZ.dbf"), fields));
//     sql::bind(query, table, table.currentRow(), fields); // each field of the row by name
//     query.execute();
//
// The names are the columns' own, written into the text as they are given.
// A field list may also hold a constant (a value the row never carries) and
// fields made from a table's layout:
//
//     RowField::constant(u"S100", QVariant::fromValue(data::Money()));
//     RowField::fromDbf({"BUDGET", 'C', 10, 0}, common::ToOemLetters);
struct RowField {
    using TextConversion = std::function<QString(const QString &)>;

    QString name;
    Query::ParameterType type = Query::ParameterType::Auto;
    QVariant ifNull{};
    TextConversion convert{};
    // The value of a constant field, bound whatever the row holds.
    std::optional<QVariant> fixed{};

    // A null gives "".
    static RowField text(QStringView name, TextConversion convert = {});
    // A null gives 0.
    static RowField integer(QStringView name);
    // A Money; a null gives 0.00. Bound as its exact decimal text.
    static RowField amount(QStringView name);
    // A null stays null: the empty date.
    static RowField date(QStringView name);
    // Written as `value` whatever the row holds; the row need not have the
    // field.
    static RowField constant(QStringView name, const QVariant &value);
    // The field of a DBF table as its type asks: C a text through `convert`,
    // N and F an integer without decimals and an amount with them, D a date;
    // any other type (L) bound as the row holds it, a null kept.
    static RowField fromDbf(const dbf::FieldDef &field, TextConversion convert = {});
};
using RowFields = std::vector<RowField>;

// "INSERT INTO "QZ.dbf" (ND, DA) VALUES (:ND, :DA)".
QString insertSql(const QString &table, const RowFields &fields);
// "UPDATE "QZ.dbf" SET ND = :ND, DA = :DA WHERE <where>".
QString updateSql(const QString &table, const RowFields &fields, const QString &where);
// The parts of those texts, for statements of another form: "ND, DA",
// ":ND, :DA" and "ND = :ND, DA = :DA".
QString columnList(const RowFields &fields);
QString parameterList(const RowFields &fields);
QString assignmentList(const RowFields &fields);

// What a field binds for a value of the row: its constant, or the value with
// its null value and conversion.
QVariant boundValue(const RowField &field, QVariant value);

// Binds each field from the field of the same name of the table's row, a
// constant as its value. Throws SqlError for a field the query's text does
// not name and data::MemTableError for one the table does not have.
void bind(Query &query, const data::MemTable &table, int row, const RowFields &fields);
// Binds one value of the field; a constant its own.
void bind(Query &query, const RowField &field, const QVariant &value);
// Binds each field to the value `valueOf` gives for its index in `fields`,
// for values that are not a table's row by the fields' names (computed, or
// named otherwise); a constant its own.
void bind(Query &query, const RowFields &fields, const std::function<QVariant(size_t index)> &valueOf);

// Binds the fields from rows of one table as bind() above does, row after
// row, the table's field and the query's parameter of each found once: for a
// writer of many rows. The query's text stays as it was when this was made.
//
//     const sql::RowBinder binder(query, table, fields);
//     for (int row = 0; row < table.rowCount(); ++row) {
//         binder.bind(row);
//         query.execute();
//     }
class RowBinder {
public:
    // Throws SqlError for a field the query's text does not name; bind()
    // throws data::MemTableError for one the table does not have.
    RowBinder(Query &query, const data::MemTable &table, RowFields fields);
    void bind(int row) const;
    // What bind() binds for field `field` (in the fields' order) of `row`.
    QVariant value(int row, size_t field) const;

private:
    Query &m_query;
    const data::MemTable &m_table;
    RowFields m_fields;
    std::vector<int> m_columns;    // the table's field of each; -1 when it has none
    std::vector<int> m_parameters; // the position of each among the query's parameters
};

// The number of the record (its rowid, from 1) the connection's last insert
// added, in whichever table, as "SELECT last_insert_rowid()" gives it without
// a statement: for a writer of many rows. 0 before any insert.
qint64 lastInsertRowid(const Connection &connection);

// Appends row `row` of the table to the table `file` of `connection` as
// `fields` give it (insertSql, bind) and gives the number of the record it
// became (its rowid, from 1). Throws SqlError, with nothing written, as the
// insert does.
qint64 insertRow(Connection &connection, const QString &file, const RowFields &fields, const data::MemTable &table,
                 int row);

// The condition that finds the rows a statement works on, with its
// parameters, and the binding of those parameters (called for each
// statement the condition is written into):
//
//     const sql::Condition key{
//         .text = QStringLiteral("rowid = :RecNo and Kpk =:paKpk"),
//         .bind = [&](sql::Query &query) { ...binds RecNo and paKpk... },
//     };
struct Condition {
    QString text{};
    std::function<void(Query &)> bind{};
};

// Rewrites the rows of the table `file` of `connection` that `where` finds
// with row `row` of the table as `fields` give it (updateSql, bind; the
// statement named `name` in its failures) and gives the number of rows it
// changed: 0 when the condition finds none. Throws SqlError, with nothing
// written, as the update does.
int updateRows(Connection &connection, const QString &file, const RowFields &fields, const data::MemTable &table,
               int row, const Condition &where, const QString &name = QString());

} // namespace sql
