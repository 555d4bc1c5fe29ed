#pragma once

#include <QtGlobal>

class QDate;
class QString;

namespace common {
class Tdm;
}

namespace payment_documents {

// The register's writers: each stores the current row of its working table
// in its document table by the row's `OP` (1 an update, 2 an insert; any
// other status writes nothing) and sets `OP` 0 only after the statement
// succeeded. A failure throws (sql::SqlError; qz::Error when an update finds
// no stored row) with the file and the working row left as they were. An
// insert tells "Додано ..." through ui::messages().

// "QZ.dbf" from dm.dxMemR_ZP. An update finds the row by the number and the
// date it had when its editor opened (editedNd, editedDa) and the account.
// A number new to the row is checked free under the table's lock, kept until
// the row is stored (documents::insertNumbered): an instruction of the
// account holding it in the year of the row's date refuses it with
// "Документ за №..., рахунок ... раніше введено в базу документів!", unless
// it is the number the register proposed (`proposedNd`, NextNd) for a new
// row, which then takes the account's next number (NextInstructionNumber,
// which refuses a number too wide for `ND`); the working row gets it.
void writeInstruction(common::Tdm &dm, const QString &editedNd, const QDate &editedDa, const QString &proposedNd);

// "URZB.dbf" from dm.dxMemR_ZU; an update finds the row by the register
// date it had when its editor opened. An insert numbers the row (`NP`)
// under the table's lock held until it is stored (documents::insertNumbered);
// a register number (`NREE`) that is the one its editor proposed
// (`proposedNree`) is taken anew under that lock (ObligationRegisterNumber),
// so that a register another program began meanwhile is joined and not
// numbered twice. The working row gets both numbers.
void writeLegalObligation(common::Tdm &dm, const QDate &daterBefore, qint64 proposedNree);

// "FINZB.dbf" from dm.dxMemR_ZF, as writeLegalObligation.
void writeFinancialObligation(common::Tdm &dm, const QDate &daterBefore, qint64 proposedNree);

} // namespace payment_documents
