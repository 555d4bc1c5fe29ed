#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3_context;
struct sqlite3_value;

namespace sql {

// A list of texts given to a statement as one value, for the function
//
//     QZ_IN_LIST(x, list)
//
// 1 when x is a text of the same bytes as one of the texts of `list` (as
// BINARY compares them), 0 for any other text and for a value of another
// type, NULL when x is NULL; an error when `list` is not a list textList()
// makes (a JSON array of texts). "x IN (...)" compares by the affinity of x,
// or of a subquery's column, which the plan of a virtual table never learns;
// this has one meaning wherever it stands, so that the DBF module checks it
// on a table's records itself and SQLite does not test the rows again
// (dbfvtab.cpp).
//
//     query.setSql(u"SELECT * FROM \"Zmpv_26.dbf\" WHERE QZ_IN_LIST(Nom, :Noms)"_s);
//     query.setParameter(u"Noms"_s, sql::textList({u"7"_s, u"12"_s}), sql::Query::ParameterType::Text);
QString textList(const QStringList &texts);

// For the SQL layer's own code.

// The name QZ_IN_LIST is registered under (registerFunctions()).
inline constexpr char kInListName[] = "QZ_IN_LIST";

// The texts of a list textList() made; nothing for any other value, or for
// a text that is no Unicode (a lone surrogate), whose bytes no text has.
std::optional<QStringList> textsOfList(sqlite3_value *list);

// The message of a list that is not one.
QString notATextListMessage();

// QZ_IN_LIST as SQLite evaluates it: on a table of its own, and on a DBF
// table where the module's plan leaves it (a rowid look-up, a field that is
// not C).
void inListFunction(sqlite3_context *context, int argc, sqlite3_value **argv);

} // namespace sql
