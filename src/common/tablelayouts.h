#pragma once

#include "platform/dbf/fielddef.h"

#include <vector>

namespace common {

// The layouts of the program's own tables: the fields in their order and the
// code page of the table (101: code page 866, 201: code page 1251). The
// structure upgrade brings existing tables to these layouts, and new tables
// are created from their fields.

// fpo.dbf of the program folder: the network of spending units (code page 1251).
dbf::FieldList FpoFieldList();
// URZB.DBF: legal obligations.
dbf::FieldList UrzbFieldList();
// FINZB.DBF: financial obligations.
dbf::FieldList FinzbFieldList();
// QZ.DBF: payment instructions.
dbf::FieldList QzFieldList();
// ORDER.DBF: orders of the local budget.
dbf::FieldList OrderFieldList();
// Zvdd.Dbf, the empty template of a distribution, and the working table
// Vdd.dbf and the archive VddArh.dbf copied from it.
dbf::FieldList DistributionRowFieldList();
// BNP.DBF of NDI: payment purposes.
dbf::FieldList BnpFieldList();
// The estimate row of the year tables Zvdb_, Zkdb_, Zpdb_ + yy + ".dbf".
dbf::FieldList EstimateRowFieldList();
// The change row of the year tables Zminv_, Zmink_, Zminp_, Zmglv_, Zmglk_,
// Zmglp_ + yy + ".dbf".
dbf::FieldList ChangeRowFieldList();
// The period plans' row of the plan-of-use year table Pvdb_ + yy + ".dbf"
// (and of Pkdb_, read only), and of the plan-change table Zmpv_ + yy + ".dbf"
// with the certificate's NOM and DAT after SRK; both made with the byte 0x57
// (code page 1251).
dbf::FieldList PlanOfUseFieldList();
dbf::FieldList PlanChangeFieldList();

} // namespace common
