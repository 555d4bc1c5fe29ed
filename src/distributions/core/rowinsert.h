#pragma once

#include "platform/sql/rowstatement.h"

class QString;

namespace data {
class MemTable;
}
namespace sql {
class Connection;
}

namespace distributions {

class DistributionRegister;

// The insert of a register's row: the current row of `rows` is appended to
// the table `file` of `connection` as `fields` give it (KVKD among them as
// the constant 0: a stored row is always active); then the row shows itself
// stored (Kvkd 0) and takes the number of the record it became in its RecNo.
// Throws on any failure, with nothing written and the row as it was.
void insertRegisterRow(sql::Connection &connection, const QString &file, const sql::RowFields &fields,
                       data::MemTable &rows);

// The row insert the row editors call (the register's acSaveRecordExecute):
// the current row of dm.dxMemR_DR, which the editor has appended, filled and
// posted, is appended to "Vdd.dbf" and takes the number of the record it
// became in its RecNo; then "Запис внесено в базу розподілів !" is shown.
// Every field is written as the row holds it but:
//  - KVKD always 0; MFO, KPK, KFK and the other numbers 0 when empty, texts
//    "" when empty;
//  - NOB, NRA, POLUT, NAZB, NAZ and the signers (FN, PON, FB, POB) through
//    ToOemLetters, NAZB trimmed first at network levels other than "2" and
//    "3".
// Throws on any failure (a value wider than its field names the field), with
// nothing written and the row's RecNo as it was.
void insertDistributionRow(DistributionRegister &reg);

} // namespace distributions
