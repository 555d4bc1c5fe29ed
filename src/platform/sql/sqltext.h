#pragma once

#include <QtContainerFwd>

class QString;

namespace sql {

// What the program's SQL texts name, read past string literals and comments.

// Identifiers in double quotes ("Rsk.dbf"), unquoted, in order of appearance.
QStringList quotedIdentifiers(const QString &sql);

// Parameter names (":paKpk" gives "paKpk"), each once (without regard to
// case), in order of first appearance.
QStringList parameterNames(const QString &sql);

// The first word of the statement, upper-cased: "SELECT", "DELETE"; what
// leads it (blanks, comments, ";", "(") is skipped. Empty when there is none.
QString firstWord(const QString &sql);

// A table's file name as an identifier for SQL text: "Zvdb_26.dbf".
QString quoteTableName(const QString &fileName);

} // namespace sql
