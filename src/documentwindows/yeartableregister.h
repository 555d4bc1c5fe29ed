#pragma once

#include <QString>
#include <QtGlobal>

namespace common {
class Tdm;
struct YearRowKey;
} // namespace common
namespace data {
class MemTable;
}

namespace documentwindows {

// The rows a year-table row editor (YearRowEditor) fills: the year table
// it edits and the working table whose current row the editor fills.
class YearTableRows {
public:
    virtual ~YearTableRows() = default;

    virtual common::Tdm &dm() const = 0;
    // The year table the rows are checked against and written to.
    virtual QString yearTableName() const = 0;
    virtual data::MemTable &workingTable() const = 0;
};

// The register an editor saves through (YearRowEditor::saveThrough): its
// rows and the write of the working row after the editor posted it. The
// estimate register implements it, as the period plans do; the change lines
// save through their register's own door with the certificate in the key.
class YearTableRegister : public YearTableRows {
public:
    // Writes the working table's current row by the editor's mode: 1 a new
    // row, 0 the row that had `oldKey` before the edit and is stored as
    // `recordNumber`; any other mode nothing. Failures are thrown to the
    // editor. It runs under the year table's lock and shows no box.
    virtual void acSaveDExecute(int editMode, const common::YearRowKey &oldKey, qint64 recordNumber) = 0;
    // What the editor tells the user once a row of the mode is written;
    // empty: nothing.
    virtual QString storedText(int editMode) const = 0;
};

} // namespace documentwindows
