#pragma once

#include <vector>

namespace common {
struct ProgramFolders;
} // namespace common

namespace app {

// The document tables the clearing window empties.
enum class DocumentTable { Urzb, Finzb, Qz, Vdd, Order, VddArh };

// Empties the chosen tables after asking "Ви дійсно бажаєте очистити
// відмічені бази документів?"; nothing chosen or No: nothing happens. The
// chosen tables are first archived together (archives.h; a failed archive
// clears nothing). Then, in the order URZB, FINZB, QZ, VDD, VDDARH, ORDER,
// each is copied over its backup (URZB.Bak, FINZB.Bak, Qz.Bak, VDD.Bak,
// VDDARH.Bak, ORDER.Bak), the copy compared with it, and only then made
// empty under its lock: URZB, FINZB, QZ and ORDER from their layouts (code
// page 866, the header's date style kept), VDD and VDDARH as copies of the
// template Zvdd.Dbf. Shows the tables cleared, and the failures one a line;
// a failed table is left as it was.
void ClearDocumentTables(const common::ProgramFolders &folders, const std::vector<DocumentTable> &chosen);

} // namespace app
