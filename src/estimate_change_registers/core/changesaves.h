#pragma once

#include <QString>

namespace common {
class Tdm;
class YearRowKey;
} // namespace common
namespace data {
class MemTable;
}

namespace estimate_change_registers {

struct NoticeLine;

// The writes of the change registers into the year tables of the program
// folder, from the current row of a loaded table, on dm.ADOConnection2. They
// write the row an editor's save (documents::saveWorkingRow) has posted,
// show nothing and throw whatever fails or is refused, with the file as it
// was; the save takes the working row back. A value too long or too wide for
// its field is refused by the layer, naming the file.

// Appends the current row of dm.dxMemZminv_gg (every field of the change
// row) to `table`; the working row then holds its
// record number. A key another stored row holds is refused: "У файлі ... уже
// є запис ..." (an insert runs under the table's lock, so the test holds).
void insertChangeRow(common::Tdm &dm, const QString &table);

// Rewrites the one stored row of `oldKey` with the current row of
// dm.dxMemZminv_gg (BUDGET and KVK stay). Refused with "У файлі ... кілька
// записів ..." when several rows hold `oldKey`, and with "У файлі ... уже є
// запис ..." when another row holds the new key; no row of `oldKey` (changed
// meanwhile by another copy) is "У файлі ... немає запису ...".
void updateChangeRow(common::Tdm &dm, const QString &table, const common::YearRowKey &oldKey, const QString &queryName);

// Appends the current row of a notice sheet (`rows`) to `table` as the
// line's fields give it. An amount with more decimals than the table's field
// keeps (an older table of two) is refused: "Сума ... поля ... не вміщається у
// файл ...".
void insertNotice(common::Tdm &dm, data::MemTable &rows, const QString &table, const NoticeLine &line);

} // namespace estimate_change_registers
