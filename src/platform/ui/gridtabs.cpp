#include "platform/ui/gridtabs.h"

#include "platform/ui/datagrid.h"

#include <QTabWidget>

namespace ui {

std::vector<DataGrid *> addGridTabs(QTabWidget *tabs, std::span<const GridTab> rows)
{
    std::vector<DataGrid *> grids;
    for (const GridTab &row : rows) {
        auto *grid = new DataGrid(tabs);
        grid->setObjectName(QString::fromLatin1(row.name));
        grid->setColumns(row.columns, row.bands);
        grid->setTable(row.table);
        tabs->addTab(grid, row.caption);
        grids.push_back(grid);
    }
    return grids;
}

} // namespace ui
