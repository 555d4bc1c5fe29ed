#pragma once

#include "platform/ui/gridcolumn.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QTableView;

namespace data {
class MemTable;
}

namespace ui {

// A grid over a MemTable: columns declared by the window (gridcolumn.h), a
// banded header, a footer of summaries, image and running-number columns,
// and editors.
//
//     auto *grid = new ui::DataGrid(this);
//     grid->setObjectName(u"cxGrid1"_s);
//     grid->setColumns({{.kind = ui::GridColumn::Kind::RunningNumber, .caption = u"№"_s, .width = 30},
//                       {.field = u"NDOC"_s, .caption = u"Номер"_s, .band = u"doc"_s},
//                       {.field = u"DATEDOC"_s, .caption = u"Дата"_s, .band = u"doc"_s}},
//                      {{u"doc"_s, u"Документ"_s}});
//     grid->setTable(&dm->dxMemDoc);
//     connect(grid, &ui::DataGrid::chosen, this, &QDialog::accept);
//
// The grid and the table share the current row: a click moves the table's
// current row, a move in code selects the row in the grid and scrolls to it.
// A cell is written through the table's edit(), setFieldValue() and post();
// a value the table refuses is shown by ui::messages().error() and the cell
// keeps its value; Esc in an editor leaves the cell as it was. The footer
// follows every change of the table's rows.
//
// Columns grow to show their caption and the texts of their first rows
// whole, no wider than half the screen: when the columns are set, when the
// table's rows are replaced and when the grid is first shown; so too for a
// row added or changed later. While its
// window opens, the window grows, as far as the screen allows, to show
// every column.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    // What Enter does in the grid while no cell is edited.
    enum class EnterKey {
        Choose,      // emits chosen() for the current row; an editor's Enter only closes it
        NextCell,    // the next column's cell becomes current, after the last the next row's
                     // first; an open editor is written first
        NextControl, // the focus goes to the next control of the window
    };

    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // The table shown; not owned, and nullptr shows nothing. Columns whose
    // field the table lacks stay empty.
    void setTable(data::MemTable *table);
    data::MemTable *table() const;

    // Columns in their order and the bands over them. Throws qz::Error for
    // a repeated column name, a band that is not given, a band inside
    // itself or a bad number format; the grid keeps what it had then.
    void setColumns(std::vector<GridColumn> columns, std::vector<GridBand> bands = {});
    const std::vector<GridColumn> &columns() const;
    int columnIndex(QStringView name) const; // by GridColumn::key(); -1 when none
    // Both throw qz::Error for a name no column has.
    void setColumnVisible(QStringView name, bool visible);
    void moveColumn(QStringView name, int position); // position among all columns, from 0

    // The footer of the column over the rows the filter lets through, as
    // summaryValue() and summaryText() of gridsummary.h give it; a sum too
    // large for Money shows as "#####". Throw qz::Error for an unknown name.
    QVariant summaryValue(QStringView column) const;
    QString footerText(QStringView column) const;

    // The first `count` columns stay in place when the grid scrolls sideways;
    // 0 lets every column scroll. Their header shows no band captions.
    void setFixedColumns(int count);
    int fixedColumns() const;

    // Choose unless set. Enter is swallowed in every case.
    void setEnterKey(EnterKey key);
    EnterKey enterKey() const;
    // Whether a double click also emits chosen(); true unless set.
    void setDoubleClickChooses(bool chooses);
    bool doubleClickChooses() const;

    // A click on the caption of a field's column sorts the table by that
    // field (MemTable::sortBy), ascending, or the other way round when the
    // table is sorted by that field already; the caption shows the order.
    // Off unless set.
    void setHeaderSorting(bool on);
    bool headerSorting() const;

    // A grid for choosing a row: whole rows are current and selected, no cell
    // is marked or edited. Off unless set: the current cell alone is
    // selected, its row tinted, and only it is edited (F2, typing, or a click
    // on it). Either way the selection stays shown when the grid has no focus.
    void setPickMode(bool on);
    bool isPickMode() const;

    // Rows for which it returns true are not edited in any cell; unset,
    // every row is. An open editor is closed without writing.
    void setRowReadOnly(std::function<bool(const data::MemTable &table, int row)> readOnly);

    QTableView *view() const;

signals:
    // Enter (EnterKey::Choose) on the current row, or a double click when
    // doubleClickChooses().
    void chosen(int row);
    // A double click on a row, whatever else it does.
    void doubleClicked(int row);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace ui
