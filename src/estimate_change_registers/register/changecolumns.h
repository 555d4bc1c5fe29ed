#pragma once

#include "platform/ui/gridcolumn.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <vector>

namespace estimate_change_registers {

struct ChangeProfile;

// The columns of the ministry's notice sheets: annual (dm.dxMemDvdrv_gg) and
// monthly (dm.dxMemDvdmv_gg), amounts in thousands with three decimals.
std::vector<ui::GridColumn> annualNoticeColumns(const QList<QIcon> &images);
std::vector<ui::GridColumn> monthlyNoticeColumns(const QList<QIcon> &images);

// The columns of the change sheet (dm.dxMemZminv_gg) of the register, in its
// order. The ministry's amounts and the footer of its first four sums follow
// `sumK` as a year table's do (ui::yearTableAmount); the main spending unit's
// amounts and six footer sums show kopecks when `sumK` is "коп.". Codes show
// their digits only.
std::vector<ui::GridColumn> changeColumns(const ChangeProfile &profile, const QList<QIcon> &images,
                                          const QString &sumK);

} // namespace estimate_change_registers
