#pragma once

#include <QString>

#include <functional>

namespace data {
class MemTable;
}

namespace documentwindows {

// The removal of a register's current row, the single-row side of
// documents::removeRows:
//
//     const documentwindows::CurrentRowRemoval removal{
//         .question = u"Ви бажаєте вилучити запис\r з бази розпоряджень ?"_s,
//         .removable = [](const data::MemTable &t, int row) { return documents::statusAt(t, row, u"Kvkd") == 0; },
//         .removeStored = [&dm](const data::MemTable &, int row) { deleteOrderRow(dm, row); },
//         .statusField = u"Kvkd"_s,
//         .removedStatus = documents::op::Deleted,
//     };
//     removeCurrentRow(dm.dxMemR_OR, removal);
//
// Nothing is asked when the table has no current row or `removable` refuses
// it; No removes nothing. `removeStored` deletes the stored row (through a
// documents::RowDeleter, which puts the file back when it fails) and throws on
// failure; the row then shows `removedStatus` in its status field.
struct CurrentRowRemoval {
    QString question{};
    std::function<bool(const data::MemTable &table, int row)> removable{};
    std::function<void(const data::MemTable &table, int row)> removeStored{};
    QString statusField{};
    int removedStatus = 0;
};

// True when the row was removed. A failure of `removeStored` is shown in the
// error box (ui::reportUnhandledError) and leaves the row as it was.
bool removeCurrentRow(data::MemTable &table, const CurrentRowRemoval &removal);

} // namespace documentwindows
