#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace ui {
struct GridColumn;
}

namespace estimates {

// The columns of the schedule tab over dm.dxMemRvdb_gg, in order; S204 is
// hidden.
std::vector<ui::GridColumn> scheduleColumns();

// The columns of the estimate tab over dm.dxMemZvdb_gg: the "*" column of
// removed rows (from `images`, the form buttons' pictures) first; the footer
// sums follow the rule of `sumK`.
std::vector<ui::GridColumn> estimateColumns(const QList<QIcon> &images, const QString &sumK);

// The schedule columns hidden for the window's life when the network level
// cxRiv is "1".
const QStringList &detailScheduleColumns();

} // namespace estimates
