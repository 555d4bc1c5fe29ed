#pragma once

class QWidget;

namespace common {
class Tdm;
}

namespace estimate_change_registers {

// The change registers' workbook: the loaded change rows (dm.dxMemZminv_gg)
// as the grid holds them, in their current order and filter and with the
// removed rows, into sheet 1 of the template "Zmin.xlt", with today's date in
// words; what goes wrong is shown in the log captioned "Звіт на одному
// листі", or in the error box when the report cannot be prepared.
void Excel_Export_1(common::Tdm &dm, QWidget *window);

} // namespace estimate_change_registers
