#pragma once

#include "platform/dbf/fielddef.h"

#include <QList>
#include <QString>

#include <vector>

namespace common {
struct ProgramFolders;
}
namespace data {
class MemTable;
}

namespace app {

// The refresh of the reference tables the receiving authority distributes
// (banks, economic codes, programme codes, payment purposes), apart from its
// window:
//
//     LoadNdiFile(chosen, dxMemNDI);                 // look at the rows
//     ReplaceNdiTable(dm.folders, chosen);           // NDI's table replaced, the old one archived
//
// Only these four files are taken, each only with the fields the program
// reads from it, of their types (dbf::fieldFault) and of any width: the file
// becomes NDI's table whole, so a wider field keeps every value and a
// narrower one holds all it has (the program's own writes into it are
// refused by the DBF layer when too long). Anything else is refused
// with NdiLoadMessage() and, on a line below it, the reason (the file and
// the field it lacks or holds of another type, the record and the field of
// a value it cannot read (dbf::checkValuesReadable), or what the file layer
// found wrong, as "у заголовку 6 записів, а файл вміщає лише 4"), and leaves
// NDI as it was.

// One of the four tables: its file name as distributed and the fields the
// program reads from it.
struct NdiReference {
    QString fileName;
    std::vector<dbf::FieldDef> fields;
};

// BNK.dbf, KLSTT.dbf, Pklvid.dbf, Bnp.dbf.
const QList<NdiReference> &NdiReferences();

// The reference table a file name names, without regard to case; nullptr
// for any other name.
const NdiReference *NdiReferenceOf(const QString &fileName);

// "Неможливо загрузити файл" CR " помилкова структура або відсутні дрйвера":
// the refusal of a file that is none of the four, lacks a field the program
// reads or holds it of another type, or cannot be read.
QString NdiLoadMessage();

// Reads the file through the DBF layer (deleted records left out) into the
// table: its fields and rows, the first row current. Throws qz::Error with
// the refusal (NdiLoadMessage(), CR, the reason) when the file is refused;
// the table keeps what it had.
void LoadNdiFile(const QString &path, data::MemTable &table);

// Replaces NDI's table of the file's name (found in any letter case, its
// spelling kept; the file's own name when NDI has none) by the file: checked
// again as LoadNdiFile() checks it, the table's lock taken without waiting,
// the old table copied into a new archive folder (ArchiveFiles), then the
// file written beside it and renamed over it. Returns the path written.
// Throws qz::Error when any step fails (the refusal as LoadNdiFile() gives it,
// a table another program holds, an archive copy that fails); NDI is then
// as it was.
QString ReplaceNdiTable(const common::ProgramFolders &folders, const QString &path);

} // namespace app
