#pragma once

class QWidget;

namespace common {
class Tdm;
}

namespace estimates {

// The register's workbook: the schedule (dm.dxMemRvdb_gg) into sheet 1 and
// the estimate (dm.dxMemZvdb_gg) into sheet 2 of the template "Zvdb.xlt",
// with today's date in words; what goes wrong is shown in the log captioned
// "Звіт на двох листах".
void Excel_Export_2(common::Tdm &dm, QWidget *window);

} // namespace estimates
