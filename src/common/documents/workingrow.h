#pragma once

#include "platform/core/enteredtext.h"

#include <QString>

#include <functional>
#include <vector>

namespace data {
class MemTable;
}
namespace sql {
class Connection;
}

namespace documents {

// The save of an editor's working row: a new row is appended with status New,
// else the current row is edited with status Changed (in `statusField`, when
// the rows keep one);
// `fill` sets its fields, the row is posted and `write` stores it. A failure
// in any step is shown in an error box and undone in the working table: the
// appended row is removed, an edited row gets its values back. True when the
// row was written.
bool WriteWorkingRow(data::MemTable &table, const QString &statusField, bool isNew, const std::function<void()> &fill,
                     const std::function<void()> &write);

// A text typed into a document's editor: the caption of its field as the
// window shows it, the field of the working row that stores it, and whether
// the field is a memo that keeps line breaks.
struct TypedText {
    QString caption;
    QString field;
    QString text;
    qz::LineBreaks lineBreaks = qz::LineBreaks::Refused;
};

// An editor's save from its checks to the stored row:
//
//     const bool saved = documents::saveWorkingRow({
//         .table = dm.dxMemR_ZP, .statusField = u"OP"_s, .isNew = fields.isNew,
//         .check = [&] { return PayOrderErrors(reg, fields, remainder); },
//         .fill = [&] { FillPayOrderRow(reg, fields); },
//         .write = [&] { reg.acSavePExecute(); },
//         .texts = {{u"Отримувач"_s, u"POLUT"_s, fields.bName}},
//         .connection = &dm.ADOConnection2, .file = u"QZ.dbf"_s});
//
// First the typed texts: each must be stored unchanged in the document's
// table `file` of `connection` (in its code page) and in the exchange files
// (code page 1251), else the first that cannot (qz::checkEnteredText) is
// refused in an error box and nothing is written; in an edited row, a text
// its field already holds is not checked again. `check` gives the refusal,
// empty when the row may be written; a refusal is shown in an error box and
// nothing is written. A check that throws (a table it reads cannot be read)
// writes nothing either: its own text is shown in an error box, or
// `unreadable` in a message box when that is set. Then the row goes through
// WriteWorkingRow; a new row takes the next running number in `numberField`
// (one more than the largest the table holds), when the rows keep one, so
// that its grid shows it at once.
//
// A check that reads `file` itself (another row of the same key) sets
// `checkReadsFile`: the check and the write then run in one change of the
// table (sql::TableChange), its lock held from the check to the end of the
// write, so that what the check found still holds when the row is stored. A
// refusal or a failure is shown once the lock is let go; `write` shows no box
// of its own then, since another program waits for the lock meanwhile.
struct WorkingRowSave {
    data::MemTable &table;
    QString statusField{};
    QString numberField{};
    bool isNew = true;
    std::function<QString()> check{};
    std::function<void()> fill{};
    std::function<void()> write{};
    QString unreadable{};
    std::vector<TypedText> texts{};
    sql::Connection *connection = nullptr;
    QString file{};
    bool checkReadsFile = false;
};

bool saveWorkingRow(const WorkingRowSave &save);

} // namespace documents
