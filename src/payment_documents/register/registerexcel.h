#pragma once

class QWidget;

namespace common {
class Tdm;
}

namespace payment_documents {

// The register's workbook: the three working tables (dm.dxMemR_ZU, dxMemR_ZF
// and dxMemR_ZP) as the window holds them, in their current order and with
// rows of every status, into sheets 1, 2 and 3 of the template "Urzb.xlt",
// with today's date in words. What goes wrong is shown in the log captioned
// "Звіт на двох листах" before the workbook is handed to the user.
void Excel_Export_3(common::Tdm &dm, QWidget *window);

} // namespace payment_documents
