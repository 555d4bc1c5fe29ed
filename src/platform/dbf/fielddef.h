#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace dbf {

// One field as a table is created with it: name (up to 10 characters), type
// letter C, N, F, D or L, width and decimals.
struct FieldDef {
    QString name;
    char type = 'C';
    int width = 0;
    int decimals = 0;

    friend bool operator==(const FieldDef &, const FieldDef &) = default;
};

// N and F, the types of a number written in text.
bool isNumericType(char type);

// "N(15,2)": the type, width and decimals, as a refusal names a field's kind.
QString typeText(const FieldDef &field);

// A layout: the fields in their order and, optionally, the table's code page.
// As text it is one field a line, "NAME;T;W;D;" ended by CR LF, with an
// optional first line "CodePg;N;101;0;" (or 201, 866, 1251) giving the code
// page instead of a field.
struct FieldList {
    std::vector<FieldDef> fields;
    std::optional<int> codePage; // the number as written on the CodePg line
};

// Throws DbfError for an empty list, a malformed line and every field
// validateFieldDefs() refuses.
FieldList parseFieldList(const QString &text);

// The text of a list, CR LF after every line, the CodePg line first when given.
QString fieldListText(const FieldList &list);

// The field of `list` named `name` (without regard to case); DbfError when
// the list has none.
FieldDef fieldNamed(const FieldList &list, const QString &name);

// Refuses (DbfError naming the field) a name that is empty, longer than 10
// characters, not ASCII or repeated (without regard to case); a type other than
// C, N, F, D, L; a width of 0 or over 254 (C) or 20 (N, F); D not 8 wide, L not 1;
// decimals on C, D, L or over width - 2 on N, F.
void validateFieldDefs(const std::vector<FieldDef> &fields);

} // namespace dbf
