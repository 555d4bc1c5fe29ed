#pragma once

#include <QString>

class QWidget;

namespace common {
class Tdm;
}

namespace distributions {

// The order register's "Записати": the marked rows of dm.dxMemR_OR, in list
// order, into the exchange file named after the first marked row's date
// (orderExchangeFile), made in the job folder in code page 866, then
// copied as documentwindows::exportMarkedRows does into the chosen folder, or into its
// subfolder named after the payer `account` unless the folder bears exactly
// that name (letter case counts). True when the file was copied.
bool exportOrder(common::Tdm &dm, const QString &account, QWidget *parent = nullptr);

} // namespace distributions
