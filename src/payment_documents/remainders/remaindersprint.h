#pragma once

#include "platform/report/pages.h"

class QDate;

namespace common {
class Tdm;
}

namespace payment_documents {

// The printed remainders (A4 portrait) of the temporary tables the last
// computation wrote, on `finDa` (the register's FinDA): PrintR_ZalZ the legal
// sheet ("UrzbTmp1.Dbf"), PrintR_ZalZF the financial one ("FinQzTmp.Dbf").
// Each reads the table anew through its own query and shows the preview.
// The layOut functions give the pages without the preview; they throw
// qz::Error for a table without rows and sql::SqlError for one that cannot
// be read.
report::LaidOutDocument layOutR_ZalZ(common::Tdm &dm, const QDate &finDa);
report::LaidOutDocument layOutR_ZalZF(common::Tdm &dm, const QDate &finDa);
void PrintR_ZalZ(common::Tdm &dm, const QDate &finDa);
void PrintR_ZalZF(common::Tdm &dm, const QDate &finDa);

} // namespace payment_documents
