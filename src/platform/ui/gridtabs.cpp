#include "platform/ui/gridtabs.h"

#include "platform/ui/datagrid.h"

#include <QShortcut>
#include <QTabWidget>

namespace ui {

namespace {

const char *const kSheetKeysName = "qzSheetKeys";

// The next enabled tab `step` (1 or -1) away, round the end.
void turnSheet(QTabWidget *tabs, int step)
{
    const int count = tabs->count();
    int page = tabs->currentIndex();
    for (int pass = 1; pass < count; ++pass) {
        page = (page + step + count) % count;
        if (tabs->isTabEnabled(page)) {
            tabs->setCurrentIndex(page);
            return;
        }
    }
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the sheets from anywhere in the window,
// as the tabs themselves do only while they hold the focus.
void installSheetKeys(QTabWidget *tabs)
{
    if (tabs->findChild<QShortcut *>(QLatin1String(kSheetKeysName), Qt::FindDirectChildrenOnly))
        return;
    auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), tabs);
    next->setObjectName(QLatin1String(kSheetKeysName));
    QObject::connect(next, &QShortcut::activated, tabs, [tabs] { turnSheet(tabs, 1); });
    auto *previous = new QShortcut(tabs);
    previous->setKeys(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
    QObject::connect(previous, &QShortcut::activated, tabs, [tabs] { turnSheet(tabs, -1); });
}

} // namespace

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
    installSheetKeys(tabs);
    return grids;
}

} // namespace ui
