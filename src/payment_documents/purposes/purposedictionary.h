#pragma once

class QString;

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace payment_documents {

// The dictionary of payment purposes: "Bnp.dbf" of NDI, written at once by
// each change through dm.ADOConnection1. A text goes in through ToOemLetters,
// cut into NAP, NAP1 and NAP2 of 140 characters each, and comes back as the
// table holds it.
//
//     int number = 0;
//     if (AddBnpText(dm, text, &number)) list.append(...);
//
// The statements bind every value. A text the table cannot store unchanged
// (qz::checkEnteredText) and errors of the files (a missing table, a value
// that does not fit) are thrown as qz::Error and leave the file as it was.

// Fills `list` (dxMemR_BNP) with NOMG and NOM (integers) and NAP, the three
// pieces of each row joined (a text of up to 420), ordered by NOM. A piece
// followed by another is taken at its full width, so that a text read back
// equals the text written even where a piece ends in a blank.
void LoadBnpList(common::Tdm &dm, data::MemTable &list);

// Adds the text with group 0 and the next number (the largest NOM + 1, 1
// for an empty table), given in `number`; the number is read and the row
// stored under the table's lock (documents::insertNumbered), so that two
// programs adding texts at once never give one number twice. False when the
// statement stored no row. A text over 420 characters is refused with the
// long-text message and never written.
bool AddBnpText(common::Tdm &dm, const QString &text, int *number = nullptr);
// Replaces the text of the row numbered `number`; false when no row has it.
bool UpdateBnpText(common::Tdm &dm, const QString &text, int number);
// Deletes the row numbered as the list's current row; false when there is no
// current row or no row of the table has its number.
bool DeleteBnpText(common::Tdm &dm, const data::MemTable &list);

} // namespace payment_documents
