#pragma once

#include "platform/ui/gridcolumn.h"

#include <QIcon>
#include <QList>

#include <initializer_list>
#include <vector>

namespace payment_documents::grids {

// The columns the grids of exchange documents (the export, the viewer of
// exchange files) share.

// The status column: the subsystem's pictures, and the add picture for a new
// row and the place after it for a changed one.
ui::GridColumn statusColumn(const QList<QIcon> &images);

// The codes under the band "budget"; KFK keeps its name.
std::vector<ui::GridColumn> budgetColumns(std::vector<ui::GridColumn> columns,
                                          std::initializer_list<const char *> fields);

// The bands "doc", captioned by the document, and "budget", "За рахунок
// бюджетних призначень".
std::vector<ui::GridBand> documentBands(const QString &document);

} // namespace payment_documents::grids
