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
// removed rows (from `images`, the form buttons' pictures) first; the
// amounts of the rows and the footer sums follow the rule of `sumK`.
std::vector<ui::GridColumn> estimateColumns(const QList<QIcon> &images, const QString &sumK);

// The columns of the refined estimate over dm.dxMemZvdb_gg: those of the
// estimate without the "*" column, then the date of the last change DAGL;
// the six footer sums ",0;-,0", with `sumK` "коп." ",0.00;-,0.00".
std::vector<ui::GridColumn> refinedColumns(const QString &sumK);

// The schedule columns hidden for the window's life when the network level
// cxRiv is "1".
const QStringList &detailScheduleColumns();

} // namespace estimates
