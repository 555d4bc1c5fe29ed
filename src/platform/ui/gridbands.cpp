/*
 * Turns columns and the bands they name into the cells of a banded header. layoutHeader has
 * checkBands reject a bad set of bands, follows each column's parents into a chain of band
 * indices, top first, then merges equal neighbours level by level and adds the captions. Errors
 * throw before a cell is built.
 */
#include "platform/ui/gridbands.h"

#include "platform/core/error.h"
#include "platform/ui/gridcolumn.h"

#include <algorithm>

namespace ui {

namespace {

int bandIndex(const std::vector<GridBand> &bands, const QString &name)
{
    for (size_t i = 0; i < bands.size(); ++i) {
        if (bands[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// The bands above a column, from the top row down.
std::vector<int> chainOf(const std::vector<GridBand> &bands, const GridColumn &column)
{
    std::vector<int> chain;
    QString name = column.band;
    while (!name.isEmpty()) {
        const int band = bandIndex(bands, name);
        if (band < 0) {
            throw qz::Error(QStringLiteral("Колонка «%1» таблиці: немає смуги заголовка «%2»").arg(column.key(), name));
        }
        // A band met twice means the parents form a loop, and without this test the walk would not
        // end.
        if (std::find(chain.begin(), chain.end(), band) != chain.end())
            throw qz::Error(QStringLiteral("Смуга заголовка «%1» лежить сама під собою").arg(name));
        chain.push_back(band);
        name = bands[size_t(band)].parent;
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

void checkBands(const std::vector<GridBand> &bands)
{
    for (size_t i = 0; i < bands.size(); ++i) {
        // The lookup gives the first holder of a name in any letter case: with "pay" at 0 and
        // "Pay" at 1, index 1 finds 0 and throws.
        if (bandIndex(bands, bands[i].name) != int(i))
            throw qz::Error(QStringLiteral("Смуга заголовка «%1» повторюється").arg(bands[i].name));
        // Walking up from each band finds unknown parents and cycles even
        // for bands no visible column sits under.
        chainOf(bands, GridColumn{.name = bands[i].name, .band = bands[i].name});
    }
}

} // namespace

HeaderLayout layoutHeader(const std::vector<GridColumn> &columns, const std::vector<GridBand> &bands)
{
    checkBands(bands);
    struct Visible {
        int column;
        std::vector<int> chain;
    };
    std::vector<Visible> visible;
    size_t depth = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        // Runs before the visibility test, so a hidden column naming an unknown band throws too,
        // yet does not deepen the header.
        std::vector<int> chain = chainOf(bands, columns[c]);
        if (!columns[c].visible)
            continue;
        depth = std::max(depth, chain.size());
        visible.push_back(Visible{int(c), std::move(chain)});
    }

    HeaderLayout layout;
    layout.rows = int(depth) + 1;
    for (size_t level = 0; level < depth; ++level) {
        // -1 stands for a column whose chain ends above this level; a run of these gets no band
        // cell.
        auto bandAt = [level](const Visible &v) { return level < v.chain.size() ? v.chain[level] : -1; };
        for (size_t i = 0; i < visible.size();) {
            const int band = bandAt(visible[i]);
            size_t end = i + 1;
            while (end < visible.size() && bandAt(visible[end]) == band)
                ++end;
            if (band >= 0) {
                layout.cells.push_back(
                    HeaderCell{int(level), 1, visible[i].column, visible[end - 1].column, bands[size_t(band)].caption});
            }
            i = end;
        }
    }
    for (const Visible &v : visible) {
        // The caption fills the rows its bands leave: of 3 rows, one band gives row 1 and span 2,
        // no band row 0 and span 3.
        const int row = int(v.chain.size());
        layout.cells.push_back(
            HeaderCell{row, layout.rows - row, v.column, v.column, columns[size_t(v.column)].caption});
    }
    return layout;
}

} // namespace ui
