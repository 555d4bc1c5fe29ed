#pragma once

#include <functional>

namespace data {
class MemTable;
}

namespace payment_documents {

// The save of an editor's working row: a new row is appended with OP 2, else
// the current row is edited with OP 1; `fill` sets its fields, the row is
// posted and `write` stores it. A failure in any step is shown in an error box
// and undone in the working table: the appended row is removed, an edited row
// gets its values back. True when the row was written.
bool WriteWorkingRow(data::MemTable &table, bool isNew, const std::function<void()> &fill,
                     const std::function<void()> &write);

} // namespace payment_documents
