#pragma once

#include "platform/dbf/fielddef.h"

#include <vector>

namespace common {

// The layouts of the program's own tables as field lists (one field a line,
// "NAME;T;W;D;" ended by CR LF; dbf::parseFieldList reads them). Each list
// begins with the line "CodePg;N;101;0;" or "CodePg;N;201;0;" naming the code
// page of the table. The structure upgrade brings existing tables to these
// layouts, and new tables are created from them. Every layout is written as
// a table of fields; its text is derived from it.

// The field-list text of a layout: the CodePg line, then the fields.
QString LayoutText(int codePage, std::vector<dbf::FieldDef> fields);

// fpo.dbf of the program folder: the network of spending units (code page 1251).
QString FpoFieldList();
// URZB.DBF: legal obligations.
QString UrzbFieldList();
// FINZB.DBF: financial obligations.
QString FinzbFieldList();
// QZ.DBF: payment instructions.
QString QzFieldList();
// ORDER.DBF: orders of the local budget.
QString OrderFieldList();
// BNP.DBF of NDI: payment purposes.
QString BnpFieldList();
// The estimate row of the year tables Zvdb_, Zkdb_, Zpdb_ + yy + ".dbf".
QString EstimateRowFieldList();
// The change row of the year tables Zminv_, Zmink_, Zminp_, Zmglv_, Zmglk_,
// Zmglp_ + yy + ".dbf".
QString ChangeRowFieldList();

} // namespace common
