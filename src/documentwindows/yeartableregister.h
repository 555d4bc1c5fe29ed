#pragma once

#include "common/documents/workingrow.h"
#include "common/yearrowkey.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace common {
class Tdm;
} // namespace common
namespace data {
class MemTable;
}
namespace sql {
class Query;
}

namespace documentwindows {

// The register a year-table row editor (YearRowEditor) fills and saves
// through: the year table it edits, the working table whose current row the
// editor fills, the key of the table's rows, and the write of the working
// row after the editor posted it. The estimate register, the change
// registers and the period plans' registers implement it.
class YearTableRegister {
public:
    virtual ~YearTableRegister() = default;

    virtual common::Tdm &dm() const = 0;
    // The year table the rows are checked against and written to.
    virtual QString yearTableName() const = 0;
    virtual data::MemTable &workingTable() const = 0;
    // The fields of the key of the year table's rows.
    virtual common::KeyFields keyFields() const = 0;

    // Whether an editor opened in `editMode` adds a row; else it changes the
    // working table's current one.
    virtual bool addsRow(int editMode) const = 0;
    // Writes the working table's current row by the editor's mode: a new
    // row, or the row that had `oldKey` before the edit and is stored as
    // `recordNumber`; a mode that neither adds nor changes a row writes
    // nothing. Failures are thrown to the editor. It runs under the year
    // table's lock and shows no box.
    virtual void writeRow(int editMode, const common::YearRowKey &oldKey, qint64 recordNumber) = 0;
    // What the editor tells the user once a row of the mode is written;
    // empty: nothing.
    virtual QString storedText(int editMode) const = 0;
};

// The save of a year table's row through the editors' door
// (documents::saveWorkingRow): `save` gives the working table, the check (the
// duplicate test of the row's key among the others; none refuses nothing),
// the fill and the typed texts; the register the rest. The check and the
// write run in one change of the year table under its lock, so that two
// programs on one folder never store one key twice; then the register's
// stored text is told. A refusal or a failure is shown and leaves the working
// table as it was. True when the row was written.
bool saveYearTableRow(YearTableRegister &reg, documents::WorkingRowSave save, int editMode,
                      const common::YearRowKey &oldKey, qint64 recordNumber);

// The editors a year-table register opens on its current row, by its row
// code: the annual one (SK 10, 20, 21) and the monthly one (11, 12, 22 to
// 25), each with the query of the economic codes its box offers, loaded into
// dm.dxMemR_ZPK before it opens on SK 10 (the annual) or on 11 and 12 (the
// monthly). An editor left empty opens nothing.
struct YearRowEditors {
    std::function<void()> annual;
    sql::Query *annualCodes = nullptr;
    std::function<void()> monthly;
    sql::Query *monthlyCodes = nullptr;
};

// Whether the current row of `rows` is a removed one (common::isRemovedRow),
// which no editor opens on; then "Запис вилучено" is shown.
bool refuseRemovedRow(const data::MemTable &rows);

// acUpdateItem of a year-table register: with a current row in `rows` that
// is not removed (refuseRemovedRow), dm.EditMode 0 and the editor of its row
// code opened; once the annual editor closes, the row then current may open
// the monthly one.
void editCurrentYearRow(common::Tdm &dm, data::MemTable &rows, const YearRowEditors &editors);

} // namespace documentwindows
