#pragma once

class QString;
class QWidget;

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}
namespace report {
struct LaidOutDocument;
}

namespace payment_documents {

// The registry of the payment instructions of an exchange file
// (TfrmR_ZPRPrint): the list with its total, then the amounts by payer
// account and KEKV with the institution's signatures.
//
//     PrintR_ZPR(dm, folder + "/Fp00123405032024.dbf", this);

// Empties the summary and fills it with one row per payer account and KEKV
// of the instructions, summing S; the number of instructions. The payer
// account is IBANA when MFOP is 0, else NLSA (29 characters), as the list
// prints it. The summary gets the fields NLSA, KEKV and S.
int FillKekvSummary(const data::MemTable &instructions, data::MemTable &dxMemR_ZPS);

// The pages of the registry of the file, read in place; none for an empty
// file. Throws qz::Error for a file that cannot be read or lacks a field.
report::LaidOutDocument layOutRegistry(common::Tdm &dm, const QString &path);

// Previews the registry over `parent`; an empty file shows nothing, a
// failure its text in the error box.
void PrintR_ZPR(common::Tdm &dm, const QString &path, QWidget *parent);

} // namespace payment_documents
