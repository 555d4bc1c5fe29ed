#pragma once

#include "platform/ui/gridcolumn.h"

#include <QString>

#include <span>
#include <vector>

class QTabWidget;

namespace data {
class MemTable;
}

namespace ui {

class DataGrid;

// A tab of grids, one row of the table a window declares its sheets by:
//
//     const ui::GridTab sheets[] = {
//         {"tvZU", QStringLiteral("Юридичні зобов'язання"), &dm.dxMemR_ZU, legalColumns()},
//         {"tvZP", QStringLiteral("Платіжні інструкції"), &dm.dxMemR_ZP, paymentColumns(), paymentBands()},
//     };
//     const std::vector<ui::DataGrid *> grids = ui::addGridTabs(pages, sheets);
struct GridTab {
    const char *name = ""; // the grid's objectName
    QString caption{};     // the tab's
    data::MemTable *table = nullptr;
    std::vector<GridColumn> columns{};
    std::vector<GridBand> bands{};
};

// Adds a tab to `tabs` for each row, in their order, holding a grid of the
// row's columns and bands over its table; Ctrl+Tab and Ctrl+Shift+Tab then
// turn to the next and the previous sheet from anywhere in the window. Throws
// qz::Error as DataGrid::setColumns does. Returns the grids in the order of
// the rows.
std::vector<DataGrid *> addGridTabs(QTabWidget *tabs, std::span<const GridTab> rows);

} // namespace ui
