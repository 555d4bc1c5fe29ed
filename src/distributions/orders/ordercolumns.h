#pragma once

#include "platform/ui/gridcolumn.h"

#include <QIcon>
#include <QList>

#include <vector>

namespace distributions {

// The columns of the order rows (cxGrid1 over dm.dxMemR_OR): the status
// picture of Kvkd, the running number, the recipient, the bank, the codes and
// the amount S0 with its sum in the footer. The picture, the number and the
// programme code Kpk are read-only.
std::vector<ui::GridColumn> orderRowColumns(const QList<QIcon> &formButtonImages);

} // namespace distributions
