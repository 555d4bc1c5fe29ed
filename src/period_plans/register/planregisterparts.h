#pragma once

// What the registers of the period plans share of their windows: the head
// with the KEKVB box, the grid's columns, the grid and the hint bar.

#include "platform/ui/gridcolumn.h"
#include "platform/ui/toolspec.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <vector>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}
namespace ui {
class DataGrid;
class EllipsisEdit;
} // namespace ui

namespace period_plans {

// The head of a register on `row`: the bold label Label1 "Код економ.
// класиф. видатків", the KEKVB box cxKekvb (four blanks at first; its
// ellipsis picks among the KEKVB choices, its check on leaving is
// kekvbRefusal) and Panel4 with the name of the code in it (kekvbName).
class KekvbHeader {
public:
    KekvbHeader(QWidget *window, common::Tdm &dm, QHBoxLayout *row);

    QString text() const;
    // Whether the box holds a code among the choices, as a new row needs;
    // otherwise kKekvbNeeded is shown and the focus put into the box.
    bool codeForNewRow();

    QLabel *Label1;
    ui::EllipsisEdit *cxKekvb;
    QLabel *Panel4;

private:
    void cxKekvbPropertiesButtonClick();
    void cxKekvbPropertiesChange();
    QString cxKekvbExit();

    common::Tdm &m_dm;
};

// An item of a tool's menu without a hint of its own.
ui::ToolMenuItem menuItem(const char *action, const char *caption, QKeySequence key, std::function<void()> run);

// The columns of a register's grid over a year table, `certificate` after
// "Рів.розп.": the amounts captioned by their fields and written as the year
// tables write them (ui::yearTableAmount of SumK `sumK`), the yearly ones
// summed in the footer the same way, RecNo hidden.
std::vector<ui::GridColumn> planColumns(const QList<QIcon> &images, const QString &sumK,
                                        const std::vector<ui::GridColumn> &certificate = {});

// The read-only grid cxGrid1 over `table` on `layout`, and below it the
// status bar StatusBar1 whose label StatusHint the window shows its hints in
// (its event() passes them on); returns the grid and the label.
struct PlanGrid {
    ui::DataGrid *cxGrid1;
    QLabel *hintLabel;
};
PlanGrid addPlanGrid(QWidget *window, QVBoxLayout *layout, std::vector<ui::GridColumn> columns, data::MemTable &table);

} // namespace period_plans
