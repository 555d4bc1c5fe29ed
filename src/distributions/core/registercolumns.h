#pragma once

#include "platform/ui/gridcolumn.h"

#include <QIcon>
#include <QList>

#include <vector>

class QString;

namespace distributions {

// The status picture "*" (cxKvkd) of a register's rows over their Kvkd, from
// the form buttons' images.
ui::GridColumn rowStatusColumn(const QList<QIcon> &formButtonImages);

// The list of saved distributions (DBGrid1): "№", "Дата", "Сума".
std::vector<ui::GridColumn> distributionListColumns();

// The rows of the distribution (cxGrid1) over dm.dxMemR_DR: the status
// picture "*" (cxKvkd) from the form buttons' images, the running number and
// the row's fields, with the sums of S1 and S2 in the footer. "КФК" shows
// unless `budgetVidB` is "ДБ", "КПК" unless it is "ТКВМБ".
std::vector<ui::GridColumn> distributionRowColumns(const QList<QIcon> &formButtonImages, const QString &budgetVidB);

} // namespace distributions
