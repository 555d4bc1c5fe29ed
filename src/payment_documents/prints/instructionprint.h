#pragma once

class QDate;
class QString;
class QWidget;

namespace common {
class Tdm;
}
namespace report {
struct LaidOutDocument;
}
namespace sql {
class Query;
}

namespace payment_documents {

class DocumentRegister;

// The payment-instruction forms: TfrmR_ZPDPrint prints every instruction
// twice, one copy under the other; TfrmR_ZPDPrint1 once.
//
//     PrintR_ZPD(dm, nd, nlsa, da, this);          // the register's instruction
//     PrintR_ZPDFile(dm, folder + "/Fp...dbf", this);
//
// Every value is computed for each copy from the row, so rows of "QZ.dbf"
// and of an exchange file print alike; the payee bank is looked up in "BNK"
// of the NDI connection.
enum class InstructionForm { TwoCopies, OneCopy };

// The pages of every row of the open query, in its order; none for a query
// without rows. Throws qz::Error when the rows lack a field the form prints,
// for an amount MoneyToWords refuses and when "BNK" cannot be read.
report::LaidOutDocument layOutInstructions(common::Tdm &dm, sql::Query &query, InstructionForm form);
// The same for the instructions of an exchange file, read in place.
report::LaidOutDocument layOutInstructionFile(common::Tdm &dm, const QString &path, InstructionForm form);

// Two copies of the instruction of "QZ.dbf" with that number, payer account
// and date, when it is stored; previews them over `parent`. A failure shows
// its text in the error box.
void PrintR_ZPD(common::Tdm &dm, const QString &nd, const QString &nlsa, const QDate &da, QWidget *parent);
// The register's print: PrintR_ZPD of the instruction of dm.dxMemR_ZP's
// current row.
void PrintR_ZPD(DocumentRegister &reg, QWidget *parent);
// Every instruction of the exchange file at `path`, two copies or one; an
// empty file shows nothing, a failure its text in the error box.
void PrintR_ZPDFile(common::Tdm &dm, const QString &path, QWidget *parent);
void PrintR_ZPDFile1(common::Tdm &dm, const QString &path, QWidget *parent);

} // namespace payment_documents
